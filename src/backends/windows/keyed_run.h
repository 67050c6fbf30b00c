#pragma once

#include "backends/windows/powershell_runner.h"
#include "model/json.h"
#include "platform/diagnostics.h"

#include <QCoroTask>

#include <coroutine>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quelbo {

// One PowerShell run that answers many questions at once, keyed by them, shared by every probe
// that waits for one of its answers. The device batches and the joined machine-wide queries are
// such runs.
struct KeyedRun {
    // The keys the run asks about, in the order it asks them, each once. Letter case does not
    // tell keys apart: ConvertTo-Json and Windows keep a key's case, but the callers need not.
    std::vector<std::string> asked;
    bool done = false;
    // The answer per upper-case key; empty when the run failed as a whole.
    std::map<std::string, Json> entries;
    // The key (as asked) the run was still answering when it was stopped at its time limit;
    // empty when none was.
    std::string outOfTime;
    std::vector<std::coroutine_handle<>> waiters;

    // Whether the key is asked, letter case aside.
    bool asks(std::string_view key) const;
};

// What a keyed run's output answered.
struct KeyedAnswers {
    // The answer per upper-case key asked.
    std::map<std::string, Json> entries;
    // The key (as asked) the run was still answering when it was stopped at its time limit.
    std::string outOfTime;
};

// Reads what a finished run printed for the keys it asked (KeyedRun::asked). Throws, with
// the reason as its text, when the run failed as a whole: then no key has an answer and each is
// asked on its own.
using KeyedReader = KeyedAnswers (*)(const RunResult& result,
                                     const std::vector<std::string>& asked);

// The reader of a run that prints one JSON object keyed by what was asked (the device batches),
// read past lines of other text. A run with a non-zero exit code, a time limit's included, or
// without such an object fails as a whole.
KeyedAnswers readKeyedDocument(const RunResult& result, const std::vector<std::string>& asked);

// The lines a keyed run writes to the log.
struct KeyedRunLines {
    // Before the reason of a run that failed as a whole, whose keys are then asked on their own.
    std::string failed;
    // Before the name of the key a run was answering when it was stopped at its time limit.
    std::string stopped;
};

// Runs the script and files what `reader` makes of it in `run`, then resumes the waiters. Nobody
// awaits it: it catches everything and leaves a run that cannot start or fails as a whole as an
// empty answer, writing lines.failed and the reason, so that each question is then asked on its
// own. A run stopped at its time limit writes lines.stopped with the key it was still answering.
QCoro::Task<void> runKeyed(PowerShellRunner& powerShell, DiagnosticLog& diagnostics,
                           std::string script, std::shared_ptr<KeyedRun> run, KeyedReader reader,
                           KeyedRunLines lines);

// A run over the keys, started into `running` (whose owner keeps it); null when there is no key.
std::shared_ptr<KeyedRun> startKeyedRun(std::vector<QCoro::Task<void>>& running,
                                        PowerShellRunner& powerShell, DiagnosticLog& diagnostics,
                                        const std::vector<std::string>& keys, std::string script,
                                        KeyedReader reader, KeyedRunLines lines);

// What a keyed run told about one key, once it is in.
struct KeyedReply {
    // The run's answer; nothing when the run is null, did not ask about the key or could not
    // answer it.
    std::optional<Json> answer;
    // The run was stopped at its time limit while it was answering this key: asked again, the
    // question would most likely hold its own run as long.
    bool outOfTime = false;
};
QCoro::Task<KeyedReply> keyedReply(std::shared_ptr<KeyedRun> run, std::string key);

// The run's answer for the key, as keyedReply gives it.
QCoro::Task<std::optional<Json>> keyedEntry(std::shared_ptr<KeyedRun> run, std::string key);

} // namespace quelbo
