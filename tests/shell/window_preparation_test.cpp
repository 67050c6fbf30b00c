/*
 * Checks the window title and the steps that bring a window to the screen. The same preparation
 * runs once against a recording double, which shows the exact order of calls, and once against a
 * real QWidget, which shows the resulting state. QCoro::waitFor keeps the event loop running until
 * the task ends, so the expectations after it see finished work. Only what the task does not await
 * needs a further wait.
 */
#include "shell/window_preparation.h"

#include "platform/app_info.h"
#include "support/platform_doubles.h"
#include "support/recording_diagnostic_log.h"

#include <QCoroTask>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quelbo {
namespace {

TEST(WindowTitle, ShowsTheVersionUpToThePlusBeforeTheNotice) {
    struct Case {
        const char* productVersion;
        const char* prefix;
    };
    // "2.1.0+7" loses the plus and what follows it, while "1.2.0" has no plus and stays whole.
    for (const Case c : {Case{"2.1.0+7", "Quelbo-v2.1.0("}, Case{"1.2.0", "Quelbo-v1.2.0("}}) {
        const QString title = windowTitle(displayVersion(c.productVersion));
        EXPECT_TRUE(title.startsWith(QString::fromUtf8(c.prefix))) << title.toStdString();
        EXPECT_TRUE(title.endsWith(QLatin1Char(')'))) << title.toStdString();
        EXPECT_FALSE(title.contains(QLatin1Char('+')));
        // Only the part before the bracket must be free of blanks; the notice inside may have
        // them.
        EXPECT_FALSE(title.left(title.indexOf(QLatin1Char('('))).contains(QLatin1Char(' ')));
    }
}

TEST(PrepareWindow, BringsAnyStartStateToNormalBeforeTheMinimumSizeThenShowsIt) {
    test::RecordingDiagnosticLog diagnostics;
    struct Case {
        const char* name;
        bool fullScreen, maximized, minimized;
        std::vector<std::string> stateCalls; // between the title bar and the minimum size
    };
    // The three questions come in every case, and a correcting call directly follows the question
    // that was answered with true. A maximised window thus gives isMaximized, unmaximize,
    // isMinimized.
    const std::vector<Case> cases = {
        {"normal", false, false, false, {"isFullScreen", "isMaximized", "isMinimized"}},
        {"minimised",
         false,
         false,
         true,
         {"isFullScreen", "isMaximized", "isMinimized", "restore"}},
        {"maximised",
         false,
         true,
         false,
         {"isFullScreen", "isMaximized", "unmaximize", "isMinimized"}},
        {"full screen",
         true,
         false,
         false,
         {"isFullScreen", "leaveFullScreen", "isMaximized", "isMinimized"}},
        {"all at once",
         true,
         true,
         true,
         {"isFullScreen", "leaveFullScreen", "isMaximized", "unmaximize", "isMinimized",
          "restore"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new double for each case, because its list of calls only grows.
        test::RecordingWindowService windows;
        windows.fullScreen = c.fullScreen;
        windows.maximized = c.maximized;
        windows.minimized = c.minimized;

        QCoro::waitFor(prepareWindow(windows, QStringLiteral("Quelbo-v1.2.0(x)"), diagnostics));

        std::vector<std::string> expected = {"waitUntilReadyToShow", "setNormalTitleBar"};
        expected.insert(expected.end(), c.stateCalls.begin(), c.stateCalls.end());
        // isMinimized is asked a second time just before the show. By then the window has been
        // restored, so the answer is false and no second restore is expected.
        for (const char* call : {"setMinimumSize", "setSkipTaskbar", "setTitle", "isMinimized",
                                 "show", "focus", "setPreventClose"}) {
            expected.push_back(call);
        }
        EXPECT_EQ(windows.calls, expected);
        // The double works this out at the moment of setMinimumSize, so a state cleared only
        // afterwards would still fail.
        EXPECT_TRUE(windows.normalAtMinimumSize);
        EXPECT_EQ(windows.minimumWidth, 800);
        EXPECT_EQ(windows.minimumHeight, 600);
        EXPECT_TRUE(windows.buttonsVisible);
        // The double starts with skipTaskbar and preventClose set to true, so finding them false
        // proves that the calls passed false.
        EXPECT_FALSE(windows.skipTaskbar);
        EXPECT_EQ(windows.title, QStringLiteral("Quelbo-v1.2.0(x)"));
        EXPECT_TRUE(windows.shown && windows.activated && windows.focused);
        EXPECT_FALSE(windows.preventClose);
    }
}

TEST(PrepareWindow, QtWindowEndsNormalVisibleAndAtLeast800By600) {
    test::RecordingDiagnosticLog diagnostics;
    const Qt::WindowStates starts[] = {Qt::WindowMinimized, Qt::WindowMaximized,
                                       Qt::WindowFullScreen,
                                       Qt::WindowMinimized | Qt::WindowMaximized};
    for (const Qt::WindowStates start : starts) {
        SCOPED_TRACE(static_cast<int>(start));
        QWidget window;
        // The state is set while the widget is still hidden, so the preparation meets it before
        // the first show.
        window.setWindowState(start);
        QtWindowService windows(window);

        QCoro::waitFor(prepareWindow(windows, QStringLiteral("Quelbo-v1.2.0(x)"), diagnostics));

        EXPECT_EQ(window.windowState(), Qt::WindowNoState);
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(window.minimumSize(), QSize(800, 600));
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Quelbo-v1.2.0(x)"));
        // testFlag wants all bits of Qt::Tool, so the window bit it shares with an ordinary window
        // does not count as a match.
        EXPECT_FALSE(window.windowFlags().testFlag(Qt::Tool));
        // Qt limits a resize to the minimum size, so asking for 300 by 200 must still leave at
        // least 800 by 600.
        window.resize(300, 200);
        EXPECT_GE(window.width(), 800);
        EXPECT_GE(window.height(), 600);
    }
}

TEST(PrepareWindow, AFailedShowIsWrittenAsADiagnosticLine) {
    test::RecordingDiagnosticLog diagnostics;
    test::RecordingWindowService windows;
    windows.failOn = {"show"};
    // The show is not awaited, so its failure cannot fail the preparation.
    QCoro::waitFor(prepareWindow(windows, QStringLiteral("Quelbo-v1.2.0(x)"), diagnostics));
    // The failure may be logged after the preparation has returned, so the events are processed
    // until a line appears, for two seconds at most.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !diagnostics.lines.empty(); }, 2000));
    EXPECT_EQ(diagnostics.lines, std::vector<std::string>{"显示窗口失败: show failed"});
    EXPECT_EQ(windows.title, QStringLiteral("Quelbo-v1.2.0(x)"));
}

TEST(QtWindowService, ClosingIsOnlyRefusedWhilePreventCloseIsOn) {
    QWidget window;
    QtWindowService windows(window);
    QCoro::waitFor(windows.show(true));

    QCoro::waitFor(windows.setPreventClose(true));
    // QWidget::close returns false when the close event is ignored. The window then stays open,
    // and the second attempt below can use it.
    EXPECT_FALSE(window.close());
    QCoro::waitFor(windows.setPreventClose(false));
    EXPECT_TRUE(window.close());
}

} // namespace
} // namespace quelbo
