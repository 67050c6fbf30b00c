#pragma once

// A double's PowerShell process kept for a detection, answering each script written to it as the
// double answers a run of that script: the frame is read as the PowerShell loop reads it, the
// double's run() answers, and the reply carries the end marks and exit code as the loop prints
// them. A run stopped at its time limit ends the process; so does any exchange after that.

#include "platform/process_runner.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <string>

namespace quelbo::test {

class SessionOverRuns final : public ProcessSession {
public:
    // `arguments` as the session was started with: "-Command" and the loop script, whose end
    // mark the replies carry.
    SessionOverRuns(ProcessRunner& runs, QString program, const QStringList& arguments);

    QCoro::Task<SessionReply> exchange(std::string input, std::string endMark,
                                       std::chrono::milliseconds timeLimit) override;

    // The script a frame carries; throws when the bytes are no frame.
    static std::string scriptOfFrame(const std::string& frame);

private:
    ProcessRunner& runs_;
    QString program_;
    bool ended_ = false;
};

} // namespace quelbo::test
