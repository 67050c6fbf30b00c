#pragma once

#include "model/json.h"
#include "model/text.h"
#include "platform/diagnostics.h"
#include "platform/process_runner.h"

#include <QCoroTask>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace quelbo {

// A PowerShell run that has not ended by then is killed and delivered as a failed run, so one
// hanging query cannot hold the whole detection (and the "重新检测" button) forever.
inline constexpr std::chrono::seconds kPowerShellTimeLimit{120};

// A finished PowerShell run, its output streams decoded to UTF-8 text.
struct RunResult {
    int exitCode = 0;
    std::string standardOutput;
    std::string standardError;
};

// The one place that starts PowerShell: `powershell -Command <script>`, the program looked up
// on PATH, the script passed unchanged as one argument.
class PowerShellRunner {
public:
    explicit PowerShellRunner(ProcessRunner& processes) : processes_(processes) {}

    // Completes when the process has ended. A non-zero exit code is delivered, not raised; the
    // run fails (ProcessStartError) only when PowerShell cannot be started.
    QCoro::Task<RunResult> run(std::string script);

private:
    ProcessRunner& processes_;
};

// Whether a decoding looks at the standard output with or without its surrounding white space.
enum class Trim { Yes, No };

// Output of `ConvertTo-Json` over zero, one or many objects: the empty list for a non-zero exit
// code or output that starts with neither "[" nor "{" (written to `unexpected` as "Unexpected
// output format: " when a log is given); a bare object becomes a one-element list. Fails on
// invalid JSON or when text starting with "[" is not an array.
std::vector<Json> decodeRecordList(const RunResult& result, Trim trim = Trim::Yes,
                                   DiagnosticLog* unexpected = nullptr);

// Output of `ConvertTo-Json` over one object. A non-zero exit code writes failurePrefix with
// the standard error text to the log and gives an empty object. Fails on invalid JSON or a
// value that is not an object.
Json decodeSingleRecord(const RunResult& result, std::string_view failurePrefix,
                        DiagnosticLog& diagnostics);

// Output "1" (surrounding white space ignored) with exit code 0 is true; anything else false.
bool decodeFlag(const RunResult& result);

// A PowerShell single-quoted literal holding text exactly. PowerShell takes the typographic
// quotes U+2018 to U+201B as single quotes too, so each of them is doubled like the ASCII one;
// otherwise a crafted device ID could end the literal and run code of its own.
std::string powerShellLiteral(std::string_view text);

} // namespace quelbo
