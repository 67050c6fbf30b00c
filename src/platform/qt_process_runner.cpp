#include "platform/process_runner.h"

#include <QCoroProcess>
#include <QProcess>

#include <memory>

namespace quelbo {

QCoro::Task<ProcessResult> QtProcessRunner::run(QString program, QStringList arguments,
                                                std::chrono::milliseconds timeLimit) {
    auto process = std::make_unique<QProcess>();
    // Separate channels, both buffered by QProcess while the process runs, so neither pipe can
    // fill up and stall the child.
    process->setProcessChannelMode(QProcess::SeparateChannels);
    process->setInputChannelMode(QProcess::ManagedInputChannel);

    const bool started =
        co_await qCoro(*process).start(program, arguments, QIODevice::ReadOnly, timeLimit);
    if (!started) {
        const QString reason = process->errorString();
        throw ProcessStartError("cannot start " + program.toStdString() + ": " +
                                reason.toStdString());
    }
    process->closeWriteChannel();

    ProcessResult result;
    const bool finished = co_await qCoro(*process).waitForFinished(timeLimit);
    if (!finished && process->state() != QProcess::NotRunning) {
        process->kill();
        co_await qCoro(*process).waitForFinished(std::chrono::seconds(5));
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
