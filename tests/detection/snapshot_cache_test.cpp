#include "detection/page_steps.h"
#include "detection/stored_snapshots.h"

#include "detection/report_file.h"
#include "support/canned_detection.h"
#include "support/canned_detection_rig.h"
#include "support/platform_doubles.h"
#include "support/recording_diagnostic_log.h"
#include "support/scripted_process_runner.h"
#include "support/user_profile_override.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtGlobal>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#if defined(Q_OS_LINUX)
#include <csignal>
#include <sys/fsuid.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace quelbo {
namespace {

using test::MemoryPreferencesStore;
using ::testing::Contains;
using ::testing::StartsWith;

// Passing the object through SystemSnapshot first gives it the form that storing produces, so
// tests can compare stored entries with this text character by character.
std::string compactSnapshotText() {
    Json json = Json::object();
    json["CPU"] = Json::array({Json{{"Name", "Intel(R) Core(TM) i7-8700K"}}});
    json["AHCI"] = true;
    return toCompactJson(SystemSnapshot::fromJson(json).toJson());
}

TEST(LoadStoredSnapshot, EmptyAndNullEntriesCountAsNone) {
    MemoryPreferencesStore store;
    EXPECT_EQ(loadStoredSnapshot(store, kDetailSnapshotKey), nullptr);
    // Neither text is treated as damage: both give nullptr just as a missing key does, whereas the
    // texts in the next test throw.
    for (const char* text : {"", "null"}) {
        store.entries[std::string(kDetailSnapshotKey)] = text;
        EXPECT_EQ(loadStoredSnapshot(store, kDetailSnapshotKey), nullptr) << text;
    }
}

TEST(LoadStoredSnapshot, EntriesThatDoNotDecodeThrow) {
    MemoryPreferencesStore store;
    // In order: text cut off in the middle, an array and a string where an object is needed, and
    // an object whose CPU is a number.
    for (const char* text : {"{\"CPU\":", "[1,2]", "\"text\"", "{\"CPU\":5}"}) {
        store.entries[std::string(kDetailSnapshotKey)] = text;
        EXPECT_ANY_THROW(loadStoredSnapshot(store, kDetailSnapshotKey)) << text;
    }
}

TEST(StoreSnapshot, StoresTheCompactTextAndLoadsItBack) {
    MemoryPreferencesStore store;
    const SystemSnapshot snapshot = SystemSnapshot::fromJson(Json::parse(compactSnapshotText()));

    storeSnapshot(store, kOverviewSnapshotKey, snapshot);

    EXPECT_EQ(store.entries.at(std::string(kOverviewSnapshotKey)), compactSnapshotText());
    const auto loaded = loadStoredSnapshot(store, kOverviewSnapshotKey);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(*loaded, snapshot);
    removeStoredSnapshot(store, kOverviewSnapshotKey);
    EXPECT_FALSE(store.get(kOverviewSnapshotKey).has_value());
}

// A coordinator over a canned machine, a session for one tab and a temporary Desktop.
class RestoreOrDetectTest : public ::testing::Test, protected test::CannedDetectionRig {
protected:
    void SetUp() override {
        ASSERT_TRUE(profile.isValid());
        QObject::connect(&service.statusFeed(), &StatusFeed::status, [this](const QString& text) {
            statusTexts.push_back(text.toStdString());
        });
    }
    // Waiting for restoreOrDetect alone is not enough, because the report may still be on its way.
    // Checks that a report or a status text is absent rely on this extra time as much as checks
    // that one is there.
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
    test::UserProfileOverride profileOverride{profile.path()};
    std::vector<std::string> statusTexts;
};

TEST_F(RestoreOrDetectTest, StoredSnapshotIsShownWithoutDetectingStoringOrWriting) {
    // Put straight into the map instead of through the store's setter, so the counters checked
    // below still stand at zero when the run starts.
    store.entries[std::string(kDetailSnapshotKey)] = compactSnapshotText();
    auto session = std::make_shared<TabSession>(std::string(kDetailSnapshotKey));

    run(session);

    ASSERT_NE(session->snapshot(), nullptr);
    EXPECT_EQ(toCompactJson(session->snapshot()->toJson()), compactSnapshotText());
    EXPECT_EQ(machine->pnpRuns, 0);
    EXPECT_TRUE(statusTexts.empty());
    EXPECT_EQ(store.sets + store.removes, 0);
    EXPECT_FALSE(QFile::exists(reportPath(kDetailSnapshotKey)));
}

// The device maps of the stored snapshot's detection come back with it (the EFI folder reads
// its ACPI paths from the System map); maps that cannot be read leave an empty object, and a
// detection stores its maps beside its snapshot.
TEST_F(RestoreOrDetectTest, TheDeviceMapsComeBackWithTheStoredSnapshot) {
    const std::string key(kDetailSnapshotKey);
    const Json maps = {{"System", {{"高精度事件计时器", {{"ACPI Path", "\\_SB.PCI0.LPCB.HPET"}}}}}};
    for (const char* storedMaps : {static_cast<const char*>(nullptr), "{\"System\":", "[1]", ""}) {
        SCOPED_TRACE(storedMaps ? storedMaps : "maps stored whole");
        store.entries.clear();
        store.entries[key] = compactSnapshotText();
        store.entries[key + "DeviceMaps"] = storedMaps ? storedMaps : maps.dump();
        HardwareInfoService restored(test::cannedOperations(machine), diagnostics);
        auto session = std::make_shared<TabSession>(key);
        QCoro::waitFor(restoreOrDetect(session, restored, keeper, store));
        EXPECT_EQ(restored.deviceMaps(key), storedMaps ? Json::object() : maps);
    }

    store.entries.clear();
    auto session = std::make_shared<TabSession>(key);
    run(session);
    const Json detected = Json::parse(store.get(key + "DeviceMaps").value_or("null"));
    EXPECT_EQ(detected, service.deviceMaps(key));
    removeStoredSnapshot(store, key);
    EXPECT_FALSE(store.get(key + "DeviceMaps").has_value());
}

TEST_F(RestoreOrDetectTest, WithoutAUsableEntryDetectsThenStoresAndWritesTheReport) {
    // No entry, an empty one, and (mended) entries an older or broken version may have left:
    // not JSON, not an object, or of the wrong types. All lead to a detection.
    for (const char* stored :
         {static_cast<const char*>(nullptr), "", "{\"CPU\":\"x\"}",
          "{\"CPU\":[{\"Name\":", "[{\"CPU\":[]}]", "\"text\"", "42", "{\"AHCI\":\"yes\"}",
          "{\"Monitor\":{\"m\":{\"EDID\":5}}}", "{\"operationTimes\":{\"CPU\":1.5}}"}) {
        SCOPED_TRACE(stored ? stored : "no entry");
        // Each pass ends with a stored snapshot and a report. Left in place, the entry would be
        // restored in a pass meant to have none, and the old report could pass for a new one.
        store.entries.clear();
        if (stored) {
            store.entries[std::string(kOverviewSnapshotKey)] = stored;
        }
        QFile::remove(reportPath(kOverviewSnapshotKey));
        // The canned machine is shared by all passes and its counter keeps rising, so each pass
        // compares with the value before it.
        const int runsBefore = machine->pnpRuns;
        auto session = std::make_shared<TabSession>(std::string(kOverviewSnapshotKey));
        // Cleared for each pass because the line count is exact: the null pointer and the empty
        // text expect no line, the other eight texts exactly one.
        diagnostics.lines.clear();

        run(session);

        EXPECT_EQ(machine->pnpRuns, runsBefore + 1);
        // Only an entry that is there but cannot be read is worth a line.
        EXPECT_THAT(
            diagnostics.lines,
            Contains(StartsWith("读取缓存的硬件信息失败: ")).Times(stored && *stored ? 1 : 0));
        ASSERT_NE(session->snapshot(), nullptr);
        EXPECT_TRUE(session->snapshot()->cpu.has_value());
        // Taken from what the page shows, so the store and the report are both held to that one
        // snapshot, the first in compact form and the second indented.
        const std::string expected = toCompactJson(session->snapshot()->toJson());
        EXPECT_EQ(store.get(kOverviewSnapshotKey).value_or("<none>"), expected);
        QFile report(reportPath(kOverviewSnapshotKey));
        ASSERT_TRUE(report.open(QIODevice::ReadOnly));
        EXPECT_EQ(report.readAll().toStdString(), toReportJson(session->snapshot()->toJson()));
    }
}

TEST_F(RestoreOrDetectTest, FailedDetectionLeavesThePageWaitingWithNothingKept) {
    machine->failPnp = true;
    auto session = std::make_shared<TabSession>(std::string(kDetailSnapshotKey));

    EXPECT_NO_THROW(run(session));

    EXPECT_EQ(session->snapshot(), nullptr);
    EXPECT_FALSE(store.get(kDetailSnapshotKey).has_value());
    EXPECT_FALSE(QFile::exists(reportPath(kDetailSnapshotKey)));
    ASSERT_FALSE(statusTexts.empty());
    // The closing status text arrives after a failed detection too, so the page is not left on a
    // progress message.
    EXPECT_EQ(statusTexts.back(), "硬件信息初始化完成，清理资源");
    EXPECT_THAT(diagnostics.lines, Contains(StartsWith("硬件检测失败: ")));

    // The page can still detect again once the fault is gone.
    machine->failPnp = false;
    // Uses the same session, which shows that the failure left nothing in it that blocks a later
    // detection.
    QCoro::waitFor(redetectReportingErrors(session, service, keeper));
    EXPECT_NE(session->snapshot(), nullptr);
}

#if defined(Q_OS_LINUX)
// Takes away the right to create files in folders the test makes read-only. chmod alone does
// that for an ordinary user; a root user (as in CI containers) bypasses it, so the file system
// user of this thread becomes "nobody" for as long as the guard lives.
class WithoutRoot {
public:
    WithoutRoot() {
        if (geteuid() == 0) {
            // Only the file system id changes; the effective user stays root, which is what lets
            // the destructor switch back. The id belongs to the thread, so a thread already
            // running would keep root's rights and the read-only folder would not stop it.
            setfsuid(65534);
            dropped_ = true;
        }
    }
    ~WithoutRoot() {
        if (dropped_) {
            setfsuid(0);
        }
    }
    // A copy would switch the id back when it is destroyed, while the first guard is still meant
    // to hold.
    WithoutRoot(const WithoutRoot&) = delete;
    WithoutRoot& operator=(const WithoutRoot&) = delete;

private:
    bool dropped_ = false;
};

// Files may grow no larger than this while the guard lives, as on a disk that is full; a write
// beyond it fails (EFBIG) instead of raising SIGXFSZ.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        // Ignored before the limit is lowered; the default action of SIGXFSZ ends the process, so
        // no write may meet the limit first.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        // Only the soft limit goes down. The hard limit stays, so the destructor can raise the
        // soft one again without special rights.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        // Undone in the opposite order: the limit is lifted before the signal gets its old handler
        // back.
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
    void (*previousHandler_)(int) = SIG_DFL;
};

TEST_F(RestoreOrDetectTest, AReportThatCannotBeWrittenLeavesTheSnapshotTheEntryAndTheOldReport) {
    enum class Obstacle { FolderInItsPlace, ReadOnlyDesktop, FullDisk, ReadOnlyDesktopFullDisk };
    const struct {
        const char* name;
        Obstacle obstacle;
    } cases[] = {
        {"a folder where the file should be", Obstacle::FolderInItsPlace},
        {"a read-only Desktop", Obstacle::ReadOnlyDesktop},
        {"a full disk", Obstacle::FullDisk},
        // The report file itself stays writable: overwriting it in place would lose it.
        {"a read-only Desktop on a full disk", Obstacle::ReadOnlyDesktopFullDisk},
    };
    const QString desktop = profile.filePath(QStringLiteral("Desktop"));
    const QString report = reportPath(kOverviewSnapshotKey);
    const QByteArray oldReport = "{\n  \"CPU\": []\n}";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store.entries.clear();
        // Starts each case from an empty Desktop, since the previous one may have left a folder
        // under the report's name.
        QDir(desktop).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(desktop));
        if (c.obstacle == Obstacle::FolderInItsPlace) {
            ASSERT_TRUE(QDir().mkpath(report));
        } else {
            QFile file(report);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(oldReport);
        }
        const bool readOnly = c.obstacle == Obstacle::ReadOnlyDesktop ||
                              c.obstacle == Obstacle::ReadOnlyDesktopFullDisk;
        if (readOnly) {
            // Reachable by anyone, writable by nobody; the report file belongs to the user.
            chmod(profile.path().toLocal8Bit().constData(), 0755);
            // Without write permission on the folder, entries in it can be neither created,
            // renamed nor removed, but a file already there can still be written if its own
            // permissions allow it.
            chmod(desktop.toLocal8Bit().constData(), 0555);
            if (c.obstacle == Obstacle::ReadOnlyDesktopFullDisk) {
                // The same id that WithoutRoot takes on, so the report's owner permissions apply
                // to the thread doing the write.
                ASSERT_EQ(chown(report.toLocal8Bit().constData(), 65534, 65534), 0);
            }
        }

        diagnostics.lines.clear();
        auto session = std::make_shared<TabSession>(std::string(kOverviewSnapshotKey));
        {
            // Optional, so each case sets up only the guards it needs. Both end with this block,
            // after run has given the report write its time, and the checks below work with normal
            // rights and no size limit.
            std::optional<WithoutRoot> withoutRoot;
            std::optional<FileSizeLimit> fullDisk;
            if (readOnly) {
                withoutRoot.emplace();
            }
            if (c.obstacle == Obstacle::FullDisk ||
                c.obstacle == Obstacle::ReadOnlyDesktopFullDisk) {
                // The old report is 15 bytes long, so the limit is 23: the old content would fit,
                // but the new report, which names every section, fails partway through.
                fullDisk.emplace(oldReport.size() + 8);
            }
            run(session);
        }
        const std::string lines = diagnostics.text();
        // Gives back write permission so that the next case, and the temporary folder's own
        // cleanup, can delete what is inside.
        chmod(desktop.toLocal8Bit().constData(), 0755);

        ASSERT_NE(session->snapshot(), nullptr);
        EXPECT_EQ(store.get(kOverviewSnapshotKey).value_or("<none>"),
                  toCompactJson(session->snapshot()->toJson()));
        // Position 0 means the report failure is the very first line, so nothing else was reported
        // before it.
        EXPECT_EQ(lines.rfind("写入报告文件失败: ", 0), 0u) << lines;
        if (c.obstacle == Obstacle::FolderInItsPlace) {
            EXPECT_TRUE(QFileInfo(report).isDir());
        } else {
            QFile file(report);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), oldReport);
            // The old bytes alone do not prove a clean failure: a writer that prepares its text in
            // a second file must also remove that file when it gives up.
            EXPECT_EQ(QDir(desktop).entryList(QDir::Files),
                      QStringList{QFileInfo(report).fileName()})
                << "a temporary file was left behind";
        }
    }
}
#endif

} // namespace
} // namespace quelbo
