/*
 * Checks how HardwareInfoService runs categories side by side, caches a snapshot per key and
 * reports progress, with fake operations in place of probes and a clock that the tests move by
 * hand. FakeProbes supplies coroutines that sleep on that clock and append to a log; the
 * Coordinator fixture hands them to the service and collects its status texts. A typical test sets
 * delays, values or failures, starts a detection, advances the clock, drives the task to its end
 * and calls drain() before reading the texts. The last tests put a TabSession and a recording
 * keeper on top to check the order of page and storage steps.
 */
#include "detection/hardware_info_service.h"
#include "detection/tab_detection.h"

#include "support/manual_clock.h"
#include "support/recording_diagnostic_log.h"
#include "support/scripted_process_runner.h"
#include "support/wait.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>

namespace quelbo {
namespace {

using namespace std::chrono_literals;
using T = InfoCategory;

// Category operations that log when they start and end, answer after a chosen delay on the
// clock and can be told to fail. The inventory takes 5 ms, a category 1 ms unless told.
struct FakeProbes {
    explicit FakeProbes(Clock& onClock) : clock(onClock) {}

    // Held by reference, so the clock has to outlive the fakes and be the same one the service is
    // given; otherwise advancing it would not wake their sleeps.
    Clock& clock;
    std::vector<std::string> log;
    std::map<T, std::chrono::milliseconds> delays;
    std::map<T, Json> values;
    std::map<T, std::string> failures;
    // Counts inventories begun, failed ones included, because it is raised before the sleep and
    // the throw. Tests read it to tell a detection of its own from a request that joined a running
    // one.
    int inventories = 0;
    std::string inventoryFailure;

    // The returned coroutines keep pointing at this object, so settings changed after the service
    // is built still take effect. A category's delay is read when it starts, its failure and value
    // only after the sleep.
    CategoryOperations operations() {
        CategoryOperations ops;
        ops.enumeratePnp = [this](DetectionContext&) -> QCoro::Task<void> {
            ++inventories;
            co_await clock.sleepFor(5ms);
            if (!inventoryFailure.empty()) {
                throw std::runtime_error(inventoryFailure);
            }
        };
        // Starts at 1, so slot 0 is left without an operation.
        for (std::size_t i = 1; i < kCategoryCount; ++i) {
            const auto type = static_cast<T>(i);
            // The captures live in the stored function object, not in the coroutine frame. That
            // object has to stay alive while a call is suspended, since `this` and `type` are used
            // again after the sleep.
            ops.byIndex[i] = [this, type](DetectionContext&) -> QCoro::Task<Json> {
                const std::string key(categoryKey(type));
                log.push_back("start " + key);
                const auto delay = delays.count(type) ? delays[type] : 1ms;
                co_await clock.sleepFor(delay);
                // Logged before the failure check, so a failing category leaves both a start and
                // an end line.
                log.push_back("end " + key);
                if (failures.count(type)) {
                    throw std::runtime_error(failures[type]);
                }
                // A category with no value set answers null, which counts as a finished query and
                // not as a failure.
                co_return values.count(type) ? values[type] : Json(nullptr);
            };
        }
        return ops;
    }
};

class Coordinator : public testing::Test {
protected:
    void SetUp() override {
        QObject::connect(&service.statusFeed(), &StatusFeed::status,
                         [this](const QString& text) { statuses.push_back(text.toStdString()); });
    }

    void TearDown() override {
        // A timer left waiting would leave its detection suspended for good.
        EXPECT_EQ(clock.pendingTimers(), 0u);
    }

    // Lets queued status texts arrive.
    static void drain() { QCoreApplication::sendPostedEvents(); }

    // Runs the clock past every delay of the fakes, then drives the task to its end.
    template <typename T> T finish(QCoro::Task<T> task) {
        // The task started running when it was created, so the inventory's timer is already
        // waiting here. Category timers are set during this advance, and one second covers both
        // stages: the longest run in these tests takes 5 + 120 = 125 ms. Here T is the task's
        // result type and hides the alias for InfoCategory.
        clock.advance(1s);
        return test::waitFor(std::move(task));
    }

    test::ManualClock clock;
    test::ScriptedProcessRunner processes;
    FakeProbes probes{clock};
    test::RecordingDiagnosticLog diagnostics;
    // Declared after the clock, probes and diagnostics because members are initialized in
    // declaration order and this one uses all three. Destruction runs in reverse, so the service
    // goes before what it refers to.
    HardwareInfoService service{probes.operations(), diagnostics, clock};
    std::vector<std::string> statuses;
};

// Builds the status texts of a run whose inventory succeeds and whose request does not name ALL.
// The category lines must be given in finishing order; categories with equal delays finish in the
// order they started.
std::vector<std::string> expectedRun(std::vector<std::string> categoryLines) {
    std::vector<std::string> lines = {"初始化硬件信息", "开始查询硬件信息", "开始查询PnP设备信息",
                                      "PnP设备信息获取完成"};
    lines.insert(lines.end(), categoryLines.begin(), categoryLines.end());
    lines.insert(lines.end(), {"所有硬件信息处理完成", "硬件信息查询完成,已缓存",
                               "硬件信息初始化完成，清理资源"});
    return lines;
}

TEST_F(Coordinator, StartsEveryCategoryBeforeAnyEndsTimesThemAndCachesTheSnapshot) {
    probes.delays[T::CPU] = 120ms;
    probes.delays[T::GPU] = 10ms;
    probes.values[T::CPU] = Json::parse(R"([{"Name": "Intel(R) Core(TM) i9-13900K"}])");
    probes.values[T::AHCI] = true;

    // Nothing is running at this call or at the one near the end of the test: the answer is false
    // before any detection and true once one has cached its snapshot.
    EXPECT_FALSE(test::waitFor(service.awaitPending()));
    finish(service.detect({{T::CPU, T::GPU, T::AHCI}, false, "kSystemInfoKey"}));
    drain();

    // Three categories with a start and an end line each. All starts standing in the first three
    // places shows that no category waited for another to end.
    ASSERT_EQ(probes.log.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(probes.log.begin(), probes.log.begin() + 3),
              (std::vector<std::string>{"start CPU", "start GPU", "start AHCI"}));
    // Category texts come in finishing order.
    EXPECT_EQ(statuses,
              expectedRun({"AHCI信息查询已完成", "GPU信息查询已完成", "CPU信息查询已完成"}));

    // Each category is timed from its own start to its own end, the inventory not included.
    EXPECT_EQ(service.operationTimes("kSystemInfoKey"),
              Json::parse(R"({"AHCI": 1, "GPU": 10, "CPU": 120})"));

    const auto snapshot = service.cachedSnapshot("kSystemInfoKey");
    ASSERT_TRUE(snapshot);
    ASSERT_TRUE(snapshot->cpu.has_value());
    EXPECT_EQ(snapshot->cpu->at(0).name, "Intel(R) Core(TM) i9-13900K");
    EXPECT_EQ(snapshot->ahci, true);
    // A probe that answers null leaves the category absent but still timed.
    EXPECT_FALSE(snapshot->gpu.has_value());
    EXPECT_TRUE(test::waitFor(service.awaitPending()));
    EXPECT_FALSE(service.cachedSnapshot("kSystemInfoOverviewKey"));
}

// A category asked for its device map alone is detected beside the others, its map kept, and its
// result left out of the snapshot and the timings; the detail tab asks so for the System devices.
TEST_F(Coordinator, ACategoryAskedForItsMapAloneStaysOutOfTheSnapshot) {
    probes.values[T::AHCI] = true;
    // In the raw literal the doubled backslash is a JSON escape, so the parsed path begins with a
    // single one.
    probes.values[T::System] = Json::parse(R"({"LPC": {"ACPI Path": "\\_SB.PCI0.LPCB"}})");
    DetectionProfile profile{{T::AHCI}, false, "kSystemInfoKey"};
    profile.mapsOnly = {T::System};
    finish(service.detect(profile));
    drain();
    // Compares the whole object, so it also shows that AHCI, which has its place in the snapshot,
    // is not repeated among the device maps.
    EXPECT_EQ(service.deviceMaps("kSystemInfoKey"),
              Json::parse(R"({"System": {"LPC": {"ACPI Path": "\\_SB.PCI0.LPCB"}}})"));
    const auto snapshot = service.cachedSnapshot("kSystemInfoKey");
    ASSERT_TRUE(snapshot);
    EXPECT_FALSE(snapshot->system.has_value());
    EXPECT_EQ(snapshot->ahci, true);
    EXPECT_FALSE(service.operationTimes("kSystemInfoKey").contains("System"));
    EXPECT_EQ(TabSession("kSystemInfoKey").profile().mapsOnly,
              std::vector<InfoCategory>{T::System});
    EXPECT_TRUE(TabSession("kSystemInfoOverviewKey").profile().mapsOnly.empty());
}

TEST_F(Coordinator, ASecondRequestForTheSameKeyJoinsTheRunningDetection) {
    probes.delays[T::CPU] = 60ms;
    auto first = service.detect({{T::CPU}, true, "kSystemInfoOverviewKey"});
    // Returns although the clock has not moved, so the second request does not itself wait for the
    // first one's result.
    test::waitFor(service.detect({{T::CPU}, true, "kSystemInfoOverviewKey"}));
    EXPECT_FALSE(service.cachedSnapshot("kSystemInfoOverviewKey"));
    // The joining caller waits for the running detection through awaitPending.
    auto pending = service.awaitPending();
    // The inventory ends at 5 ms and the CPU's 60 ms count from there, so the detection ends at 65
    // ms: still running at 64, finished one step later.
    clock.advance(64ms);
    EXPECT_FALSE(service.cachedSnapshot("kSystemInfoOverviewKey"));
    clock.advance(1ms);
    EXPECT_TRUE(test::waitFor(std::move(pending)));
    EXPECT_TRUE(service.cachedSnapshot("kSystemInfoOverviewKey"));
    test::waitFor(std::move(first));
    drain();

    EXPECT_EQ(probes.inventories, 1);
    EXPECT_EQ(probes.log, (std::vector<std::string>{"start CPU", "end CPU"}));
    // The first detection has reached its inventory when the second request arrives.
    ASSERT_GE(statuses.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(statuses.begin(), statuses.begin() + 5),
              (std::vector<std::string>{"初始化硬件信息", "开始查询硬件信息", "开始查询PnP设备信息",
                                        "初始化硬件信息", "硬件信息正在查询中..."}));
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), "开始查询硬件信息"), 1);
}

TEST_F(Coordinator, AFailingCategoryLeavesTheOthersIntact) {
    // GPU and Memory both take the default 1 ms, so their lines come in request order, the failure
    // first.
    probes.failures[T::GPU] = "Invalid argument: not hexadecimal";
    probes.values[T::Memory] = Json::parse(R"([{"Capacity": 17179869184}])");
    finish(service.detect({{T::GPU, T::Memory}, false, "kSystemInfoKey"}));
    drain();

    EXPECT_EQ(statuses, expectedRun({"GPU信息查询失败: Invalid argument: not hexadecimal",
                                     "Memory信息查询已完成"}));
    const Json times = service.operationTimes("kSystemInfoKey");
    EXPECT_FALSE(times.contains("GPU"));
    EXPECT_TRUE(times.contains("Memory"));
    EXPECT_EQ(service.cachedSnapshot("kSystemInfoKey")->memory->size(), 1u);
}

TEST_F(Coordinator, AFailedDetectionReportsPropagatesAndLeavesTheKeyFree) {
    probes.inventoryFailure = "inventory broke";
    auto running = service.detect({{T::CPU}, false, "kSystemInfoKey"});
    auto pending = service.awaitPending();
    // Exactly the inventory's duration, so it fails now and no category is started. The error
    // reaches both the caller of detect and the one waiting through awaitPending.
    clock.advance(5ms);
    EXPECT_THROW(test::waitFor(std::move(pending)), std::runtime_error);
    EXPECT_THROW(test::waitFor(std::move(running)), std::runtime_error);
    drain();
    // Guards the unsigned subtraction below, which would wrap around with fewer than two texts.
    ASSERT_GE(statuses.size(), 2u);
    EXPECT_EQ(statuses[statuses.size() - 2], "获取硬件信息失败: inventory broke");
    EXPECT_EQ(statuses.back(), "硬件信息初始化完成，清理资源");
    EXPECT_FALSE(service.cachedSnapshot("kSystemInfoKey"));

    probes.inventoryFailure.clear();
    finish(service.detect({{T::CPU}, false, "kSystemInfoKey"}));
    // Two inventories show that the second request ran a detection of its own. Had the failed one
    // still held the key, the request would have joined it and the count would have stayed at 1.
    EXPECT_EQ(probes.inventories, 2);
    EXPECT_TRUE(service.cachedSnapshot("kSystemInfoKey"));
}

TEST_F(Coordinator, AValueItsRecordCannotReadFailsOnlyItsCategory) {
    // The fake itself succeeds; the text fails later, when the record reads Capacity as a number.
    // The category is then treated like a failed probe: no value, no timing, a failure text.
    probes.values[T::Memory] = Json::parse(R"([{"Capacity": "16 GB"}])");
    probes.values[T::BIOS] = Json::parse(R"({"Name": "1.0"})");
    finish(service.detect({{T::Memory, T::BIOS}, false, "kSystemInfoKey"}));
    drain();

    const auto snapshot = service.cachedSnapshot("kSystemInfoKey");
    ASSERT_TRUE(snapshot);
    EXPECT_FALSE(snapshot->memory.has_value());
    ASSERT_TRUE(snapshot->bios.has_value());
    EXPECT_EQ(snapshot->bios->name, "1.0");
    EXPECT_FALSE(service.operationTimes("kSystemInfoKey").contains("Memory"));
    const auto failed = std::find_if(statuses.begin(), statuses.end(), [](const std::string& s) {
        return s.starts_with("Memory信息查询失败: ");
    });
    ASSERT_NE(failed, statuses.end());
    EXPECT_NE(failed->find("Capacity"), std::string::npos) << *failed;
}

TEST_F(Coordinator, AllAsksForTheOther21CategoriesInIndexOrder) {
    probes.values[T::Biometric] =
        Json::parse(R"({"Goodix fingerprint": {"Device ID": "27C6-5395"}})");
    probes.values[T::BIOS] = Json::parse(R"({"Name": "1.0"})");
    // ALL replaces the list instead of adding to it: CPU, though named first, is neither queried
    // twice nor started ahead of BIOS.
    finish(service.detect({{T::CPU, T::ALL}, false, "kSystemInfoKey"}));
    drain();
    std::vector<std::string> started;
    for (const auto& line : probes.log) {
        if (line.starts_with("start ")) {
            started.push_back(line.substr(6));
        }
    }
    ASSERT_EQ(started.size(), 21u);
    EXPECT_EQ(started.front(), "BIOS");
    EXPECT_EQ(started.back(), "CSM");
    EXPECT_EQ(statuses[1], "需要获取所有硬件信息，更新所需信息列表");
    // Categories that answered null are timed too; just two of them were given a value.
    EXPECT_EQ(service.operationTimes("kSystemInfoKey").size(), 21u);
    EXPECT_TRUE(service.cachedSnapshot("kSystemInfoKey")->bios.has_value());
    // The device maps the snapshot has no place for are kept beside it, until forgotten.
    const Json deviceMaps = service.deviceMaps("kSystemInfoKey");
    EXPECT_EQ(deviceMaps["Biometric"], probes.values[T::Biometric]);
    // Only Biometric among these was given a value, so a category whose probe answered null still
    // gets an entry.
    EXPECT_EQ(deviceMaps.size(), 4u) << deviceMaps.dump();
    EXPECT_EQ(service.deviceMaps("kSystemInfoOverviewKey"), Json::object());
    service.forget("kSystemInfoKey");
    EXPECT_EQ(service.deviceMaps("kSystemInfoKey"), Json::object());
}

TEST_F(Coordinator, ACategoryWithoutAProbeIsReportedAsFailed) {
    // No operation is assigned, the inventory's included, yet the detection runs to its end and
    // caches a snapshot without the category.
    CategoryOperations none;
    HardwareInfoService bare(none, diagnostics, clock);
    std::vector<std::string> lines;
    QObject::connect(&bare.statusFeed(), &StatusFeed::status,
                     [&lines](const QString& text) { lines.push_back(text.toStdString()); });
    finish(bare.detect({{T::Monitor}, false, "kSystemInfoKey"}));
    drain();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Monitor信息查询失败: 暂不支持此类信息的查询"),
              lines.end());
    EXPECT_FALSE(bare.cachedSnapshot("kSystemInfoKey")->monitor.has_value());
}

TEST_F(Coordinator, ForgetDuringADetectionDropsOnlyTheCachedSnapshot) {
    finish(service.detect({{T::CPU}, false, "kSystemInfoKey"}));
    ASSERT_TRUE(service.cachedSnapshot("kSystemInfoKey"));
    probes.delays[T::CPU] = 50ms;
    auto running = service.detect({{T::CPU}, false, "kSystemInfoKey"});
    // The clock has not moved since the request, so the new detection is still in its inventory.
    // Forgetting drops the earlier snapshot without cancelling that run, which stores its own at
    // the end.
    service.forget("kSystemInfoKey");
    EXPECT_FALSE(service.cachedSnapshot("kSystemInfoKey"));
    finish(std::move(running));
    EXPECT_TRUE(service.cachedSnapshot("kSystemInfoKey"));
}

TEST_F(Coordinator, TwoKeysDetectSideBySideAndAwaitPendingWaitsForBoth) {
    probes.delays[T::Monitor] = 80ms;
    auto detail = service.detect({{T::Monitor}, false, "kSystemInfoKey"});
    auto overview = service.detect({{T::CPU}, true, "kSystemInfoOverviewKey"});
    // The overview needs 5 + 1 = 6 ms and the detail run 5 + 80 = 85 ms, so only the first is done
    // here. The 79 ms advanced further down bring the clock to exactly 85.
    clock.advance(6ms);
    test::waitFor(std::move(overview));
    EXPECT_TRUE(service.cachedSnapshot("kSystemInfoOverviewKey"));
    EXPECT_FALSE(service.cachedSnapshot("kSystemInfoKey"));
    auto pending = service.awaitPending();
    clock.advance(79ms);
    EXPECT_TRUE(test::waitFor(std::move(pending)));
    EXPECT_TRUE(service.cachedSnapshot("kSystemInfoKey"));
    test::waitFor(std::move(detail));
}

// Records what the tab steps keep, instead of the preferences and the Desktop.
struct RecordingKeeper : SnapshotKeeper {
    // One list for all three calls, so that a test can compare their order as well as their
    // number.
    std::vector<std::string> events;
    void storeSnapshot(const std::string& key, const SystemSnapshot&, const Json&) override {
        events.push_back("store " + key);
    }
    void removeStoredSnapshot(const std::string& key) override {
        events.push_back("remove " + key);
    }
    void startReport(const std::string& key, std::shared_ptr<const SystemSnapshot>) override {
        events.push_back("report " + key);
    }
};

TEST_F(Coordinator, RedetectClearsThePageThenShowsStoresAndReportsTheNewSnapshot) {
    auto session = std::make_shared<TabSession>("kSystemInfoOverviewKey");
    RecordingKeeper keeper;
    finish(runTabDetection(session, service, keeper));
    const auto first = session->snapshot();
    ASSERT_TRUE(first);
    // Gives the page a status line that the redetection must clear, so that an empty page can be
    // told from one that never had any text.
    session->appendStatusLine("old");

    probes.delays[T::CPU] = 40ms;
    bool sawEmptyPage = false;
    // The page is empty only for a while, so the flag is latched with |= and later changes cannot
    // reset it. Capturing the session by reference also keeps it from owning a callback that owns
    // the session.
    session->onChanged = [&] {
        sawEmptyPage |= !session->snapshot() && session->statusLines().empty();
    };
    // The elapsed time is written for this run alone: the first run, which took 6 ms, adds no line
    // to the diagnostics checked below.
    finish(redetect(session, service, keeper));

    EXPECT_TRUE(sawEmptyPage);
    ASSERT_TRUE(session->snapshot());
    EXPECT_NE(session->snapshot(), first);
    EXPECT_EQ(keeper.events, (std::vector<std::string>{
                                 "store kSystemInfoOverviewKey", "report kSystemInfoOverviewKey",
                                 "remove kSystemInfoOverviewKey", "store kSystemInfoOverviewKey",
                                 "report kSystemInfoOverviewKey"}));
    // The inventory's 5 ms and the slowest category's 40 ms.
    EXPECT_EQ(diagnostics.lines,
              std::vector<std::string>{"kSystemInfoOverviewKey查询硬件信息耗时: 45 ms"});
    // The overview tab asked for its eleven categories with the overview flag.
    EXPECT_EQ(probes.log.size(), 2u * 2u * 11u);
}

TEST_F(Coordinator, AFailedTabDetectionKeepsThePageWaitingAndKeepsNothing) {
    auto session = std::make_shared<TabSession>("kSystemInfoKey");
    RecordingKeeper keeper;
    probes.inventoryFailure = "no PowerShell";
    EXPECT_THROW(finish(redetect(session, service, keeper)), std::runtime_error);
    EXPECT_FALSE(session->snapshot());
    // The stored snapshot is removed before the detection starts, so a failure leaves that removal
    // as the sole event, with nothing stored or reported after it.
    EXPECT_EQ(keeper.events, (std::vector<std::string>{"remove kSystemInfoKey"}));
}

} // namespace
} // namespace quelbo
