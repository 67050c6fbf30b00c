#pragma once

#include "knowledge/identification/gpu_identifier.h"
#include "knowledge/identification/id_lists.h"
#include "model/categories.h"
#include "model/json.h"
#include "platform/diagnostics.h"

#include <QCoroTask>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quelbo {

// What the probes of every back end share in one detection: created for the detection, dropped
// when it ends. A back end that needs more per detection (the Windows one its PowerShell runner
// and PnP buckets) derives its own context from this one.
class DetectionContext {
public:
    // The log is borrowed and must outlive the context.
    DetectionContext(bool overview, DiagnosticLog& diagnostics)
        : overview_(overview), diagnostics_(diagnostics) {}
    virtual ~DetectionContext() = default;
    DetectionContext(const DetectionContext&) = delete;
    DetectionContext& operator=(const DetectionContext&) = delete;

    // True for the overview tab's cheaper pass: probes skip per-device property queries and
    // the SIMD feature list.
    bool overview() const { return overview_; }
    // Where the probes write their diagnostic lines.
    DiagnosticLog& diagnostics() const { return diagnostics_; }

    // Named from the platform controller's ID before the categories run; read by the board.
    std::string chipset = "UNKNOWN";
    // Identifies display adapters for the GPU category and the device classification.
    GpuIdentifier gpuIdentifier;
    // The PCI and USB ID lists, for naming devices left without a usable name. Unless the
    // context was given lists of its own, these are the program's lists, parsed on the first
    // lookup of the process and shared by every detection after it.
    const IdList& pciIds() const { return ownPciIds_ ? *ownPciIds_ : pciIdList(); }
    const IdList& usbIds() const { return ownUsbIds_ ? *ownUsbIds_ : usbIdList(); }
    // Lists of the context's own (tests); each must outlive the context.
    void usePciIds(const IdList& list) { ownPciIds_ = &list; }
    void useUsbIds(const IdList& list) { ownUsbIds_ = &list; }

    // Lets go of what the detection gathered for its categories (the Windows back end's PnP
    // inventory) when its snapshot is forgotten. Nothing to let go of by default.
    virtual void releaseInventory() {}

private:
    bool overview_;
    DiagnosticLog& diagnostics_;
    const IdList* ownPciIds_ = nullptr;
    const IdList* ownUsbIds_ = nullptr;
};

// What a category's probe returns: an object, an array, a boolean or null.
using CategoryOperation = std::function<QCoro::Task<Json>(DetectionContext&)>;

// A back end as the coordinator dispatches to it: the context of each detection, the inventory,
// run once per detection before any category, and one operation per category index. An empty
// slot means the category has no probe; the coordinator then reports it as failed.
struct CategoryOperations {
    // Makes the context of one detection; without it a detection gets a plain DetectionContext.
    std::function<std::shared_ptr<DetectionContext>(bool overview, DiagnosticLog& diagnostics)>
        createContext;
    std::function<QCoro::Task<void>(DetectionContext&)> enumeratePnp;
    // Run once the inventory is in, before the categories start: begins the queries that the
    // detection's categories will ask and can share. Optional; without it every query runs on
    // its own.
    std::function<void(DetectionContext&, const std::vector<InfoCategory>&)> startSharedQueries;
    std::array<CategoryOperation, kCategoryCount> byIndex;
};

} // namespace quelbo
