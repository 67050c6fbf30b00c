#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>

namespace quelbo {

// What an ended process left behind. The output streams are the raw bytes it printed.
struct ProcessResult {
    int exitCode = 0;
    std::string standardOutput;
    std::string standardError;
    // True when the process was killed because it outlived its time limit.
    bool timedOut = false;
};

// Raised when a program cannot be started at all (not found, not executable).
class ProcessStartError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a kept process printed in answer to one request.
struct SessionReply {
    // The raw bytes of each stream up to and including the end of the line that holds the end
    // mark; everything it printed when it ended or was stopped before that.
    std::string standardOutput;
    std::string standardError;
    // Killed because the answer was not complete within the time limit.
    bool timedOut = false;
    // The process ended before both streams held the mark (a kill at the time limit included);
    // exitCode is then its exit code, never 0 for a crash or a kill.
    bool ended = false;
    int exitCode = 0;
};

// A process kept running to answer one request after another through its standard input. Its
// destruction closes the standard input, so a program that reads requests until the input ends
// ends by itself; one that has not ended shortly after is killed.
class ProcessSession {
public:
    virtual ~ProcessSession() = default;

    // Writes `input` to the standard input, then reads both output streams until each has
    // printed a line holding `endMark`. The reply ends with that line; what follows stays for the
    // next exchange. Once the process has ended, every exchange replies `ended` at once.
    virtual QCoro::Task<SessionReply> exchange(std::string input, std::string endMark,
                                               std::chrono::milliseconds timeLimit) = 0;
};

// Runs a program by name, looked up on PATH, with an argument list: no shell in between, the
// caller's environment and working directory; a run writes nothing to its standard input.
class ProcessRunner {
public:
    virtual ~ProcessRunner() = default;

    // Starts the program with its standard input open, for exchange(). Fails with
    // ProcessStartError when the program cannot be started.
    virtual QCoro::Task<std::unique_ptr<ProcessSession>> startSession(QString program,
                                                                      QStringList arguments) = 0;

    // Completes once the process has ended and both output streams are read. A process still
    // running after timeLimit is killed and delivered with timedOut set and a non-zero exit
    // code. Fails with ProcessStartError when the program cannot be started.
    virtual QCoro::Task<ProcessResult> run(QString program, QStringList arguments,
                                           std::chrono::milliseconds timeLimit) = 0;
};

// The real runner on QProcess.
class QtProcessRunner final : public ProcessRunner {
public:
    QCoro::Task<ProcessResult> run(QString program, QStringList arguments,
                                   std::chrono::milliseconds timeLimit) override;
    QCoro::Task<std::unique_ptr<ProcessSession>> startSession(QString program,
                                                              QStringList arguments) override;
};

} // namespace quelbo
