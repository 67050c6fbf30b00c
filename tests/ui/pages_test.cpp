#include "ui/detection_page.h"

#include "detection/page_steps.h"
#include "detection/stored_snapshots.h"
#include "presentation/forum_summary.h"
#include "support/canned_detection.h"
#include "support/canned_detection_rig.h"
#include "support/platform_doubles.h"
#include "support/recording_diagnostic_log.h"
#include "support/scripted_process_runner.h"
#include "support/user_profile_override.h"
#include "ui/busy_indicator.h"
#include "ui/elided_label.h"
#include "ui/home_page.h"
#include "ui/main_window.h"
#include "ui/message_bar.h"

#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace quelbo {
namespace {

using namespace std::chrono_literals;

// A coordinator over a canned machine, an in-memory store and a temporary Desktop.
class PagesTest : public ::testing::Test, protected test::CannedDetectionRig {
protected:
    void SetUp() override { ASSERT_TRUE(profile.isValid()); }
    void TearDown() override {
        // A joined second detection resumes from the event loop after the first has shown its
        // cards; it must end while the coordinator it uses still exists.
        test::spinEventLoop(50ms);
    }

    UiServices services() {
        return UiServices{service, keeper, store, clipboard, folders, diagnostics, nullptr};
    }

    static QStringList statusLines(const DetectionPage& page) {
        QStringList lines;
        for (const auto* label : page.findChildren<ElidedLabel*>(QStringLiteral("statusLine"))) {
            lines << label->text();
        }
        return lines;
    }
    // Takes the end of the progress view as the arrival of the cards and gives up with false after
    // 3 seconds. A failed detection keeps the progress view, so this wait cannot serve there.
    static bool waitForCards(const DetectionPage& page) {
        return QTest::qWaitFor([&] { return !page.showsProgress(); }, 3000);
    }

    QTemporaryDir profile;
    test::UserProfileOverride profileOverride{profile.path()};
    test::FakeClipboard clipboard;
    test::FakeFolderPicker folders;
};

TEST_F(PagesTest, StoredSnapshotIsShownAtOnceWithoutDetection) {
    store.entries["kSystemInfoKey"] =
        toCompactJson(SystemSnapshot::fromJson(Json{{"AHCI", true}}).toJson());

    DetectionPage page(false, services());

    EXPECT_FALSE(page.showsProgress());
    ASSERT_NE(page.session()->snapshot(), nullptr);
    EXPECT_EQ(page.session()->snapshot()->ahci, true);
    // A detection started by mistake gets 20 ms of event loop time to show up in the run count.
    QTest::qWait(20);
    EXPECT_EQ(machine->pnpRuns, 0);
    EXPECT_TRUE(statusLines(page).isEmpty());
}

TEST_F(PagesTest, WithoutAStoredSnapshotTheProgressViewListsTheStatusTextsUntilTheCardsCome) {
    machine->pnpDelay = 150ms;
    DetectionPage page(true, services());
    page.resize(800, 560);
    page.show();

    EXPECT_TRUE(page.showsProgress());
    auto* indicator = page.findChild<BusyIndicator*>(QStringLiteral("busyIndicator"));
    ASSERT_NE(indicator, nullptr);
    EXPECT_TRUE(indicator->isVisible());
    EXPECT_TRUE(indicator->isAnimating());
    auto* title = page.findChild<ElidedLabel*>(QStringLiteral("progressText"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("正在检测硬件信息..."));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return statusLines(page).contains(QStringLiteral("开始查询PnP设备信息")); }, 1000));
    // Checked after a later text has arrived, so it also proves that new lines are added after the
    // old ones instead of replacing them.
    EXPECT_EQ(statusLines(page).first(), QStringLiteral("初始化硬件信息"));

    ASSERT_TRUE(waitForCards(page));
    EXPECT_FALSE(indicator->isAnimating());
    EXPECT_TRUE(store.get("kSystemInfoOverviewKey").has_value());
    // The store is read as soon as the cards show, whereas the report file gets up to a second
    // more to appear. It lands on the Desktop of the temporary profile.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return QFile::exists(profile.filePath(QStringLiteral("Desktop/sysInfo-preview.txt")));
        },
        1000));
}

TEST_F(PagesTest, RedetectClearsThePageAndTheStoredEntryThenShowsTheNewResult) {
    // The stored value is the opposite of the true that the canned machine reports, so the final
    // check can tell the new result from the old one.
    store.entries["kSystemInfoKey"] =
        toCompactJson(SystemSnapshot::fromJson(Json{{"AHCI", false}}).toJson());
    machine->pnpDelay = 100ms;
    DetectionPage page(false, services());
    page.resize(800, 560);
    page.show();
    ASSERT_FALSE(page.showsProgress());

    auto* button = page.findChild<QPushButton*>(QStringLiteral("redetectButton"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("重新检测"));
    EXPECT_FALSE(button->icon().isNull());
    EXPECT_TRUE(page.rect().contains(button->geometry()));
    QTest::mouseClick(button, Qt::LeftButton);

    // No event loop wait lies between the click and these checks, so the page, the session and the
    // store must all be cleared within the click itself.
    EXPECT_TRUE(page.showsProgress());
    EXPECT_EQ(page.session()->snapshot(), nullptr);
    EXPECT_FALSE(store.get("kSystemInfoKey").has_value());
    EXPECT_TRUE(button->isEnabled());
    // A second press while the detection runs joins it.
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(waitForCards(page));
    EXPECT_EQ(machine->pnpRuns, 1);
    EXPECT_EQ(page.session()->snapshot()->ahci, true);
    EXPECT_EQ(store.get("kSystemInfoKey").value_or("<none>"),
              toCompactJson(page.session()->snapshot()->toJson()));
}

// On either tab, a stored snapshot shown without a detection is enough: the summary of exactly
// that snapshot reaches the clipboard and the message bar says so. Without a snapshot the button
// is disabled.
TEST_F(PagesTest, CopySummaryPutsTheShownSnapshotsSummaryOnTheClipboard) {
    const Json stored = {
        {"CPU", {{{"Name", "Intel(R) Core(TM) i7-8700"}, {"Codename", "Coffee Lake-S"}}}},
        {"OperatingSystem", {{"CSName", "DESKTOP-SECRET"}}},
        {"AHCI", true}};
    store.entries["kSystemInfoKey"] = toCompactJson(SystemSnapshot::fromJson(stored).toJson());
    store.entries["kSystemInfoOverviewKey"] = store.entries["kSystemInfoKey"];
    for (const bool overview : {true, false}) {
        SCOPED_TRACE(overview ? "overview" : "detail");
        QWidget window;
        window.resize(800, 560);
        auto* bar = new MessageBar(&window, 100ms);
        UiServices withBar = services();
        withBar.messageBar = bar;
        auto* page = new DetectionPage(overview, withBar, &window);
        page->resize(800, 560);
        window.show();
        ASSERT_FALSE(page->showsProgress());
        clipboard.text.clear();

        auto* button = page->findChild<QPushButton*>(QStringLiteral("copySummaryButton"));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), QStringLiteral("复制摘要"));
        EXPECT_TRUE(page->rect().contains(button->geometry()));
        const auto* redetect = page->findChild<QPushButton*>(QStringLiteral("redetectButton"));
        EXPECT_FALSE(button->geometry().intersects(redetect->geometry()));
        QTest::mouseClick(button, Qt::LeftButton);

        ASSERT_TRUE(QTest::qWaitFor([&] { return !clipboard.text.isEmpty(); }, 1000));
        EXPECT_EQ(clipboard.text.toStdString(),
                  forumSummary(*page->session()->snapshot(),
                               assessSnapshot(*page->session()->snapshot()), diagnostics));
        EXPECT_TRUE(clipboard.text.contains(QStringLiteral("Coffee Lake-S")));
        EXPECT_FALSE(clipboard.text.contains(QStringLiteral("DESKTOP-SECRET")));
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return bar->currentMessage() == QStringLiteral("摘要已复制到剪贴板"); }, 1000));
    }

    machine->pnpDelay = 100ms;
    DetectionPage detecting(true, services());
    detecting.show();
    detecting.startRedetect();
    ASSERT_TRUE(detecting.showsProgress());
    auto* button = detecting.findChild<QPushButton*>(QStringLiteral("copySummaryButton"));
    EXPECT_FALSE(button->isEnabled());
    ASSERT_TRUE(waitForCards(detecting));
    EXPECT_TRUE(button->isEnabled());
}

TEST_F(PagesTest, FailedDetectionKeepsTheProgressViewWithItsStatusTexts) {
    machine->failPnp = true;
    DetectionPage page(true, services());

    // Waiting for the closing status text makes the checks below speak about a finished detection
    // and not one still under way.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return statusLines(page).contains(QStringLiteral("硬件信息初始化完成，清理资源")); },
        2000));
    EXPECT_TRUE(page.showsProgress());
    EXPECT_TRUE(
        statusLines(page).contains(QStringLiteral("获取硬件信息失败: PnP inventory failed")));
    EXPECT_FALSE(store.get("kSystemInfoOverviewKey").has_value());
}

TEST_F(PagesTest, APageDestroyedWhileItsDetectionRunsLeavesTheDetectionToFinishWithoutIt) {
    machine->pnpDelay = 50ms;
    auto page = std::make_unique<DetectionPage>(true, services());
    page->show();
    // A share of its own keeps the session alive after the page is gone, so the test can still see
    // the result arrive.
    const std::shared_ptr<TabSession> session = page->session();
    ASSERT_TRUE(page->showsProgress());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return statusLines(*page).contains(QStringLiteral("开始查询PnP设备信息")); }, 1000));

    page.reset();
    // The page's destruction has to empty the callback, because the session lives on and still
    // receives the snapshot.
    EXPECT_FALSE(session->onChanged);
    // The detection ends as it would with the page: its snapshot goes to the session, the
    // preferences and the report, and nothing calls into the page that is gone.
    ASSERT_TRUE(QTest::qWaitFor([&] { return session->snapshot() != nullptr; }, 3000));
    EXPECT_EQ(session->snapshot()->ahci, true);
    EXPECT_TRUE(store.get("kSystemInfoOverviewKey").has_value());
    EXPECT_EQ(machine->pnpRuns, 1);
}

TEST_F(PagesTest, HomePageCreatesTheDetailPageOnFirstSelectionAndKeepsBothPages) {
    // An entry for the overview tab alone makes the two tabs differ: the first opens with cards,
    // the second has to detect.
    store.entries["kSystemInfoOverviewKey"] =
        toCompactJson(SystemSnapshot::fromJson(Json{{"CSM", false}}).toJson());
    // Half a second outlasts the 30 ms trip to the other tab, so the detection is still running on
    // return.
    machine->pnpDelay = 500ms;
    HomePage home(services());
    home.resize(800, 600);
    home.show();

    QTabBar* tabs = home.tabBar();
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("硬件概览"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("详细配置"));
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(home.findChild<QWidget*>(QStringLiteral("tabStrip"))->height(), 40);
    EXPECT_LT(tabs->tabRect(1).right(), home.width() / 2); // tabs sit at the left
    DetectionPage* overview = home.page(0);
    ASSERT_NE(overview, nullptr);
    EXPECT_EQ(home.page(1), nullptr);
    EXPECT_FALSE(overview->showsProgress());

    tabs->setCurrentIndex(1);
    DetectionPage* detail = home.page(1);
    ASSERT_NE(detail, nullptr);
    EXPECT_TRUE(detail->showsProgress());
    // Away and back during the detection: the same page, still detecting, lines kept.
    tabs->setCurrentIndex(0);
    QTest::qWait(30);
    tabs->setCurrentIndex(1);
    EXPECT_EQ(home.page(1), detail);
    EXPECT_TRUE(detail->showsProgress());
    EXPECT_FALSE(statusLines(*detail).isEmpty());
    ASSERT_TRUE(waitForCards(*detail));
    // One run in total covers both tabs: the overview page started none, and returning to the
    // detail tab did not start a second.
    EXPECT_EQ(machine->pnpRuns, 1);
    // The overview tab's stored snapshot was left alone.
    EXPECT_EQ(overview->session()->snapshot()->csm, false);
    EXPECT_TRUE(store.get("kSystemInfoOverviewKey").has_value());
}

} // namespace
} // namespace quelbo
