#pragma once

#include "knowledge/gpu_identifier.h"
#include "knowledge/id_lists.h"
#include "model/categories.h"
#include "model/json.h"
#include "platform/cpuid.h"
#include "platform/diagnostics.h"
#include "probes/powershell_runner.h"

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

// The state of one detection's probes: created for the detection, dropped when it ends.
class WindowsProbe {
public:
    // The runner and the log are borrowed and must outlive the probe.
    WindowsProbe(bool overview, PowerShellRunner& powerShell, DiagnosticLog& diagnostics);

    // True for the overview tab's cheaper pass: probes skip per-device property queries and
    // the SIMD feature list.
    bool overview() const { return overview_; }

    PowerShellRunner& powerShell() { return powerShell_; }
    // Where the probes write their diagnostic lines.
    DiagnosticLog& diagnostics() const { return diagnostics_; }

    PnpBuckets buckets;
    // Named by the PnP inventory from the platform controller's ID; read by the board probe.
    std::string chipset = "UNKNOWN";
    // Identifies display adapters for the GPU probe and the PnP classification.
    GpuIdentifier gpuIdentifier;
    // The PCI and USB ID lists, for naming devices that Windows leaves without a usable name.
    // Unless the probe was given lists of its own, these are the program's lists, parsed on the
    // first lookup of the process and shared by every detection after it.
    const IdList& pciIds() const { return ownPciIds_ ? *ownPciIds_ : pciIdList(); }
    const IdList& usbIds() const { return ownUsbIds_ ? *ownUsbIds_ : usbIdList(); }
    // Lists of the probe's own (tests); each must outlive the probe.
    void usePciIds(const IdList& list) { ownPciIds_ = &list; }
    void useUsbIds(const IdList& list) { ownUsbIds_ = &list; }

    // The batched per-device queries of the detection, once started after the inventory; null
    // until then (or when nothing starts them), and the probes then ask each device on its own.
    std::shared_ptr<DeviceBatches> deviceBatches;
    // The joined run of the detection's machine-wide queries, once started after the inventory;
    // null until then (or when nothing starts it), and the probes then run each query on its own.
    std::shared_ptr<JoinedQueries> joinedQueries;

private:
    bool overview_;
    PowerShellRunner& powerShell_;
    DiagnosticLog& diagnostics_;
    const IdList* ownPciIds_ = nullptr;
    const IdList* ownUsbIds_ = nullptr;
};

// What a category's probe returns: an object, an array, a boolean or null.
using CategoryOperation = std::function<QCoro::Task<Json>(WindowsProbe&)>;

// The operations the coordinator dispatches to: the PnP inventory, run once per detection
// before any category, and one operation per category index. An empty slot means the
// category has no probe; the coordinator then reports it as failed.
struct CategoryOperations {
    std::function<QCoro::Task<void>(WindowsProbe&)> enumeratePnp;
    // Run once the inventory is in, before the categories start: begins the queries that the
    // detection's categories will ask and can share, the machine-wide ones joined into one run
    // and the per-device ones batched. Optional; without it every query runs on its own, one run
    // per device and per machine-wide query.
    std::function<void(WindowsProbe&, const std::vector<InfoCategory>&)> startSharedQueries;
    std::array<CategoryOperation, kCategoryCount> byIndex;
};

// The real operations: the PnP inventory and every category probe that exists. The processor
// probe reads its features through `cpuid`, this processor's CPUID when it is null.
CategoryOperations windowsCategoryOperations(std::shared_ptr<const CpuidSource> cpuid = nullptr);

} // namespace quelbo
