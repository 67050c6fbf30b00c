#pragma once

#include "detection/tab_detection.h"
#include "model/records.h"
#include "platform/preferences_store.h"

#include <memory>
#include <string_view>

namespace quelbo {

// Detections kept across starts of the program: the snapshot of each tab stored in the
// preferences, and the keeper that stores it and writes its report file.

// The snapshot stored under the key, or nullptr when there is no entry, the entry is empty or
// it holds JSON null. Throws when the entry is not JSON, not an object, or does not decode.
std::shared_ptr<const SystemSnapshot> loadStoredSnapshot(const PreferencesStore& store,
                                                         std::string_view snapshotKey);

// Stores the snapshot's compact JSON text under the key.
void storeSnapshot(PreferencesStore& store, std::string_view snapshotKey,
                   const SystemSnapshot& snapshot);

// Removes the snapshot and the device maps stored beside it.
void removeStoredSnapshot(PreferencesStore& store, std::string_view snapshotKey);

// The device maps of the snapshot's detection, kept under the snapshot's key followed by
// "DeviceMaps": the snapshot has no place for them, and the EFI folder needs the System map's
// ACPI paths. The stored ones, or an empty object when there are none or they cannot be read.
void storeDeviceMaps(PreferencesStore& store, std::string_view snapshotKey, const Json& deviceMaps);
Json loadStoredDeviceMaps(const PreferencesStore& store, std::string_view snapshotKey);

// Keeps finished detections in the preferences store and in the Desktop report files.
class PersistentSnapshotKeeper final : public SnapshotKeeper {
public:
    // The store and the log are borrowed and must outlive the keeper (and its report writes).
    PersistentSnapshotKeeper(PreferencesStore& store, DiagnosticLog& diagnostics)
        : store_(store), diagnostics_(diagnostics) {}

    void storeSnapshot(const std::string& snapshotKey, const SystemSnapshot& snapshot,
                       const Json& deviceMaps) override;
    void removeStoredSnapshot(const std::string& snapshotKey) override;
    // Starts the report write; a failure is written as a diagnostic line.
    void startReport(const std::string& snapshotKey,
                     std::shared_ptr<const SystemSnapshot> snapshot) override;

private:
    PreferencesStore& store_;
    DiagnosticLog& diagnostics_;
};

} // namespace quelbo
