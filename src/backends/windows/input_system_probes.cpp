#include "backends/windows/input_system_probes.h"

#include "model/record_keys.h"

#include "backends/windows/device_batches.h"
#include "backends/windows/device_id.h"
#include "backends/windows/entity_fields.h"
#include "backends/windows/pnp_inventory.h"
#include "knowledge/identification/id_lists.h"

#include <algorithm>
#include <functional>
#include <set>
#include <utility>
#include <vector>

namespace quelbo {

// An entity the filter keeps: its instance ID and its entry. Outside the anonymous namespace, as
// is the filter type deviceMap takes: coroutine frames hold them, and a unity build warns about
// a frame member of internal linkage or none.
struct KeptEntry {
    std::string instanceId;
    DeviceIdInfo entry;
};
using EntryFilter = std::function<bool(const PnpEntity&, const DeviceIdInfo&)>;

namespace {

// Names of HID collections that are no keyboard or pointing device of their own: the extra
// collections a keyboard, mouse or receiver exposes for media keys, power buttons, airplane mode
// and vendor tools.
constexpr std::string_view kInputNoisePhrases[] = {"wireless radio controls",
                                                   "vendor-defined device",
                                                   "consumer control device", "system controller"};

constexpr std::pair<std::string_view, std::string_view> kInputServiceTypes[] = {
    {"i8042prt", "PS/2"}, {"kbdclass", "PS/2"}, {"kbdhid", "USB"},
    {"mouhid", "USB"},    {"HidUsb", "USB"},
};

// The entity's instance ID. The inventory prints an empty text for an entity without one.
std::optional<std::string> instanceIdOf(const PnpEntity& entity) {
    std::optional<std::string> instanceId = textOf(entity, "PNPDeviceID");
    if (instanceId && instanceId->empty()) {
        return std::nullopt;
    }
    return instanceId;
}

bool isWorking(const PnpEntity& entity, DiagnosticLog& diagnostics) {
    const auto found = entity.find("ConfigManagerErrorCode");
    if (found != entity.end() && !found->is_null() && !found->is_number()) {
        // Not a problem code at all: the device is left out, but not without a word.
        diagnostics.write("Unreadable problem code of input device: ", entity.dump());
        return false;
    }
    return found != entity.end() && found->is_number() && *found == 0;
}

// Nothing for an entity without an instance ID or one the filter leaves out.
template <typename Filter>
std::optional<KeptEntry> keptEntry(const PnpEntity& entity, Filter& keep) {
    std::optional<std::string> instanceId = instanceIdOf(entity);
    if (!instanceId) {
        return std::nullopt;
    }
    DeviceIdInfo entry = parseDeviceId(*instanceId);
    if (!keep(entity, entry)) {
        return std::nullopt;
    }
    return KeptEntry{std::move(*instanceId), std::move(entry)};
}

// Files the entry under the entity's name, made unique among the devices so far.
void addDevice(Json& devices, const PnpEntity& entity, DeviceIdInfo entry) {
    const std::string key = uniqueDeviceKey(nameOf(entity), devices);
    devices[key] = std::move(entry);
}

// The entries of the buckets' entities that pass the filter, keyed by name. With properties
// set, each entry also gets the device's properties, queried one device after another.
QCoro::Task<Json> deviceMap(WindowsProbe& probe, std::vector<std::string_view> bucketNames,
                            bool withProperties, EntryFilter keep) {
    // A copy: the buckets must not be read across a suspension point.
    std::vector<PnpEntity> entities;
    for (const std::string_view bucket : bucketNames) {
        const auto& list = probe.buckets[bucket];
        entities.insert(entities.end(), list.begin(), list.end());
    }
    Json devices = Json::object();
    for (const PnpEntity& entity : entities) {
        std::optional<KeptEntry> kept = keptEntry(entity, keep);
        if (!kept) {
            continue;
        }
        if (withProperties) {
            const Json properties = co_await devicePropertiesOf(probe, kept->instanceId);
            for (const auto& [key, value] : properties.items()) {
                kept->entry[key] = value;
            }
        }
        addDevice(devices, entity, std::move(kept->entry));
    }
    co_return devices;
}

// The synchronous form, for the probes that query nothing.
template <typename Filter>
Json plainDeviceMap(const WindowsProbe& probe, std::vector<std::string_view> bucketNames,
                    Filter keep) {
    Json devices = Json::object();
    for (const std::string_view bucket : bucketNames) {
        for (const PnpEntity& entity : probe.buckets[bucket]) {
            if (std::optional<KeptEntry> kept = keptEntry(entity, keep)) {
                addDevice(devices, entity, std::move(kept->entry));
            }
        }
    }
    return devices;
}

// What identifies one physical input device across its collections: the device part
// (ELAN0732, PNP0303) or the vendor and product (046DC52B), without hyphens.
std::string inputDeviceKey(const DeviceIdInfo& entry) {
    std::string key =
        textOf(entry, "Device").value_or(textOf(entry, recordkey::kDeviceId).value_or(""));
    key.erase(std::remove(key.begin(), key.end(), '-'), key.end());
    return key;
}

} // namespace

std::optional<std::string_view> inputDeviceTypeOfService(std::string_view service) {
    for (const auto& [name, type] : kInputServiceTypes) {
        if (name == service) {
            return type;
        }
    }
    return std::nullopt;
}

QCoro::Task<Json> queryUsb(WindowsProbe& probe) {
    // Only the host controllers and storage matter for a USB port map; hubs, composite parents
    // and the functions behind them would repeat every attached device.
    // deviceMap's task itself: its frame keeps the arguments, the filter as an EntryFilter.
    return deviceMap(probe, {"USB"}, !probe.overview(),
                     [](const PnpEntity& entity, const DeviceIdInfo& entry) {
                         return textOf(entry, recordkey::kBusType) == "PCI" ||
                                textOf(entity, "Service") == "USBSTOR";
                     });
}

QCoro::Task<Json> querySystemDevices(WindowsProbe& probe) {
    return deviceMap(probe, {"System"}, !probe.overview(),
                     [](const PnpEntity&, const DeviceIdInfo&) { return true; });
}

Json queryBiometric(const WindowsProbe& probe) {
    return plainDeviceMap(probe, {"Biometric"}, [](const PnpEntity&, const DeviceIdInfo& entry) {
        const std::string busType = textOf(entry, recordkey::kBusType).value_or("");
        return busType == "ROOT" || busType == "USB";
    });
}

Json querySdCards(const WindowsProbe& probe) {
    return plainDeviceMap(probe, {"SDHost", "MTD"},
                          [](const PnpEntity&, const DeviceIdInfo&) { return true; });
}

Json queryInput(const WindowsProbe& probe) {
    Json devices = Json::object();
    std::set<std::string> reported;
    // The last I2C HID device met: its HID collections follow it in the bucket and are reported
    // in its name, as one ACPI device.
    std::optional<Json> pendingAcpi;
    for (const std::string_view bucket : {"HIDClass", "Keyboard", "Mouse"}) {
        for (const PnpEntity& entity : probe.buckets[bucket]) {
            const std::optional<std::string> instanceId = instanceIdOf(entity);
            if (!instanceId) {
                continue;
            }
            DeviceIdInfo entry = parseDeviceId(*instanceId);
            const std::string deviceKey = inputDeviceKey(entry);
            const std::optional<std::string> name = textOf(entity, "Name");
            if (name && nameMatchesAny(kInputNoisePhrases, *name)) {
                continue;
            }
            // Disabled, failed or unplugged devices, and devices that name no hardware (a
            // Bluetooth HID device's ID carries its IDs in a form that gives none).
            if (!isWorking(entity, probe.diagnostics()) || deviceKey.empty()) {
                continue;
            }
            const std::optional<std::string> service = textOf(entity, "Service");
            const std::optional<std::string_view> deviceType =
                service ? inputDeviceTypeOfService(*service) : std::nullopt;
            entry[recordkey::kDeviceType] = std::string(deviceType.value_or(""));

            if (textOf(entity, "PNPClass") == "HIDClass") {
                if (textOf(entry, recordkey::kBusType) == "ACPI") {
                    pendingAcpi = Json{{recordkey::kBusType, "ACPI"},
                                       {"Device", deviceKey},
                                       {recordkey::kDeviceType, nameOf(entity)}};
                    continue;
                }
                if (pendingAcpi && textOf(*pendingAcpi, "Device") == deviceKey) {
                    for (const auto& [key, value] : pendingAcpi->items()) {
                        entry[key] = value;
                    }
                }
            }
            if (reported.contains(deviceKey)) {
                continue;
            }
            const std::string busType = textOf(entry, recordkey::kBusType).value_or("");
            if (busType != "ACPI" && busType != "USB" && busType != "HID") {
                continue;
            }
            reported.insert(deviceKey);
            std::string deviceName = nameOf(entity);
            if (busType != "ACPI") {
                // Windows names every HID collection generically ("HID Keyboard Device"); the
                // USB ID list knows the product.
                const std::optional<std::string> listed = lookupIdListName(
                    probe.usbIds(), textOf(entry, recordkey::kDeviceId).value_or(""));
                if (listed) {
                    deviceName = *listed;
                } else {
                    probe.diagnostics().write("error! usbIds is Empty !");
                }
                entry[recordkey::kBusType] = "USB";
                entry.erase(recordkey::kDeviceType);
            }
            const std::string key = uniqueDeviceKey(deviceName, devices);
            devices[key] = std::move(entry);
        }
    }
    return devices;
}

} // namespace quelbo
