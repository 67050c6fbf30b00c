#pragma once

#include "model/categories.h"
#include "model/json.h"
#include "backends/windows/keyed_run.h"
#include "backends/windows/powershell_runner.h"
#include "backends/windows/windows_probe.h"

#include <QCoroTask>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quelbo {

// The per-device questions of one detection (location paths and subclass, parent device, BAR
// types and memory ranges), asked for many devices in one PowerShell run per kind of question
// instead of one run per device: each run costs Windows half a second or more to start, and the
// device-class probes used to await them one device after another.
//
// The runs start as soon as the inventory is in, for every device the detection's categories
// will ask about, and the probes then take their answers from them. A device a batch did not
// ask about, or could not answer, is asked on its own as before; so is every device when a
// batch run fails as a whole. What a device's answer means, including a failure, is therefore
// the same as with one run per device.

// The devices each batch asks about, instance IDs in inventory order without repeats (IDs that
// differ in letter case only are one device).
struct DeviceBatchPlan {
    // Location paths, subclass and description; empty on the overview pass, which asks no
    // property query.
    std::vector<std::string> properties;
    std::vector<std::string> parents;
    // BAR types and memory ranges of the display adapters.
    std::vector<std::string> displayAdapters;
};

// Which devices the categories will ask about, from the probe's PnP buckets. Generous where a
// device's need is only known later: the PCI devices of the System and MEDIA buckets are asked
// for their properties when Audio is detected, as one of them is the controller an audio codec
// hangs on.
DeviceBatchPlan planDeviceBatches(const WindowsProbe& probe,
                                  const std::vector<InfoCategory>& categories);

// Starts the batch runs of the plan (a kind with no device starts none) and hands them to the
// probe, whose queries below then use them. Call once per detection, after the inventory.
void startDeviceBatches(WindowsProbe& probe, const std::vector<InfoCategory>& categories);

// The device's properties as queryDeviceProperties gives them, from the batch when it answered
// for the device, else from a run of its own (whose failure fails the caller as there).
QCoro::Task<Json> devicePropertiesOf(WindowsProbe& probe, std::string instanceId);

// The device's parent as queryParentDevice gives it, from the batch or a run of its own.
QCoro::Task<std::optional<std::string>> parentDeviceOf(WindowsProbe& probe, std::string instanceId);

// The display adapter's BAR types and memory ranges as queryBarTypes and
// queryDeviceMemoryAddresses give them, from the batch or runs of their own.
QCoro::Task<std::optional<std::string>> barTypesOf(WindowsProbe& probe, std::string instanceId);
QCoro::Task<std::optional<Json>> memoryRangesOf(WindowsProbe& probe, std::string instanceId);

// The batch scripts, for the stand-in PowerShell and for tests. Each prints one JSON object
// keyed by the instance IDs as given; every ID goes in as a PowerShell single-quoted literal.
std::string devicePropertiesBatchScript(const std::vector<std::string>& instanceIds);
std::string parentDevicesBatchScript(const std::vector<std::string>& instanceIds);
std::string displayResourcesBatchScript(const std::vector<std::string>& instanceIds);

// The batch runs of one detection, held by its probe.
class DeviceBatches {
public:
    DeviceBatches(PowerShellRunner& powerShell, DiagnosticLog& diagnostics,
                  const DeviceBatchPlan& plan);
    ~DeviceBatches();
    DeviceBatches(const DeviceBatches&) = delete;
    DeviceBatches& operator=(const DeviceBatches&) = delete;

    // Each batch; null when the plan gave it no device.
    std::shared_ptr<KeyedRun> properties, parents, displayAdapters;

private:
    std::vector<QCoro::Task<void>> runs_;
};

} // namespace quelbo
