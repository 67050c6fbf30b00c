/*
 * Picks the source of the hardware details, Linux kernel files or PowerShell queries, and builds
 * the operations that answer each information category from it. selectHardwareBackend gathers the
 * platform, the environment and the PATH, leaves the decision to chooseHardwareBackend, then fills
 * in the operations and a line describing the choice. On the Linux side all operations share one
 * KernelFiles object and write into the probe they are handed. enumeratePnp must run before the
 * Motherboard operation, which reads the chipset it leaves in the probe.
 */
#include "linux/linux_backend.h"

#include "linux/linux_probes.h"
#include "platform/recorded_cpuid.h"

#include <QStandardPaths>
#include <QString>

#include <cstdlib>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>

namespace quelbo {

namespace {

// The file reads are quick and local, so each category is answered at once; the task only
// carries the value (or the error) to the coordinator.
QCoro::Task<Json> answerNow(std::function<Json()> answer) {
    // The parameter is taken by value, so the coroutine frame owns the callable and what it
    // captured. An exception thrown here is kept in the task and reaches whoever awaits it.
    co_return answer();
}

} // namespace

// The operations share ownership of the files but keep only the address of `cpuid`, so the caller
// must keep that object alive as long as the operations may run.
CategoryOperations linuxCategoryOperations(std::shared_ptr<const KernelFiles> files,
                                           const CpuidSource& cpuid) {
    CategoryOperations operations;
    operations.enumeratePnp = [files](WindowsProbe& probe) -> QCoro::Task<void> {
        // The PnP inventory's one finding that other categories read.
        probe.chipset = linuxChipset(*files);
        // The body awaits nothing, so this statement is what makes the lambda a coroutine that
        // yields a finished task.
        co_return;
    };
    // This helper captures by reference because it is used only within this function. The lambda
    // it stores outlives the call and therefore holds its own copies of `files` and `answer`.
    auto put = [&](InfoCategory category,
                   std::function<Json(const KernelFiles&, WindowsProbe&)> answer) {
        operations.byIndex[categoryIndex(category)] = [files, answer](WindowsProbe& probe) {
            return answerNow([files, answer, &probe] { return answer(*files, probe); });
        };
    };
    // Capturing the reference by value would copy the object itself; a pointer lets the CPU
    // operation go on using the caller's one.
    const CpuidSource* processor = &cpuid;
    using T = InfoCategory;
    put(T::BIOS,
        [](const KernelFiles& f, WindowsProbe& p) { return linuxBios(f, p.diagnostics()); });
    put(T::CPU, [processor](const KernelFiles& f, WindowsProbe& p) {
        return linuxProcessors(f, *processor, p.overview(), p.diagnostics());
    });
    put(T::Motherboard, [](const KernelFiles& f, WindowsProbe& p) {
        return linuxMotherboard(f, p.chipset, p.diagnostics());
    });
    put(T::Monitor, [](const KernelFiles& f, WindowsProbe& p) { return linuxMonitors(f, p); });
    put(T::Memory,
        [](const KernelFiles& f, WindowsProbe& p) { return linuxMemory(f, p.diagnostics()); });
    put(T::Disk,
        [](const KernelFiles& f, WindowsProbe& p) { return linuxDisks(f, p.diagnostics()); });
    put(T::DiskController,
        [](const KernelFiles& f, WindowsProbe& p) { return linuxDiskControllers(f, p); });
    put(T::GPU, [](const KernelFiles& f, WindowsProbe& p) { return linuxGpus(f, p); });
    put(T::Audio, [](const KernelFiles& f, WindowsProbe& p) { return linuxAudio(f, p); });
    put(T::Network, [](const KernelFiles& f, WindowsProbe& p) { return linuxNetwork(f, p); });
    put(T::Bluetooth, [](const KernelFiles& f, WindowsProbe& p) { return linuxBluetooth(f, p); });
    put(T::OperatingSystem, [](const KernelFiles& f, WindowsProbe& p) {
        return linuxOperatingSystem(f, p.diagnostics());
    });
    put(T::USB, [](const KernelFiles& f, WindowsProbe& p) { return linuxUsb(f, p); });
    put(T::Biometric,
        [](const KernelFiles& f, WindowsProbe& p) { return linuxBiometric(f, p.diagnostics()); });
    put(T::System, [](const KernelFiles& f, WindowsProbe& p) { return linuxSystemDevices(f, p); });
    put(T::Input, [](const KernelFiles& f, WindowsProbe& p) { return linuxInput(f, p); });
    put(T::SDCard, [](const KernelFiles& f, WindowsProbe& p) { return linuxSdCards(f, p); });
    put(T::AHCI, [](const KernelFiles& f, WindowsProbe&) { return Json(linuxAhci(f)); });
    put(T::HPET,
        [](const KernelFiles& f, WindowsProbe& p) { return linuxHpet(f, p.diagnostics()); });
    put(T::SecureBoot, [](const KernelFiles& f, WindowsProbe& p) {
        return Json(linuxSecureBoot(f, p.diagnostics()));
    });
    put(T::CSM, [](const KernelFiles& f, WindowsProbe&) { return Json(linuxCsm(f)); });
    // ALL has no operation, so a list holding it has to go through expandCategories before its
    // entries are looked up here.
    return operations;
}

// Windows comes first and ignores any request, even an unknown one. Elsewhere an explicit request
// beats the PATH: "linux" gives Linux although PowerShell is installed, and "powershell" gives
// PowerShell even when it is not found.
HardwareBackend chooseHardwareBackend(bool onWindows, std::optional<std::string_view> requested,
                                      bool powerShellOnPath) {
    if (onWindows) {
        return HardwareBackend::PowerShell;
    }
    if (requested) {
        if (*requested == "linux") {
            return HardwareBackend::Linux;
        }
        if (*requested == "powershell") {
            return HardwareBackend::PowerShell;
        }
        // The match is exact and case-sensitive, so "Linux" ends up here too.
        throw std::invalid_argument("QUELBO_BACKEND must be linux or powershell, not \"" +
                                    std::string(*requested) + "\"");
    }
    return powerShellOnPath ? HardwareBackend::PowerShell : HardwareBackend::Linux;
}

BackendSelection selectHardwareBackend(DiagnosticLog& diagnostics) {
#ifdef Q_OS_WIN
    constexpr bool onWindows = true;
#else
    constexpr bool onWindows = false;
#endif
    const QString powerShell = QStandardPaths::findExecutable(QStringLiteral("powershell"));
    std::optional<std::string_view> requested;
    const char* value = std::getenv("QUELBO_BACKEND");
    // A variable set to an empty text counts as unset; passed on, it would be rejected as an
    // unknown name.
    if (value && *value) {
        requested = value;
    }
    BackendSelection selection;
    try {
        selection.backend = chooseHardwareBackend(onWindows, requested, !powerShell.isEmpty());
    } catch (const std::invalid_argument& error) {
        diagnostics.write("Ignoring QUELBO_BACKEND: ", error.what());
        // Without a request the function cannot reach its throw, so this second call needs no
        // handler.
        selection.backend = chooseHardwareBackend(onWindows, std::nullopt, !powerShell.isEmpty());
    }
    if (selection.backend == HardwareBackend::Linux) {
        selection.operations =
            linuxCategoryOperations(std::make_shared<FolderKernelFiles>("/"), nativeCpuid());
        selection.description = "Hardware back end: linux, showing this machine (its kernel's "
                                "files under /)";
    } else {
        // Stays null on Windows and whenever no recording could be loaded.
        std::shared_ptr<const CpuidSource> cpuid;
        std::string processor;
        if (!onWindows) {
            // A recorded machine answers the PowerShell queries; its processor is replayed from
            // its recorded CPUID leaves when they are named, so that the features shown are its
            // own and not those of the computer running the program.
            const char* leaves = std::getenv("QUELBO_CPUID_LEAVES");
            if (leaves != nullptr && *leaves != '\0') {
                try {
                    cpuid = std::make_shared<const RecordedCpuid>(RecordedCpuid::readFile(leaves));
                    // Set only after the file was read, so a failed read leaves both variables
                    // untouched and the fallback below applies.
                    processor = std::string(", its processor replayed from ") + leaves;
                } catch (const std::exception& error) {
                    diagnostics.write("Ignoring QUELBO_CPUID_LEAVES: ", error.what());
                }
            }
            // Covers both cases, no recording named and one that could not be read.
            if (!cpuid) {
                processor = ", with the processor features of this computer";
            }
        }
        selection.operations = windowsCategoryOperations(std::move(cpuid));
        selection.description =
            onWindows ? "Hardware back end: powershell, showing this machine"
                      : "Hardware back end: powershell, showing the machine that " +
                            (powerShell.isEmpty() ? std::string("powershell (not on PATH)")
                                                  : powerShell.toStdString()) +
                            " answers for" + processor;
    }
    return selection;
}

} // namespace quelbo
