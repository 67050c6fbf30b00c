#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <chrono>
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

// Runs a program by name, looked up on PATH, with an argument list: no shell in between,
// nothing written to its standard input, the caller's environment and working directory.
class ProcessRunner {
public:
    virtual ~ProcessRunner() = default;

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
};

} // namespace quelbo
