#include "backends/windows/keyed_run.h"

#include "model/text.h"

#include <exception>
#include <utility>

namespace quelbo {

namespace {

struct KeyedRunAwaiter {
    KeyedRun& run;
    bool await_ready() const noexcept { return run.done; }
    void await_suspend(std::coroutine_handle<> waiting) { run.waiters.push_back(waiting); }
    void await_resume() const noexcept {}
};

} // namespace

QCoro::Task<void> runKeyed(PowerShellRunner& powerShell, DiagnosticLog& diagnostics,
                           std::string script, std::shared_ptr<KeyedRun> run,
                           std::string failureLine) {
    std::string failure;
    try {
        const RunResult result = co_await powerShell.run(std::move(script));
        if (result.exitCode != 0) {
            failure = "exit code " + std::to_string(result.exitCode) + ": " +
                      std::string(trimWhitespace(result.standardError));
        } else {
            const Json document = Json::parse(trimWhitespace(result.standardOutput));
            if (!document.is_object()) {
                failure = "expected an object keyed by what was asked, got " +
                          std::string(document.type_name());
            } else {
                for (const auto& item : document.items()) {
                    run->entries.emplace(asciiUpper(item.key()), item.value());
                }
            }
        }
    } catch (const std::exception& error) {
        failure = error.what();
    } catch (...) {
        failure = "unknown error";
    }
    if (!failure.empty()) {
        run->entries.clear();
        diagnostics.write(failureLine, failure);
    }
    run->done = true;
    for (const auto waiting : std::exchange(run->waiters, {})) {
        waiting.resume();
    }
}

std::shared_ptr<KeyedRun> startKeyedRun(std::vector<QCoro::Task<void>>& running,
                                        PowerShellRunner& powerShell, DiagnosticLog& diagnostics,
                                        const std::vector<std::string>& keys, std::string script,
                                        std::string failureLine) {
    if (keys.empty()) {
        return nullptr;
    }
    auto run = std::make_shared<KeyedRun>();
    for (const std::string& key : keys) {
        run->asked.insert(asciiUpper(key));
    }
    running.push_back(
        runKeyed(powerShell, diagnostics, std::move(script), run, std::move(failureLine)));
    return run;
}

QCoro::Task<std::optional<Json>> keyedEntry(std::shared_ptr<KeyedRun> run, std::string key) {
    const std::string wanted = asciiUpper(key);
    if (!run || !run->asked.contains(wanted)) {
        co_return std::nullopt;
    }
    co_await KeyedRunAwaiter{*run};
    const auto found = run->entries.find(wanted);
    if (found == run->entries.end()) {
        co_return std::nullopt;
    }
    // A copy: co_return moves from a non-const lvalue, and every waiter reads the same entry.
    const Json answer = found->second;
    co_return answer;
}

} // namespace quelbo
