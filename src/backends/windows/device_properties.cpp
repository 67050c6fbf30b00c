/*
 * Asks PowerShell about a device's properties and its parent, and turns the answers into values a
 * probe can use. queryDeviceProperties runs the property script and passes the printed JSON to
 * devicePropertiesFromOutput, which needs no PowerShell and hands location paths to the parsers of
 * device_id.h. The parent query is separate and reads plain text. On failure the property query
 * lets exceptions reach its caller, while the parent query gives no value.
 */
#include "backends/windows/device_properties.h"

#include "model/record_keys.h"

#include "backends/windows/device_id.h"

#include <exception>
#include <stdexcept>
#include <vector>

namespace quelbo {

namespace {

// A JSON value as the text PowerShell would show: texts as they are, numbers in decimal.
std::string textForm(const Json& value) {
    // dump() would put quotes around a text, so texts are taken out directly; the number 4 becomes
    // "4".
    return value.is_string() ? value.get<std::string>() : value.dump();
}

} // namespace

// devicePropertiesFromOutput looks up the key names set here, so both must change together.
// SubClass is copied without testing its Data as the other two do: PowerShell counts 0 as false,
// so that test would lose a subclass of 0.
std::string devicePropertiesScript(std::string_view instanceId) {
    return "$deviceInfo = @{\n"
           "    LocationPaths = \"\"\n"
           "    SubClass = \"\"\n"
           "    DeviceDescription = \"\"\n"
           "}\n"
           "try {\n"
           "    $deviceProperties = Get-PnpDeviceProperty -InstanceId " +
           powerShellLiteral(instanceId) +
           " -KeyName @('DEVPKEY_Device_LocationPaths', 'DEVPKEY_PciDevice_SubClass', "
           "'DEVPKEY_Device_BusReportedDeviceDesc') -ErrorAction SilentlyContinue\n"
           "} catch {\n"
           "    Write-Host \"Error retrieving device properties: $_\"\n"
           "}\n"
           "$locationPaths = $deviceProperties | Where-Object { $_.KeyName -eq "
           "'DEVPKEY_Device_LocationPaths' }\n"
           "$subClass = $deviceProperties | Where-Object { $_.KeyName -eq "
           "'DEVPKEY_PciDevice_SubClass' }\n"
           "$description = $deviceProperties | Where-Object { $_.KeyName -eq "
           "'DEVPKEY_Device_BusReportedDeviceDesc' }\n"
           "if ($locationPaths -and $locationPaths.Data) {\n"
           "    $deviceInfo.LocationPaths = $locationPaths.Data\n"
           "}\n"
           "if ($subClass) {\n"
           "    $deviceInfo.SubClass = $subClass.Data\n"
           "}\n"
           "if ($description -and $description.Data) {\n"
           "    $deviceInfo.DeviceDescription = $description.Data\n"
           "}\n"
           "$deviceInfo | ConvertTo-Json -Depth 2";
}

// ExpandProperty prints the bare value instead of a table, so queryParentDevice only has to trim
// it.
std::string parentDeviceScript(std::string_view instanceId) {
    return "Get-PnpDeviceProperty -InstanceId " + powerShellLiteral(instanceId) +
           " -KeyName 'DEVPKEY_Device_Parent' | Select-Object -ExpandProperty Data";
}

// The ID is taken by value so that the coroutine keeps its own copy across the await; the runner
// is a reference and must outlive the task.
QCoro::Task<Json> queryDeviceProperties(PowerShellRunner& powerShell, std::string instanceId) {
    Json properties = Json::object();
    if (instanceId.empty()) {
        co_return properties;
    }
    const RunResult result = co_await powerShell.run(devicePropertiesScript(instanceId));
    if (result.exitCode != 0) {
        throw std::runtime_error("Failed to get device info: " + result.standardError);
    }
    co_return devicePropertiesFromOutput(parsePrintedJson(result.standardOutput));
}

Json devicePropertiesFromOutput(const Json& info) {
    if (!info.is_object()) {
        throw std::runtime_error("device properties are not a JSON object");
    }
    Json properties = Json::object();
    std::vector<std::string> locationPaths;
    // The script's default here is a text, not an array, so a device without location paths gets
    // neither path.
    if (const auto paths = info.find("LocationPaths"); paths != info.end() && paths->is_array()) {
        for (const Json& path : *paths) {
            if (path.is_string()) {
                locationPaths.push_back(path.get<std::string>());
            }
        }
    }
    std::optional<std::string> acpiPath, pciPath;
    // A later path replaces an earlier one of the same kind, so the last usable one wins. A
    // malformed PCI path throws out of the loop, even if a good one follows.
    for (const std::string& path : locationPaths) {
        // A USB device below the USBX companion gets no ACPI path: the companion is no real
        // scope a bootloader could address.
        if (path.starts_with("ACPI") && path.find("ACPI(_SB_)#ACPI(USBX)") == std::string::npos) {
            acpiPath = acpiPathFromLocation(path);
        } else if (path.starts_with("PCI")) {
            pciPath = pciPathFromLocation(path);
        }
    }
    if (acpiPath) {
        properties[recordkey::kAcpiPath] = *acpiPath;
    }
    if (pciPath) {
        properties[recordkey::kPciPath] = *pciPath;
    }
    // Only null leaves the key out; a subclass of 0 is stored as "0".
    if (const auto subClass = info.find("SubClass");
        subClass != info.end() && !subClass->is_null()) {
        properties["SubClass"] = textForm(*subClass);
    }
    if (const auto description = info.find("DeviceDescription");
        description != info.end() && !description->is_null()) {
        properties["Description"] = textForm(*description);
    }
    return properties;
}

QCoro::Task<std::optional<std::string>> queryParentDevice(PowerShellRunner& powerShell,
                                                          DiagnosticLog& diagnostics,
                                                          std::string instanceId) {
    try {
        const RunResult result = co_await powerShell.run(parentDeviceScript(instanceId));
        // A non-zero exit code gives no value and no diagnostic line; only exceptions are logged.
        // Exit code 0 with nothing printed still gives a value, an empty text.
        if (result.exitCode != 0) {
            co_return std::nullopt;
        }
        co_return std::string(trimWhitespace(result.standardOutput));
    } catch (const std::exception& error) {
        diagnostics.write("Error querying WMI data: ", error.what());
    } catch (...) {
        diagnostics.write("Error querying WMI data: ", "unknown error");
    }
    co_return std::nullopt;
}

} // namespace quelbo
