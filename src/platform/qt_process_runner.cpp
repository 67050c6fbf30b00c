#include "platform/process_runner.h"
#include "platform/qt_awaiters.h"

#include <QProcess>

#include <coroutine>
#include <memory>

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

QCoro::Task<ProcessResult> QtProcessRunner::run(QString program, QStringList arguments,
                                                std::chrono::milliseconds timeLimit) {
    auto process = std::make_unique<QProcess>();
    // Separate channels, both buffered by QProcess while the process runs, so neither pipe can
    // fill up and stall the child.
    process->setProcessChannelMode(QProcess::SeparateChannels);
    process->setInputChannelMode(QProcess::ManagedInputChannel);

    // Waits on the state itself rather than for a started signal: a program that cannot be
    // started must fail at once, not after the whole time limit.
    process->start(program, arguments, QIODevice::ReadOnly);
    co_await StartSettled{process.get()};
    if (process->error() == QProcess::FailedToStart) {
        const QString reason = process->errorString();
        throw ProcessStartError("cannot start " + program.toStdString() + ": " +
                                reason.toStdString());
    }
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
    if (result.timedOut) {
        result.exitCode = -1;
    } else if (process->exitStatus() == QProcess::CrashExit) {
        // A crashed process has no exit code of its own; make sure it never reads as success.
        result.exitCode = process->exitCode() != 0 ? process->exitCode() : -1;
    } else {
        result.exitCode = process->exitCode();
    }
    co_return result;
}

} // namespace quelbo
