#include "backends/windows/platform_probes.h"

#include "backends/windows/joined_queries.h"
#include "knowledge/identification/cpu_identification.h"
#include "model/records.h"

#include <cmath>
#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quelbo {

// The diagnostic lines of one single-record query. Outside the anonymous namespace: coroutine
// frames hold it, and a unity build warns about a frame member of internal linkage.
struct SingleRecordLines {
    std::string_view failedRun;   // followed by the standard error text
    std::string_view emptyOutput; // the whole line
    std::string_view error;       // followed by the error's text
};

namespace {

constexpr std::string_view kBiosScript =
    "$biosInfo = Get-CimInstance -Class Win32_BIOS | Select-Object Name, Version, Manufacturer | "
    "ConvertTo-Json\n"
    "$biosInfo";

constexpr std::string_view kProcessorScript =
    "$result = Get-CimInstance -ClassName Win32_Processor | Select-Object Manufacturer, Name, "
    "NumberOfCores, NumberOfEnabledCore, NumberOfLogicalProcessors, ProcessorId, ThreadCount, "
    "Family, Description, Caption, Architecture, DeviceID, ProcessorType, SocketDesignation, "
    "MaxClockSpeed, VirtualizationFirmwareEnabled\n"
    "$result | ConvertTo-Json";

constexpr std::string_view kBaseBoardScript =
    "$result = Get-CimInstance -ClassName Win32_BaseBoard | Select-Object Manufacturer, Model, "
    "Name, Product, SerialNumber, Tag, Version\n"
    "$result | ConvertTo-Json";

constexpr std::string_view kComputerSystemScript =
    "$result = Get-CimInstance -ClassName Win32_ComputerSystem | Select-Object Manufacturer, "
    "Name, Model, NumberOfProcessors, TotalPhysicalMemory, PCSystemType, CurrentTimeZone\n"
    "$result | ConvertTo-Json";

constexpr std::string_view kOperatingSystemScript =
    "$result = Get-CimInstance -ClassName Win32_OperatingSystem | Select-Object Caption, CSName, "
    "OSArchitecture, BuildNumber, SerialNumber\n"
    "$result | ConvertTo-Json";

constexpr std::string_view kMemoryScript =
    "$result = Get-CimInstance -ClassName Win32_PhysicalMemory | ForEach-Object {\n"
    "    [PSCustomObject]@{\n"
    "        BankLabel = $_.BankLabel\n"
    "        Capacity = $_.Capacity\n"
    "        ConfiguredClockSpeed = $_.ConfiguredClockSpeed\n"
    "        DeviceLocator = $_.DeviceLocator\n"
    "        Manufacturer = $_.Manufacturer\n"
    "        MemoryType = $_.MemoryType\n"
    "        PartNumber = $_.PartNumber\n"
    "        SerialNumber = $_.SerialNumber\n"
    "        SMBIOSMemoryType = $_.SMBIOSMemoryType\n"
    "        Speed = $_.Speed\n"
    "    }\n"
    "}\n"
    "$result | ConvertTo-Json";

constexpr std::string_view kDiskScript =
    "$result = Get-PhysicalDisk | Select-Object Model, BusType, MediaType, Size, UniqueId, "
    "HealthStatus, FriendlyName, Manufacturer, SerialNumber, PhysicalSectorSize, "
    "LogicalSectorSize\n"
    "$result | ConvertTo-Json";

// Runs a script that prints one object and decodes its trimmed output. Empty output is no
// error but a line of its own. With requireObject unset the decoded value is returned whatever
// its JSON type, for the caller to judge. Every failure gives {}.
QCoro::Task<Json> querySingleRecord(WindowsProbe& probe, MachineQuery query,
                                    SingleRecordLines lines, bool requireObject) {
    std::string failure;
    try {
        const RunResult result = co_await runMachineQuery(probe, query);
        if (result.exitCode != 0) {
            probe.diagnostics().write(lines.failedRun, result.standardError);
            co_return Json::object();
        }
        const std::string_view output = trimWhitespace(result.standardOutput);
        if (output.empty()) {
            probe.diagnostics().write(lines.emptyOutput);
            co_return Json::object();
        }
        Json value = parsePrintedJson(output);
        if (requireObject && !value.is_object()) {
            throw std::runtime_error("expected a JSON object, got " +
                                     std::string(value.type_name()));
        }
        co_return value;
    } catch (const std::exception& error) {
        failure = error.what();
    }
    probe.diagnostics().write(lines.error, failure);
    co_return Json::object();
}

// A property of a decoded object, or "" when it is missing or null.
Json valueOrEmptyText(const Json& object, const char* key) {
    const Json* value = presentValue(object, key);
    return value == nullptr ? Json("") : *value;
}

// Win32_ComputerSystem.PCSystemType: 2 mobile, 8 slate, 9 maximum (convertible), 10 detachable.
bool isLaptopSystemType(std::int64_t type) {
    return type == 2 || type == 8 || type == 9 || type == 10;
}

// PCSystemType read as an integer, 0 when missing; a fractional number is cut to its whole
// part. Only a value that is no number at all is an error.
std::int64_t pcSystemType(const Json& system) {
    const auto found = system.find("PCSystemType");
    if (found == system.end() || found->is_null()) {
        return 0;
    }
    if (found->is_number_integer()) {
        return found->get<std::int64_t>();
    }
    if (found->is_number_float()) {
        // Out of range of the integer type means no laptop type either.
        const double whole = std::trunc(found->get<double>());
        return std::abs(whole) < 1e18 ? static_cast<std::int64_t>(whole) : 0;
    }
    throw std::runtime_error("PCSystemType is not a number: " + found->dump());
}

} // namespace

std::string_view biosScript() {
    return kBiosScript;
}
std::string_view processorScript() {
    return kProcessorScript;
}
std::string_view baseBoardScript() {
    return kBaseBoardScript;
}
std::string_view computerSystemScript() {
    return kComputerSystemScript;
}
std::string_view operatingSystemScript() {
    return kOperatingSystemScript;
}
std::string_view memoryScript() {
    return kMemoryScript;
}
std::string_view diskScript() {
    return kDiskScript;
}

QCoro::Task<Json> queryBios(WindowsProbe& probe) {
    const SingleRecordLines lines{"Failed to fetch bios info: ", "No System information found.",
                                  "Error fetching bios info: "};
    co_return co_await querySingleRecord(probe, MachineQuery::Bios, lines, true);
}

QCoro::Task<Json> queryProcessors(WindowsProbe& probe, const CpuidSource& cpuid) {
    std::vector<CpuInfo> processors;
    std::string failure;
    bool failed = false;
    try {
        const RunResult result = co_await runMachineQuery(probe, MachineQuery::Processors);
        if (result.exitCode != 0) {
            probe.diagnostics().write("Failed to fetch CPU info: ", result.standardError);
        } else {
            for (const Json& record : decodeRecordList(result, Trim::Yes, &probe.diagnostics())) {
                processors.push_back(CpuInfo::fromJson(record));
            }
            if (processors.empty()) {
                probe.diagnostics().write("No CPU information found.");
            }
        }
    } catch (const std::exception& error) {
        failure = error.what();
        failed = true;
    }
    if (failed) {
        probe.diagnostics().write("Error fetching CPU info: ", failure);
        co_return Json::array();
    }

    // One failing processor drops them all: a partial list would pass for the whole machine.
    try {
        Json list = Json::array();
        for (CpuInfo& processor : processors) {
            processor.codename =
                identifyCpuCodename(processor.name.value_or(""), processor.caption.value_or(""));
            if (!probe.overview()) {
                processor.simdFeatures = detectSimdFeatures(cpuid);
            }
            list.push_back(processor.toJson());
        }
        co_return list;
    } catch (const std::exception& error) {
        probe.diagnostics().write("Error CPU info: ", error.what());
    }
    co_return Json::array();
}

QCoro::Task<Json> queryBaseBoard(WindowsProbe& probe) {
    const SingleRecordLines lines{
        "Failed to fetch BaseBoard info: ", "No BaseBoard information found.",
        "Error fetching BaseBoard info: "};
    co_return co_await querySingleRecord(probe, MachineQuery::BaseBoard, lines, false);
}

QCoro::Task<Json> queryComputerSystem(WindowsProbe& probe) {
    const SingleRecordLines lines{
        "Failed to fetch ComputerSystem info: ", "No System information found.",
        "Error fetching ComputerSystem info: "};
    co_return co_await querySingleRecord(probe, MachineQuery::ComputerSystem, lines, false);
}

QCoro::Task<Json> queryMotherboard(WindowsProbe& probe) {
    // Both queries start here, before either is awaited, so their processes run side by side.
    QCoro::Task<Json> boardQuery = queryBaseBoard(probe);
    QCoro::Task<Json> systemQuery = queryComputerSystem(probe);
    Json board = co_await std::move(boardQuery);
    Json system = co_await std::move(systemQuery);

    // A half that is no object is dropped on its own; the other half still describes the
    // machine.
    for (auto [value, what] : {std::pair<Json*, const char*>{&board, "base board"},
                               std::pair<Json*, const char*>{&system, "computer system"}}) {
        if (!value->is_object()) {
            probe.diagnostics().write("Error fetching motherboard info: ",
                                      std::string("expected a JSON object for the ") + what +
                                          ", got " + value->type_name());
            *value = Json::object();
        }
    }

    Json manufacturer = valueOrEmptyText(board, "Manufacturer");
    if (manufacturer == "") {
        manufacturer = valueOrEmptyText(system, "Manufacturer");
    }
    Json motherboard = Json::object();
    motherboard["Manufacturer"] = std::move(manufacturer);
    motherboard["Model"] = valueOrEmptyText(system, "Model");
    motherboard["Name"] = valueOrEmptyText(system, "Name");
    motherboard["Chipset"] = probe.chipset;
    motherboard["Product"] = valueOrEmptyText(board, "Product");
    // A PCSystemType that is not a number fails the category.
    motherboard["Platform"] = isLaptopSystemType(pcSystemType(system)) ? "Laptop" : "Desktop";
    co_return motherboard;
}

QCoro::Task<Json> queryOperatingSystem(WindowsProbe& probe) {
    constexpr std::string_view kFailure = "Error executing PowerShell script: ";
    std::string failure;
    try {
        const RunResult result = co_await runMachineQuery(probe, MachineQuery::OperatingSystem);
        co_return decodeSingleRecord(result, kFailure, probe.diagnostics());
    } catch (const std::exception& error) {
        failure = error.what();
    }
    probe.diagnostics().write(kFailure, failure);
    co_return Json::object();
}

QCoro::Task<Json> queryMemory(WindowsProbe& probe) {
    std::string failure;
    try {
        const RunResult result = co_await runMachineQuery(probe, MachineQuery::MemoryModules);
        // A failed run or output that is no JSON list leaves the category empty; it says why,
        // so that an empty memory list is never mistaken for a machine without modules.
        if (result.exitCode != 0) {
            probe.diagnostics().write("Error querying WMI data: ", result.standardError);
            co_return Json::array();
        }
        Json modules = Json::array();
        // The output is not trimmed: anything before the JSON, even a blank line, means no
        // modules.
        for (Json& module : decodeRecordList(result, Trim::No, &probe.diagnostics())) {
            modules.push_back(std::move(module));
        }
        co_return modules;
    } catch (const std::exception& error) {
        failure = error.what();
    }
    probe.diagnostics().write("Error querying WMI data: ", failure);
    co_return Json::array();
}

QCoro::Task<Json> queryDisks(WindowsProbe& probe) {
    std::string failure;
    try {
        const RunResult result = co_await runMachineQuery(probe, MachineQuery::PhysicalDisks);
        if (result.exitCode != 0) {
            probe.diagnostics().write("Error executing PowerShell script: ", result.standardError);
            co_return Json::array();
        }
        Json disks = Json::array();
        for (Json& disk : decodeRecordList(result, Trim::Yes, &probe.diagnostics())) {
            disks.push_back(std::move(disk));
        }
        co_return disks;
    } catch (const std::exception& error) {
        failure = error.what();
    }
    probe.diagnostics().write("Error executing PowerShell script: ", failure);
    co_return Json::array();
}

} // namespace quelbo
