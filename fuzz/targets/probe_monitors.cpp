// The Monitor probe over any output of its scripts: the sections answer the PnP inventory, the
// three WMI queries, the EDID query and the parent device queries, in that order. It never
// fails; its result is an object of monitor objects, writable as JSON.

#include "support/fuzz_support.h"

#include "backends/windows/monitor_probes.h"

namespace {
quelbo::fuzz::ProbeRig* rig = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    using namespace quelbo;
    fuzz::initialise();
    rig = new fuzz::ProbeRig({"Win32_PnPEntity", monitorIdentityScript(),
                              monitorConnectionsScript(), monitorSourceModesScript(),
                              edidRecordsScript(), "DEVPKEY_Device_Parent"},
                             false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quelbo;
    WindowsProbe& probe = rig->fresh(fuzz::sections(data, size));
    fuzz::takeInventory(probe);
    const auto outcome = fuzz::drive(queryMonitors(probe, systemDisplayModes()));
    if (outcome.error) {
        fuzz::fail("queryMonitors failed", fuzz::errorText(outcome.error));
    }
    const Json& monitors = *outcome.value;
    if (!monitors.is_object()) {
        fuzz::fail("queryMonitors gave no object", monitors.dump());
    }
    for (const auto& [name, monitor] : monitors.items()) {
        if (!monitor.is_object()) {
            fuzz::fail("a monitor that is no object", name);
        }
    }
    fuzz::requireSerialisable(monitors, "queryMonitors result");
    return 0;
}
