#include "probes/windows_probe.h"

#include "platform/cpuid.h"
#include "platform/display_modes.h"
#include "probes/device_batches.h"
#include "probes/device_class_probes.h"
#include "probes/firmware_probes.h"
#include "probes/input_system_probes.h"
#include "probes/monitor_probes.h"
#include "probes/platform_probes.h"
#include "probes/pnp_inventory.h"

namespace quelbo {

CategoryOperations windowsCategoryOperations(std::shared_ptr<const CpuidSource> cpuid) {
    CategoryOperations operations;
    operations.enumeratePnp = enumeratePnpDevices;
    operations.startDeviceQueries = startDeviceBatches;
    // Each probe registers its category here as it is written; a category without an entry is
    // reported by the coordinator as having no probe.
    operations.byIndex[categoryIndex(WindowsSystemInfoType::BIOS)] = queryBios;
    operations.byIndex[categoryIndex(WindowsSystemInfoType::CPU)] = [cpuid](WindowsProbe& probe) {
        return queryProcessors(probe, cpuid ? *cpuid : nativeCpuid());
    };
    operations.byIndex[categoryIndex(WindowsSystemInfoType::Motherboard)] = queryMotherboard;
    operations.byIndex[categoryIndex(WindowsSystemInfoType::Monitor)] = [](WindowsProbe& probe) {
        return queryMonitors(probe, systemDisplayModes());
    };
    operations.byIndex[categoryIndex(WindowsSystemInfoType::Memory)] = queryMemory;
    operations.byIndex[categoryIndex(WindowsSystemInfoType::Disk)] = queryDisks;
    operations.byIndex[categoryIndex(WindowsSystemInfoType::OperatingSystem)] =
        queryOperatingSystem;
    // Device classes.
    operations.byIndex[categoryIndex(WindowsSystemInfoType::DiskController)] = queryDiskControllers;
    operations.byIndex[categoryIndex(WindowsSystemInfoType::GPU)] = queryGpus;
    operations.byIndex[categoryIndex(WindowsSystemInfoType::Audio)] = queryAudio;
    operations.byIndex[categoryIndex(WindowsSystemInfoType::Network)] = queryNetwork;
    operations.byIndex[categoryIndex(WindowsSystemInfoType::Bluetooth)] = queryBluetooth;
    // Firmware settings.
    operations.byIndex[categoryIndex(WindowsSystemInfoType::AHCI)] = queryAhci;
    operations.byIndex[categoryIndex(WindowsSystemInfoType::HPET)] = queryHpet;
    operations.byIndex[categoryIndex(WindowsSystemInfoType::SecureBoot)] = querySecureBoot;
    operations.byIndex[categoryIndex(WindowsSystemInfoType::CSM)] = queryCsm;
    // Input and system devices.
    operations.byIndex[categoryIndex(WindowsSystemInfoType::USB)] = queryUsb;
    operations.byIndex[categoryIndex(WindowsSystemInfoType::System)] = querySystemDevices;
    // These read the buckets alone and finish at once; the coordinator still awaits a task.
    operations.byIndex[categoryIndex(WindowsSystemInfoType::Biometric)] =
        [](WindowsProbe& probe) -> QCoro::Task<Json> { co_return queryBiometric(probe); };
    operations.byIndex[categoryIndex(WindowsSystemInfoType::Input)] =
        [](WindowsProbe& probe) -> QCoro::Task<Json> { co_return queryInput(probe); };
    operations.byIndex[categoryIndex(WindowsSystemInfoType::SDCard)] =
        [](WindowsProbe& probe) -> QCoro::Task<Json> { co_return querySdCards(probe); };
    return operations;
}

} // namespace quelbo
