/*
 * Turns a snapshot into a JSON text file on the user's Desktop, with a file name chosen by the
 * snapshot key. The name and path helpers touch no files; only the writing coroutine does.
 */
#include "detection/report_file.h"

#include "model/categories.h"
#include "platform/files.h"

#include <exception>

namespace quelbo {

std::string_view reportFileName(std::string_view snapshotKey) {
    return snapshotKey == kDetailSnapshotKey ? "sysInfo.txt" : "sysInfo-preview.txt";
}

std::string desktopFolder(std::string_view profileFolder) {
    return joinPath(profileFolder, "Desktop");
}

std::string reportFilePath(std::string_view profileFolder, std::string_view snapshotKey) {
    return desktopFolder(profileFolder) + "/" + std::string(reportFileName(snapshotKey));
}

// Nothing in the body suspends, so the folder and file work runs straight through on the calling
// thread. Being a coroutine, it hands an exception to whoever awaits the task.
QCoro::Task<void> writeReport(std::string snapshotKey,
                              std::shared_ptr<const SystemSnapshot> snapshot) {
    const std::string text = toReportJson(snapshot->toJson());
    const std::string profile = userProfileFolder();
    // Must come before the write, which needs the folder to exist.
    createFolders(desktopFolder(profile));
    writeWholeFile(reportFilePath(profile, snapshotKey), text);
    co_return;
}

QCoro::Task<void> writeReportReportingErrors(std::string snapshotKey,
                                             std::shared_ptr<const SystemSnapshot> snapshot,
                                             DiagnosticLog& diagnostics) {
    try {
        co_await writeReport(std::move(snapshotKey), std::move(snapshot));
    } catch (const std::exception& e) {
        diagnostics.write("写入报告文件失败: ", e.what());
    }
}

} // namespace quelbo
