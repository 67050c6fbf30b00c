#pragma once

#include "platform/process_runner.h"

#include <chrono>
#include <string>
#include <vector>

namespace quelbo::test {

// A process runner that answers from canned outputs instead of starting processes, and keeps
// every call so tests can check the program and the exact script sent.
class ScriptedProcessRunner final : public ProcessRunner {
public:
    struct Call {
        QString program;
        QStringList arguments;
        // The last argument, which for PowerShell is the script.
        std::string script() const {
            return arguments.isEmpty() ? std::string() : arguments.last().toStdString();
        }
    };

    // The first rule whose needle occurs in the last argument answers. delay lets a test hold
    // a run open across other work (it is served by a timer on the event loop).
    void answer(std::string needle, ProcessResult result,
                std::chrono::milliseconds delay = std::chrono::milliseconds(0));
    // Convenience: exit code 0 and this standard output.
    void answerOutput(std::string needle, std::string standardOutput);
    // Every run fails to start, as when PowerShell is not installed.
    void failToStart() { failToStart_ = true; }
    // The runs whose last argument contains the needle fail to start (a rule like answer's).
    void failToStart(std::string needle);

    QCoro::Task<ProcessResult> run(QString program, QStringList arguments,
                                   std::chrono::milliseconds timeLimit) override;
    // A kept process whose scripts are answered as runs of them (SessionOverRuns); each script is
    // a call.
    QCoro::Task<std::unique_ptr<ProcessSession>> startSession(QString program,
                                                              QStringList arguments) override;

    std::vector<Call> calls;
    // How many kept processes were started, and with what.
    int sessions = 0;
    std::vector<Call> sessionCalls;
    std::vector<std::chrono::milliseconds> timeLimits;

private:
    struct Rule {
        std::string needle;
        ProcessResult result;
        std::chrono::milliseconds delay;
        bool startFails = false;
    };
    std::vector<Rule> rules_;
    bool failToStart_ = false;
};

// Waits on the event loop for the given time (a test step between coroutine checks).
void spinEventLoop(std::chrono::milliseconds duration);

} // namespace quelbo::test
