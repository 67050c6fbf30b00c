/*
 * Answers four firmware questions from Windows: three by running a registry script, one by
 * searching the "System" device bucket. The script probes go through runMachineQuery, which takes
 * a joined run's answer when there is one and otherwise runs the script alone, then turn the
 * printed text into a flag. The HPET probe starts from the inventory instead, so the buckets must
 * be filled before it runs.
 */
#include "backends/windows/firmware_probes.h"

#include "backends/windows/device_batches.h"
#include "backends/windows/entity_fields.h"
#include "backends/windows/joined_queries.h"

#include <exception>
#include <optional>
#include <stdexcept>
#include <string>

namespace quelbo {

namespace {

// A missing State key prints "0", so a machine without it reads as Secure Boot off rather than as
// a failed query.
constexpr std::string_view kSecureBootScript =
    "$stateKeyPath = \"Registry::HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\"
    "SecureBoot\\State\"\n"
    "if (Test-Path $stateKeyPath) {\n"
    "    try {\n"
    "        $secureBootEnabled = (Get-ItemProperty -Path $stateKeyPath -Name "
    "UEFISecureBootEnabled).UEFISecureBootEnabled\n"
    "        if ($secureBootEnabled -eq 1) {\n"
    "            Write-Host \"1\"\n"
    "        } else {\n"
    "            Write-Host \"0\"\n"
    "        }\n"
    "    } catch {\n"
    "        Write-Host \"无法获取 UEFISecureBootEnabled 的值\"\n"
    "    }\n"
    "} else {\n"
    "    Write-Host \"0\"\n"
    "}";

// ControlSet001, not CurrentControlSet.
constexpr std::string_view kCsmScript =
    "$stateKeyPath = \"Registry::HKEY_LOCAL_MACHINE\\SYSTEM\\ControlSet001\\Control\"\n"
    "$csmEnabled = (Get-ItemProperty -Path $stateKeyPath -Name "
    "SystemStartOptions).SystemStartOptions\n"
    "if ($csmEnabled -like \"*NOVGA*\") {\n"
    "    Write-Host \"0\"\n"
    "} else {\n"
    "    Write-Host \"1\"\n"
    "}";

// Select-Object drops the provider properties that Get-ItemProperty adds, leaving a single object
// such as {"Start": 0} for queryAhci to read.
constexpr std::string_view kAhciScript =
    "Get-ItemProperty -Path \"HKLM:\\SYSTEM\\CurrentControlSet\\Services\\storahci\" | "
    "Select-Object Start | ConvertTo-Json";

// Runs a script that prints "1" or "0"; false on every failure, with the diagnostic line.
QCoro::Task<Json> queryRegistryFlag(WindowsProbe& probe, MachineQuery query,
                                    std::string_view failurePrefix) {
    // Declared outside the try because the text of what() must outlive the exception, which is
    // gone once the handler ends.
    std::string failure;
    try {
        const RunResult result = co_await runMachineQuery(probe, query);
        if (result.exitCode != 0) {
            // A failed query reads as a setting that is off; the line tells the two apart.
            probe.diagnostics().write(failurePrefix, result.standardError);
        }
        // Decoding stays inside the try, so an exception from it also ends as false with a
        // diagnostic line.
        co_return decodeFlag(result);
    } catch (const std::exception& error) {
        failure = error.what();
    }
    probe.diagnostics().write(failurePrefix, failure);
    co_return false;
}

} // namespace

// machineQueryScript takes its text from here, so a joined run and a run of its own execute the
// same script.
std::string_view secureBootScript() {
    return kSecureBootScript;
}

std::string_view csmScript() {
    return kCsmScript;
}

std::string_view ahciScript() {
    return kAhciScript;
}

QCoro::Task<Json> querySecureBoot(WindowsProbe& probe) {
    co_return co_await queryRegistryFlag(probe, MachineQuery::SecureBoot,
                                         "Error querying Secure Boot state: ");
}

// The flag is on by default: start options holding NOVGA print "0" and give false, any others
// print "1" and give true.
QCoro::Task<Json> queryCsm(WindowsProbe& probe) {
    co_return co_await queryRegistryFlag(probe, MachineQuery::Csm, "Error querying CSM state: ");
}

QCoro::Task<Json> queryAhci(WindowsProbe& probe) {
    std::string failure;
    try {
        const RunResult result = co_await runMachineQuery(probe, MachineQuery::Ahci);
        // Returns before parsing, so a failed run logs its standard error and not a JSON error as
        // well.
        if (result.exitCode != 0) {
            probe.diagnostics().write("", result.standardError);
            co_return false;
        }
        const Json service = parsePrintedJson(result.standardOutput);
        if (!service.is_object()) {
            throw std::runtime_error("expected a JSON object, got " +
                                     std::string(service.type_name()));
        }
        // 0 is boot start; a text "0" is no number.
        const auto start = service.find("Start");
        // The checks run in this order because a missing Start must not be dereferenced. Start 0
        // gives true; 3, a text or no Start gives false without a diagnostic line.
        co_return start != service.end() && start->is_number() && *start == 0;
    } catch (const std::exception& error) {
        failure = error.what();
    }
    probe.diagnostics().write("", failure);
    co_return false;
}

QCoro::Task<Json> queryHpet(WindowsProbe& probe) {
    std::optional<PnpEntity> timer;
    // The match is case-sensitive and may sit anywhere in the ID: "ACPI\PNP0103\0" matches. The
    // first match in bucket order wins.
    for (const PnpEntity& entity : probe.buckets["System"]) {
        const std::optional<std::string> instanceId = textOf(entity, "PNPDeviceID");
        if (instanceId && instanceId->find("PNP0103") != std::string::npos) {
            // Copied, so nothing refers into the buckets while the property query below is
            // suspended.
            timer = entity;
            break;
        }
    }
    Json hpet = Json::object();
    if (!timer) {
        co_return hpet;
    }
    Json properties =
        co_await devicePropertiesOf(probe, textOf(*timer, "PNPDeviceID").value_or(""));
    hpet["Name"] = textOf(*timer, "Name").value_or("Unknown");
    // Replaced before the merge below, so the entity's own text wins and the queried one remains
    // only when this is null.
    if (const auto description = textOf(*timer, "Description")) {
        properties["Description"] = *description;
    }
    for (const auto& item : properties.items()) {
        hpet[item.key()] = item.value();
    }
    co_return hpet;
}

} // namespace quelbo
