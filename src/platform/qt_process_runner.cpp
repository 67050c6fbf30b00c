#include "platform/process_runner.h"
#include "platform/qt_awaiters.h"

#include <QProcess>

#include <chrono>
#include <coroutine>
#include <memory>
#include <optional>
#include <string>

namespace quelbo {

// Resumes once the process has left the Starting state, either running or failed. Outside an
// anonymous namespace: the coroutine frame holds it, and a unity build warns about a frame
// member of internal linkage.
struct StartSettled {
    QProcess* process;

    bool await_ready() const { return process->state() != QProcess::Starting; }
    void await_suspend(std::coroutine_handle<> handle) {
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection =
            QObject::connect(process, &QProcess::stateChanged, process,
                             [connection, handle, p = process](QProcess::ProcessState) {
                                 if (p->state() == QProcess::Starting) {
                                     return;
                                 }
                                 QObject::disconnect(*connection);
                                 // Resumed from the event loop, not inside QProcess's
                                 // own signal emission.
                                 QMetaObject::invokeMethod(
                                     p, [handle] { handle.resume(); }, Qt::QueuedConnection);
                             });
    }
    void await_resume() const {}
};

namespace {

// Starts the program and waits on the state itself rather than for a started signal: a program
// that cannot be started must fail at once (ProcessStartError), not after a time limit.
QCoro::Task<void> startOrThrow(QProcess& process, const QString& program,
                               const QStringList& arguments, QIODevice::OpenMode mode) {
    process.start(program, arguments, mode);
    co_await StartSettled{&process};
    if (process.error() == QProcess::FailedToStart) {
        const QString reason = process.errorString();
        throw ProcessStartError("cannot start " + program.toStdString() + ": " +
                                reason.toStdString());
    }
}

// A crashed process has no exit code of its own; make sure it never reads as success.
int exitCodeOf(const QProcess& process) {
    if (process.exitStatus() == QProcess::CrashExit) {
        return process.exitCode() != 0 ? process.exitCode() : -1;
    }
    return process.exitCode();
}

} // namespace

QCoro::Task<ProcessResult> QtProcessRunner::run(QString program, QStringList arguments,
                                                std::chrono::milliseconds timeLimit) {
    auto process = std::make_unique<QProcess>();
    // Separate channels, both buffered by QProcess while the process runs, so neither pipe can
    // fill up and stall the child.
    process->setProcessChannelMode(QProcess::SeparateChannels);
    process->setInputChannelMode(QProcess::ManagedInputChannel);

    co_await startOrThrow(*process, program, arguments, QIODevice::ReadOnly);
    process->closeWriteChannel();

    ProcessResult result;
    const bool finished = co_await FinishedWithin(*process, timeLimit);
    if (!finished && process->state() != QProcess::NotRunning) {
        process->kill();
        co_await FinishedWithin(*process, std::chrono::seconds(5));
        result.timedOut = true;
    }

    const QByteArray out = process->readAllStandardOutput();
    const QByteArray err = process->readAllStandardError();
    result.standardOutput.assign(out.constData(), static_cast<std::size_t>(out.size()));
    result.standardError.assign(err.constData(), static_cast<std::size_t>(err.size()));
    result.exitCode = result.timedOut ? -1 : exitCodeOf(*process);
    co_return result;
}

namespace {

// One past the line end after the first `mark` in `bytes`, or nothing while that line is not
// complete.
std::optional<qsizetype> pastMarkLine(const QByteArray& bytes, const QByteArray& mark) {
    const qsizetype at = bytes.indexOf(mark);
    if (at < 0) {
        return std::nullopt;
    }
    const qsizetype lineEnd = bytes.indexOf('\n', at + mark.size());
    if (lineEnd < 0) {
        return std::nullopt;
    }
    return lineEnd + 1;
}

std::string takeFront(QByteArray& bytes, qsizetype count) {
    std::string front(bytes.constData(), static_cast<std::size_t>(count));
    bytes.remove(0, count);
    return front;
}

class QtProcessSession final : public ProcessSession {
public:
    explicit QtProcessSession(std::unique_ptr<QProcess> process) : process_(std::move(process)) {}

    ~QtProcessSession() override {
        if (process_->state() == QProcess::NotRunning) {
            return;
        }
        // A program reading its requests ends when its input ends; PowerShell takes a moment.
        process_->closeWriteChannel();
        if (!process_->waitForFinished(3000)) {
            process_->kill();
            process_->waitForFinished(1000);
        }
    }

    QCoro::Task<SessionReply> exchange(std::string input, std::string endMark,
                                       std::chrono::milliseconds timeLimit) override {
        SessionReply reply;
        if (process_->state() == QProcess::NotRunning) {
            reply.ended = true;
            reply.exitCode = ended_ ? exitCode_ : exitCodeOf(*process_);
            if (reply.exitCode == 0) {
                reply.exitCode = -1;
            }
            co_return reply;
        }
        process_->write(input.data(), static_cast<qint64>(input.size()));
        const QByteArray mark = QByteArray::fromStdString(endMark);
        const auto deadline = std::chrono::steady_clock::now() + timeLimit;
        while (true) {
            out_ += process_->readAllStandardOutput();
            err_ += process_->readAllStandardError();
            const std::optional<qsizetype> outEnd = pastMarkLine(out_, mark);
            const std::optional<qsizetype> errEnd = pastMarkLine(err_, mark);
            if (outEnd && errEnd) {
                reply.standardOutput = takeFront(out_, *outEnd);
                reply.standardError = takeFront(err_, *errEnd);
                co_return reply;
            }
            if (process_->state() == QProcess::NotRunning) {
                break;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left <= std::chrono::milliseconds(0)) {
                process_->kill();
                co_await FinishedWithin(*process_, std::chrono::seconds(5));
                reply.timedOut = true;
                break;
            }
            co_await ActivityWithin(*process_, left);
        }
        out_ += process_->readAllStandardOutput();
        err_ += process_->readAllStandardError();
        reply.standardOutput = takeFront(out_, out_.size());
        reply.standardError = takeFront(err_, err_.size());
        reply.ended = true;
        reply.exitCode = reply.timedOut ? -1 : exitCodeOf(*process_);
        if (reply.exitCode == 0) {
            // It ended without answering: that is no success either.
            reply.exitCode = -1;
        }
        ended_ = true;
        exitCode_ = reply.exitCode;
        co_return reply;
    }

private:
    std::unique_ptr<QProcess> process_;
    QByteArray out_;
    QByteArray err_;
    bool ended_ = false;
    int exitCode_ = 0;
};

} // namespace

QCoro::Task<std::unique_ptr<ProcessSession>> QtProcessRunner::startSession(QString program,
                                                                           QStringList arguments) {
    auto process = std::make_unique<QProcess>();
    process->setProcessChannelMode(QProcess::SeparateChannels);
    co_await startOrThrow(*process, program, arguments, QIODevice::ReadWrite);
    co_return std::make_unique<QtProcessSession>(std::move(process));
}

} // namespace quelbo
