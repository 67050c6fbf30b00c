/*
 * Moves snapshots between memory and the preferences store as JSON text, and gives a page its
 * first content. The keeper wraps the plain store functions for redetect and also starts the
 * report file. Restoring tries the stored entry first and falls back to a detection when it is
 * absent or unreadable, with errors ending as log lines.
 */
#include "detection/snapshot_cache.h"

#include "detection/report_file.h"

#include <exception>
#include <stdexcept>

namespace quelbo {

std::shared_ptr<const SystemSnapshot> loadStoredSnapshot(const PreferencesStore& store,
                                                         std::string_view snapshotKey) {
    const std::optional<std::string> text = store.get(snapshotKey);
    if (!text || text->empty()) {
        return nullptr;
    }
    const Json json = Json::parse(*text);
    // Null has to be sorted out before the object test, which it would fail. No entry, an empty
    // text and "null" all mean nothing stored, while "[]" or "3" throws DecodeError.
    if (json.is_null()) {
        return nullptr;
    }
    if (!json.is_object()) {
        throw DecodeError("the stored snapshot is not a JSON object");
    }
    return std::make_shared<const SystemSnapshot>(SystemSnapshot::fromJson(json));
}

void storeSnapshot(PreferencesStore& store, std::string_view snapshotKey,
                   const SystemSnapshot& snapshot) {
    store.set(snapshotKey, toCompactJson(snapshot.toJson()));
}

void removeStoredSnapshot(PreferencesStore& store, std::string_view snapshotKey) {
    store.remove(snapshotKey);
}

void PersistentSnapshotKeeper::storeSnapshot(const std::string& snapshotKey,
                                             const SystemSnapshot& snapshot) {
    try {
        // The qualifier is needed: inside the class the plain name finds the member function,
        // which hides the free one.
        quelbo::storeSnapshot(store_, snapshotKey, snapshot);
    } catch (const std::exception& e) {
        diagnostics_.write("保存硬件信息失败: ", e.what());
    }
}

// Unlike storeSnapshot, this catches nothing, so an error from the store reaches the caller.
void PersistentSnapshotKeeper::removeStoredSnapshot(const std::string& snapshotKey) {
    quelbo::removeStoredSnapshot(store_, snapshotKey);
}

void PersistentSnapshotKeeper::startReport(const std::string& snapshotKey,
                                           std::shared_ptr<const SystemSnapshot> snapshot) {
    // Nobody waits for the write: the task runs on by itself once this returns.
    writeReportReportingErrors(snapshotKey, std::move(snapshot), diagnostics_);
}

QCoro::Task<void> redetectReportingErrors(std::shared_ptr<TabSession> session,
                                          HardwareInfoService& service, SnapshotKeeper& keeper) {
    try {
        co_await redetect(std::move(session), service, keeper);
    } catch (const std::exception& e) {
        service.diagnostics().write("硬件检测失败: ", e.what());
    } catch (...) {
        service.diagnostics().write("硬件检测失败: ", "未知错误");
    }
}

QCoro::Task<void> restoreOrDetect(std::shared_ptr<TabSession> session, HardwareInfoService& service,
                                  SnapshotKeeper& keeper, const PreferencesStore& store) {
    std::shared_ptr<const SystemSnapshot> stored;
    try {
        stored = loadStoredSnapshot(store, session->snapshotKey());
    } catch (const std::exception& e) {
        // An entry this program cannot read (written by another version, or damaged) would
        // otherwise leave the page with neither a snapshot nor a detection; detecting afresh
        // also replaces the entry.
        service.diagnostics().write("读取缓存的硬件信息失败: ", e.what());
    }
    session->setSnapshot(stored);
    if (!stored) {
        // The session is copied, not moved, and the call cannot fail for a detection error, since
        // that is logged inside.
        co_await redetectReportingErrors(session, service, keeper);
    }
}

} // namespace quelbo
