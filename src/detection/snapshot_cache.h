#pragma once

#include "detection/hardware_info_service.h"
#include "detection/tab_detection.h"
#include "model/records.h"
#include "platform/preferences_store.h"

#include <QCoroTask>

#include <memory>
#include <string_view>

namespace quelbo {

// The snapshot stored under the key, or nullptr when there is no entry, the entry is empty or
// it holds JSON null. Throws when the entry is not JSON, not an object, or does not decode.
std::shared_ptr<const SystemSnapshot> loadStoredSnapshot(const PreferencesStore& store,
                                                         std::string_view snapshotKey);

// Stores the snapshot's compact JSON text under the key.
void storeSnapshot(PreferencesStore& store, std::string_view snapshotKey,
                   const SystemSnapshot& snapshot);

void removeStoredSnapshot(PreferencesStore& store, std::string_view snapshotKey);

// Keeps finished detections in the preferences store and in the Desktop report files.
class PersistentSnapshotKeeper final : public SnapshotKeeper {
public:
    // The store and the log are borrowed and must outlive the keeper (and its report writes).
    PersistentSnapshotKeeper(PreferencesStore& store, DiagnosticLog& diagnostics)
        : store_(store), diagnostics_(diagnostics) {}

    void storeSnapshot(const std::string& snapshotKey, const SystemSnapshot& snapshot) override;
    void removeStoredSnapshot(const std::string& snapshotKey) override;
    // Starts the report write; a failure is written as a diagnostic line.
    void startReport(const std::string& snapshotKey,
                     std::shared_ptr<const SystemSnapshot> snapshot) override;

private:
    PreferencesStore& store_;
    DiagnosticLog& diagnostics_;
};

// redetect for a caller that does not wait: a failed detection (already reported on the
// status feed) is written as a diagnostic line to the service's log and leaves the page waiting.
QCoro::Task<void> redetectReportingErrors(std::shared_ptr<TabSession> session,
                                          HardwareInfoService& service, SnapshotKeeper& keeper);

// The first step of a new page: shows the snapshot stored under the page's key, or, when there
// is none (or it cannot be read), runs redetect. Completes once the page shows the stored
// snapshot or that detection has ended; never fails. Pages start it without waiting.
QCoro::Task<void> restoreOrDetect(std::shared_ptr<TabSession> session, HardwareInfoService& service,
                                  SnapshotKeeper& keeper, const PreferencesStore& store);

} // namespace quelbo
