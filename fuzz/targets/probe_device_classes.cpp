// The device-class probes (GPU, Audio, Network, Bluetooth, DiskController) and the firmware
// setting probes (SecureBoot, CSM, AHCI, HPET) over any inventory output and any answers to
// their per-device and registry queries. The first byte chooses the probe and the pass; the
// sections answer the scripts in the order of needles() below. The probes that run the device
// property query may fail as it may; the flags never fail and are booleans. Every result is
// writable as JSON.

#include "support/fuzz_support.h"

#include "backends/windows/device_class_probes.h"
#include "backends/windows/firmware_probes.h"

namespace {

using namespace quelbo;

std::vector<std::string> needles() {
    return {"Win32_PnPEntity",
            "DEVPKEY_Device_LocationPaths",
            "DEVPKEY_PciDevice_BarTypes",
            "Win32_DeviceMemoryAddress",
            "DEVPKEY_Device_Parent",
            std::string(secureBootScript()),
            std::string(csmScript()),
            std::string(ahciScript())};
}

fuzz::PassRigs* rigs = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::initialise();
    rigs = new fuzz::PassRigs(needles());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto [choice, rest] = fuzz::choose(data, size, 18);
    WindowsProbe& probe = rigs->fresh(choice % 2 != 0, rest);
    fuzz::takeInventory(probe);
    fuzz::requireSortedBuckets(probe);

    const std::size_t which = choice / 2;
    if (which >= 5 && which <= 7) {
        fuzz::Outcome<Json> flag;
        if (which == 5) {
            flag = fuzz::drive(querySecureBoot(probe));
        } else if (which == 6) {
            flag = fuzz::drive(queryCsm(probe));
        } else {
            flag = fuzz::drive(queryAhci(probe));
        }
        if (flag.error) {
            fuzz::fail("a firmware flag probe failed", fuzz::errorText(flag.error));
        }
        if (!flag.value->is_boolean()) {
            fuzz::fail("a firmware flag that is no boolean", flag.value->dump());
        }
        return 0;
    }
    if (which == 8) {
        const auto hpet = fuzz::drive(queryHpet(probe));
        if (hpet.value) {
            if (!hpet.value->is_object()) {
                fuzz::fail("queryHpet gave no object", hpet.value->dump());
            }
            fuzz::requireSerialisable(*hpet.value, "queryHpet");
        }
        return 0;
    }
    static const char* const names[] = {"queryGpus", "queryAudio", "queryNetwork", "queryBluetooth",
                                        "queryDiskControllers"};
    fuzz::Outcome<Json> devices;
    switch (which) {
    case 0:
        devices = fuzz::drive(queryGpus(probe));
        break;
    case 1:
        devices = fuzz::drive(queryAudio(probe));
        break;
    case 2:
        devices = fuzz::drive(queryNetwork(probe));
        break;
    case 3:
        devices = fuzz::drive(queryBluetooth(probe));
        break;
    default:
        devices = fuzz::drive(queryDiskControllers(probe));
        break;
    }
    if (devices.value) {
        fuzz::requireDeviceMap(*devices.value, names[which]);
    } else if (choice % 2 == 1) {
        // Only the property query may fail a device class, and the overview pass runs none.
        fuzz::fail(names[which], "failed on the overview pass: " + fuzz::errorText(devices.error));
    }
    return 0;
}
