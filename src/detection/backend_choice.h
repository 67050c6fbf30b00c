#pragma once

#include "backends/detection_context.h"
#include "platform/diagnostics.h"
#include "platform/process_runner.h"

#include <optional>
#include <string>
#include <string_view>

namespace quelbo {

// Which back end answers the hardware questions.
enum class HardwareBackend { PowerShell, Linux };

// The back end for this start: PowerShell on Windows; elsewhere the one QUELBO_BACKEND names
// ("linux" or "powershell") when it is set, otherwise PowerShell when a program named
// powershell is on PATH (the stand-in that plays a recorded machine), else Linux. Throws
// std::invalid_argument for any other QUELBO_BACKEND value.
HardwareBackend chooseHardwareBackend(bool onWindows, std::optional<std::string_view> requested,
                                      bool powerShellOnPath);

// The chosen back end, ready for the coordinator, and the console line that names it and the
// machine it shows.
struct BackendSelection {
    HardwareBackend backend = HardwareBackend::PowerShell;
    CategoryOperations operations;
    std::string description;
};

// Chooses from this process's environment and PATH; the PowerShell back end starts its runs
// through `processes`, which must outlive the operations. A QUELBO_BACKEND value that names no back
// end is reported as a diagnostic line to the log and then ignored. Off Windows the PowerShell
// back end replays the CPUID leaves of the file QUELBO_CPUID_LEAVES names (the recorded
// processor of the machine the stand-in powershell plays); a file that cannot be read is
// reported the same way, and the processor of this computer answers instead.
BackendSelection selectHardwareBackend(ProcessRunner& processes, DiagnosticLog& diagnostics);

} // namespace quelbo
