#pragma once

#include "backends/detection_context.h"
#include "backends/windows/powershell_runner.h"
#include "model/categories.h"
#include "model/json.h"
#include "platform/cpuid.h"
#include "platform/diagnostics.h"
#include "platform/process_runner.h"

#include <QCoroTask>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quelbo {

class DeviceBatches;
class JoinedQueries;

// One Plug and Play entity as the inventory script prints it: a text-keyed JSON object.
using PnpEntity = Json;

// The 22 device-class buckets of one detection, in their fixed order. No key is ever added.
class PnpBuckets {
public:
    PnpBuckets();

    // The bucket of this class, or nullptr when the class is no bucket.
    std::vector<PnpEntity>* find(std::string_view pnpClass);
    const std::vector<PnpEntity>* find(std::string_view pnpClass) const;

    // The bucket of this class; an empty list when the class is no bucket.
    const std::vector<PnpEntity>& operator[](std::string_view pnpClass) const;

    // Empties every bucket; the keys stay.
    void clear();

    const std::vector<std::pair<std::string, std::vector<PnpEntity>>>& entries() const {
        return buckets_;
    }

private:
    std::vector<std::pair<std::string, std::vector<PnpEntity>>> buckets_;
};

// The Windows back end's context of one detection: the runner its scripts go through, the PnP
// inventory's buckets and the shared runs of the detection.
class WindowsProbe final : public DetectionContext {
    // First, so that it goes last: the shared runs below may still wait on it as they go.
    std::unique_ptr<PowerShellRunner> ownRunner_;

public:
    // The runner and the log are borrowed and must outlive the probe.
    WindowsProbe(bool overview, PowerShellRunner& powerShell, DiagnosticLog& diagnostics)
        : DetectionContext(overview, diagnostics), powerShell_(powerShell) {}
    // The detection's own runner: its PowerShell process ends with the detection.
    WindowsProbe(bool overview, std::unique_ptr<PowerShellRunner> powerShell,
                 DiagnosticLog& diagnostics)
        : DetectionContext(overview, diagnostics), ownRunner_(std::move(powerShell)),
          powerShell_(*ownRunner_) {}

    PowerShellRunner& powerShell() { return powerShell_; }

    PnpBuckets buckets;

    // The batched per-device queries of the detection, once started after the inventory; null
    // until then (or when nothing starts them), and the probes then ask each device on its own.
    std::shared_ptr<DeviceBatches> deviceBatches;
    // The joined run of the detection's machine-wide queries, once started after the inventory;
    // null until then (or when nothing starts it), and the probes then run each query on its own.
    std::shared_ptr<JoinedQueries> joinedQueries;

    void releaseInventory() override { buckets.clear(); }

private:
    PowerShellRunner& powerShell_;
};

// The real operations: the PnP inventory and every category probe that exists. The processor
// probe reads its features through `cpuid`, this processor's CPUID when it is null.
CategoryOperations windowsCategoryOperations(std::shared_ptr<const CpuidSource> cpuid = nullptr);

// The operations with the Windows back end's context: each detection's probe runs its scripts
// through one PowerShell runner over `processes`, which must outlive the operations.
CategoryOperations withPowerShell(CategoryOperations operations, ProcessRunner& processes);

// The Windows back end, ready for the coordinator: windowsCategoryOperations with PowerShell.
CategoryOperations windowsBackend(ProcessRunner& processes,
                                  std::shared_ptr<const CpuidSource> cpuid = nullptr);

} // namespace quelbo
