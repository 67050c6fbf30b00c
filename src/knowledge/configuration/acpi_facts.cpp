#include "knowledge/configuration/acpi_facts.h"

#include "knowledge/configuration/aml.h"

#include <string_view>

namespace quelbo {

namespace {

std::string textAt(const Json& entry, const char* key) {
    const auto found = entry.find(key);
    return found != entry.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// Only an absolute path ACPI can hold is taken: anything else from a detection is treated as
// unread.
std::string absolutePath(const std::string& path) {
    return aml::validName(path) && path.starts_with('\\') ? path : std::string();
}

std::string pathOf(const Json& entry) {
    return absolutePath(textAt(entry, "ACPI Path"));
}

std::string parentOf(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    return dot == std::string::npos ? std::string() : path.substr(0, dot);
}

} // namespace

AcpiFacts acpiFactsOf(const SystemSnapshot& snapshot, const Json& deviceMaps) {
    AcpiFacts facts;
    const Json* system = nullptr;
    if (deviceMaps.is_object()) {
        const auto found = deviceMaps.find("System");
        if (found != deviceMaps.end() && found->is_object()) {
            system = &*found;
        }
    }
    if (system) {
        facts.systemDevicesRead = true;
        for (const auto& [name, entry] : system->items()) {
            if (!entry.is_object()) {
                continue;
            }
            const std::string path = pathOf(entry);
            const std::string bus = textAt(entry, "Bus Type");
            const std::string pci = textAt(entry, "PCI Path");
            const std::string hid = textAt(entry, "Device");
            if (path.empty()) {
                continue;
            }
            if (bus == "PCI" &&
                (pci == "PciRoot(0x0)/Pci(0x1f,0x0)" || pci == "PciRoot(0x0)/Pci(0x14,0x3)")) {
                if (facts.lpc.empty()) {
                    facts.lpc = path;
                }
            } else if (bus == "PCI" && pci == "PciRoot(0x0)/Pci(0x0,0x0)") {
                facts.pciRoot = path;
            } else if (bus == "ACPI" && hid == "PNP0C09" && facts.ec.empty()) {
                facts.ec = path;
            } else if (bus == "ACPI" && hid == "PNP0B00" && facts.rtc.empty()) {
                facts.rtc = path;
            } else if (bus == "ACPI" && hid == "ACPI000E" && facts.awac.empty()) {
                facts.awac = path;
            }
        }
        if (facts.pciRoot.empty() && !facts.lpc.empty()) {
            facts.pciRoot = parentOf(facts.lpc);
        }
    }
    if (snapshot.usb) {
        for (const auto& [name, controller] : *snapshot.usb) {
            if (controller.busType.value_or("") == "PCI" && facts.xhci.empty()) {
                facts.xhci = absolutePath(controller.acpiPath.value_or(""));
            }
        }
    }
    if (snapshot.gpu) {
        for (const auto& [name, gpu] : *snapshot.gpu) {
            if (gpu.deviceType.value_or("") != "核心显卡") {
                continue;
            }
            if (facts.igpuDeviceId.empty()) {
                facts.igpuDeviceId = gpu.deviceId.value_or("");
            }
            if (facts.igpu.empty()) {
                facts.igpu = absolutePath(gpu.acpiPath.value_or(""));
            }
        }
    }
    return facts;
}

} // namespace quelbo
