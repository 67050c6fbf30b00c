#include "backends/windows/monitor_probes.h"

#include "backends/windows/device_batches.h"
#include "backends/windows/device_id.h"
#include "backends/windows/joined_queries.h"
#include "model/text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <unordered_set>
#include <utility>

namespace quelbo {

namespace {

// One record per WmiMonitorID instance. Each monitor is joined with the size record of its own
// InstanceName and with the video controller that drives it (the monitor's parent device), so
// that several monitors and several controllers stay apart; when the driving controller cannot
// be told, the first controller's mode stands in. -InputObject keeps a single monitor an array.
constexpr std::string_view kIdentityScript =
    "$monitorIds = @(Get-CimInstance -Namespace root\\wmi -ClassName WmiMonitorID)\n"
    "$monitorSizes = @(Get-CimInstance -Namespace root\\wmi -ClassName "
    "WmiMonitorBasicDisplayParams)\n"
    "$videoControllers = @(Get-CimInstance -ClassName Win32_VideoController)\n"
    "$monitorInfo = @(foreach ($monitorId in $monitorIds) {\n"
    "    $monitorSize = $monitorSizes | Where-Object { $_.InstanceName -eq "
    "$monitorId.InstanceName } | Select-Object -First 1\n"
    "    $deviceId = $monitorId.InstanceName -replace '_\\d+$', ''\n"
    "    $parentId = $null\n"
    "    try {\n"
    "        $parentId = (Get-PnpDeviceProperty -InstanceId $deviceId -KeyName "
    "'DEVPKEY_Device_Parent' -ErrorAction Stop).Data\n"
    "    } catch {\n"
    "        $parentId = $null\n"
    "    }\n"
    "    $videoController = $videoControllers | Where-Object { $parentId -and $_.PNPDeviceID "
    "-eq $parentId } | Select-Object -First 1\n"
    "    if (-not $videoController) {\n"
    "        $videoController = $videoControllers | Select-Object -First 1\n"
    "    }\n"
    "    [PSCustomObject]@{\n"
    "        Active = $monitorId.Active\n"
    "        InstanceName = $monitorId.InstanceName\n"
    "        ManufacturerName = $monitorId.ManufacturerName\n"
    "        ProductCodeID = $monitorId.ProductCodeID\n"
    "        SerialNumberID = $monitorId.SerialNumberID\n"
    "        UserFriendlyName = $monitorId.UserFriendlyName\n"
    "        UserFriendlyNameLength = $monitorId.UserFriendlyNameLength\n"
    "        WeekOfManufacture = $monitorId.WeekOfManufacture\n"
    "        YearOfManufacture = $monitorId.YearOfManufacture\n"
    "        MaxHorizontalImageSize = $monitorSize.MaxHorizontalImageSize\n"
    "        MaxVerticalImageSize = $monitorSize.MaxVerticalImageSize\n"
    "        CurrentHorizontalResolution = $videoController.CurrentHorizontalResolution\n"
    "        CurrentVerticalResolution = $videoController.CurrentVerticalResolution\n"
    "        CurrentRefreshRate = $videoController.CurrentRefreshRate\n"
    "    }\n"
    "})\n"
    "ConvertTo-Json -InputObject $monitorInfo -Depth 4";

constexpr std::string_view kConnectionsScript =
    "Get-CimInstance -Namespace root\\wmi -Class WmiMonitorConnectionParams | ConvertTo-Json";

// All instances are collected and converted once: converting each inside the loop would print
// one JSON document per monitor, one after another, which reads as no JSON at all. The instance
// is kept in a variable of its own because the inner pipeline rebinds $_.
constexpr std::string_view kSourceModesScript =
    "$monitorModes = @(Get-CimInstance -Namespace root\\wmi -Class "
    "WmiMonitorListedSupportedSourceModes | ForEach-Object {\n"
    "    $instance = $_\n"
    "    $monitorSourceModes = @($instance.MonitorSourceModes | ForEach-Object {\n"
    "        [PSCustomObject]@{\n"
    "            HorizontalActivePixels = $_.HorizontalActivePixels\n"
    "            VerticalActivePixels = $_.VerticalActivePixels\n"
    "        }\n"
    "    })\n"
    "    [PSCustomObject]@{\n"
    "        Active = $instance.Active\n"
    "        InstanceName = $instance.InstanceName\n"
    "        MonitorSourceModes = $monitorSourceModes\n"
    "        NumOfMonitorSourceModes = $instance.NumOfMonitorSourceModes\n"
    "        PreferredMonitorSourceModeIndex = $instance.PreferredMonitorSourceModeIndex\n"
    "    }\n"
    "})\n"
    "ConvertTo-Json -InputObject $monitorModes -Depth 4";

// The registry lists each display's instance key (HardwareID, FriendlyName) before its
// "Device Parameters" subkey (EDID), so walking the keys in order pairs them up.
constexpr std::string_view kEdidScript =
    "$displayKeys = Get-ChildItem -Path 'HKLM:\\SYSTEM\\CurrentControlSet\\Enum\\DISPLAY' "
    "-Recurse -ErrorAction SilentlyContinue\n"
    "$displayInfo = @()\n"
    "$currentDisplay = $null\n"
    "foreach ($key in $displayKeys) {\n"
    "    try {\n"
    "        $properties = Get-ItemProperty -Path $key.PSPath -ErrorAction Stop\n"
    "        if ($properties.PSObject.Properties['FriendlyName'] -or "
    "$properties.PSObject.Properties['HardwareID']) {\n"
    "            if ($currentDisplay -and $currentDisplay.HardwareID -ne '') {\n"
    "                if ($properties.EDID) {\n"
    "                    $currentDisplay.EDID = $properties.EDID -join ', '\n"
    "                }\n"
    "                if ($currentDisplay.HardwareID -ne '' -and $currentDisplay.EDID -ne '') {\n"
    "                    $displayInfo += $currentDisplay\n"
    "                }\n"
    "            }\n"
    "            $currentDisplay = @{\n"
    "                HardwareID = $properties.HardwareID -join ', '\n"
    "                FriendlyName = $properties.FriendlyName\n"
    "                EDID = ''\n"
    "            }\n"
    "        }\n"
    "        if ($properties.EDID) {\n"
    "            $currentDisplay.EDID = $properties.EDID -join ', '\n"
    "        }\n"
    "    } catch {\n"
    "        Write-Warning \"无法读取键 $($key.PSPath): $_\"\n"
    "    }\n"
    "}\n"
    "if ($currentDisplay -and $currentDisplay.HardwareID -ne '' -and $currentDisplay.EDID -ne "
    "'') {\n"
    "    $displayInfo += $currentDisplay\n"
    "}\n"
    "$displayInfo | ConvertTo-Json -Depth 2";

std::int64_t integerField(const Json& object, const char* key, std::int64_t missing) {
    const Json* value = presentValue(object, key);
    if (value == nullptr) {
        return missing;
    }
    if (!value->is_number_integer()) {
        throw std::runtime_error(std::string(key) + " is not an integer: " + value->dump());
    }
    return value->get<std::int64_t>();
}

std::int64_t requiredInteger(const Json& object, const char* key) {
    if (presentValue(object, key) == nullptr) {
        throw std::runtime_error(std::string("missing ") + key);
    }
    return integerField(object, key, 0);
}

std::string textField(const Json& object, const char* key) {
    const Json* value = presentValue(object, key);
    if (value == nullptr) {
        return "";
    }
    if (!value->is_string()) {
        throw std::runtime_error(std::string(key) + " is not text: " + value->dump());
    }
    return value->get<std::string>();
}

bool booleanField(const Json& object, const char* key) {
    const Json* value = presentValue(object, key);
    if (value == nullptr) {
        return false;
    }
    if (!value->is_boolean()) {
        throw std::runtime_error(std::string(key) + " is not a boolean: " + value->dump());
    }
    return value->get<bool>();
}

Json deliveredField(const Json& object, const char* key, Json missing) {
    const Json* value = presentValue(object, key);
    return value == nullptr ? std::move(missing) : *value;
}

void requireObject(const Json& json, const char* what) {
    if (!json.is_object()) {
        throw std::runtime_error(std::string(what) + " is not a JSON object: " + json.dump());
    }
}

SourceMode sourceModeFromJson(const Json& json) {
    requireObject(json, "source mode");
    return {integerField(json, "HorizontalActivePixels", 0),
            integerField(json, "VerticalActivePixels", 0)};
}

// Awaits the run of one of the WMI scripts and reads each printed object as a Record. The output
// is taken as printed, without trimming.
template <typename Record>
QCoro::Task<std::vector<Record>> wmiRecords(QCoro::Task<RunResult> run,
                                            DiagnosticLog& diagnostics) {
    std::string failure;
    try {
        const RunResult result = co_await std::move(run);
        std::vector<Record> records;
        for (const Json& object : decodeRecordList(result, Trim::No, &diagnostics)) {
            records.push_back(Record::fromJson(object));
        }
        co_return records;
    } catch (const std::exception& error) {
        failure = error.what();
    }
    diagnostics.write("Error querying WMI data: ", failure);
    co_return std::vector<Record>{};
}

// Awaits the run of the EDID script and reads its records.
QCoro::Task<std::vector<Json>> edidRecords(QCoro::Task<RunResult> run, DiagnosticLog& diagnostics) {
    std::vector<Json> records;
    std::string failure;
    bool failed = false;
    try {
        const RunResult result = co_await std::move(run);
        if (result.exitCode != 0) {
            throw std::runtime_error("Failed to retrieve EDID on Windows: " + result.standardError);
        }
        Json parsed = parsePrintedJson(result.standardOutput);
        // ConvertTo-Json prints a single display as a bare object.
        if (parsed.is_array()) {
            records.assign(parsed.begin(), parsed.end());
        } else if (parsed.is_object()) {
            records.push_back(std::move(parsed));
        } else {
            throw std::runtime_error("EDID output is neither a list nor an object");
        }
    } catch (const std::exception& error) {
        failure = error.what();
        failed = true;
    }
    if (failed) {
        diagnostics.write("Error retrieving EDID: ", failure);
        co_return std::vector<Json>{};
    }
    if (records.empty()) {
        co_return records;
    }
    co_return normaliseEdidRecords(records);
}

// The record of the monitor with this device instance ID. WMI names a monitor instance by its
// device instance ID followed by "_0", so a record whose InstanceName is the ID itself or the ID
// followed by "_" is the monitor's own; failing that, any InstanceName holding the ID will do.
// Upper-case comparison: WMI and PnP do not agree on the case of the instance part.
template <typename Record>
const Record* findByInstance(const std::vector<Record>& records, std::string_view deviceId) {
    const std::string id = asciiUpper(deviceId);
    for (const Record& record : records) {
        const std::string instance = asciiUpper(record.instanceName);
        if (instance == id || instance.starts_with(id + "_")) {
            return &record;
        }
    }
    for (const Record& record : records) {
        if (asciiUpper(record.instanceName).find(id) != std::string::npos) {
            return &record;
        }
    }
    return nullptr;
}

// A text property of a PnP entity, or nothing when it is missing or null.
std::optional<std::string> entityText(const PnpEntity& entity, const char* key) {
    const Json* value = presentValue(entity, key);
    if (value == nullptr) {
        return std::nullopt;
    }
    if (!value->is_string()) {
        throw std::runtime_error(std::string("monitor ") + key + " is not text: " + value->dump());
    }
    return value->get<std::string>();
}

// UserFriendlyName as ASCII text without its NUL padding; nothing when it is no list of codes
// from 0 to 127.
std::optional<std::string> friendlyName(const Json& codes) {
    if (!codes.is_array()) {
        return std::nullopt;
    }
    std::string name;
    for (const Json& code : codes) {
        if (!code.is_number_integer()) {
            return std::nullopt;
        }
        const std::int64_t value = code.get<std::int64_t>();
        if (value < 0 || value > 127) {
            return std::nullopt;
        }
        if (value != 0) {
            name.push_back(static_cast<char>(value));
        }
    }
    return name;
}

std::string resolutionText(const MonitorModeList* modes, const MonitorIdentity& identity) {
    std::int64_t horizontal = 0;
    std::int64_t vertical = 0;
    if (modes != nullptr) {
        // The largest width and the largest height, even when no single mode has both: the
        // panel's native size is what a bootloader's display settings want.
        for (const SourceMode& mode : modes->monitorSourceModes) {
            horizontal = std::max(horizontal, mode.horizontalActivePixels);
            vertical = std::max(vertical, mode.verticalActivePixels);
        }
    }
    if (vertical == 0) {
        horizontal = identity.currentHorizontalResolution;
        vertical = identity.currentVerticalResolution;
    }
    return std::to_string(horizontal) + "x" + std::to_string(vertical);
}

// The diagonal in inches with one decimal, or nothing when that rounds to 0.0. Formatted with
// to_chars so that the user's locale cannot turn the point into a comma.
std::optional<std::string> diagonalInches(const MonitorIdentity& identity) {
    const double width = static_cast<double>(identity.maxHorizontalImageSize) / 2.54;
    const double height = static_cast<double>(identity.maxVerticalImageSize) / 2.54;
    const double diagonal = std::sqrt(width * width + height * height);
    char buffer[64];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, diagonal, std::chars_format::fixed, 1);
    if (error != std::errc()) {
        return std::nullopt;
    }
    const std::string text(buffer, end);
    if (text.find_first_not_of("0.") == std::string::npos) {
        return std::nullopt;
    }
    return text;
}

// The name of the display adapter the monitor hangs on, or nothing when it cannot be told.
QCoro::Task<std::optional<std::string>> connectedGpu(WindowsProbe& probe,
                                                     const std::string& deviceId) {
    const std::optional<std::string> parent = co_await parentDeviceOf(probe, deviceId);
    if (!parent || parent->empty()) {
        co_return std::nullopt;
    }
    const std::string parentId = asciiUpper(*parent);
    for (const PnpEntity& adapter : probe.buckets["Display"]) {
        const Json* id = presentValue(adapter, "PNPDeviceID");
        if (id == nullptr || !id->is_string() || asciiUpper(id->get<std::string>()) != parentId) {
            continue;
        }
        const Json* name = presentValue(adapter, "Name");
        co_return name != nullptr && name->is_string() ? name->get<std::string>()
                                                       : std::string("Unknown");
    }
    co_return std::nullopt;
}

// The current mode the display API gives for the monitor with this device instance ID.
const DisplayMode* ownDisplayMode(const std::vector<MonitorMode>& modes,
                                  std::string_view deviceId) {
    const std::string id = asciiUpper(deviceId);
    for (const MonitorMode& mode : modes) {
        if (asciiUpper(mode.instanceId) == id) {
            return &mode.mode;
        }
    }
    return nullptr;
}

QCoro::Task<Json> buildMonitors(WindowsProbe& probe, const DisplayModeSource& displays) {
    const std::vector<PnpEntity> monitors = probe.buckets["Monitor"];
    // Asked before the queries start, so that the modes belong to the same moment as the rest.
    const std::vector<MonitorMode> displayModes = activeMonitorModes(displays.displayOutputs());

    // The four queries run side by side, or in the detection's joined run: each is started
    // before any is awaited.
    QCoro::Task<std::vector<MonitorIdentity>> identityQuery = wmiRecords<MonitorIdentity>(
        runMachineQuery(probe, MachineQuery::MonitorIdentity), probe.diagnostics());
    QCoro::Task<std::vector<MonitorConnection>> connectionQuery = wmiRecords<MonitorConnection>(
        runMachineQuery(probe, MachineQuery::MonitorConnections), probe.diagnostics());
    QCoro::Task<std::vector<MonitorModeList>> modeQuery = wmiRecords<MonitorModeList>(
        runMachineQuery(probe, MachineQuery::MonitorSourceModes), probe.diagnostics());
    QCoro::Task<std::vector<Json>> edidQuery =
        edidRecords(runMachineQuery(probe, MachineQuery::EdidRecords), probe.diagnostics());
    const std::vector<MonitorIdentity> identities = co_await std::move(identityQuery);
    const std::vector<MonitorConnection> connections = co_await std::move(connectionQuery);
    const std::vector<MonitorModeList> modeLists = co_await std::move(modeQuery);
    const std::vector<Json> edids = co_await std::move(edidQuery);

    Json result = Json::object();
    for (const PnpEntity& entity : monitors) {
        const std::string deviceId = entityText(entity, "PNPDeviceID").value_or("");
        const std::optional<std::string> hardwareId = entityText(entity, "HardwareID");

        const Json* edid = nullptr;
        if (hardwareId && !hardwareId->empty()) {
            const std::string wanted = asciiUpper(*hardwareId);
            for (const Json& entry : edids) {
                const Json* id = presentValue(entry, "HardwareID");
                if (id != nullptr && id->is_string() &&
                    asciiUpper(id->get<std::string>()) == wanted) {
                    edid = &entry;
                    break;
                }
            }
        }

        if (identities.empty()) {
            throw std::runtime_error("no monitor identity record");
        }
        // A lone record belongs to the lone monitor whatever its InstanceName says. Among
        // several, a monitor without its own record gets none rather than another monitor's
        // size and mode.
        const MonitorIdentity* found = findByInstance(identities, deviceId);
        MonitorIdentity identity;
        if (found != nullptr) {
            identity = *found;
        } else if (identities.size() == 1) {
            identity = identities.front();
        }
        // The identity's current mode is that of the whole graphics adapter; with two monitors
        // on one card it is one monitor's, or neither's. The display's own mode replaces it.
        if (const DisplayMode* own = ownDisplayMode(displayModes, deviceId)) {
            identity.currentHorizontalResolution = own->width;
            identity.currentVerticalResolution = own->height;
            if (own->refreshRate > 0) {
                identity.currentRefreshRate = own->refreshRate;
            }
        }

        // An all-NUL name (internal panels) says nothing; the PnP name stands in for it.
        std::optional<std::string> name = friendlyName(identity.userFriendlyName);
        if (!name || name->empty()) {
            name = entityText(entity, "Name");
            if (!name) {
                throw std::runtime_error("monitor " + deviceId + " has no name");
            }
        }

        const MonitorConnection* connection = findByInstance(connections, deviceId);
        const std::string connector =
            connectorTypeName(connection != nullptr ? connection->videoOutputTechnology : -1);

        const std::string resolution =
            resolutionText(findByInstance(modeLists, deviceId), identity);

        const std::optional<std::string> gpu = co_await connectedGpu(probe, deviceId);

        Json monitor = Json::object();
        monitor["Connector Type"] = connector;
        monitor["Resolution"] = resolution;
        monitor["CurrentRefreshRate"] = std::to_string(identity.currentRefreshRate);
        if (hardwareId && !hardwareId->empty()) {
            monitor["HardwareID"] = *hardwareId;
        }
        if (const std::optional<std::string> size = diagonalInches(identity)) {
            monitor["Size"] = *size;
        }
        if (gpu) {
            monitor["Connected GPU"] = *gpu;
        }
        if (edid != nullptr) {
            monitor["EDID"] = *edid;
        }
        result[uniqueDeviceKey(*name, result)] = std::move(monitor);
    }
    co_return result;
}

} // namespace

MonitorIdentity MonitorIdentity::fromJson(const Json& json) {
    requireObject(json, "monitor identity");
    MonitorIdentity identity;
    identity.active = booleanField(json, "Active");
    identity.instanceName = textField(json, "InstanceName");
    identity.manufacturerName = deliveredField(json, "ManufacturerName", "");
    identity.productCodeId = deliveredField(json, "ProductCodeID", "");
    identity.serialNumberId = deliveredField(json, "SerialNumberID", "");
    identity.userFriendlyName = deliveredField(json, "UserFriendlyName", 0);
    identity.userFriendlyNameLength = integerField(json, "UserFriendlyNameLength", 0);
    identity.weekOfManufacture = integerField(json, "WeekOfManufacture", 0);
    identity.yearOfManufacture = integerField(json, "YearOfManufacture", 0);
    identity.maxHorizontalImageSize = integerField(json, "MaxHorizontalImageSize", 0);
    identity.maxVerticalImageSize = integerField(json, "MaxVerticalImageSize", 0);
    identity.currentHorizontalResolution = integerField(json, "CurrentHorizontalResolution", 0);
    identity.currentVerticalResolution = integerField(json, "CurrentVerticalResolution", 0);
    identity.currentRefreshRate = integerField(json, "CurrentRefreshRate", 0);
    return identity;
}

MonitorConnection MonitorConnection::fromJson(const Json& json) {
    requireObject(json, "monitor connection");
    MonitorConnection connection;
    connection.active = booleanField(json, "Active");
    connection.instanceName = textField(json, "InstanceName");
    connection.videoOutputTechnology = integerField(json, "VideoOutputTechnology", -1);
    return connection;
}

MonitorModeList MonitorModeList::fromJson(const Json& json) {
    requireObject(json, "monitor source modes");
    MonitorModeList list;
    list.active = booleanField(json, "Active");
    list.instanceName = textField(json, "InstanceName");
    const Json* modes = presentValue(json, "MonitorSourceModes");
    if (modes == nullptr) {
        throw std::runtime_error("missing MonitorSourceModes");
    }
    // A monitor with a single mode may print it as a bare object.
    if (modes->is_array()) {
        for (const Json& mode : *modes) {
            list.monitorSourceModes.push_back(sourceModeFromJson(mode));
        }
    } else {
        list.monitorSourceModes.push_back(sourceModeFromJson(*modes));
    }
    list.numOfMonitorSourceModes = integerField(json, "NumOfMonitorSourceModes", 0);
    list.preferredMonitorSourceModeIndex = requiredInteger(json, "PreferredMonitorSourceModeIndex");
    return list;
}

std::string monitorIdentityScript() {
    return std::string(kIdentityScript);
}
std::string monitorConnectionsScript() {
    return std::string(kConnectionsScript);
}
std::string monitorSourceModesScript() {
    return std::string(kSourceModesScript);
}
std::string edidRecordsScript() {
    return std::string(kEdidScript);
}

QCoro::Task<std::vector<MonitorIdentity>> queryMonitorIdentity(PowerShellRunner& powerShell,
                                                               DiagnosticLog& diagnostics) {
    co_return co_await wmiRecords<MonitorIdentity>(powerShell.run(std::string(kIdentityScript)),
                                                   diagnostics);
}

QCoro::Task<std::vector<MonitorConnection>> queryMonitorConnections(PowerShellRunner& powerShell,
                                                                    DiagnosticLog& diagnostics) {
    co_return co_await wmiRecords<MonitorConnection>(
        powerShell.run(std::string(kConnectionsScript)), diagnostics);
}

QCoro::Task<std::vector<MonitorModeList>> queryMonitorSourceModes(PowerShellRunner& powerShell,
                                                                  DiagnosticLog& diagnostics) {
    co_return co_await wmiRecords<MonitorModeList>(powerShell.run(std::string(kSourceModesScript)),
                                                   diagnostics);
}

QCoro::Task<std::vector<Json>> queryEdidRecords(PowerShellRunner& powerShell,
                                                DiagnosticLog& diagnostics) {
    co_return co_await edidRecords(powerShell.run(std::string(kEdidScript)), diagnostics);
}

std::vector<Json> normaliseEdidRecords(const std::vector<Json>& records) {
    std::vector<Json> normalised;
    std::unordered_set<std::string> seen;
    for (const Json& record : records) {
        const Json* raw = record.is_object() ? presentValue(record, "EDID") : nullptr;
        if (raw == nullptr || !raw->is_string()) {
            throw std::runtime_error("EDID is not text: " + record.dump());
        }
        const std::string& decimal = raw->get_ref<const std::string&>();
        std::string hex;
        std::string_view rest = decimal;
        for (bool first = true;; first = false) {
            const std::size_t comma = rest.find(',');
            const std::string_view piece = trimWhitespace(rest.substr(0, comma));
            std::uint64_t byte = 0;
            const auto [end, error] =
                std::from_chars(piece.data(), piece.data() + piece.size(), byte);
            if (piece.empty() || error != std::errc() || end != piece.data() + piece.size()) {
                throw std::runtime_error("EDID byte is not a decimal number: " +
                                         std::string(piece));
            }
            char digits[17];
            const auto written = std::to_chars(digits, digits + sizeof digits, byte, 16);
            std::string number = asciiUpper(std::string_view(digits, written.ptr));
            if (number.size() < 2) {
                number.insert(0, 2 - number.size(), '0');
            }
            if (!first) {
                hex.append(", ");
            }
            hex.append(number);
            if (comma == std::string_view::npos) {
                break;
            }
            rest.remove_prefix(comma + 1);
        }
        if (!seen.insert(hex).second) {
            continue;
        }
        std::string compact;
        for (const char c : hex) {
            if (c != ',' && !isAsciiSpace(c)) {
                compact.push_back(c);
            }
        }
        Json entry = record;
        entry["EDID"] = hex;
        entry["StrEDID"] = compact;
        normalised.push_back(std::move(entry));
    }
    return normalised;
}

std::string connectorTypeName(std::int64_t videoOutputTechnology) {
    switch (videoOutputTechnology) {
    case 0:
        return "VGA";
    case 4:
        return "DVI";
    case 5:
        return "HDMI";
    case 6:
        return "LVDS";
    case 10:
        return "DP";
    case 11:
        return "eDP";
    // D3DKMDT_VOT_INTERNAL, 0x80000000, which some drivers report as a signed 32-bit number.
    case 2147483648LL:
    case -2147483648LL:
        return "内建";
    default:
        return "Unkown";
    }
}

QCoro::Task<Json> queryMonitors(WindowsProbe& probe, const DisplayModeSource& displays) {
    std::string failure;
    try {
        Json monitors = co_await buildMonitors(probe, displays);
        co_return monitors;
    } catch (const std::exception& error) {
        failure = error.what();
    }
    probe.diagnostics().write("Error in monitors method: ", failure);
    co_return Json::object();
}

} // namespace quelbo
