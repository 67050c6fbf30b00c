#pragma once

#include "backends/detection_context.h"
#include "detection/completion_marker.h"
#include "detection/status_feed.h"
#include "model/categories.h"
#include "model/records.h"
#include "platform/clock.h"
#include "platform/diagnostics.h"

#include <QCoroTask>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quelbo {

// Runs detections: one per snapshot key at a time, the PnP inventory first and then every
// requested category at once, each timed; the result is decoded into a SystemSnapshot and kept
// under the key for the life of the process. Progress goes out as status texts on the feed.
// Everything runs on the UI thread; the maps are touched only between suspension points.
class HardwareInfoService {
public:
    // The operations are the back end's, which make each detection's context. The services are
    // borrowed and must outlive the service. Diagnostic lines, the service's
    // own and those of every detection's probes, go to the log. Durations are measured on the
    // clock; without one, on the system's monotonic clock.
    HardwareInfoService(CategoryOperations operations, DiagnosticLog& diagnostics);
    HardwareInfoService(CategoryOperations operations, DiagnosticLog& diagnostics, Clock& clock);

    // Completes when the detection has finished, or at once when one for the key is already
    // in flight. Fails when the detection failed; the key is then no longer pending.
    QCoro::Task<void> detect(DetectionProfile profile);

    // Waits for every detection in flight at the call, then tells whether any snapshot is
    // cached. Fails with the error of a failed detection.
    QCoro::Task<bool> awaitPending();

    // The cached snapshot of the key. Shared so that a page can keep it while a later
    // detection replaces the cache entry.
    std::shared_ptr<const SystemSnapshot> cachedSnapshot(std::string_view snapshotKey) const;

    // Drops the cached snapshot and device maps of the key; without a detection in flight for
    // the key, also lets a detection context still held for it release its inventory.
    void forget(std::string_view snapshotKey);

    // The milliseconds each category of the key's last successful detection took (category
    // key -> integer); an empty object when there is none. A failed category has no entry.
    Json operationTimes(std::string_view snapshotKey) const;

    // The values of the key's last successful detection that its snapshot has no place for:
    // the device maps of Biometric, Input and SDCard, and System's device map (the snapshot
    // reads only a few record keys from it). Category key -> value, for the categories the
    // detection delivered; an empty object when there is none.
    Json deviceMaps(std::string_view snapshotKey) const;

    // The device maps kept with a snapshot restored from an earlier start, so that what is
    // worked out from the shown snapshot (the EFI folder's ACPI paths) has them as after the
    // detection. Ignored while a detection of the key is in flight.
    void restoreDeviceMaps(std::string_view snapshotKey, Json deviceMaps);

    StatusFeed& statusFeed() { return feed_; }

    // The clock the detections are timed on.
    Clock& clock() const { return clock_; }

    // Where the service and its callers write diagnostic lines.
    DiagnosticLog& diagnostics() const { return diagnostics_; }

private:
    // Publishes a status text; never fails.
    void publishStatus(const std::string& text);

    // The detection result map of one detection: the category values in finishing order plus
    // "operationTimes" (category key -> milliseconds).
    QCoro::Task<Json> queryAll(std::shared_ptr<DetectionContext> context,
                               std::vector<InfoCategory> categories);

    QCoro::Task<void> queryCategory(InfoCategory category,
                                    std::shared_ptr<DetectionContext> context, Json& results,
                                    Json& timings);

    // What the service holds for one snapshot key. An entry, once made, stays for the life of
    // the service, so a reference to it survives the suspensions of a detection.
    struct KeyState {
        // The detection in flight; null when there is none.
        std::shared_ptr<CompletionMarker> pending;
        // The context of the detection in flight.
        std::shared_ptr<DetectionContext> context;
        std::shared_ptr<const SystemSnapshot> snapshot;
        // Of the last successful detection.
        std::optional<Json> operationTimes;
        std::optional<Json> deviceMaps;
    };

    KeyState* findKey(std::string_view snapshotKey);
    const KeyState* findKey(std::string_view snapshotKey) const;

    SystemClock systemClock_;
    Clock& clock_;
    DiagnosticLog& diagnostics_;
    CategoryOperations operations_;
    StatusFeed feed_;
    std::map<std::string, KeyState, std::less<>> keys_;
};

} // namespace quelbo
