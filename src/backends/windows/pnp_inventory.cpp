/*
 * Reads the machine's PnP entities with one PowerShell run and sorts them into the probe's buckets
 * by setup class. The coroutine parses the printed JSON and hands the entries one by one to a
 * filing step, which may replace the class "Unknown" before it looks up the bucket. Results are
 * left in the WindowsProbe passed in, as bucket entries and the chipset name, so a caller must
 * await the task before reading them.
 */
#include "backends/windows/pnp_inventory.h"

#include "model/record_keys.h"

#include "model/text.h"

#include "backends/windows/device_id.h"
#include "knowledge/identification/device_id_lists.h"
#include "knowledge/identification/gpu_identifier.h"

#include <exception>
#include <stdexcept>

namespace quelbo {

namespace {

constexpr std::string_view kVideoControllerPhrases[] = {"Video Controller", "Video Adapter",
                                                        "Graphics Controller"};

// Files one inventory entity; throws when it is not an object.
void fileEntity(WindowsProbe& probe, Json entity) {
    // The throw leaves the loop in enumeratePnpDevices, so entries after a malformed one are not
    // filed either.
    if (!entity.is_object()) {
        throw std::runtime_error("inventory entry is not an object: " + entity.dump());
    }
    const auto instanceId = textOf(entity, "PNPDeviceID");
    // The script prints '' for a null PNPDeviceID; such an entity skips the ID checks and is filed
    // under the class it came with.
    if (instanceId && !instanceId->empty()) {
        const DeviceIdInfo info = parseDeviceId(*instanceId);
        if (const auto deviceId = textOf(info, recordkey::kDeviceId)) {
            const auto pnpClass = textOf(entity, "PNPClass");
            if (pnpClass == "Unknown") {
                entity["PNPClass"] = classifyUnknownDevice(textOf(entity, "Name"), *deviceId);
            } else if (pnpClass == "System") {
                // The platform controller names the chipset; with several matches the last one
                // in inventory order wins.
                if (const auto chipset = chipsetNameOf(*deviceId)) {
                    probe.chipset = std::string(*chipset);
                }
            }
        }
    }
    // Read afresh, because the step above may have rewritten it: a device that came as "Unknown"
    // and was recognised as "Net" must land in the "Net" bucket.
    const auto pnpClass = textOf(entity, "PNPClass");
    if (!pnpClass) {
        return;
    }
    if (auto* bucket = probe.buckets.find(*pnpClass)) {
        bucket->push_back(std::move(entity));
    }
    // Classes outside the 22 buckets (printers, software devices, ...) are not needed.
}

} // namespace

std::span<const std::string_view> videoControllerPhrases() {
    return kVideoControllerPhrases;
}

std::string pnpInventoryScript() {
    return "$pnpEntities = Get-CimInstance -Query \"SELECT * FROM Win32_PnPEntity\"\n"
           "$results = @()\n"
           "foreach ($entity in $pnpEntities) {\n"
           "    $results += @{\n"
           "        Name = $entity.Name\n"
           "        PNPClass = $entity.PNPClass\n"
           "        PNPDeviceID = if ($entity.PNPDeviceID -eq $null) { '' } else { "
           "$entity.PNPDeviceID }\n"
           "        ClassGuid = $entity.ClassGuid\n"
           "        Description = $entity.Description\n"
           "        HardwareID = ($entity.HardwareID -join ', ').TrimStart('{').TrimEnd('}')\n"
           "        Service = $entity.Service\n"
           "        ConfigManagerErrorCode = $entity.ConfigManagerErrorCode\n"
           "    }\n"
           "}\n"
           "$results | ConvertTo-Json";
}

QCoro::Task<void> enumeratePnpDevices(WindowsProbe& probe) {
    try {
        const RunResult result = co_await probe.powerShell().run(pnpInventoryScript());
        // Output without any JSON throws here and ends in the handler below, with the buckets
        // untouched.
        Json entities = parsePrintedJson(result.standardOutput);
        // Windows PowerShell 5.1 prints a machine's only entity as a bare object.
        if (entities.is_object()) {
            entities = Json::array({std::move(entities)});
        }
        if (!entities.is_array()) {
            throw std::runtime_error(std::string("inventory is not a JSON list but ") +
                                     entities.type_name());
        }
        // Entries are filed in printed order, which decides the chipset when several controllers
        // match.
        for (Json& entity : entities) {
            fileEntity(probe, std::move(entity));
        }
    } catch (const std::exception& error) {
        probe.diagnostics().write("Error fetching PnP devices: ", error.what());
    } catch (...) {
        probe.diagnostics().write("Error fetching PnP devices: ", "unknown error");
    }
}

std::string classifyUnknownDevice(std::optional<std::string_view> name, std::string_view deviceId) {
    // The first matching list wins, so an ID found in both the Bluetooth and the network list
    // gives "Bluetooth".
    if (isBluetoothId(deviceId)) {
        return "Bluetooth";
    }
    if (isNetworkId(deviceId)) {
        return "Net";
    }
    if (isCardReaderId(deviceId)) {
        return "SDHost";
    }
    // Windows calls a display adapter without its driver "Video Controller (VGA Compatible)" or
    // similar; only a GPU that identification knows is taken for one.
    if (name && nameMatchesAny(videoControllerPhrases(), *name) &&
        GpuIdentifier().identifyGpu(deviceId).kind()) {
        return "Display";
    }
    return "Unknown";
}

bool nameMatchesAny(std::span<const std::string_view> phrases, std::string_view name) {
    // Both sides are lowered and compared as substrings: "Video Controller (VGA Compatible)"
    // becomes "video controller (vga compatible)" and contains "video controller". An empty phrase
    // would match every name.
    const std::string lowerName = asciiLower(name);
    for (const std::string_view phrase : phrases) {
        if (lowerName.find(asciiLower(phrase)) != std::string::npos) {
            return true;
        }
    }
    return false;
}

} // namespace quelbo
