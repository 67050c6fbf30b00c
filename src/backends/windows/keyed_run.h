#pragma once

#include "model/json.h"
#include "platform/diagnostics.h"
#include "backends/windows/powershell_runner.h"

#include <QCoroTask>

#include <coroutine>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace quelbo {

// One PowerShell run that answers many questions at once and prints one JSON object keyed by
// them, shared by every probe that waits for one of its answers. The device batches and the
// joined machine-wide queries are such runs.
struct KeyedRun {
    // Upper-case keys the run asks about: ConvertTo-Json and Windows keep a key's letter case,
    // but the callers need not.
    std::set<std::string> asked;
    bool done = false;
    // The answer per upper-case key; empty when the run failed as a whole.
    std::map<std::string, Json> entries;
    std::vector<std::coroutine_handle<>> waiters;
};

// Runs the script and files its answer in `run`, then resumes the waiters. Nobody awaits it: it
// catches everything and leaves a failed run (non-zero exit code, output that is no JSON object)
// as an empty answer, writing `failureLine` and the reason, so that each question is then asked
// on its own.
QCoro::Task<void> runKeyed(PowerShellRunner& powerShell, DiagnosticLog& diagnostics,
                           std::string script, std::shared_ptr<KeyedRun> run,
                           std::string failureLine);

// A run over the keys, started into `running` (whose owner keeps it); null when there is no key.
std::shared_ptr<KeyedRun> startKeyedRun(std::vector<QCoro::Task<void>>& running,
                                        PowerShellRunner& powerShell, DiagnosticLog& diagnostics,
                                        const std::vector<std::string>& keys, std::string script,
                                        std::string failureLine);

// The run's answer for the key once it is in; nothing when the run is null, did not ask about
// the key or could not answer it.
QCoro::Task<std::optional<Json>> keyedEntry(std::shared_ptr<KeyedRun> run, std::string key);

} // namespace quelbo
