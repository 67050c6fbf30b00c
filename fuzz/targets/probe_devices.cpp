// The probes that work from the PnP buckets (USB, System, Input, Biometric, SDCard) over any
// inventory output and any answers to the per-device property and parent queries. The first
// byte chooses the pass; the sections answer the inventory, the property queries and the
// parent queries. USB and System may fail, as a property query may; the others never do. Every
// result is an object of device objects, writable as JSON.

#include "support/fuzz_support.h"

#include "backends/windows/input_system_probes.h"

namespace {

using namespace quelbo;

const std::vector<std::string> kNeedles = {"Win32_PnPEntity", "DEVPKEY_Device_LocationPaths",
                                           "DEVPKEY_Device_Parent"};
fuzz::PassRigs* rigs = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::initialise();
    rigs = new fuzz::PassRigs(kNeedles);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto [choice, rest] = fuzz::choose(data, size, 2);
    WindowsProbe& probe = rigs->fresh(choice != 0, rest);
    fuzz::takeInventory(probe);
    fuzz::requireSortedBuckets(probe);

    if (const auto usb = fuzz::drive(queryUsb(probe)); usb.value) {
        fuzz::requireDeviceMap(*usb.value, "queryUsb");
    }
    if (const auto system = fuzz::drive(querySystemDevices(probe)); system.value) {
        fuzz::requireDeviceMap(*system.value, "querySystemDevices");
    }
    try {
        fuzz::requireDeviceMap(queryInput(probe), "queryInput");
        fuzz::requireDeviceMap(queryBiometric(probe), "queryBiometric");
        fuzz::requireDeviceMap(querySdCards(probe), "querySdCards");
    } catch (const std::exception& error) {
        fuzz::fail("a bucket probe threw", error.what());
    }
    return 0;
}
