/*
 * Answers per-device questions from a few PowerShell runs that each cover many devices.
 * planDeviceBatches picks the instance IDs from the probe's PnP buckets, startDeviceBatches starts
 * the runs and stores them in probe.deviceBatches, and the lookup coroutines at the end await the
 * run that holds their device's entry. An entry that is missing or has the wrong JSON type sends
 * the lookup to a query for that device alone. The plan therefore decides how many runs are
 * needed, while the lookups decide what an answer means.
 */
#include "backends/windows/device_batches.h"

#include "model/record_keys.h"

#include "backends/windows/device_class_probes.h"
#include "backends/windows/device_id.h"
#include "backends/windows/device_properties.h"
#include "backends/windows/entity_fields.h"
#include "model/text.h"

#include <algorithm>
#include <set>
#include <string_view>
#include <utility>

namespace quelbo {

namespace {

constexpr const char* kBatchFailed = "Batched device query failed, asking each device on its own: ";

// "@('A', 'B')": the IDs as a PowerShell array of single-quoted literals.
std::string literalArray(const std::vector<std::string>& instanceIds) {
    std::string array = "@(";
    for (std::size_t i = 0; i < instanceIds.size(); ++i) {
        // The separator goes before each element but the first, so one ID gives @('A') and an
        // empty list gives @(). Single quotes keep PowerShell from reading the & and $ characters
        // an instance ID may hold.
        array += (i > 0 ? ", " : "") + powerShellLiteral(instanceIds[i]);
    }
    return array + ")";
}

// Picks one of the three batches by member pointer. The result is null both before
// startDeviceBatches has run and when the plan had no device for that kind; callers treat the two
// alike.
std::shared_ptr<KeyedRun> batchOf(const WindowsProbe& probe,
                                  std::shared_ptr<KeyedRun> DeviceBatches::*member) {
    return probe.deviceBatches ? (*probe.deviceBatches).*member : nullptr;
}

// Collects instance IDs in order, dropping empty ones and repeats that differ in case only.
class DistinctIds {
public:
    void add(const std::optional<std::string>& instanceId) {
        // The insert comes last, so missing and empty IDs never reach the set. The first spelling
        // wins: after "usb\a", a later "USB\A" is dropped and the list keeps "usb\a".
        if (instanceId && !instanceId->empty() && seen_.insert(asciiUpper(*instanceId)).second) {
            ids_.push_back(*instanceId);
        }
    }
    // Call this last: it empties the list but not seen_, so an ID added again afterwards would
    // still be taken for a repeat.
    std::vector<std::string> take() { return std::move(ids_); }

private:
    std::set<std::string> seen_;
    std::vector<std::string> ids_;
};

// An ID without a bus type gives an empty string, which matches none of the bus names the plan
// compares with. The device-class probes get the bus through parseDeviceId too, so both sides sort
// a device alike.
std::string busOf(const std::string& instanceId) {
    return textOf(parseDeviceId(instanceId), recordkey::kBusType).value_or("");
}

} // namespace

DeviceBatches::DeviceBatches(PowerShellRunner& powerShell, DiagnosticLog& diagnostics,
                             const DeviceBatchPlan& plan) {
    const auto start = [&](const std::vector<std::string>& instanceIds,
                           std::string (*script)(const std::vector<std::string>&)) {
        // A batch is one query over all its devices: stopped at the time limit, it fails as a
        // whole like any other failure, and each device is asked on its own.
        return startKeyedRun(runs_, powerShell, diagnostics, instanceIds, script(instanceIds),
                             readKeyedDocument, {kBatchFailed, {}});
    };
    // Nothing here awaits a run before starting the next, so the constructor returns without any
    // answers; the lookups do the waiting.
    properties = start(plan.properties, devicePropertiesBatchScript);
    parents = start(plan.parents, parentDevicesBatchScript);
    displayAdapters = start(plan.displayAdapters, displayResourcesBatchScript);
}

DeviceBatches::~DeviceBatches() = default;

std::string devicePropertiesBatchScript(const std::vector<std::string>& instanceIds) {
    // Each ID gets an entry, even when no property was found: its fields are then blank, which
    // still counts as an answer and saves the device a run of its own. The subclass is tested by
    // the property object and not by its Data, because a subclass of 0 is false in PowerShell and
    // would be lost.
    return "$instanceIds = " + literalArray(instanceIds) +
           "\n"
           "$deviceInfo = [ordered]@{}\n"
           "try {\n"
           "    $deviceProperties = Get-PnpDeviceProperty -InstanceId $instanceIds -KeyName "
           "@('DEVPKEY_Device_LocationPaths', 'DEVPKEY_PciDevice_SubClass', "
           "'DEVPKEY_Device_BusReportedDeviceDesc') -ErrorAction SilentlyContinue\n"
           "} catch {\n"
           "    Write-Host \"Error retrieving device properties: $_\"\n"
           "}\n"
           "foreach ($instanceId in $instanceIds) {\n"
           "    $info = @{\n"
           "        LocationPaths = \"\"\n"
           "        SubClass = \"\"\n"
           "        DeviceDescription = \"\"\n"
           "    }\n"
           "    $own = $deviceProperties | Where-Object { $_.InstanceId -eq $instanceId }\n"
           "    $locationPaths = $own | Where-Object { $_.KeyName -eq "
           "'DEVPKEY_Device_LocationPaths' }\n"
           "    $subClass = $own | Where-Object { $_.KeyName -eq 'DEVPKEY_PciDevice_SubClass' }\n"
           "    $description = $own | Where-Object { $_.KeyName -eq "
           "'DEVPKEY_Device_BusReportedDeviceDesc' }\n"
           "    if ($locationPaths -and $locationPaths.Data) {\n"
           "        $info.LocationPaths = $locationPaths.Data\n"
           "    }\n"
           "    if ($subClass) {\n"
           "        $info.SubClass = $subClass.Data\n"
           "    }\n"
           "    if ($description -and $description.Data) {\n"
           "        $info.DeviceDescription = $description.Data\n"
           "    }\n"
           "    $deviceInfo[$instanceId] = $info\n"
           "}\n"
           // The paths sit three levels down; ConvertTo-Json stops at two unless told.
           "$deviceInfo | ConvertTo-Json -Depth 3";
}

// Unlike the properties script, this one leaves out a device whose parent was not found, so
// parentDeviceOf asks for it separately. The values are plain strings, for which ConvertTo-Json
// needs no greater depth.
std::string parentDevicesBatchScript(const std::vector<std::string>& instanceIds) {
    return "$instanceIds = " + literalArray(instanceIds) +
           "\n"
           "$deviceParents = [ordered]@{}\n"
           "$parentProperties = Get-PnpDeviceProperty -InstanceId $instanceIds -KeyName "
           "'DEVPKEY_Device_Parent' -ErrorAction SilentlyContinue\n"
           "foreach ($instanceId in $instanceIds) {\n"
           "    $parent = $parentProperties | Where-Object { $_.InstanceId -eq $instanceId }\n"
           "    if ($parent) {\n"
           "        $deviceParents[$instanceId] = $parent.Data\n"
           "    }\n"
           "}\n"
           "$deviceParents | ConvertTo-Json";
}

std::string displayResourcesBatchScript(const std::vector<std::string>& instanceIds) {
    // The video controllers are listed once, before the loop, and matched to each ID there.
    // MemoryRanges is written even when it is $null, so that memoryRangesOf can tell "no ranges"
    // from "not answered".
    return "$instanceIds = " + literalArray(instanceIds) +
           "\n"
           "$displayAdapters = [ordered]@{}\n"
           "$barTypes = Get-PnpDeviceProperty -InstanceId $instanceIds -KeyName "
           "'DEVPKEY_PciDevice_BarTypes' -ErrorAction SilentlyContinue\n"
           "$videoControllers = Get-CimInstance -ClassName Win32_VideoController\n"
           "foreach ($instanceId in $instanceIds) {\n"
           "    $barType = $barTypes | Where-Object { $_.InstanceId -eq $instanceId }\n"
           "    $controller = $videoControllers | Where-Object { $_.PNPDeviceID -eq $instanceId "
           "}\n"
           "    $ranges = $null\n"
           "    if ($controller) {\n"
           "        $ranges = Get-CimAssociatedInstance -InputObject $controller "
           "-ResultClassName Win32_DeviceMemoryAddress | Select-Object StartingAddress, "
           "EndingAddress\n"
           "    }\n"
           "    $displayAdapters[$instanceId] = [PSCustomObject]@{\n"
           "        BarTypes = ($barType.Data | Out-String)\n"
           "        MemoryRanges = $ranges\n"
           "    }\n"
           "}\n"
           // A range's addresses sit four levels down.
           "$displayAdapters | ConvertTo-Json -Depth 4";
}

// The filters follow those of the probes. A device missing here costs a run of its own later, and
// one too many only makes the batch larger, so when a probe starts to ask about more devices, its
// filter here should widen as well.
DeviceBatchPlan planDeviceBatches(const WindowsProbe& probe,
                                  const std::vector<InfoCategory>& categories) {
    using T = InfoCategory;
    const auto wanted = [&](T category) {
        return std::find(categories.begin(), categories.end(), category) != categories.end();
    };
    const auto ids = [&](const char* bucket, auto keep) {
        std::vector<std::string> kept;
        for (const PnpEntity& entity : probe.buckets[bucket]) {
            const std::optional<std::string> id = textOf(entity, "PNPDeviceID");
            // Entities without an instance ID are dropped before the filter sees them, as there
            // would be nothing to ask about.
            if (id && !id->empty() && keep(entity, *id)) {
                kept.push_back(*id);
            }
        }
        return kept;
    };
    const auto all = [](const PnpEntity&, const std::string&) { return true; };
    const auto onBus = [](std::vector<std::string_view> buses) {
        // The filter copies the vector but not the characters behind its views, so the bus names
        // passed in must be string literals or otherwise outlive it.
        return [buses](const PnpEntity&, const std::string& id) {
            return std::find(buses.begin(), buses.end(), busOf(id)) != buses.end();
        };
    };

    // The lists are shared by all categories, so a PCI device of the System bucket wanted by both
    // Audio and System is asked about once.
    DistinctIds properties, parents, displayAdapters;
    const auto addAll = [](DistinctIds& list, const std::vector<std::string>& found) {
        for (const std::string& id : found) {
            list.add(id);
        }
    };
    if (wanted(T::GPU)) {
        const auto pci = [](const PnpEntity&, const std::string& id) {
            // The same prefix test as in queryGpus, which skips software adapters.
            return id.starts_with("PCI");
        };
        addAll(properties, ids("Display", pci));
        addAll(displayAdapters, ids("Display", pci));
    }
    if (wanted(T::Audio)) {
        // An endpoint's parent links it to its codec, and a codec's parent is the controller whose
        // properties are wanted. All MEDIA devices are included, even those queryAudio later drops
        // for their bus or vendor.
        addAll(parents, ids("AudioEndpoint", all));
        addAll(parents, ids("MEDIA", all));
        addAll(properties, ids("System", onBus({"PCI"})));
        addAll(properties, ids("MEDIA", onBus({"PCI"})));
    }
    if (wanted(T::Monitor)) {
        addAll(parents, ids("Monitor", all));
    }
    if (wanted(T::Network)) {
        // queryNetwork keeps USB adapters too but asks for no properties of theirs, so PCI alone
        // is enough.
        addAll(properties, ids("Net", onBus({"PCI"})));
    }
    if (wanted(T::Bluetooth)) {
        addAll(properties, ids("Bluetooth", onBus({"USB"})));
    }
    if (wanted(T::DiskController)) {
        // Card readers are still included here; queryDiskControllers drops them later by their
        // name.
        addAll(properties, ids("HDC", onBus({"PCI", "VID"})));
        addAll(properties, ids("SCSIAdapter", onBus({"PCI", "VID"})));
    }
    if (wanted(T::USB)) {
        addAll(properties, ids("USB", [](const PnpEntity& entity, const std::string& id) {
                   // An entity without a Service compares unequal to "USBSTOR", so it is kept only
                   // when it sits on PCI.
                   return busOf(id) == "PCI" || textOf(entity, "Service") == "USBSTOR";
               }));
    }
    if (wanted(T::System)) {
        addAll(properties, ids("System", all));
    }
    if (wanted(T::HPET)) {
        // With System wanted as well, these IDs are already in the list and add nothing; the block
        // matters when HPET is detected without it.
        addAll(properties, ids("System", [](const PnpEntity&, const std::string& id) {
                   return id.find("PNP0103") != std::string::npos;
               }));
    }

    DeviceBatchPlan plan;
    // The overview pass asks no property query at all, batched or not.
    if (!probe.overview()) {
        // Probes must check overview() themselves before asking for properties: with no batch,
        // devicePropertiesOf would start one run per device.
        plan.properties = properties.take();
    }
    // Parents and display adapters are planned on both passes, because queryAudio and queryGpus
    // look them up without checking overview().
    plan.parents = parents.take();
    plan.displayAdapters = displayAdapters.take();
    return plan;
}

void startDeviceBatches(WindowsProbe& probe, const std::vector<InfoCategory>& categories) {
    // A second call would start the runs again and replace the first set.
    probe.deviceBatches = std::make_shared<DeviceBatches>(probe.powerShell(), probe.diagnostics(),
                                                          planDeviceBatches(probe, categories));
}

// The ID is taken by value because callers may keep the task and await it later, when a referenced
// string could be gone.
QCoro::Task<Json> devicePropertiesOf(WindowsProbe& probe, std::string instanceId) {
    const std::optional<Json> entry =
        co_await keyedEntry(batchOf(probe, &DeviceBatches::properties), instanceId);
    // An object with blank fields passes this test and is final; only a missing entry or another
    // JSON type leads to the single query.
    if (entry && entry->is_object()) {
        co_return devicePropertiesFromOutput(*entry);
    }
    co_return co_await queryDeviceProperties(probe.powerShell(), std::move(instanceId));
}

QCoro::Task<std::optional<std::string>> parentDeviceOf(WindowsProbe& probe,
                                                       std::string instanceId) {
    const std::optional<Json> entry =
        co_await keyedEntry(batchOf(probe, &DeviceBatches::parents), instanceId);
    if (entry && entry->is_string()) {
        // The text is copied within this expression, since trimWhitespace gives a view into the
        // temporary string that get returns.
        co_return std::string(trimWhitespace(entry->get<std::string>()));
    }
    co_return co_await queryParentDevice(probe.powerShell(), probe.diagnostics(),
                                         std::move(instanceId));
}

QCoro::Task<std::optional<std::string>> barTypesOf(WindowsProbe& probe, std::string instanceId) {
    const std::optional<Json> entry =
        co_await keyedEntry(batchOf(probe, &DeviceBatches::displayAdapters), instanceId);
    if (entry && entry->is_object()) {
        const std::optional<std::string> barTypes = textOf(*entry, "BarTypes");
        // Blank text is an answer too: it is returned as an empty string, and queryGpus then
        // writes no "Bar Type".
        if (barTypes) {
            co_return std::string(trimWhitespace(*barTypes));
        }
    }
    co_return co_await queryBarTypes(probe.powerShell(), probe.diagnostics(),
                                     std::move(instanceId));
}

// Reads the same batch as barTypesOf, so one run serves both lookups for an adapter. The result
// has the form hasMemoryAbove4G expects: an array of ranges, or nothing.
QCoro::Task<std::optional<Json>> memoryRangesOf(WindowsProbe& probe, std::string instanceId) {
    const std::optional<Json> entry =
        co_await keyedEntry(batchOf(probe, &DeviceBatches::displayAdapters), instanceId);
    if (entry && entry->is_object()) {
        const auto ranges = entry->find("MemoryRanges");
        if (ranges != entry->end() && ranges->is_null()) {
            // No such video controller, or one without ranges: the script printed nothing.
            co_return std::nullopt;
        }
        if (ranges != entry->end() && ranges->is_object()) {
            // One range: PowerShell stores the bare object.
            co_return Json::array({*ranges});
        }
        if (ranges != entry->end() && ranges->is_array()) {
            co_return *ranges;
        }
    }
    // Reached without an entry, or when MemoryRanges is absent or is neither null, object nor
    // array.
    co_return co_await queryDeviceMemoryAddresses(probe.powerShell(), probe.diagnostics(),
                                                  std::move(instanceId));
}

} // namespace quelbo
