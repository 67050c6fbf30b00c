#include "detection/backend_choice.h"

#include "backends/linux/linux_backend.h"
#include "backends/windows/windows_probe.h"
#include "platform/recorded_cpuid.h"

#include <QStandardPaths>
#include <QString>

#include <cstdlib>
#include <exception>
#include <memory>
#include <stdexcept>
#include <utility>

namespace quelbo {

HardwareBackend chooseHardwareBackend(bool onWindows, std::optional<std::string_view> requested,
                                      bool powerShellOnPath) {
    // Tested first, so on Windows a requested name is not looked at: "linux" has no effect there
    // and a misspelt name does not throw.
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
        throw std::invalid_argument("QUELBO_BACKEND must be linux or powershell, not \"" +
                                    std::string(*requested) + "\"");
    }
    return powerShellOnPath ? HardwareBackend::PowerShell : HardwareBackend::Linux;
}

BackendSelection selectHardwareBackend(ProcessRunner& processes, DiagnosticLog& diagnostics) {
#ifdef Q_OS_WIN
    constexpr bool onWindows = true;
#else
    constexpr bool onWindows = false;
#endif
    const QString powerShell = QStandardPaths::findExecutable(QStringLiteral("powershell"));
    std::optional<std::string_view> requested;
    const char* value = std::getenv("QUELBO_BACKEND");
    // A variable set to an empty text counts as unset, so it leads to the PATH rule and not to the
    // exception.
    if (value && *value) {
        requested = value;
    }
    BackendSelection selection;
    try {
        selection.backend = chooseHardwareBackend(onWindows, requested, !powerShell.isEmpty());
    } catch (const std::invalid_argument& error) {
        diagnostics.write("Ignoring QUELBO_BACKEND: ", error.what());
        // This second call cannot throw: the rule throws only for a requested name, and none is
        // passed now.
        selection.backend = chooseHardwareBackend(onWindows, std::nullopt, !powerShell.isEmpty());
    }
    if (selection.backend == HardwareBackend::Linux) {
        selection.operations =
            linuxCategoryOperations(std::make_shared<FolderKernelFiles>("/"), nativeCpuid());
        selection.description = "Hardware back end: linux, showing this machine (its kernel's "
                                "files under /)";
    } else {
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
                    // Set only once the file has been read. If reading throws, cpuid is still null
                    // and the text further down is used instead.
                    processor = std::string(", its processor replayed from ") + leaves;
                } catch (const std::exception& error) {
                    diagnostics.write("Ignoring QUELBO_CPUID_LEAVES: ", error.what());
                }
            }
            if (!cpuid) {
                processor = ", with the processor features of this computer";
            }
        }
        selection.operations = windowsBackend(processes, std::move(cpuid));
        // The path can be empty here: QUELBO_BACKEND=powershell selects this back end even with no
        // powershell on PATH, and the text then says so.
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
