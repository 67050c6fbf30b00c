#include "backends/windows/device_class_probes.h"

#include "model/record_keys.h"

#include "backends/windows/device_batches.h"
#include "backends/windows/device_id.h"
#include "backends/windows/device_properties.h"
#include "backends/windows/entity_fields.h"
#include "backends/windows/joined_queries.h"
#include "knowledge/identification/id_lists.h"
#include "knowledge/judgement/network_rules.h"
#include "model/text.h"

#include <cctype>
#include <cstdint>
#include <exception>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

namespace quelbo {

namespace {

// The script of queryDeviceMemoryAddresses. Every occurrence of the placeholder is replaced by
// the instance ID as a PowerShell single-quoted literal, quotes included.
constexpr std::string_view kEscapedIdPlaceholder = "[[escapedPnpDeviceID]]";
constexpr std::string_view kDeviceMemoryAddressesTemplate =
    "$videoControllers = Get-CimInstance -ClassName Win32_VideoController\n"
    "$targetVideoController = $videoControllers | Where-Object { $_.PNPDeviceID -eq "
    "[[escapedPnpDeviceID]] }\n"
    "if ($targetVideoController) {\n"
    "    $deviceMemoryAddresses = Get-CimAssociatedInstance -InputObject $targetVideoController "
    "-ResultClassName Win32_DeviceMemoryAddress\n"
    "    $deviceMemoryAddresses | ConvertTo-Json\n"
    "}";

// PhysicalAdapter leaves out the miniports of VPNs, Hyper-V and the like, which carry made-up
// addresses.
constexpr std::string_view kNetworkAddressesScript =
    "Get-CimInstance -ClassName Win32_NetworkAdapter -Filter \"PhysicalAdapter = True\" | "
    "Select-Object PNPDeviceID, MACAddress | ConvertTo-Json";

// "04:D4:C4:5A:12:34" or "04-d4-c4-5a-12-34" in upper case with colons; nothing for any other
// text.
std::optional<std::string> normalisedMacAddress(std::string_view text) {
    if (text.size() != 17) {
        return std::nullopt;
    }
    std::string mac;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (i % 3 == 2) {
            if (c != ':' && c != '-') {
                return std::nullopt;
            }
            mac.push_back(':');
        } else if (std::isxdigit(static_cast<unsigned char>(c))) {
            mac.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
        } else {
            return std::nullopt;
        }
    }
    return mac;
}

// The highest address below 4 GiB.
constexpr std::uint64_t kLast32BitAddress = 0xFFFFFFFFull;

// A copy of a bucket: the probe keeps its own list across its awaits.
std::vector<PnpEntity> bucketOf(const WindowsProbe& probe, std::string_view pnpClass) {
    return probe.buckets[pnpClass];
}

// Adds the device properties of the instance ID on the detailed pass. An error of the property
// query travels to the caller and fails its category.
QCoro::Task<void> addDeviceProperties(WindowsProbe& probe, Json& entry, std::string instanceId) {
    if (probe.overview()) {
        co_return;
    }
    const Json properties = co_await devicePropertiesOf(probe, std::move(instanceId));
    mergeKeys(entry, properties);
}

bool isAbove4G(const Json& address) {
    if (address.is_number_unsigned()) {
        return address.get<std::uint64_t>() > kLast32BitAddress;
    }
    if (address.is_number_integer()) {
        return address.get<std::int64_t>() > static_cast<std::int64_t>(kLast32BitAddress);
    }
    return false;
}

bool rangeAbove4G(const Json& range) {
    if (!range.is_object()) {
        return false;
    }
    for (const char* key : {"StartingAddress", "EndingAddress"}) {
        if (const auto found = range.find(key); found != range.end() && isAbove4G(*found)) {
            return true;
        }
    }
    return false;
}

// Display audio of the graphics vendors Intel, AMD and NVIDIA is no codec of its own.
bool isDisplayAudioVendor(std::string_view deviceId) {
    return deviceId.starts_with("8086") || deviceId.starts_with("1002") ||
           deviceId.starts_with("10DE");
}

// The endpoint's name without its " (...)" part: "Speakers (Realtek(R) Audio)" is Speakers.
std::string endpointName(const PnpEntity& entity) {
    std::string name = nameOf(entity);
    if (const auto cut = name.find(" ("); cut != std::string::npos) {
        name.erase(cut);
    }
    return name;
}

std::string listText(const std::vector<std::string>& names) {
    std::string text = "[";
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) {
            text += ", ";
        }
        text += names[i];
    }
    return text + "]";
}

} // namespace

std::string barTypesScript(std::string_view instanceId) {
    return "Get-PnpDeviceProperty -InstanceId " + powerShellLiteral(instanceId) +
           " -keyName 'DEVPKEY_PciDevice_BarTypes' | Select-Object -ExpandProperty Data";
}

std::string deviceMemoryAddressesScript(std::string_view instanceId) {
    const std::string literal = powerShellLiteral(instanceId);
    std::string script;
    std::string_view rest = kDeviceMemoryAddressesTemplate;
    // One pass over the template: an ID that itself holds the placeholder text is not expanded
    // again.
    for (auto at = rest.find(kEscapedIdPlaceholder); at != std::string_view::npos;
         at = rest.find(kEscapedIdPlaceholder)) {
        script.append(rest.substr(0, at)).append(literal);
        rest.remove_prefix(at + kEscapedIdPlaceholder.size());
    }
    return script.append(rest);
}

bool hasMemoryAbove4G(const Json& ranges) {
    if (ranges.is_object()) {
        return rangeAbove4G(ranges);
    }
    if (!ranges.is_array()) {
        return false;
    }
    for (const Json& range : ranges) {
        if (rangeAbove4G(range)) {
            return true;
        }
    }
    return false;
}

QCoro::Task<std::optional<std::string>>
queryBarTypes(PowerShellRunner& powerShell, DiagnosticLog& diagnostics, std::string instanceId) {
    std::string failure;
    try {
        const RunResult result = co_await powerShell.run(barTypesScript(instanceId));
        if (result.exitCode != 0) {
            co_return std::nullopt;
        }
        co_return std::string(trimWhitespace(result.standardOutput));
    } catch (const std::exception& error) {
        failure = error.what();
    }
    diagnostics.write("Error querying WMI data: ", failure);
    co_return std::nullopt;
}

QCoro::Task<std::optional<Json>> queryDeviceMemoryAddresses(PowerShellRunner& powerShell,
                                                            DiagnosticLog& diagnostics,
                                                            std::string instanceId) {
    std::string failure;
    try {
        const RunResult result = co_await powerShell.run(deviceMemoryAddressesScript(instanceId));
        if (result.exitCode != 0) {
            co_return std::nullopt;
        }
        const std::string_view output = trimWhitespace(result.standardOutput);
        if (output.empty()) {
            co_return std::nullopt;
        }
        Json decoded = parsePrintedJson(output);
        if (decoded.is_object()) {
            // One range: ConvertTo-Json prints the bare object.
            Json ranges = Json::array();
            ranges.push_back(std::move(decoded));
            co_return ranges;
        }
        if (!decoded.is_array()) {
            throw std::runtime_error("expected memory ranges, got " +
                                     std::string(decoded.type_name()));
        }
        co_return decoded;
    } catch (const std::exception& error) {
        failure = error.what();
    }
    diagnostics.write("Error Fetching  deviceMemoryAddresses: ", failure);
    co_return Json::array();
}

QCoro::Task<Json> queryGpus(WindowsProbe& probe) {
    Json gpus = Json::object();
    for (const PnpEntity& entity : bucketOf(probe, "Display")) {
        const std::string instanceId = textOf(entity, "PNPDeviceID").value_or("");
        // Software adapters (ROOT\BasicDisplay, SWD\REMOTEDISPLAYENUM, ...) are no hardware.
        if (instanceId.empty() || !instanceId.starts_with("PCI")) {
            continue;
        }
        DeviceIdInfo entry = parseDeviceId(instanceId);
        entry.erase(recordkey::kBusType);
        const std::string deviceId = textOf(entry, recordkey::kDeviceId).value_or("");
        mergeKeys(entry, probe.gpuIdentifier.identifyGpu(deviceId, &probe.pciIds()).toJson());

        std::string name = nameOf(entity);
        if (name == "Unknown" || textOf(entity, "PNPClass").value_or("Unknown") == "Unknown") {
            name = lookupIdListName(probe.pciIds(), deviceId).value_or("Unknown");
        }

        co_await addDeviceProperties(probe, entry, instanceId);
        const std::optional<std::string> barTypes = co_await barTypesOf(probe, instanceId);
        if (barTypes && !barTypes->empty()) {
            entry["Bar Type"] = *barTypes;
        }
        const std::optional<Json> ranges = co_await memoryRangesOf(probe, instanceId);
        if (ranges && !ranges->empty()) {
            entry["Above4GDecode"] = hasMemoryAbove4G(*ranges) ? "1" : "0";
        }
        const std::string key = uniqueDeviceKey(name, gpus);
        gpus[key] = std::move(entry);
    }
    co_return gpus;
}

QCoro::Task<Json> queryAudio(WindowsProbe& probe) {
    // Every lookup of a step is started before any is awaited: they do not depend on one
    // another, and where the shared runs cannot answer, each is a run of its own, which awaited
    // in turn would add a run in a row per endpoint, codec and controller.
    const std::vector<PnpEntity> endpointEntities = bucketOf(probe, "AudioEndpoint");
    std::vector<QCoro::Task<std::optional<std::string>>> endpointParents;
    for (const PnpEntity& entity : endpointEntities) {
        endpointParents.push_back(
            parentDeviceOf(probe, textOf(entity, "PNPDeviceID").value_or("")));
    }

    // The codecs: MEDIA entities on an audio bus that are no graphics card's display audio.
    std::vector<PnpEntity> codecEntities;
    std::vector<std::string> codecIds;
    std::vector<DeviceIdInfo> entries;
    for (const PnpEntity& entity : bucketOf(probe, "MEDIA")) {
        const std::optional<std::string> instanceId = textOf(entity, "PNPDeviceID");
        if (!instanceId) {
            continue;
        }
        DeviceIdInfo entry = parseDeviceId(*instanceId);
        const std::string bus = textOf(entry, recordkey::kBusType).value_or("");
        if (!bus.ends_with("AUDIO") && !bus.ends_with("USB") && !bus.ends_with("ACP")) {
            continue;
        }
        if (const auto deviceId = textOf(entry, recordkey::kDeviceId);
            deviceId && isDisplayAudioVendor(*deviceId)) {
            continue;
        }
        codecEntities.push_back(entity);
        codecIds.push_back(*instanceId);
        entries.push_back(std::move(entry));
    }
    std::vector<QCoro::Task<std::optional<std::string>>> codecParents;
    for (const std::string& instanceId : codecIds) {
        codecParents.push_back(parentDeviceOf(probe, instanceId));
    }

    // Endpoint names under their parent's instance ID in upper case, in bucket order.
    std::map<std::string, std::vector<std::string>> endpoints;
    for (std::size_t i = 0; i < endpointParents.size(); ++i) {
        const std::optional<std::string> parent = co_await std::move(endpointParents[i]);
        if (parent) {
            endpoints[asciiUpper(*parent)].push_back(endpointName(endpointEntities[i]));
        }
    }
    std::vector<std::optional<std::string>> parents;
    for (auto& parent : codecParents) {
        parents.push_back(co_await std::move(parent));
    }

    // The paths of the audio controller each codec hangs on, on the detailed pass. An error of
    // one fails the category, once every query started has ended.
    std::vector<QCoro::Task<Json>> controllerQueries;
    if (!probe.overview()) {
        for (const std::optional<std::string>& parent : parents) {
            if (parent) {
                controllerQueries.push_back(devicePropertiesOf(probe, *parent));
            }
        }
    }
    std::vector<Json> controllers;
    std::exception_ptr failure;
    for (auto& query : controllerQueries) {
        try {
            controllers.push_back(co_await std::move(query));
        } catch (...) {
            failure = failure ? failure : std::current_exception();
        }
    }
    if (failure) {
        std::rethrow_exception(failure);
    }

    Json codecs = Json::object();
    std::size_t controller = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        DeviceIdInfo& entry = entries[i];
        // The codec's own ID as it comes: the endpoint lists are keyed in upper case, as
        // Windows writes instance IDs.
        if (const auto found = endpoints.find(codecIds[i]); found != endpoints.end()) {
            entry["Audio Endpoints"] = listText(found->second);
        }
        if (parents[i] && controller < controllers.size()) {
            mergeKeys(entry, controllers[controller++]);
        }
        const std::string key = uniqueDeviceKey(nameOf(codecEntities[i]), codecs);
        codecs[key] = std::move(entry);
    }
    co_return codecs;
}

std::string_view networkAddressesScript() {
    return kNetworkAddressesScript;
}

std::map<std::string, std::string> readNetworkAddresses(const RunResult& result) {
    std::map<std::string, std::string> addresses;
    for (const Json& adapter : decodeRecordList(result)) {
        const std::optional<std::string> instanceId = textOf(adapter, "PNPDeviceID");
        const std::optional<std::string> mac = textOf(adapter, "MACAddress");
        if (!instanceId || !mac) {
            continue;
        }
        if (std::optional<std::string> address = normalisedMacAddress(*mac)) {
            addresses.emplace(asciiUpper(*instanceId), std::move(*address));
        }
    }
    return addresses;
}

QCoro::Task<Json> queryNetwork(WindowsProbe& probe) {
    std::map<std::string, std::string> addresses;
    if (!probe.overview()) {
        const RunResult result = co_await runMachineQuery(probe, MachineQuery::NetworkAddresses);
        try {
            addresses = readNetworkAddresses(result);
        } catch (const std::exception& error) {
            // The addresses only make the ROM the user's own; the adapters stand without them.
            probe.diagnostics().write("Error reading network adapter addresses: ", error.what());
        }
    }
    Json adapters = Json::object();
    for (const PnpEntity& entity : bucketOf(probe, "Net")) {
        const std::optional<std::string> instanceId = textOf(entity, "PNPDeviceID");
        if (!instanceId) {
            continue;
        }
        DeviceIdInfo entry = parseDeviceId(*instanceId);
        const std::string bus = textOf(entry, recordkey::kBusType).value_or("");
        if (bus == "PCI") {
            co_await addDeviceProperties(probe, entry, *instanceId);
        } else if (bus != "USB") {
            // Virtual adapters: ROOT, SWD, BTH, ...
            continue;
        }
        const std::string name = nameOf(entity);
        // A driverless adapter is named by its class only ("Network Controller"), and the
        // overview detection asks for no subclass: the class code in its hardware IDs tells
        // wired from wireless.
        if (bus == "PCI" && !entry.contains("SubClass") && isClassOnlyNetworkName(name)) {
            if (auto subClass = networkSubClassOfIds(textOf(entity, "HardwareID").value_or(""))) {
                entry["SubClass"] = std::move(*subClass);
            }
        }
        if (const auto mac = addresses.find(asciiUpper(*instanceId)); mac != addresses.end()) {
            entry[recordkey::kMacAddress] = mac->second;
        }
        const std::string key = uniqueDeviceKey(name, adapters);
        adapters[key] = std::move(entry);
    }
    co_return adapters;
}

QCoro::Task<Json> queryBluetooth(WindowsProbe& probe) {
    Json radios = Json::object();
    for (const PnpEntity& entity : bucketOf(probe, "Bluetooth")) {
        const std::optional<std::string> instanceId = textOf(entity, "PNPDeviceID");
        if (!instanceId) {
            continue;
        }
        DeviceIdInfo entry = parseDeviceId(*instanceId);
        // The radio itself sits on USB; BTHENUM and BTHLE entries are its services and peers.
        if (textOf(entry, recordkey::kBusType) != "USB") {
            continue;
        }
        co_await addDeviceProperties(probe, entry, *instanceId);
        const std::string key = uniqueDeviceKey(nameOf(entity), radios);
        radios[key] = std::move(entry);
    }
    co_return radios;
}

QCoro::Task<Json> queryDiskControllers(WindowsProbe& probe) {
    std::vector<PnpEntity> entities = bucketOf(probe, "HDC");
    for (PnpEntity& entity : bucketOf(probe, "SCSIAdapter")) {
        entities.push_back(std::move(entity));
    }
    Json controllers = Json::object();
    for (const PnpEntity& entity : entities) {
        const std::optional<std::string> instanceId = textOf(entity, "PNPDeviceID");
        if (!instanceId) {
            continue;
        }
        DeviceIdInfo entry = parseDeviceId(*instanceId);
        const std::string bus = textOf(entry, recordkey::kBusType).value_or("");
        if (bus != "PCI" && bus != "VID") {
            continue;
        }
        const std::string entityName = nameOf(entity);
        // Card readers belong to the SDCard category.
        if (entityName.find(" SD ") != std::string::npos ||
            entityName.find("MMC") != std::string::npos) {
            continue;
        }
        const std::string name =
            lookupIdListName(probe.pciIds(), textOf(entry, recordkey::kDeviceId).value_or(""))
                .value_or(entityName);
        co_await addDeviceProperties(probe, entry, *instanceId);
        const std::string key = uniqueDeviceKey(name, controllers);
        controllers[key] = std::move(entry);
    }
    co_return controllers;
}

} // namespace quelbo
