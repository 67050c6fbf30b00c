#include "knowledge/identification/device_id_lists.h"

#include "backends/linux/linux_probes.h"
#include "backends/linux/sysfs_devices.h"
#include "knowledge/identification/id_lists.h"
#include "model/record_keys.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <set>

namespace quelbo {

namespace {

constexpr std::string_view kUsbDevices = "/sys/bus/usb/devices";
constexpr std::string_view kAcpiDevices = "/sys/bus/acpi/devices";

// Bit 24 of Windows' BAR type value is what the Resizable BAR judgement reads.
constexpr std::string_view kResizableBarOn = "16777216";

std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

std::uint32_t configDword(const std::string& config, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = value << 8 | static_cast<unsigned char>(config[at + static_cast<std::size_t>(i)]);
    }
    return value;
}

// Whether the function has a PCI Express capability in its standard capability list.
bool isPciExpress(const std::string& config) {
    if (config.size() < 64 || !(static_cast<unsigned char>(config[0x06]) & 0x10)) {
        return false;
    }
    std::size_t at = static_cast<unsigned char>(config[0x34]) & 0xFC;
    for (int guard = 0; at >= 0x40 && at + 2 <= config.size() && guard < 48; ++guard) {
        if (static_cast<unsigned char>(config[at]) == 0x10) {
            return true;
        }
        at = static_cast<unsigned char>(config[at + 1]) & 0xFC;
    }
    return false;
}

// The BAR type text for the Resizable BAR judgement: bit 24 set when a resizable BAR of the
// function is larger than the 256 MiB that firmware without Resizable BAR leaves it. Only root
// reads past the first 64 bytes of the configuration space, so for everyone else it is left out.
std::optional<std::string> resizableBarType(const KernelFiles& files, const std::string& path,
                                            LeftOut& leftOut) {
    const FileRead config = files.read(path + "/config");
    if (!config.ok()) {
        leftOut.add("Bar Type (the PCI configuration space is unreadable)");
        return std::nullopt;
    }
    if (config.bytes.size() < 256) {
        leftOut.add("Bar Type (the Resizable BAR capability needs root)");
        return std::nullopt;
    }
    if (config.bytes.size() < 4096) {
        if (isPciExpress(config.bytes)) {
            leftOut.add("Bar Type (the extended configuration space is not readable)");
            return std::nullopt;
        }
        return "0"; // conventional PCI: no Resizable BAR at all
    }
    std::size_t at = 0x100;
    for (int guard = 0; at >= 0x100 && at + 8 <= config.bytes.size() && guard < 256; ++guard) {
        const std::uint32_t header = configDword(config.bytes, at);
        if (header == 0 || header == 0xFFFFFFFF) {
            break;
        }
        if ((header & 0xFFFF) == 0x0015) {
            const std::uint32_t first = configDword(config.bytes, at + 8);
            const unsigned count = (first >> 5) & 0x7;
            for (unsigned i = 0; i < count && at + 8 + 8 * i + 4 <= config.bytes.size(); ++i) {
                const std::uint32_t control = configDword(config.bytes, at + 8 + 8 * i);
                // Bits 13:8: the BAR's size as a power of two of MiB.
                if (((control >> 8) & 0x3F) > 8) {
                    return std::string(kResizableBarOn);
                }
            }
            return "0";
        }
        at = header >> 20;
    }
    return "0";
}

// Whether any memory range the firmware assigned to the function lies above 4 GiB; nothing
// when it has no memory ranges or the resource file cannot be read.
std::optional<bool> memoryAbove4G(const KernelFiles& files, const std::string& path,
                                  LeftOut& leftOut) {
    const FileRead resources = files.read(path + "/resource");
    if (!resources.ok()) {
        leftOut.add("Above4GDecode (the resource file is unreadable)");
        return std::nullopt;
    }
    bool any = false;
    for (const std::string& line : splitLines(resources.bytes)) {
        const std::string_view text = line;
        const auto first = text.find(' ');
        const auto second = text.find(' ', first == std::string_view::npos ? 0 : first + 1);
        if (first == std::string_view::npos || second == std::string_view::npos) {
            continue;
        }
        const auto start = parseHex(text.substr(0, first));
        const auto end = parseHex(text.substr(first + 1, second - first - 1));
        const auto flags = parseHex(text.substr(second + 1));
        // 0x200: IORESOURCE_MEM.
        if (!start || !end || !flags || !(*flags & 0x200) || (*start == 0 && *end == 0)) {
            continue;
        }
        any = true;
        if (*start > 0xFFFFFFFFull || *end > 0xFFFFFFFFull) {
            return true;
        }
    }
    return any ? std::optional<bool>(false) : std::nullopt;
}

// One USB device (not an interface) of /sys/bus/usb/devices.
struct UsbDeviceFiles {
    std::string sysfsPath;
    std::string deviceId; // "8087-0AAA"
    std::optional<std::string> product;
};

std::optional<UsbDeviceFiles> readUsbDevice(const KernelFiles& files, const std::string& path) {
    const auto vendor = files.readLine(path + "/idVendor");
    const auto product = files.readLine(path + "/idProduct");
    const auto vendorValue = vendor ? parseHex(*vendor) : std::nullopt;
    const auto productValue = product ? parseHex(*product) : std::nullopt;
    if (!vendorValue || !productValue) {
        return std::nullopt;
    }
    UsbDeviceFiles device;
    device.sysfsPath = path;
    device.deviceId = hexText(*vendorValue, 4) + "-" + hexText(*productValue, 4);
    if (auto name = files.readLine(path + "/product"); name && !name->empty()) {
        device.product = std::move(name);
    }
    return device;
}

std::vector<UsbDeviceFiles> listUsbDevices(const KernelFiles& files) {
    std::vector<UsbDeviceFiles> devices;
    for (const std::string& name : files.list(kUsbDevices)) {
        // Interfaces are named "1-4:1.0"; root hubs "usb1" stand for their controllers.
        if (name.find(':') != std::string::npos || name.starts_with("usb")) {
            continue;
        }
        const auto real = files.resolve(std::string(kUsbDevices) + "/" + name);
        if (!real) {
            continue;
        }
        if (auto device = readUsbDevice(files, *real)) {
            devices.push_back(std::move(*device));
        }
    }
    return devices;
}

// The interfaces of a USB device: their class triples ("e00101") and bound drivers.
struct UsbInterfaces {
    std::vector<std::string> classes;
    std::vector<std::string> drivers;
};

UsbInterfaces interfacesOf(const KernelFiles& files, const std::string& devicePath) {
    UsbInterfaces interfaces;
    const std::string device(baseName(devicePath));
    for (const std::string& name : files.list(devicePath)) {
        if (!name.starts_with(device + ":")) {
            continue;
        }
        const std::string path = devicePath + "/" + name;
        interfaces.classes.push_back(files.readLine(path + "/bInterfaceClass").value_or("") +
                                     files.readLine(path + "/bInterfaceSubClass").value_or("") +
                                     files.readLine(path + "/bInterfaceProtocol").value_or(""));
        if (const auto driver = files.resolve(path + "/driver")) {
            interfaces.drivers.emplace_back(baseName(*driver));
        }
    }
    return interfaces;
}

std::string usbDeviceName(const DetectionContext& probe, const UsbDeviceFiles& device) {
    if (auto name = lookupIdListName(probe.usbIds(), device.deviceId)) {
        return *name;
    }
    return device.product.value_or("Unknown");
}

Json pciEntry(const PciFunction& function) {
    Json entry = Json::object();
    entry[recordkey::kBusType] = "PCI";
    entry[recordkey::kDeviceId] = function.deviceId();
    if (function.hasSubsystem) {
        entry[recordkey::kSubsystemId] = function.subsystemId();
    }
    return entry;
}

Json usbEntry(const UsbDeviceFiles& device) {
    Json entry = Json::object();
    entry[recordkey::kBusType] = "USB";
    entry[recordkey::kDeviceId] = device.deviceId;
    return entry;
}

// Files a USB device under its ID list name, with its device properties on the detailed pass.
void addUsbDevice(Json& devices, const KernelFiles& files, const DetectionContext& probe,
                  const UsbDeviceFiles& device) {
    Json entry = usbEntry(device);
    if (!probe.overview()) {
        mergeKeys(entry, devicePropertiesOf(files, device.sysfsPath));
    }
    devices[uniqueDeviceKey(usbDeviceName(probe, device), devices)] = std::move(entry);
}

// A map of PCI functions chosen by a test, each named from the PCI ID list, with the device
// properties on the detailed pass.
Json pciDeviceMap(const KernelFiles& files, const DetectionContext& probe,
                  const std::vector<PciFunction>& functions, bool (*keep)(const PciFunction&)) {
    Json devices = Json::object();
    for (const PciFunction& function : functions) {
        if (!keep(function)) {
            continue;
        }
        Json entry = pciEntry(function);
        if (!probe.overview()) {
            mergeKeys(entry, devicePropertiesOf(files, function.sysfsPath));
        }
        const std::string name = pciDeviceName(probe, function.deviceId(), function.deviceId());
        devices[uniqueDeviceKey(name, devices)] = std::move(entry);
    }
    return devices;
}

std::optional<std::string> codecField(const std::string& text, std::string_view label) {
    for (const std::string& line : splitLines(text)) {
        if (line.starts_with(label)) {
            return std::string(trimWhitespace(std::string_view(line).substr(label.size())));
        }
    }
    return std::nullopt;
}

bool isCardIndex(std::string_view name) {
    return name.size() > 4 && name.starts_with("card") &&
           std::all_of(name.begin() + 4, name.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// The ACPI devices of a hardware ID ("PNP0103"), present and enabled as far as _STA tells.
std::vector<std::string> acpiDevicesWithId(const KernelFiles& files, std::string_view hid) {
    std::vector<std::string> found;
    for (const std::string& name : files.list(kAcpiDevices)) {
        if (!name.starts_with(std::string(hid) + ":")) {
            continue;
        }
        const std::string path = std::string(kAcpiDevices) + "/" + name;
        if (const auto status = files.readLine(path + "/status")) {
            const auto value = parseDecimal(*status);
            if (value && !(*value & 1)) {
                continue; // _STA: not present
            }
        }
        found.push_back(path);
    }
    return found;
}

// One device's block of /proc/bus/input/devices: the line letter and its value, "N" the name,
// "S" the sysfs path and "H" the handlers without their "Name=", "Sysfs=" and "Handlers=",
// "I" the identity line ("Bus=0011 Vendor=0001 Product=0001 Version=ab41").
using InputBlock = std::map<std::string, std::string>;

// The blocks in file order; blank lines part them.
std::vector<InputBlock> readInputBlocks(std::string_view text) {
    std::vector<InputBlock> blocks(1);
    for (const std::string& line : splitLines(text)) {
        if (trimWhitespace(line).empty()) {
            if (!blocks.back().empty()) {
                blocks.emplace_back();
            }
            continue;
        }
        if (line.size() > 3 && line[1] == ':') {
            std::string value(trimWhitespace(std::string_view(line).substr(2)));
            if (value.starts_with("Name=") || value.starts_with("Sysfs=") ||
                value.starts_with("Handlers=")) {
                value = value.substr(value.find('=') + 1);
            }
            blocks.back()[line.substr(0, 1)] = value;
        }
    }
    if (blocks.back().empty()) {
        blocks.pop_back();
    }
    return blocks;
}

std::string blockField(const InputBlock& block, const char* letter) {
    const auto found = block.find(letter);
    return found == block.end() ? std::string() : found->second;
}

// The block's name without the quotes the kernel writes around it.
std::string blockName(const InputBlock& block) {
    std::string name = blockField(block, "N");
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"') {
        name = name.substr(1, name.size() - 2);
    }
    return name;
}

// The value after a label of the identity line ("0011" after "Bus="); empty without the label.
std::string identityPart(const std::string& identity, std::string_view label) {
    const auto at = identity.find(label);
    if (at == std::string::npos) {
        return {};
    }
    const auto start = at + label.size();
    return identity.substr(start, identity.find(' ', start) - start);
}

bool isKeyboard(const InputBlock& block) {
    return blockField(block, "H").find("kbd") != std::string::npos;
}

bool isMouse(const InputBlock& block) {
    return blockField(block, "H").find("mouse") != std::string::npos;
}

// An I2C HID device (bus 0018).
bool isI2cBlock(const InputBlock& block) {
    return blockField(block, "I").find("Bus=0018") != std::string::npos;
}

// The PS/2 controller's ACPI devices: the first PNP03xx keyboard and PNP0Fxx pointing device.
struct Ps2Devices {
    std::optional<std::string> keyboard;
    std::optional<std::string> mouse;
};

Ps2Devices ps2DevicesOf(const KernelFiles& files) {
    Ps2Devices devices;
    for (const std::string& name : files.list(kAcpiDevices)) {
        const std::string id = name.substr(0, name.find(':'));
        if (!devices.keyboard && id.starts_with("PNP03")) {
            devices.keyboard = id;
        } else if (!devices.mouse && id.starts_with("PNP0F")) {
            devices.mouse = id;
        }
    }
    return devices;
}

// An input device's entry, the name it is listed under and the key that tells it apart from
// the other blocks of the same device.
struct InputEntry {
    std::string key;
    std::string name;
    Json entry;
};

// A keyboard or pointing device on the PS/2 port (bus 0011) or USB (bus 0003); nothing for any
// other block.
std::optional<InputEntry> keyboardOrMouseEntry(const InputBlock& block, const Ps2Devices& ps2,
                                               const IdList& usbIds) {
    const bool keyboard = isKeyboard(block);
    if (!keyboard && !isMouse(block)) {
        return std::nullopt;
    }
    const std::string identity = blockField(block, "I");
    const std::string bus = identityPart(identity, "Bus=");
    InputEntry found{{}, blockName(block), Json::object()};
    if (bus == "0011") {
        const auto& device = keyboard ? ps2.keyboard : ps2.mouse;
        found.key = device.value_or(keyboard ? "PS/2 keyboard" : "PS/2 mouse");
        found.entry[recordkey::kBusType] = "ACPI";
        if (device) {
            found.entry["Device"] = *device;
        }
        found.entry[recordkey::kDeviceType] = "PS/2";
    } else if (bus == "0003") {
        const std::string deviceId = upper(identityPart(identity, "Vendor=")) + "-" +
                                     upper(identityPart(identity, "Product="));
        found.key = deviceId;
        found.entry[recordkey::kBusType] = "USB";
        found.entry[recordkey::kDeviceId] = deviceId;
        if (auto listed = lookupIdListName(usbIds, deviceId)) {
            found.name = *listed;
        }
    } else {
        return std::nullopt;
    }
    return found;
}

// An I2C HID keyboard or touchpad, keyed and named after its ACPI device; nothing when it is
// neither or its sysfs path names no ACPI device.
std::optional<InputEntry> i2cHidEntry(const InputBlock& block) {
    if (!isKeyboard(block) && !isMouse(block)) {
        return std::nullopt;
    }
    // The client is named after its ACPI device ("i2c-ELAN0672:00"); the adapter before it is
    // only numbered ("i2c-1").
    std::string device;
    const std::string sysfsPath = blockField(block, "S");
    std::string_view rest = sysfsPath;
    while (!rest.empty() && device.empty()) {
        const auto slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        if (part.starts_with("i2c-") && part.find(':') != std::string_view::npos) {
            device = std::string(part.substr(4, part.find(':') - 4));
        }
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    }
    if (device.empty()) {
        return std::nullopt;
    }
    const std::string name = blockName(block);
    Json entry = Json::object();
    entry[recordkey::kBusType] = "ACPI";
    entry["Device"] = device;
    entry[recordkey::kDeviceType] = name;
    return InputEntry{device, name, std::move(entry)};
}

} // namespace

std::string pciDeviceName(const DetectionContext& probe, const std::string& deviceId,
                          const std::string& fallback) {
    if (auto name = lookupIdListName(probe.pciIds(), deviceId)) {
        return *name;
    }
    return fallback;
}

std::string linuxChipset(const KernelFiles& files) {
    std::string chipset = "UNKNOWN";
    for (const PciFunction& function : listPciFunctions(files)) {
        if (function.baseClass() != 0x06) {
            continue;
        }
        if (const auto name = chipsetNameOf(function.deviceId())) {
            chipset = std::string(*name);
        }
    }
    return chipset;
}

Json linuxGpus(const KernelFiles& files, const DetectionContext& probe) {
    LeftOut leftOut("GPU", probe.diagnostics());
    Json gpus = Json::object();
    for (const PciFunction& function : listPciFunctions(files)) {
        if (function.baseClass() != 0x03) {
            continue;
        }
        const std::string deviceId = function.deviceId();
        Json entry = Json::object();
        entry[recordkey::kDeviceId] = deviceId;
        if (function.hasSubsystem) {
            entry[recordkey::kSubsystemId] = function.subsystemId();
        }
        mergeKeys(entry, probe.gpuIdentifier.identifyGpu(deviceId, &probe.pciIds()).toJson());
        if (!probe.overview()) {
            mergeKeys(entry, devicePropertiesOf(files, function.sysfsPath));
        }
        if (auto barType = resizableBarType(files, function.sysfsPath, leftOut)) {
            entry["Bar Type"] = std::move(*barType);
        }
        if (const auto above = memoryAbove4G(files, function.sysfsPath, leftOut)) {
            entry["Above4GDecode"] = *above ? "1" : "0";
        }
        gpus[uniqueDeviceKey(pciDeviceName(probe, deviceId, "Unknown"), gpus)] = std::move(entry);
    }
    leftOut.write();
    return gpus;
}

Json linuxAudio(const KernelFiles& files, const DetectionContext& probe) {
    LeftOut leftOut("Audio", probe.diagnostics());
    Json devices = Json::object();
    for (const std::string& card : files.list("/proc/asound")) {
        if (!isCardIndex(card)) {
            continue;
        }
        const std::string cardFolder = "/proc/asound/" + card;
        const auto cardDevice = files.resolve("/sys/class/sound/" + card + "/device");

        if (files.exists(cardFolder + "/usbid")) {
            const auto usbDevice = cardDevice ? nearestUsbDevice(files, *cardDevice) : std::nullopt;
            const auto device = usbDevice ? readUsbDevice(files, *usbDevice) : std::nullopt;
            if (!device) {
                continue;
            }
            Json entry = usbEntry(*device);
            if (!probe.overview()) {
                mergeKeys(entry, devicePropertiesOf(files, device->sysfsPath));
            }
            const std::string name =
                device->product ? *device->product : usbDeviceName(probe, *device);
            devices[uniqueDeviceKey(name, devices)] = std::move(entry);
            continue;
        }

        // HD-Audio codecs hang on their controller, whose paths Windows hands out for them.
        const auto controller = cardDevice ? nearestPciFunction(*cardDevice) : std::nullopt;
        for (const std::string& file : files.list(cardFolder)) {
            if (!file.starts_with("codec#")) {
                continue;
            }
            const FileRead codec = files.read(cardFolder + "/" + file);
            if (!codec.ok()) {
                leftOut.add(card + "/" + file + " (unreadable)");
                continue;
            }
            const auto vendorText = codecField(codec.bytes, "Vendor Id:");
            const auto vendorId = vendorText ? parseHex(*vendorText) : std::nullopt;
            if (!vendorId) {
                continue;
            }
            const unsigned vendor = static_cast<unsigned>(*vendorId >> 16);
            // The display codecs of Intel, AMD and Nvidia graphics carry no analogue audio.
            if (vendor == 0x8086 || vendor == 0x1002 || vendor == 0x10DE) {
                continue;
            }
            Json entry = Json::object();
            entry[recordkey::kBusType] = "HDAUDIO";
            entry[recordkey::kDeviceId] = hexText(vendor, 4) + "-" + hexText(*vendorId & 0xFFFF, 4);
            if (const auto subsystem = codecField(codec.bytes, "Subsystem Id:")) {
                if (const auto value = parseHex(*subsystem)) {
                    entry[recordkey::kSubsystemId] = hexText(*value, 8);
                }
            }
            if (!probe.overview() && controller) {
                mergeKeys(entry, devicePropertiesOf(files, *controller));
            }
            const std::string name = codecField(codec.bytes, "Codec:")
                                         .value_or(entry[recordkey::kDeviceId].get<std::string>());
            devices[uniqueDeviceKey(name, devices)] = std::move(entry);
        }
    }
    if (!devices.empty()) {
        leftOut.add("Audio Endpoints (Windows' endpoint names have no kernel counterpart)");
    }
    leftOut.write();
    return devices;
}

// The hardware address of a PCI network function's first interface, in upper case with colons
// as the Windows back end gives it; nothing when it has no interface or the address is not six
// bytes.
std::optional<std::string> pciMacAddress(const KernelFiles& files, const PciFunction& function) {
    for (const std::string& interface : files.list(function.sysfsPath + "/net")) {
        std::string address =
            files.readLine(function.sysfsPath + "/net/" + interface + "/address").value_or("");
        const bool wellFormed =
            address.size() == 17 && std::all_of(address.begin(), address.end(), [](char c) {
                return c == ':' || std::isxdigit(static_cast<unsigned char>(c));
            });
        if (wellFormed && address != "00:00:00:00:00:00") {
            return asciiUpper(address);
        }
    }
    return std::nullopt;
}

Json linuxNetwork(const KernelFiles& files, const DetectionContext& probe) {
    Json adapters = Json::object();
    for (const PciFunction& function : listPciFunctions(files)) {
        if (function.baseClass() != 0x02) {
            continue;
        }
        Json entry = pciEntry(function);
        if (!probe.overview()) {
            mergeKeys(entry, devicePropertiesOf(files, function.sysfsPath));
            if (const auto mac = pciMacAddress(files, function)) {
                entry[recordkey::kMacAddress] = *mac;
            }
        }
        const std::string name = pciDeviceName(probe, function.deviceId(), function.deviceId());
        adapters[uniqueDeviceKey(name, adapters)] = std::move(entry);
    }
    // USB adapters are found through their network interfaces.
    std::set<std::string> seen;
    for (const std::string& name : files.list("/sys/class/net")) {
        const auto device = files.resolve("/sys/class/net/" + name + "/device");
        const auto usb = device ? nearestUsbDevice(files, *device) : std::nullopt;
        if (!usb || !seen.insert(*usb).second) {
            continue;
        }
        if (const auto adapter = readUsbDevice(files, *usb)) {
            adapters[uniqueDeviceKey(usbDeviceName(probe, *adapter), adapters)] =
                usbEntry(*adapter);
        }
    }
    return adapters;
}

Json linuxBluetooth(const KernelFiles& files, const DetectionContext& probe) {
    Json adapters = Json::object();
    for (const UsbDeviceFiles& device : listUsbDevices(files)) {
        // Class e0/01/01: a Bluetooth primary controller, as a device or as an interface.
        const std::string deviceClass =
            files.readLine(device.sysfsPath + "/bDeviceClass").value_or("") +
            files.readLine(device.sysfsPath + "/bDeviceSubClass").value_or("") +
            files.readLine(device.sysfsPath + "/bDeviceProtocol").value_or("");
        const auto interfaces = interfacesOf(files, device.sysfsPath);
        const bool bluetooth = deviceClass == "e00101" || isBluetoothId(device.deviceId) ||
                               std::find(interfaces.classes.begin(), interfaces.classes.end(),
                                         "e00101") != interfaces.classes.end();
        if (!bluetooth) {
            continue;
        }
        addUsbDevice(adapters, files, probe, device);
    }
    return adapters;
}

Json linuxDiskControllers(const KernelFiles& files, const DetectionContext& probe) {
    return pciDeviceMap(files, probe, listPciFunctions(files),
                        [](const PciFunction& f) { return f.baseClass() == 0x01; });
}

Json linuxUsb(const KernelFiles& files, const DetectionContext& probe) {
    Json devices = pciDeviceMap(files, probe, listPciFunctions(files),
                                [](const PciFunction& f) { return (f.classCode >> 8) == 0x0C03; });
    for (const UsbDeviceFiles& device : listUsbDevices(files)) {
        const auto drivers = interfacesOf(files, device.sysfsPath).drivers;
        const bool storage = std::any_of(drivers.begin(), drivers.end(), [](const auto& d) {
            return d == "usb-storage" || d == "uas";
        });
        if (!storage) {
            continue;
        }
        addUsbDevice(devices, files, probe, device);
    }
    return devices;
}

Json linuxSystemDevices(const KernelFiles& files, const DetectionContext& probe) {
    // Bridges, system peripherals and the SMBus controller: the PCI part of Windows' System
    // class.
    Json devices = pciDeviceMap(files, probe, listPciFunctions(files), [](const PciFunction& f) {
        return f.baseClass() == 0x06 || f.baseClass() == 0x08 || (f.classCode >> 8) == 0x0C05;
    });
    for (const std::string& name : files.list(kAcpiDevices)) {
        // The standard PC devices (timers, interrupt and DMA controllers, RTC, motherboard
        // resources) carry PNP0 IDs.
        const auto colon = name.find(':');
        if (!name.starts_with("PNP0") || colon == std::string::npos) {
            continue;
        }
        const std::string id = name.substr(0, colon);
        for (const std::string& path : acpiDevicesWithId(files, id)) {
            if (baseName(path) != name) {
                continue;
            }
            Json entry = Json::object();
            entry[recordkey::kBusType] = "ACPI";
            entry["Device"] = id;
            if (!probe.overview()) {
                if (const auto acpi = files.readLine(path + "/path")) {
                    if (std::string converted = acpiPathFromKernel(*acpi); !converted.empty()) {
                        entry[recordkey::kAcpiPath] = converted;
                    }
                }
            }
            devices[uniqueDeviceKey(id, devices)] = std::move(entry);
        }
    }
    return devices;
}

Json linuxInput(const KernelFiles& files, const DetectionContext& probe) {
    LeftOut leftOut("Input", probe.diagnostics());
    Json devices = Json::object();
    const FileRead list = files.read("/proc/bus/input/devices");
    if (!list.ok()) {
        leftOut.add("every input device (/proc/bus/input/devices is unreadable)");
        leftOut.write();
        return devices;
    }
    const Ps2Devices ps2 = ps2DevicesOf(files);
    // A device seen twice (a keyboard with two event nodes, say) is reported once.
    std::set<std::string> reported;
    for (const InputBlock& block : readInputBlocks(list.bytes)) {
        std::optional<InputEntry> found = isI2cBlock(block)
                                              ? i2cHidEntry(block)
                                              : keyboardOrMouseEntry(block, ps2, probe.usbIds());
        if (!found || !reported.insert(found->key).second) {
            continue;
        }
        devices[uniqueDeviceKey(found->name, devices)] = std::move(found->entry);
    }
    leftOut.write();
    return devices;
}

Json linuxSdCards(const KernelFiles& files, const DetectionContext& probe) {
    Json readers = pciDeviceMap(files, probe, listPciFunctions(files), [](const PciFunction& f) {
        return (f.classCode >> 8) == 0x0805 || isCardReaderId(f.deviceId());
    });
    for (const UsbDeviceFiles& device : listUsbDevices(files)) {
        if (isCardReaderId(device.deviceId)) {
            readers[uniqueDeviceKey(usbDeviceName(probe, device), readers)] = usbEntry(device);
        }
    }
    return readers;
}

Json linuxBiometric(const KernelFiles&, DiagnosticLog& diagnostics) {
    LeftOut leftOut("Biometric", diagnostics);
    leftOut.add("fingerprint readers (the kernel gives them no device class of their own)");
    leftOut.write();
    return Json::object();
}

bool linuxAhci(const KernelFiles& files) {
    // A SATA controller presenting the AHCI interface (class 01 06 01) with the ahci driver
    // bound; in RAID mode the controller's class is 01 04 instead.
    for (const PciFunction& function : listPciFunctions(files)) {
        if (function.classCode == 0x010601 && function.driver == "ahci") {
            return true;
        }
    }
    return false;
}

Json linuxHpet(const KernelFiles& files, DiagnosticLog& diagnostics) {
    LeftOut leftOut("HPET", diagnostics);
    Json hpet = Json::object();
    if (!files.exists(kAcpiDevices)) {
        leftOut.add("the HPET device (" + std::string(kAcpiDevices) + " is missing)");
        leftOut.write();
        return hpet;
    }
    const auto found = acpiDevicesWithId(files, "PNP0103");
    if (found.empty()) {
        return hpet;
    }
    // PNP0103 is the ACPI ID of the High Precision Event Timer; Windows names the device so.
    hpet["Name"] = "High Precision Event Timer";
    if (const auto path = files.readLine(found.front() + "/path")) {
        if (std::string converted = acpiPathFromKernel(*path); !converted.empty()) {
            hpet[recordkey::kAcpiPath] = converted;
        }
    }
    hpet["SubClass"] = "";
    hpet["Description"] = "High Precision Event Timer";
    return hpet;
}

bool linuxSecureBoot(const KernelFiles& files, DiagnosticLog& diagnostics) {
    if (!files.exists("/sys/firmware/efi")) {
        return false; // booted without UEFI: there is no Secure Boot
    }
    constexpr std::string_view kVariable = "SecureBoot-8be4df61-93ca-11d0-aa0d-00e098032b8c";
    // efivarfs: four attribute bytes, then the value; the older sysfs interface: the value in
    // its data file.
    FileRead value = files.read("/sys/firmware/efi/efivars/" + std::string(kVariable));
    const bool denied = value.status == ReadStatus::Denied;
    std::size_t at = 4;
    if (!value.ok()) {
        value = files.read("/sys/firmware/efi/vars/" + std::string(kVariable) + "/data");
        at = 0;
    }
    if (!value.ok() || value.bytes.size() <= at) {
        LeftOut leftOut("SecureBoot", diagnostics);
        leftOut.add(denied || value.status == ReadStatus::Denied
                        ? "the SecureBoot EFI variable (readable by root only), counted as off"
                        : "the SecureBoot EFI variable (not found), counted as off");
        leftOut.write();
        return false;
    }
    return value.bytes[at] == 1;
}

bool linuxCsm(const KernelFiles& files) {
    // A system started through the compatibility support module has no EFI runtime.
    return !files.exists("/sys/firmware/efi");
}

} // namespace quelbo
