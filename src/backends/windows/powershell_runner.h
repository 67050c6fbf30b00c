#pragma once

#include "model/json.h"
#include "model/text.h"
#include "platform/diagnostics.h"
#include "platform/process_runner.h"

#include <QCoroTask>

#include <chrono>
#include <coroutine>
#include <deque>
#include <memory>
#include <optional>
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
    // The run was stopped at kPowerShellTimeLimit: the exit code is then non-zero, the standard
    // error ends with a line saying so, and the standard output holds what was printed until then.
    bool timedOut = false;
};

// What a run stopped at kPowerShellTimeLimit delivers in place of an answer, with what it had
// written: a non-zero exit code and the time limit's line at the end of the standard error.
RunResult stoppedAtTimeLimit(RunResult printed);

// A run's result from the raw bytes PowerShell printed, decoded from the console's code page;
// a run stopped at the time limit as stoppedAtTimeLimit gives it.
RunResult decodedRun(int exitCode, std::string_view standardOutput, std::string_view standardError,
                     bool timedOut);

// The one place that starts PowerShell, once for the detection that owns it: `powershell
// -Command <loop>`, the program looked up on PATH, where the fixed loop reads one script after
// another from standard input and answers each in turn. A script travels as its length in bytes
// on a line of its own and then its UTF-8 bytes, so no script meets the command line's limit or
// the console's code page, and PowerShell's own reading of piped lines plays no part. Each runs
// in a scope of its own, as in a process of its own; after its output the loop prints a line
// holding the session's end mark and the exit code PowerShell would have ended with (1 when the
// script's last statement failed or it threw), and the same mark on standard error, so each
// answer is read off both streams as a run of its own would have printed it.
//
// Scripts take their turn one after another. A script that has not answered within
// kPowerShellTimeLimit ends the process and is delivered as stoppedAtTimeLimit; the next script
// starts a fresh process. The process ends when the runner is destroyed (its input closes).
class PowerShellRunner {
public:
    explicit PowerShellRunner(ProcessRunner& processes) : processes_(processes) {}
    virtual ~PowerShellRunner();
    PowerShellRunner(const PowerShellRunner&) = delete;
    PowerShellRunner& operator=(const PowerShellRunner&) = delete;

    // Completes when the script has answered. A non-zero exit code is delivered, not raised; the
    // run fails (ProcessStartError) only when PowerShell cannot be started.
    virtual QCoro::Task<RunResult> run(std::string script);

    // How many PowerShell processes this runner has started.
    int starts() const { return starts_; }

    // Waits for its turn; suspended coroutines are resumed one at a time, in order.
    struct Turn;
    // Who holds the turn and who waits for it; shared with the runs, so that a run torn down
    // after its runner can still hand the turn on.
    struct Turns {
        bool busy = false;
        std::deque<std::coroutine_handle<>> waiting;
        void end();
    };

private:
    ProcessRunner& processes_;
    std::shared_ptr<Turns> turns_ = std::make_shared<Turns>();
    std::unique_ptr<ProcessSession> session_;
    std::string endMark_;
    int starts_ = 0;
};

// The fixed script of `-Command` that answers the scripts written to standard input, and the
// frame one script travels in.
std::string powerShellLoopScript(std::string_view endMark);
std::string powerShellFrame(std::string_view script);

// Whether a decoding looks at the standard output with or without its surrounding white space.
enum class Trim { Yes, No };

// The JSON document a script printed with ConvertTo-Json, read past the lines of other text
// around it: the console host writes warnings ("WARNING: ..." or its translation), verbose text
// and the like on standard output, as lines of their own before or after the document. The
// document starts a line, in its first column, with "[" or "{" and ends a line; of several, the
// first that is valid JSON counts, and brackets that never close end the search. With Trim::Yes
// the output's surrounding white space and blank lines are read past too; with Trim::No the
// document must follow the lines of text directly, as the untrimmed decodings never read past
// a blank line. Nothing when no line holds a document; never throws.
std::optional<Json> readPrintedJson(std::string_view output, Trim trim = Trim::Yes);

// The JSON value of a script's output as Json::parse reads it, or the document found by
// readPrintedJson past lines of other text when the whole is no JSON. Throws Json::parse's
// error when neither holds.
Json parsePrintedJson(std::string_view output);

// Output of `ConvertTo-Json` over zero, one or many objects, read past lines of other text
// (readPrintedJson): the empty list for a non-zero exit code or output that holds no document
// (written to `unexpected` as "Unexpected output format: " when a log is given); a bare object
// becomes a one-element list. Fails on output that starts as JSON and is none.
std::vector<Json> decodeRecordList(const RunResult& result, Trim trim = Trim::Yes,
                                   DiagnosticLog* unexpected = nullptr);

// Output of `ConvertTo-Json` over one object, read past lines of other text (parsePrintedJson).
// A non-zero exit code writes failurePrefix with the standard error text to the log and gives
// an empty object. Fails on output without JSON or a value that is not an object.
Json decodeSingleRecord(const RunResult& result, std::string_view failurePrefix,
                        DiagnosticLog& diagnostics);

// Exit code 0 and a line "1" (surrounding white space ignored) among the lines of output is
// true, whatever text the console host wrote around it; anything else false.
bool decodeFlag(const RunResult& result);

// A PowerShell single-quoted literal holding text exactly. PowerShell takes the typographic
// quotes U+2018 to U+201B as single quotes too, so each of them is doubled like the ASCII one;
// otherwise a crafted device ID could end the literal and run code of its own.
std::string powerShellLiteral(std::string_view text);

} // namespace quelbo
