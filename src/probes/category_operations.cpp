/*
 * Fills the table through which the Windows probes are reached: an inventory step, a step that
 * starts shared queries, and a slot per category. Building it only stores callables; queries begin
 * when one is called with a WindowsProbe. That probe is the shared state: the inventory has to run
 * first, then the shared queries, and the category operations last.
 */
#include "probes/windows_probe.h"

#include "platform/cpuid.h"
#include "platform/display_modes.h"
#include "probes/device_batches.h"
#include "probes/device_class_probes.h"
#include "probes/firmware_probes.h"
#include "probes/input_system_probes.h"
#include "probes/joined_queries.h"
#include "probes/monitor_probes.h"
#include "probes/platform_probes.h"
#include "probes/pnp_inventory.h"

namespace quelbo {

CategoryOperations windowsCategoryOperations(std::shared_ptr<const CpuidSource> cpuid) {
    CategoryOperations operations;
    operations.enumeratePnp = enumeratePnpDevices;
    // A plain function, not a coroutine, so it cannot await what it starts. Both starters get the
    // same category list.
    operations.startSharedQueries = [](WindowsProbe& probe,
                                       const std::vector<InfoCategory>& categories) {
        startJoinedQueries(probe, categories);
        startDeviceBatches(probe, categories);
    };
    // Each probe registers its category here as it is written; a category without an entry is
    // reported by the coordinator as having no probe.
    operations.byIndex[categoryIndex(InfoCategory::BIOS)] = queryBios;
    // The closure holds the shared pointer by value, which keeps the CPUID source alive as long as
    // the stored operation. The probe gets a bare reference, so the operation must be kept while
    // its task may still read from it.
    operations.byIndex[categoryIndex(InfoCategory::CPU)] = [cpuid](WindowsProbe& probe) {
        return queryProcessors(probe, cpuid ? *cpuid : nativeCpuid());
    };
    operations.byIndex[categoryIndex(InfoCategory::Motherboard)] = queryMotherboard;
    // A slot passes the probe alone, so the lambda supplies the second argument, and fetches it
    // when the operation runs, not while the table is built.
    operations.byIndex[categoryIndex(InfoCategory::Monitor)] = [](WindowsProbe& probe) {
        return queryMonitors(probe, systemDisplayModes());
    };
    operations.byIndex[categoryIndex(InfoCategory::Memory)] = queryMemory;
    operations.byIndex[categoryIndex(InfoCategory::Disk)] = queryDisks;
    operations.byIndex[categoryIndex(InfoCategory::OperatingSystem)] = queryOperatingSystem;
    // Device classes.
    operations.byIndex[categoryIndex(InfoCategory::DiskController)] = queryDiskControllers;
    operations.byIndex[categoryIndex(InfoCategory::GPU)] = queryGpus;
    operations.byIndex[categoryIndex(InfoCategory::Audio)] = queryAudio;
    operations.byIndex[categoryIndex(InfoCategory::Network)] = queryNetwork;
    operations.byIndex[categoryIndex(InfoCategory::Bluetooth)] = queryBluetooth;
    // Firmware settings.
    operations.byIndex[categoryIndex(InfoCategory::AHCI)] = queryAhci;
    operations.byIndex[categoryIndex(InfoCategory::HPET)] = queryHpet;
    operations.byIndex[categoryIndex(InfoCategory::SecureBoot)] = querySecureBoot;
    operations.byIndex[categoryIndex(InfoCategory::CSM)] = queryCsm;
    // Input and system devices.
    operations.byIndex[categoryIndex(InfoCategory::USB)] = queryUsb;
    operations.byIndex[categoryIndex(InfoCategory::System)] = querySystemDevices;
    // These read the buckets alone and finish at once; the coordinator still awaits a task.
    operations.byIndex[categoryIndex(InfoCategory::Biometric)] =
        [](WindowsProbe& probe) -> QCoro::Task<Json> { co_return queryBiometric(probe); };
    // Being a coroutine, the lambda must stay free of captures: they would live in the closure,
    // not in the coroutine frame, and dangle if the closure went first.
    operations.byIndex[categoryIndex(InfoCategory::Input)] =
        [](WindowsProbe& probe) -> QCoro::Task<Json> { co_return queryInput(probe); };
    operations.byIndex[categoryIndex(InfoCategory::SDCard)] =
        [](WindowsProbe& probe) -> QCoro::Task<Json> { co_return querySdCards(probe); };
    return operations;
}

} // namespace quelbo
