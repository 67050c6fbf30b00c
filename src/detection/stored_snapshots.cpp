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

namespace {

std::string deviceMapsKey(std::string_view snapshotKey) {
    return std::string(snapshotKey) + "DeviceMaps";
}

} // namespace

void removeStoredSnapshot(PreferencesStore& store, std::string_view snapshotKey) {
    store.remove(snapshotKey);
    store.remove(deviceMapsKey(snapshotKey));
}

void storeDeviceMaps(PreferencesStore& store, std::string_view snapshotKey,
                     const Json& deviceMaps) {
    store.set(deviceMapsKey(snapshotKey), toCompactJson(deviceMaps));
}

Json loadStoredDeviceMaps(const PreferencesStore& store, std::string_view snapshotKey) {
    const std::optional<std::string> text = store.get(deviceMapsKey(snapshotKey));
    if (!text) {
        return Json::object();
    }
    // Maps that cannot be read cost only the paths they would give: the tables then use the
    // platform's usual ones and say so.
    Json maps = Json::parse(*text, nullptr, false);
    return maps.is_object() ? maps : Json::object();
}

void PersistentSnapshotKeeper::storeSnapshot(const std::string& snapshotKey,
                                             const SystemSnapshot& snapshot,
                                             const Json& deviceMaps) {
    try {
        quelbo::storeSnapshot(store_, snapshotKey, snapshot);
        storeDeviceMaps(store_, snapshotKey, deviceMaps);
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
