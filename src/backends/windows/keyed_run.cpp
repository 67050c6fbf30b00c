/*
 * Lets many coroutines share the answers of one PowerShell run. startKeyedRun builds the shared
 * KeyedRun and starts runKeyed, which files the reader's result, sets done and resumes the
 * waiters; keyedReply suspends on KeyedRunAwaiter until then and copies out its key's entry. No
 * lock guards the shared state, so a run and its waiters belong on one thread.
 */
#include "backends/windows/keyed_run.h"

#include "model/text.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>

namespace quelbo {

// Suspends a waiter until the run is done. Outside an anonymous namespace on purpose: coroutine
// frames hold it, and a unity build would warn about a frame with a member of internal linkage.
struct KeyedRunAwaiter {
    KeyedRun& run;
    bool await_ready() const noexcept { return run.done; }
    // Reached only while done is false, so the resume loop in runKeyed is still ahead for each
    // stored handle.
    void await_suspend(std::coroutine_handle<> waiting) { run.waiters.push_back(waiting); }
    void await_resume() const noexcept {}
};

namespace {

bool asksAmong(const std::vector<std::string>& asked, std::string_view key) {
    const std::string upper = asciiUpper(key);
    return std::any_of(asked.begin(), asked.end(),
                       [&](const std::string& each) { return asciiUpper(each) == upper; });
}

} // namespace

bool KeyedRun::asks(std::string_view key) const {
    return asksAmong(asked, key);
}

KeyedAnswers readKeyedDocument(const RunResult& result, const std::vector<std::string>& asked) {
    // Checked before parsing, so a failed run reports its exit code and error text rather than a
    // JSON error.
    if (result.exitCode != 0) {
        throw std::runtime_error("exit code " + std::to_string(result.exitCode) + ": " +
                                 std::string(trimWhitespace(result.standardError)));
    }
    const Json document = parsePrintedJson(trimWhitespace(result.standardOutput));
    if (!document.is_object()) {
        throw std::runtime_error("expected an object keyed by what was asked, got " +
                                 std::string(document.type_name()));
    }
    KeyedAnswers answers;
    for (const auto& item : document.items()) {
        if (asksAmong(asked, item.key())) {
            // emplace keeps the first entry: if the document holds both "a" and "A", the later one
            // is dropped.
            answers.entries.emplace(asciiUpper(item.key()), item.value());
        }
    }
    return answers;
}

QCoro::Task<void> runKeyed(PowerShellRunner& powerShell, DiagnosticLog& diagnostics,
                           std::string script, std::shared_ptr<KeyedRun> run, KeyedReader reader,
                           KeyedRunLines lines) {
    std::string failure;
    try {
        const RunResult result = co_await powerShell.run(std::move(script));
        KeyedAnswers answers = reader(result, run->asked);
        run->entries = std::move(answers.entries);
        run->outOfTime = std::move(answers.outOfTime);
        if (!run->outOfTime.empty()) {
            diagnostics.write(lines.stopped, run->outOfTime);
        }
    } catch (const std::exception& error) {
        failure = error.what();
    } catch (...) {
        failure = "unknown error";
    }
    if (!failure.empty()) {
        // The stopped line is written after the answers are filed; should that write throw,
        // clearing keeps a failed run empty.
        run->entries.clear();
        run->outOfTime.clear();
        diagnostics.write(lines.failed, failure);
    }
    // Set before resuming: a resumed waiter may ask for another key at once and must pass through
    // await_ready, as the waiter list is about to be taken.
    run->done = true;
    // The list is detached first because resume() runs the waiter's code inside this loop.
    for (const auto waiting : std::exchange(run->waiters, {})) {
        waiting.resume();
    }
}

std::shared_ptr<KeyedRun> startKeyedRun(std::vector<QCoro::Task<void>>& running,
                                        PowerShellRunner& powerShell, DiagnosticLog& diagnostics,
                                        const std::vector<std::string>& keys, std::string script,
                                        KeyedReader reader, KeyedRunLines lines) {
    if (keys.empty()) {
        return nullptr;
    }
    auto run = std::make_shared<KeyedRun>();
    // Keys "a", "A", "b" leave "a", "b" in asked: asks() sees those already added.
    for (const std::string& key : keys) {
        if (!run->asks(key)) {
            run->asked.push_back(key);
        }
    }
    // The task starts at once and keeps references to powerShell and diagnostics, so both must
    // outlive it.
    running.push_back(
        runKeyed(powerShell, diagnostics, std::move(script), run, reader, std::move(lines)));
    return run;
}

QCoro::Task<KeyedReply> keyedReply(std::shared_ptr<KeyedRun> run, std::string key) {
    KeyedReply reply;
    // A key that was not asked returns here without waiting for the run.
    if (!run || !run->asks(key)) {
        co_return reply;
    }
    co_await KeyedRunAwaiter{*run};
    const std::string wanted = asciiUpper(key);
    // A copy: every waiter reads the same entry.
    if (const auto found = run->entries.find(wanted); found != run->entries.end()) {
        reply.answer = found->second;
    }
    // The emptiness check keeps an empty key from matching a run that was not stopped.
    reply.outOfTime = !run->outOfTime.empty() && asciiUpper(run->outOfTime) == wanted;
    co_return reply;
}

// Drops outOfTime, so a caller cannot tell a stopped key from an unanswered one.
QCoro::Task<std::optional<Json>> keyedEntry(std::shared_ptr<KeyedRun> run, std::string key) {
    const KeyedReply reply = co_await keyedReply(std::move(run), std::move(key));
    const std::optional<Json> answer = reply.answer;
    co_return answer;
}

} // namespace quelbo
