/*
 * Checks the report writer against a real file system: each fixture test points USERPROFILE at a
 * temporary folder, runs a write to its end with QCoro::waitFor and then reads the bytes left
 * under Desktop. The expectations cover the exact text, the replacement of an older report, the
 * creation of folders and both ways a failure surfaces. The last test checks the naming and
 * joining of paths on plain strings and needs no folder.
 */
#include "detection/report_file.h"

#include "model/categories.h"
#include "platform/files.h"
#include "support/recording_diagnostic_log.h"
#include "support/user_profile_override.h"

#include <QByteArray>
#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <string>

namespace quelbo {
namespace {

// A fresh folder as USERPROFILE for one test.
class ReportFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(profile.isValid()); }

    // A file that cannot be opened gives "<missing>", so a failed comparison tells an absent
    // report from an empty one.
    QByteArray readReport(const char* name) const {
        QFile file(profile.filePath(QStringLiteral("Desktop/%1").arg(QLatin1String(name))));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // Must stay declared before profileOverride, whose initialiser reads its path. Destruction
    // runs in reverse, so the override ends while the folder still exists.
    QTemporaryDir profile;
    test::UserProfileOverride profileOverride{profile.path()};
};

// QCoro::waitFor never returns from a task that fails, so the failure is caught inside.
QCoro::Task<void> catchFailure(QCoro::Task<void> task, std::exception_ptr& failure) {
    try {
        co_await task;
    } catch (...) {
        failure = std::current_exception();
    }
}

// Sets an empty array, an empty object, both booleans and a partly filled object, and leaves the
// other sections out, so one report shows how each of these is written.
std::shared_ptr<const SystemSnapshot> smallSnapshot() {
    Json json = Json::object();
    json["CPU"] = Json::array();
    json["OperatingSystem"] = Json{{"Caption", "Windows 11 专业版"}, {"BuildNumber", "22631"}};
    json["Bluetooth"] = Json::object();
    json["AHCI"] = true;
    json["CSM"] = false;
    return std::make_shared<const SystemSnapshot>(SystemSnapshot::fromJson(json));
}

TEST_F(ReportFileTest, WritesTheIndentedSnapshotAsUtf8WithoutBomOrFinalLineBreak) {
    QCoro::waitFor(writeReport(std::string(kDetailSnapshotKey), smallSnapshot()));

    const QByteArray expected =
        "{\n"
        "  \"CPU\": [],\n"
        "  \"Motherboard\": null,\n"
        "  \"Monitor\": null,\n"
        "  \"Memory\": null,\n"
        "  \"Disk\": null,\n"
        "  \"DiskController\": null,\n"
        "  \"GPU\": null,\n"
        "  \"Network\": null,\n"
        "  \"Audio\": null,\n"
        "  \"Bluetooth\": {},\n"
        "  \"USB\": null,\n"
        "  \"OperatingSystem\": {\n"
        "    \"Caption\": \"Windows 11 \xE4\xB8\x93\xE4\xB8\x9A\xE7\x89\x88\",\n"
        "    \"CSName\": null,\n"
        "    \"OSArchitecture\": null,\n"
        "    \"BuildNumber\": \"22631\",\n"
        "    \"SerialNumber\": null\n"
        "  },\n"
        "  \"System\": null,\n"
        "  \"BIOS\": null,\n"
        "  \"AHCI\": true,\n"
        "  \"SecureBoot\": null,\n"
        "  \"CSM\": false,\n"
        "  \"HPET\": null\n"
        "}";
    EXPECT_EQ(readReport("sysInfo.txt"), expected);
}

TEST_F(ReportFileTest, EachTabHasItsOwnFileAndARewriteReplacesTheWholeContent) {
    Json big = Json::object();
    big["Memory"] = Json::array();
    // Twenty entries make the first report longer than the second, so a rewrite that did not
    // shorten the file would leave a tail behind.
    for (int i = 0; i < 20; ++i) {
        big["Memory"].push_back(Json{{"BankLabel", "BANK " + std::to_string(i)}});
    }
    QCoro::waitFor(
        writeReport(std::string(kOverviewSnapshotKey),
                    std::make_shared<const SystemSnapshot>(SystemSnapshot::fromJson(big))));
    const auto small = smallSnapshot();
    QCoro::waitFor(writeReport(std::string(kOverviewSnapshotKey), small));

    EXPECT_EQ(readReport("sysInfo-preview.txt").toStdString(), toReportJson(small->toJson()));
    EXPECT_FALSE(QFile::exists(profile.filePath(QStringLiteral("Desktop/sysInfo.txt"))));
}

TEST_F(ReportFileTest, MissingDesktopFolderIsCreatedWithItsParents) {
    // Neither Users nor me exists yet, so three levels of folders have to be created, Desktop
    // included.
    const QString nested = profile.filePath(QStringLiteral("Users/me"));
    qputenv("USERPROFILE", nested.toUtf8());

    QCoro::waitFor(writeReport(std::string(kDetailSnapshotKey), smallSnapshot()));

    EXPECT_TRUE(QFile::exists(nested + QStringLiteral("/Desktop/sysInfo.txt")));
}

TEST_F(ReportFileTest, FailedWriteThrowsAndTheUnawaitedFormBecomesADiagnosticLine) {
    // A file where the Desktop folder should be: neither the folder nor the report can exist.
    QFile blocker(profile.filePath(QStringLiteral("Desktop")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    std::exception_ptr failure;
    QCoro::waitFor(
        catchFailure(writeReport(std::string(kDetailSnapshotKey), smallSnapshot()), failure));
    // Guards the next line: rethrowing a null exception_ptr is undefined behaviour, and failure
    // stays null if the write succeeds.
    ASSERT_TRUE(failure);
    EXPECT_THROW(std::rethrow_exception(failure), FileError);

    // The blocker is still in place, so the same failure now has to end as one line instead of an
    // exception.
    test::RecordingDiagnosticLog diagnostics;
    EXPECT_NO_THROW(QCoro::waitFor(
        writeReportReportingErrors(std::string(kDetailSnapshotKey), smallSnapshot(), diagnostics)));
    ASSERT_EQ(diagnostics.lines.size(), 1u);
    EXPECT_TRUE(diagnostics.lines[0].starts_with("写入报告文件失败: ")) << diagnostics.lines[0];
}

TEST(ReportFilePath, FileNameFollowsTheKeyAndTheDesktopIsJoinedToTheProfile) {
    EXPECT_EQ(reportFileName(kDetailSnapshotKey), "sysInfo.txt");
    EXPECT_EQ(reportFileName(kOverviewSnapshotKey), "sysInfo-preview.txt");
    // An empty profile gives a relative path without a leading slash; below, a trailing slash or
    // backslash is kept and not doubled.
    EXPECT_EQ(reportFilePath("", kDetailSnapshotKey), "Desktop/sysInfo.txt");
    EXPECT_EQ(reportFilePath("/home/me/", kOverviewSnapshotKey),
              "/home/me/Desktop/sysInfo-preview.txt");
    EXPECT_EQ(reportFilePath("C:\\Users\\me\\", kDetailSnapshotKey),
              "C:\\Users\\me\\Desktop/sysInfo.txt");
}

} // namespace
} // namespace quelbo
