#include "detection/snapshot_cache.h"

#include "detection/report_file.h"
#include "support/canned_detection.h"
#include "support/platform_doubles.h"
#include "support/scripted_process_runner.h"

#include <QCoroTask>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace quelbo {
namespace {

using test::MemoryPreferencesStore;

std::string compactSnapshotText() {
    Json json = Json::object();
    json["CPU"] = Json::array({Json{{"Name", "Intel(R) Core(TM) i7-8700K"}}});
    json["AHCI"] = true;
    return toCompactJson(SystemSnapshot::fromJson(json).toJson());
}

TEST(LoadStoredSnapshot, EmptyAndNullEntriesCountAsNone) {
    MemoryPreferencesStore store;
    EXPECT_EQ(loadStoredSnapshot(store, kSystemInfoKey), nullptr);
    for (const char* text : {"", "null"}) {
        store.entries[std::string(kSystemInfoKey)] = text;
        EXPECT_EQ(loadStoredSnapshot(store, kSystemInfoKey), nullptr) << text;
    }
}

TEST(LoadStoredSnapshot, EntriesThatDoNotDecodeThrow) {
    MemoryPreferencesStore store;
    for (const char* text : {"{\"CPU\":", "[1,2]", "\"text\"", "{\"CPU\":5}"}) {
        store.entries[std::string(kSystemInfoKey)] = text;
        EXPECT_ANY_THROW(loadStoredSnapshot(store, kSystemInfoKey)) << text;
    }
}

TEST(StoreSnapshot, StoresTheCompactTextAndLoadsItBack) {
    MemoryPreferencesStore store;
    const SystemSnapshot snapshot = SystemSnapshot::fromJson(Json::parse(compactSnapshotText()));

    storeSnapshot(store, kSystemInfoOverviewKey, snapshot);

    EXPECT_EQ(store.entries.at(std::string(kSystemInfoOverviewKey)), compactSnapshotText());
    const auto loaded = loadStoredSnapshot(store, kSystemInfoOverviewKey);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(*loaded, snapshot);
    removeStoredSnapshot(store, kSystemInfoOverviewKey);
    EXPECT_FALSE(store.get(kSystemInfoOverviewKey).has_value());
}

// A coordinator over a canned machine, a session for one tab and a temporary Desktop.
class RestoreOrDetectTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(profile.isValid());
        hadProfile = qEnvironmentVariableIsSet("USERPROFILE");
        oldProfile = qgetenv("USERPROFILE");
        qputenv("USERPROFILE", profile.path().toUtf8());
        QObject::connect(&service.statusFeed(), &StatusFeed::status, [this](const QString& text) {
            statusTexts.push_back(text.toStdString());
        });
    }
    void TearDown() override {
        if (hadProfile) {
            qputenv("USERPROFILE", oldProfile);
        } else {
            qunsetenv("USERPROFILE");
        }
    }

    void run(const std::shared_ptr<TabSession>& session) {
        QCoro::waitFor(restoreOrDetect(session, service, keeper, store));
        // The report write runs on by itself, and status texts arrive queued.
        test::spinEventLoop(std::chrono::milliseconds(20));
    }

    QString reportPath(std::string_view key) const {
        return profile.filePath(QStringLiteral("Desktop/") +
                                QString::fromUtf8(reportFileName(key).data()));
    }

    QTemporaryDir profile;
    bool hadProfile = false;
    QByteArray oldProfile;
    std::shared_ptr<test::CannedMachine> machine = test::smallMachine();
    test::ScriptedProcessRunner processes;
    HardwareInfoService service{processes, test::cannedOperations(machine)};
    MemoryPreferencesStore store;
    PersistentSnapshotKeeper keeper{store};
    std::vector<std::string> statusTexts;
};

TEST_F(RestoreOrDetectTest, StoredSnapshotIsShownWithoutDetectingStoringOrWriting) {
    store.entries[std::string(kSystemInfoKey)] = compactSnapshotText();
    auto session = std::make_shared<TabSession>(std::string(kSystemInfoKey));

    run(session);

    ASSERT_NE(session->snapshot(), nullptr);
    EXPECT_EQ(toCompactJson(session->snapshot()->toJson()), compactSnapshotText());
    EXPECT_EQ(machine->pnpRuns, 0);
    EXPECT_TRUE(statusTexts.empty());
    EXPECT_EQ(store.sets + store.removes, 0);
    EXPECT_FALSE(QFile::exists(reportPath(kSystemInfoKey)));
}

TEST_F(RestoreOrDetectTest, WithoutAUsableEntryDetectsThenStoresAndWritesTheReport) {
    // No entry, an empty one, and (mended) one that does not decode: all lead to a detection.
    for (const char* stored : {static_cast<const char*>(nullptr), "", "{\"CPU\":\"x\"}"}) {
        SCOPED_TRACE(stored ? stored : "no entry");
        store.entries.clear();
        if (stored) {
            store.entries[std::string(kSystemInfoOverviewKey)] = stored;
        }
        QFile::remove(reportPath(kSystemInfoOverviewKey));
        const int runsBefore = machine->pnpRuns;
        auto session = std::make_shared<TabSession>(std::string(kSystemInfoOverviewKey));

        run(session);

        EXPECT_EQ(machine->pnpRuns, runsBefore + 1);
        ASSERT_NE(session->snapshot(), nullptr);
        EXPECT_TRUE(session->snapshot()->cpu.has_value());
        const std::string expected = toCompactJson(session->snapshot()->toJson());
        EXPECT_EQ(store.get(kSystemInfoOverviewKey).value_or("<none>"), expected);
        QFile report(reportPath(kSystemInfoOverviewKey));
        ASSERT_TRUE(report.open(QIODevice::ReadOnly));
        EXPECT_EQ(report.readAll().toStdString(), toReportJson(session->snapshot()->toJson()));
    }
}

TEST_F(RestoreOrDetectTest, FailedDetectionLeavesThePageWaitingWithNothingKept) {
    machine->failPnp = true;
    auto session = std::make_shared<TabSession>(std::string(kSystemInfoKey));

    EXPECT_NO_THROW(run(session));

    EXPECT_EQ(session->snapshot(), nullptr);
    EXPECT_FALSE(store.get(kSystemInfoKey).has_value());
    EXPECT_FALSE(QFile::exists(reportPath(kSystemInfoKey)));
    ASSERT_FALSE(statusTexts.empty());
    EXPECT_EQ(statusTexts.back(), "硬件信息初始化完成，清理资源");

    // The page can still detect again once the fault is gone.
    machine->failPnp = false;
    QCoro::waitFor(redetectReportingErrors(session, service, keeper));
    EXPECT_NE(session->snapshot(), nullptr);
}

} // namespace
} // namespace quelbo
