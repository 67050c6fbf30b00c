#pragma once

#include "model/json.h"
#include "backends/windows/powershell_runner.h"

#include <QCoroTask>

#include <optional>
#include <string>

namespace quelbo {

// Asks Windows for one device's location paths, PCI subclass and bus-reported description, and
// gives a map with "ACPI Path" and "PCI Path" when a location path yields them, and "SubClass"
// (decimal text) and "Description" when Windows printed them. An empty ID gives an empty map
// without starting PowerShell. Throws std::runtime_error carrying the standard error text
// on a non-zero exit code, and fails on output that is not a JSON
// object or on a malformed PCI location path (std::invalid_argument).
QCoro::Task<Json> queryDeviceProperties(PowerShellRunner& powerShell, std::string instanceId);

// The device property result made from what the property script prints for one device (the
// hashtable of LocationPaths, SubClass and DeviceDescription). Throws as queryDeviceProperties
// does on a value that is not an object or a malformed PCI location path.
Json devicePropertiesFromOutput(const Json& info);

// The instance ID of the device's parent, as PowerShell prints it without surrounding white
// space (possibly empty); nothing when the query fails. Never throws: failures are written as
// a diagnostic line.
QCoro::Task<std::optional<std::string>>
queryParentDevice(PowerShellRunner& powerShell, DiagnosticLog& diagnostics, std::string instanceId);

// The script texts, for the stand-in PowerShell and for tests.
std::string devicePropertiesScript(std::string_view instanceId);
std::string parentDeviceScript(std::string_view instanceId);

} // namespace quelbo
