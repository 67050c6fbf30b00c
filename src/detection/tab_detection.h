#pragma once

#include "detection/hardware_info_service.h"
#include "model/records.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quelbo {

// The detection state of one tab's page, kept apart from the widget so that a running
// detection holds this (shared) object and never a widget that might be gone when it resumes.
class TabSession {
public:
    explicit TabSession(std::string_view snapshotKey)
        : profile_(DetectionProfile::ofTab(snapshotKey)) {
        if (!profile_.overview) {
            // The System devices' ACPI paths (the LPC bridge, the embedded controller, the
            // clocks) for the EFI folder the detail tab's plan card writes.
            profile_.mapsOnly = {InfoCategory::System};
        }
    }

    // The detection the tab runs.
    const DetectionProfile& profile() const { return profile_; }
    const std::string& snapshotKey() const { return profile_.snapshotKey; }
    bool isOverview() const { return profile_.overview; }

    const std::shared_ptr<const SystemSnapshot>& snapshot() const { return snapshot_; }
    const std::vector<std::string>& statusLines() const { return statusLines_; }

    // Each change calls onChanged (the page re-renders); the page clears it when it goes.
    void setSnapshot(std::shared_ptr<const SystemSnapshot> snapshot);
    void clearStatusLines();
    void appendStatusLine(std::string text);
    std::function<void()> onChanged;

private:
    void changed() const {
        if (onChanged) {
            onChanged();
        }
    }

    DetectionProfile profile_;
    std::shared_ptr<const SystemSnapshot> snapshot_;
    std::vector<std::string> statusLines_;
};

// Where a finished tab detection is kept: the preferences entry and the report file. Both
// writes are started and not awaited; they must not throw.
class SnapshotKeeper {
public:
    virtual ~SnapshotKeeper() = default;
    // The snapshot with the device maps of its detection (HardwareInfoService::deviceMaps).
    virtual void storeSnapshot(const std::string& snapshotKey, const SystemSnapshot& snapshot,
                               const Json& deviceMaps) = 0;
    virtual void removeStoredSnapshot(const std::string& snapshotKey) = 0;
    virtual void startReport(const std::string& snapshotKey,
                             std::shared_ptr<const SystemSnapshot> snapshot) = 0;
};

// Detects the tab's categories, then shows the key's cached snapshot and starts storing it and
// writing its report. A failed detection propagates.
QCoro::Task<void> runTabDetection(std::shared_ptr<TabSession> session, HardwareInfoService& service,
                                  SnapshotKeeper& keeper);

// The "重新检测" step: clears the page, the stored entry and the cached snapshot, runs the tab
// detection and writes its duration to the console. A failed detection propagates.
QCoro::Task<void> redetect(std::shared_ptr<TabSession> session, HardwareInfoService& service,
                           SnapshotKeeper& keeper);

} // namespace quelbo
