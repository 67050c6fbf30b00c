/*
 * Checks the start of the window program in two ways: assembled inside the test process, and as
 * the built executable. In process, the real window, preferences store and snapshot keeper work on
 * a canned machine, whose counters show whether a detection ran. Two starts in a row use the same
 * preferences file, so the second must show what the first one stored. The executable is watched
 * from outside through its console output. Each test has its own temporary folder as the user's
 * profile.
 */
#include "detection/page_steps.h"
#include "detection/report_file.h"
#include "detection/stored_snapshots.h"
#include "platform/app_info.h"
#include "platform/clipboard.h"
#include "platform/preferences_store.h"
#include "platform/window_service.h"
#include "shell/application.h"
#include "support/canned_detection.h"
#include "support/platform_doubles.h"
#include "support/recording_diagnostic_log.h"
#include "support/scripted_process_runner.h"
#include "support/user_profile_override.h"
#include "ui/detection_page.h"
#include "ui/home_page.h"
#include "ui/main_window.h"

#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace quelbo {
namespace {

using namespace std::chrono_literals;

// One run of the window program as main() wires it, with the detection answered by a canned
// machine, the preferences in a temporary ini file and the Desktop in a temporary profile.
struct ProgramRun {
    // The preferences are opened before the application starts, since the start may already need
    // the stored snapshots.
    explicit ProgramRun(const QString& preferencesPath) : preferences(preferencesPath) {
        openPreferencesReportingErrors(preferences, diagnostics);
        startApplication(window, StartupServices{preferences, windows, hardware, keeper, clipboard,
                                                 folders, diagnostics, productVersion});
    }
    // The first tab's page exists from the start, whereas page(1) stays null until its tab is
    // shown.
    DetectionPage* overview() const { return window.homePage()->page(0); }

    // Members are built in the order written here, and several take earlier ones: hardware needs
    // machine and diagnostics, keeper needs preferences, and windows needs window. Moving one
    // above what it is built from would use an object that does not exist yet.
    std::shared_ptr<test::CannedMachine> machine = test::smallMachine();
    test::ScriptedProcessRunner processes;
    test::RecordingDiagnosticLog diagnostics;
    HardwareInfoService hardware{test::cannedOperations(machine), diagnostics};
    SettingsPreferencesStore preferences;
    PersistentSnapshotKeeper keeper{preferences, diagnostics};
    QtClipboard clipboard;
    test::FakeFolderPicker folders;
    MainWindow window;
    QtWindowService windows{window};
};

class WindowProgramTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(temp.isValid()); }

    QString preferencesPath() const { return temp.filePath(QStringLiteral("Quelbo.ini")); }
    QString reportPath() const {
        return temp.filePath(QStringLiteral("Desktop/sysInfo-preview.txt"));
    }
    // Empty while the file is missing, which lets a test poll it until the report arrives.
    QByteArray report() const {
        QFile file(reportPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir temp;
    // Declared after temp because it is built from its path; it is also destroyed first, while the
    // folder still exists.
    test::UserProfileOverride profileOverride{temp.path()};
};

TEST_F(WindowProgramTest, FirstStartDetectsAndKeepsTheResultWhichTheNextStartShowsAtOnce) {
    // Outlives the block below, whose end destroys the first program before the second opens the
    // same preferences file.
    std::string firstSnapshot;
    {
        ProgramRun run(preferencesPath());
        ASSERT_TRUE(QTest::qWaitFor([&] { return run.window.isVisible(); }, 2000));
        EXPECT_TRUE(run.window.windowTitle().startsWith(
            QStringLiteral("Quelbo-v%1(")
                .arg(QString::fromStdString(displayVersion(productVersion())))));
        EXPECT_GE(run.window.minimumWidth(), 800);
        EXPECT_GE(run.window.minimumHeight(), 600);
        QTabBar* tabs = run.window.homePage()->tabBar();
        ASSERT_EQ(tabs->count(), 2);
        EXPECT_EQ(tabs->tabText(0), QStringLiteral("硬件概览"));
        EXPECT_EQ(tabs->tabText(1), QStringLiteral("详细配置"));

        ASSERT_TRUE(QTest::qWaitFor([&] { return !run.overview()->showsProgress(); }, 3000));
        EXPECT_EQ(run.machine->pnpRuns, 1);
        EXPECT_EQ(run.window.homePage()->page(1), nullptr); // the detail tab was never shown
        const auto snapshot = run.overview()->session()->snapshot();
        ASSERT_NE(snapshot, nullptr);
        firstSnapshot = toCompactJson(snapshot->toJson());
        // The report may reach the disk after the progress display has gone, so it is awaited
        // separately.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !report().isEmpty(); }, 2000));
        EXPECT_EQ(report().toStdString(), toReportJson(snapshot->toJson()));
    }

    // With the first report gone, a file at this path later can only come from the second program.
    ASSERT_TRUE(QFile::remove(reportPath()));
    ProgramRun second(preferencesPath());
    // Checked without waiting: the stored snapshot must be in place as soon as the start returns.
    ASSERT_NE(second.overview()->session()->snapshot(), nullptr);
    EXPECT_FALSE(second.overview()->showsProgress());
    EXPECT_EQ(toCompactJson(second.overview()->session()->snapshot()->toJson()), firstSnapshot);
    // Lets the event loop run for a while, so that an unwanted detection would have the chance to
    // begin before the counter is read.
    QTest::qWait(50);
    EXPECT_EQ(second.machine->pnpRuns, 0);
    EXPECT_FALSE(QFile::exists(reportPath()));

    // "重新检测" detects again, then stores and reports the new result.
    second.machine->pnpDelay = 50ms;
    auto* button = second.overview()->findChild<QPushButton*>(QStringLiteral("redetectButton"));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    // The click is handled before mouseClick returns, so progress must show at once; the 50 ms
    // delay keeps the detection from finishing too early.
    EXPECT_TRUE(second.overview()->showsProgress());
    // The old snapshot leaves the preferences as the new detection begins, and the key stays
    // absent until a result is stored.
    EXPECT_FALSE(second.preferences.get("kSystemInfoOverviewKey").has_value());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !second.overview()->showsProgress(); }, 3000));
    EXPECT_EQ(second.machine->pnpRuns, 1);
    // The canned machine answers the same each time, so the new result equals the first one.
    EXPECT_EQ(second.preferences.get("kSystemInfoOverviewKey").value_or("<none>"), firstSnapshot);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(reportPath()); }, 2000));
}

// The real executable starts on the offscreen platform and its first tab begins detecting
// (it prints the status texts on the console).
TEST_F(WindowProgramTest, ExecutableStartsAndItsFirstTabDetects) {
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("HOME"), temp.path());
    // Set as well as HOME, because an inherited value would take precedence over the folder below
    // HOME.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), temp.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("USERPROFILE"), temp.path());
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QStringLiteral(QUELBO_EXECUTABLE), QStringList());
    ASSERT_TRUE(program.waitForStarted(5000)) << program.errorString().toStdString();

    QByteArray output;
    const bool detecting = QTest::qWaitFor(
        [&] {
            // readAll() takes what has arrived so far, so the pieces are joined; the text is found
            // even when it is split between two reads.
            output += program.readAll();
            return output.contains("初始化硬件信息");
        },
        10000);
    EXPECT_TRUE(detecting) << output.toStdString();
    // Printing the text is not enough: a program that ended right afterwards fails here.
    EXPECT_EQ(program.state(), QProcess::Running) << output.toStdString();

    program.kill();
    program.waitForFinished(5000);
}

} // namespace
} // namespace quelbo
