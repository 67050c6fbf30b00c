#include "backends/windows/windows_probe.h"

#include "backends/windows/device_batches.h"
#include "backends/windows/device_class_probes.h"
#include "backends/windows/firmware_probes.h"
#include "backends/windows/input_system_probes.h"
#include "backends/windows/joined_queries.h"
#include "backends/windows/monitor_probes.h"
#include "backends/windows/platform_probes.h"
#include "backends/windows/pnp_inventory.h"
#include "platform/cpuid.h"
#include "platform/display_modes.h"

namespace quelbo {

namespace {

using WindowsOperation = std::function<QCoro::Task<Json>(WindowsProbe&)>;

// The Windows probe of a detection. Its context is always one: withPowerShell makes it, and a
// context of another back end fails the operation instead of being read as one.
WindowsProbe& windowsProbe(DetectionContext& context) {
    // A cast to a reference throws std::bad_cast on a mismatch; there is no null result to test
    // for.
    return dynamic_cast<WindowsProbe&>(context);
}

} // namespace

CategoryOperations windowsCategoryOperations(std::shared_ptr<const CpuidSource> cpuid) {
    std::array<WindowsOperation, kCategoryCount> byIndex;
    // Each probe registers its category here as it is written; a category without an entry is
    // reported by the coordinator as having no probe.
    byIndex[categoryIndex(InfoCategory::BIOS)] = queryBios;
    byIndex[categoryIndex(InfoCategory::CPU)] = [cpuid](WindowsProbe& probe) {
        // A null cpuid selects nativeCpuid(). The lambda holds its own copy of the shared pointer,
        // so a given source lives at least as long as this operation.
        return queryProcessors(probe, cpuid ? *cpuid : nativeCpuid());
    };
    byIndex[categoryIndex(InfoCategory::Motherboard)] = queryMotherboard;
    // systemDisplayModes() is called inside the lambda, so at each detection and not once while
    // the table is built.
    byIndex[categoryIndex(InfoCategory::Monitor)] = [](WindowsProbe& probe) {
        return queryMonitors(probe, systemDisplayModes());
    };
    byIndex[categoryIndex(InfoCategory::Memory)] = queryMemory;
    byIndex[categoryIndex(InfoCategory::Disk)] = queryDisks;
    byIndex[categoryIndex(InfoCategory::OperatingSystem)] = queryOperatingSystem;
    // Device classes.
    byIndex[categoryIndex(InfoCategory::DiskController)] = queryDiskControllers;
    byIndex[categoryIndex(InfoCategory::GPU)] = queryGpus;
    byIndex[categoryIndex(InfoCategory::Audio)] = queryAudio;
    byIndex[categoryIndex(InfoCategory::Network)] = queryNetwork;
    byIndex[categoryIndex(InfoCategory::Bluetooth)] = queryBluetooth;
    // Firmware settings.
    byIndex[categoryIndex(InfoCategory::AHCI)] = queryAhci;
    byIndex[categoryIndex(InfoCategory::HPET)] = queryHpet;
    byIndex[categoryIndex(InfoCategory::SecureBoot)] = querySecureBoot;
    byIndex[categoryIndex(InfoCategory::CSM)] = queryCsm;
    // Input and system devices.
    byIndex[categoryIndex(InfoCategory::USB)] = queryUsb;
    byIndex[categoryIndex(InfoCategory::System)] = querySystemDevices;
    // These read the buckets alone and finish at once; the coordinator still awaits a task.
    byIndex[categoryIndex(InfoCategory::Biometric)] = [](WindowsProbe& probe) -> QCoro::Task<Json> {
        // The lambda is itself a coroutine and must stay without captures: they would live in the
        // closure object, not in the coroutine's frame.
        co_return queryBiometric(probe);
    };
    byIndex[categoryIndex(InfoCategory::Input)] = [](WindowsProbe& probe) -> QCoro::Task<Json> {
        co_return queryInput(probe);
    };
    byIndex[categoryIndex(InfoCategory::SDCard)] = [](WindowsProbe& probe) -> QCoro::Task<Json> {
        co_return querySdCards(probe);
    };
    CategoryOperations operations;
    operations.enumeratePnp = [](DetectionContext& context) {
        return enumeratePnpDevices(windowsProbe(context));
    };
    operations.startSharedQueries = [](DetectionContext& context,
                                       const std::vector<InfoCategory>& categories) {
        WindowsProbe& probe = windowsProbe(context);
        startJoinedQueries(probe, categories);
        startDeviceBatches(probe, categories);
    };
    for (std::size_t index = 0; index < kCategoryCount; ++index) {
        // Empty slots stay empty: a wrapper around an empty function would count as set and throw
        // std::bad_function_call when called.
        if (byIndex[index]) {
            // The wrapper takes a copy of the function, because byIndex is gone once this method
            // returns.
            operations.byIndex[index] = [operation = byIndex[index]](DetectionContext& context) {
                return operation(windowsProbe(context));
            };
        }
    }
    return operations;
}

CategoryOperations withPowerShell(CategoryOperations operations, ProcessRunner& processes) {
    // One PowerShell process per detection, started by its first query and ended with it.
    operations.createContext = [&processes](bool overview, DiagnosticLog& diagnostics) {
        return std::shared_ptr<DetectionContext>(std::make_shared<WindowsProbe>(
            overview, std::make_unique<PowerShellRunner>(processes), diagnostics));
    };
    return operations;
}

// The table of windowsCategoryOperations has no createContext yet; it is complete only after
// withPowerShell.
CategoryOperations windowsBackend(ProcessRunner& processes,
                                  std::shared_ptr<const CpuidSource> cpuid) {
    return withPowerShell(windowsCategoryOperations(std::move(cpuid)), processes);
}

} // namespace quelbo
