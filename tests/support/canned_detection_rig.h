#pragma once

// The detection service and snapshot keeper of the tests that drive detections through the
// coordinator and the pages, over a canned machine. Header-only.

#include "detection/hardware_info_service.h"
#include "detection/page_steps.h"
#include "detection/stored_snapshots.h"
#include "support/canned_detection.h"
#include "support/platform_doubles.h"
#include "support/recording_diagnostic_log.h"
#include "support/scripted_process_runner.h"

#include <memory>
#include <utility>

namespace quelbo::test {

struct CannedDetectionRig {
    explicit CannedDetectionRig(std::shared_ptr<CannedMachine> canned = smallMachine())
        : machine(std::move(canned)) {}

    std::shared_ptr<CannedMachine> machine;
    ScriptedProcessRunner processes;
    RecordingDiagnosticLog diagnostics;
    HardwareInfoService service{cannedOperations(machine), diagnostics};
    MemoryPreferencesStore store;
    PersistentSnapshotKeeper keeper{store, diagnostics};
};

} // namespace quelbo::test
