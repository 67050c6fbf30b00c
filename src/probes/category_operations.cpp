#include "probes/windows_probe.h"

#include "platform/cpuid.h"
#include "probes/monitor_probes.h"
#include "probes/platform_probes.h"
#include "probes/pnp_inventory.h"

namespace quelbo {

CategoryOperations windowsCategoryOperations() {
    CategoryOperations operations;
    operations.enumeratePnp = enumeratePnpDevices;
    // Each probe registers its category here as it is written; a category without an entry is
    // reported by the coordinator as having no probe.
    operations.byIndex[categoryIndex(WindowsSystemInfoType::BIOS)] = queryBios;
    operations.byIndex[categoryIndex(WindowsSystemInfoType::CPU)] = [](WindowsProbe& probe) {
        return queryProcessors(probe, nativeCpuid());
    };
    operations.byIndex[categoryIndex(WindowsSystemInfoType::Motherboard)] = queryMotherboard;
    operations.byIndex[categoryIndex(WindowsSystemInfoType::Monitor)] = queryMonitors;
    operations.byIndex[categoryIndex(WindowsSystemInfoType::Memory)] = queryMemory;
    operations.byIndex[categoryIndex(WindowsSystemInfoType::Disk)] = queryDisks;
    operations.byIndex[categoryIndex(WindowsSystemInfoType::OperatingSystem)] =
        queryOperatingSystem;
    return operations;
}

} // namespace quelbo
