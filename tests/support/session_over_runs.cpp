/*
 * Turns exchanges with a kept process into separate runs on another ProcessRunner. exchange
 * unpacks the script from its frame, awaits one run of it and adds the end marks to the output.
 * After a timeout, ended_ makes later exchanges reply at once without a run.
 */
#include "support/session_over_runs.h"

#include <stdexcept>

namespace quelbo::test {

SessionOverRuns::SessionOverRuns(ProcessRunner& runs, QString program, const QStringList&)
    : runs_(runs), program_(std::move(program)) {}

std::string SessionOverRuns::scriptOfFrame(const std::string& frame) {
    const std::size_t lineEnd = frame.find('\n');
    if (lineEnd == std::string::npos) {
        throw std::invalid_argument("a frame starts with its length on a line of its own");
    }
    const std::size_t length = std::stoul(frame.substr(0, lineEnd));
    // For the frame "8\nGet-Date", lineEnd is 1 and the size must be 1 + 1 + 8 = 10. The length
    // counts bytes, not characters.
    if (frame.size() != lineEnd + 1 + length) {
        throw std::invalid_argument("the frame's length is not the length of its script");
    }
    return frame.substr(lineEnd + 1);
}

QCoro::Task<SessionReply> SessionOverRuns::exchange(std::string input, std::string endMark,
                                                    std::chrono::milliseconds timeLimit) {
    SessionReply reply;
    if (ended_) {
        reply.ended = true;
        reply.exitCode = -1;
        co_return reply;
    }
    QStringList arguments;
    arguments << QStringLiteral("-Command") << QString::fromStdString(scriptOfFrame(input));
    const ProcessResult result = co_await runs_.run(program_, arguments, timeLimit);
    reply.standardOutput = result.standardOutput;
    reply.standardError = result.standardError;
    if (result.timedOut) {
        ended_ = true;
        reply.timedOut = true;
        reply.ended = true;
        reply.exitCode = -1;
        co_return reply;
    }
    // Here the exit code travels in the mark line: mark END and code 0 give "END 0\r\n".
    reply.standardOutput += endMark + " " + std::to_string(result.exitCode) + "\r\n";
    reply.standardError += endMark + "\r\n";
    co_return reply;
}

} // namespace quelbo::test
