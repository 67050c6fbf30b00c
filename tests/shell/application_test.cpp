/*
 * Starts the window program over in-memory platform services, and drives the theme follower with a
 * setting that the test controls. The startup test makes several steps fail, lets the Qt event
 * loop run until the window is visible, and then inspects the log, the window and the stored
 * snapshot. The theme test sends change events directly and needs no waiting. Both depend on a
 * QApplication that exists before the tests run.
 */
#include "shell/application.h"

#include "detection/page_steps.h"
#include "detection/stored_snapshots.h"
#include "shell/theme.h"
#include "support/canned_detection.h"
#include "support/platform_doubles.h"
#include "support/recording_diagnostic_log.h"
#include "support/scripted_process_runner.h"
#include "ui/detection_page.h"
#include "ui/home_page.h"
#include "ui/main_window.h"

#include <QApplication>
#include <QEvent>
#include <QStyle>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace quelbo {
namespace {

// The window must come up even when the window service and the version lookup both fail.
TEST(StartApplication, FailingWindowServiceAndVersionAreReportedAndTheWindowStillShows) {
    auto machine = test::smallMachine();
    test::ScriptedProcessRunner processes;
    test::RecordingDiagnosticLog diagnostics;
    HardwareInfoService hardware(test::cannedOperations(machine), diagnostics);
    test::MemoryPreferencesStore preferences;
    // A stored snapshot spares the test a detection.
    preferences.entries["kSystemInfoOverviewKey"] =
        toCompactJson(SystemSnapshot::fromJson(Json{{"AHCI", true}}).toJson());
    // Created after the entry is stored, so the snapshot is in place whenever the keeper reads it.
    PersistentSnapshotKeeper keeper(preferences, diagnostics);
    test::FakeClipboard clipboard;
    test::FakeFolderPicker folders;
    test::RecordingWindowService windows;
    // The double throws "<name> failed" for these two operations, which gives the endings of the
    // first and third log lines expected below.
    windows.failOn = {"initialise", "waitUntilReadyToShow"};

    // Declared after the services, so it is destroyed before them.
    MainWindow window;
    startApplication(window, StartupServices{preferences, windows, hardware, keeper, clipboard,
                                             folders, diagnostics, []() -> std::string {
                                                 // The body returns nothing, so the lambda has to
                                                 // state its std::string return type.
                                                 throw std::runtime_error("no version resource");
                                             }});
    // The preparation fails on its first step; the window is then shown plainly.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isVisible(); }, 2000));

    // The hardware service, the keeper and the startup share this log, so the exact comparison
    // also shows that nothing else was reported.
    EXPECT_EQ(diagnostics.lines,
              (std::vector<std::string>{"初始化窗口服务失败: initialise failed",
                                        "读取程序版本失败: no version resource",
                                        "准备窗口失败: waitUntilReadyToShow failed"}));
    // Only the prefix is compared, as no version could be read.
    EXPECT_TRUE(window.windowTitle().startsWith(QStringLiteral("Quelbo-v(")));
    EXPECT_EQ(window.minimumSize(), QSize(800, 600));
    ASSERT_NE(window.homePage(), nullptr);
    ASSERT_NE(window.homePage()->page(0), nullptr);
    EXPECT_NE(window.homePage()->page(0)->session()->snapshot(), nullptr);
    // The canned operations share this machine object, so its counter would show any detection
    // that was started.
    EXPECT_EQ(machine->pnpRuns, 0);
}

TEST(ThemeFollower, FollowsTheSystemSettingWhenThePlatformReportsAThemeChange) {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    // Captured by reference below, so each later assignment is the answer the follower gets next;
    // an empty value means that the system gives none.
    std::optional<bool> setting = false;
    auto* follower = new ThemeFollower(*app, [&setting] { return setting; });
    QWidget widget;

    EXPECT_FALSE(follower->isDark());
    EXPECT_EQ(QApplication::palette().color(QPalette::Window),
              themePalette(false).color(QPalette::Window));
    EXPECT_EQ(QApplication::style()->name().toLower(), QStringLiteral("fusion"));
    EXPECT_EQ(QApplication::palette().color(QPalette::Highlight), QColor(0x19, 0x76, 0xD2));

    setting = true;
    QEvent change(QEvent::ThemeChange);
    // sendEvent delivers before it returns and leaves the event with the caller, so the checks can
    // follow at once and the same event can be sent again.
    QApplication::sendEvent(&widget, &change);
    EXPECT_TRUE(follower->isDark());
    EXPECT_EQ(QApplication::palette().color(QPalette::Window),
              themePalette(true).color(QPalette::Window));

    // Without an answer the current theme stays.
    setting.reset();
    QApplication::sendEvent(&widget, &change);
    EXPECT_TRUE(follower->isDark());
    // The application outlives this test, so the follower has to go before the local setting its
    // callback refers to.
    delete follower;
}

} // namespace
} // namespace quelbo
