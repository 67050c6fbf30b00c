/*
 * Builds the table through which the Linux probes are run, one operation per category. Each
 * operation takes the detection's context, calls its probe with the shared files and hands back
 * the JSON in a task that has no waiting of its own. The probes share results through the context:
 * enumeratePnp stores the chipset there and the motherboard operation reads it, so enumeratePnp
 * has to run first on the same context.
 */
#include "backends/linux/linux_backend.h"

#include "backends/linux/linux_probes.h"

#include <functional>
#include <memory>
#include <utility>

namespace quelbo {

namespace {

// The file reads are quick and local, so each category is answered at once; the task only
// carries the value (or the error) to the coordinator.
QCoro::Task<Json> answerNow(std::function<Json()> answer) {
    // An exception from the probe is kept in the task and comes out where the task is awaited.
    // `answer` is taken by value, so the coroutine owns its copy.
    co_return answer();
}

} // namespace

CategoryOperations linuxCategoryOperations(std::shared_ptr<const KernelFiles> files,
                                           const CpuidSource& cpuid) {
    CategoryOperations operations;
    // The captures of a coroutine lambda live in the lambda object, not in the coroutine's frame.
    // `files` is used before any suspension point in the body; an await added ahead of it would
    // require the lambda object to stay alive until then.
    operations.enumeratePnp = [files](DetectionContext& probe) -> QCoro::Task<void> {
        // The PnP inventory's one finding that other categories read.
        probe.chipset = linuxChipset(*files);
        co_return;
    };
    auto put = [&](InfoCategory category,
                   std::function<Json(const KernelFiles&, DetectionContext&)> answer) {
        // The stored lambda copies `files` and `answer`, since `put` and its locals are gone by
        // the time it runs. The context is only referenced, so it must stay alive while the probe
        // runs.
        operations.byIndex[categoryIndex(category)] = [files, answer](DetectionContext& probe) {
            return answerNow([files, answer, &probe] { return answer(*files, probe); });
        };
    };
    // Capturing `cpuid` itself by value would copy the source; the pointer keeps the caller's
    // object in use.
    const CpuidSource* processor = &cpuid;
    using T = InfoCategory;
    put(T::BIOS,
        [](const KernelFiles& f, DetectionContext& p) { return linuxBios(f, p.diagnostics()); });
    put(T::CPU, [processor](const KernelFiles& f, DetectionContext& p) {
        return linuxProcessors(f, *processor, p.overview(), p.diagnostics());
    });
    put(T::Motherboard, [](const KernelFiles& f, DetectionContext& p) {
        return linuxMotherboard(f, p.chipset, p.diagnostics());
    });
    // The monitor probe needs the whole context, not just the log, because it also looks up the
    // name of the connected GPU through it.
    put(T::Monitor, [](const KernelFiles& f, DetectionContext& p) { return linuxMonitors(f, p); });
    put(T::Memory,
        [](const KernelFiles& f, DetectionContext& p) { return linuxMemory(f, p.diagnostics()); });
    put(T::Disk,
        [](const KernelFiles& f, DetectionContext& p) { return linuxDisks(f, p.diagnostics()); });
    put(T::DiskController,
        [](const KernelFiles& f, DetectionContext& p) { return linuxDiskControllers(f, p); });
    put(T::GPU, [](const KernelFiles& f, DetectionContext& p) { return linuxGpus(f, p); });
    put(T::Audio, [](const KernelFiles& f, DetectionContext& p) { return linuxAudio(f, p); });
    put(T::Network, [](const KernelFiles& f, DetectionContext& p) { return linuxNetwork(f, p); });
    put(T::Bluetooth,
        [](const KernelFiles& f, DetectionContext& p) { return linuxBluetooth(f, p); });
    put(T::OperatingSystem, [](const KernelFiles& f, DetectionContext& p) {
        return linuxOperatingSystem(f, p.diagnostics());
    });
    put(T::USB, [](const KernelFiles& f, DetectionContext& p) { return linuxUsb(f, p); });
    put(T::Biometric, [](const KernelFiles& f, DetectionContext& p) {
        return linuxBiometric(f, p.diagnostics());
    });
    put(T::System,
        [](const KernelFiles& f, DetectionContext& p) { return linuxSystemDevices(f, p); });
    put(T::Input, [](const KernelFiles& f, DetectionContext& p) { return linuxInput(f, p); });
    put(T::SDCard, [](const KernelFiles& f, DetectionContext& p) { return linuxSdCards(f, p); });
    // This probe gives a plain bool, wrapped here because every operation answers with Json.
    // SecureBoot and CSM below do the same.
    put(T::AHCI, [](const KernelFiles& f, DetectionContext&) { return Json(linuxAhci(f)); });
    put(T::HPET,
        [](const KernelFiles& f, DetectionContext& p) { return linuxHpet(f, p.diagnostics()); });
    put(T::SecureBoot, [](const KernelFiles& f, DetectionContext& p) {
        return Json(linuxSecureBoot(f, p.diagnostics()));
    });
    put(T::CSM, [](const KernelFiles& f, DetectionContext&) { return Json(linuxCsm(f)); });
    return operations;
}

} // namespace quelbo
