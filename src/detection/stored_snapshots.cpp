/*
 * Saves a finished detection as JSON text in the preferences store under its snapshot key and
 * reads it back. The free functions do the store access and let errors through.
 * PersistentSnapshotKeeper wraps them for the detection code and turns a failed save into a
 * diagnostic line, so the detection itself still succeeds. Reports take a separate path that is
 * not given the store.
 */
#include "detection/stored_snapshots.h"

#include "detection/report_file.h"

#include <exception>
#include <stdexcept>

namespace quelbo {

std::shared_ptr<const SystemSnapshot> loadStoredSnapshot(const PreferencesStore& store,
                                                         std::string_view snapshotKey) {
    const std::optional<std::string> text = store.get(snapshotKey);
    // Caught before the parse, because empty text is not valid JSON and would count as damage
    // instead of as no snapshot.
    if (!text || text->empty()) {
        return nullptr;
    }
    const Json json = Json::parse(*text);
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
        // The qualification is needed: inside the class the plain name finds the member, which
        // hides the free function.
        quelbo::storeSnapshot(store_, snapshotKey, snapshot);
    } catch (const std::exception& e) {
        diagnostics_.write("保存硬件信息失败: ", e.what());
    }
}

void PersistentSnapshotKeeper::removeStoredSnapshot(const std::string& snapshotKey) {
    quelbo::removeStoredSnapshot(store_, snapshotKey);
}

void PersistentSnapshotKeeper::startReport(const std::string& snapshotKey,
                                           std::shared_ptr<const SystemSnapshot> snapshot) {
    // Nobody waits for the write: the task runs on by itself once this returns.
    writeReportReportingErrors(snapshotKey, std::move(snapshot), diagnostics_);
}

} // namespace quelbo
