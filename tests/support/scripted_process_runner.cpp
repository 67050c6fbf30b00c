/*
 * Answers process runs from rules that tests add beforehand and records what was asked. The rule
 * methods append to one list, and run takes the first rule whose needle occurs in the last
 * argument, so a narrow needle must be added before a broader one. startSession hands out a
 * session that sends its scripts back through run, so the same rules and call record serve both.
 * Such a session holds a reference to the runner, which must outlive it.
 */
#include "support/scripted_process_runner.h"

#include "support/console_bytes.h"
#include "support/session_over_runs.h"
#include "support/wait.h"

#include <QEventLoop>
#include <QTimer>

namespace quelbo::test {

void ScriptedProcessRunner::answer(std::string needle, ProcessResult result,
                                   std::chrono::milliseconds delay) {
    rules_.push_back({std::move(needle), std::move(result), delay, false});
}

void ScriptedProcessRunner::failToStart(std::string needle) {
    rules_.push_back({std::move(needle), ProcessResult{}, std::chrono::milliseconds(0), true});
}

void ScriptedProcessRunner::answerOutput(std::string needle, std::string standardOutput) {
    ProcessResult result;
    result.standardOutput = std::move(standardOutput);
    answer(std::move(needle), std::move(result));
}

QCoro::Task<ProcessResult> ScriptedProcessRunner::run(QString program, QStringList arguments,
                                                      std::chrono::milliseconds timeLimit) {
    // Recorded before either kind of start failure, so a run that throws still counts as a call;
    // startSession counts a session only after its check.
    calls.push_back({program, arguments});
    timeLimits.push_back(timeLimit);
    if (failToStart_) {
        throw ProcessStartError("cannot start " + program.toStdString() +
                                ": No such file or directory");
    }
    const std::string script = arguments.isEmpty() ? std::string() : arguments.last().toStdString();
    for (const auto& rule : rules_) {
        if (script.find(rule.needle) != std::string::npos) {
            if (rule.startFails) {
                throw ProcessStartError("cannot start " + program.toStdString() +
                                        ": Permission denied");
            }
            co_await delayOnEventLoop(rule.delay);
            // The conversion works on a copy, so the rule keeps its text and can answer again.
            ProcessResult result = rule.result;
            result.standardOutput = asConsoleBytes(result.standardOutput);
            result.standardError = asConsoleBytes(result.standardError);
            co_return result;
        }
    }
    // A script without a rule gets exit code 1, not an exception, so the caller sees a failed
    // script and not a failed start.
    ProcessResult unanswered;
    unanswered.exitCode = 1;
    unanswered.standardError = "no canned answer for this script";
    co_return unanswered;
}

QCoro::Task<std::unique_ptr<ProcessSession>>
ScriptedProcessRunner::startSession(QString program, QStringList arguments) {
    if (failToStart_) {
        throw ProcessStartError("cannot start " + program.toStdString() +
                                ": No such file or directory");
    }
    ++sessions;
    sessionCalls.push_back({program, arguments});
    co_return std::make_unique<SessionOverRuns>(*this, program, arguments);
}

void spinEventLoop(std::chrono::milliseconds duration) {
    QEventLoop loop;
    QTimer::singleShot(duration, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace quelbo::test
