/*
 * Finds out where a device sits in the sysfs tree and turns that into PCI function records, ACPI
 * paths and firmware-style PCI device paths. Most lookups start from a resolved path under
 * /sys/devices and climb with baseName and parentPath until isPciAddress or a marker file
 * identifies the wanted ancestor. devicePropertiesOf sits on top and merges the results into one
 * JSON object. The functions keep no state, and a file that cannot be read or parsed generally
 * gives an empty optional or a missing key.
 */
#include "backends/linux/sysfs_devices.h"

#include "model/record_keys.h"

#include <cctype>
#include <sstream>

namespace quelbo {

namespace {

constexpr std::string_view kPciDevices = "/sys/bus/pci/devices";
constexpr std::string_view kSysDevices = "/sys/devices/";

// A missing file and one that does not hold a hexadecimal number look the same to the caller:
// nullopt.
std::optional<unsigned long long> readHexFile(const KernelFiles& files, const std::string& path) {
    const auto line = files.readLine(path);
    return line ? parseHex(*line) : std::nullopt;
}

// Empty text is rejected, so isPciAddress needs no separate test for empty parts. The cast is
// needed because isxdigit is undefined for negative char values.
bool isHexDigits(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    for (const char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return true;
}

// Gives neither a "0x" prefix nor padding: 31 becomes "1f".
std::string lowerHex(unsigned value) {
    std::ostringstream out;
    out << std::hex << value;
    return out.str();
}

// The components of a path, without empty ones.
std::vector<std::string_view> components(std::string_view path) {
    // The views point into the caller's text, which must outlive the returned list.
    std::vector<std::string_view> parts;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const auto part = path.substr(0, slash);
        if (!part.empty()) {
            parts.push_back(part);
        }
        if (slash == std::string_view::npos) {
            break;
        }
        path.remove_prefix(slash + 1);
    }
    return parts;
}

} // namespace

std::string PciFunction::deviceId() const {
    return hexText(vendor, 4) + "-" + hexText(device, 4);
}

// The device comes before the vendor here, the reverse of deviceId. Windows hardware IDs use the
// same order in their SUBSYS part.
std::string PciFunction::subsystemId() const {
    return hexText(subsystemDevice, 4) + hexText(subsystemVendor, 4);
}

// Returns a view into the argument, not a copy. A path with a trailing slash gives an empty name.
std::string_view baseName(std::string_view path) {
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Never returns an empty path: the top level, and a name without any slash, both give "/". The
// climbing loops rely on this to end.
std::string_view parentPath(std::string_view path) {
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos || slash == 0 ? std::string_view("/")
                                                         : path.substr(0, slash);
}

bool isPciAddress(std::string_view name) {
    // domain:bus:device.function, the domain four or more hexadecimal digits.
    const auto first = name.find(':');
    const auto second = name.find(':', first == std::string_view::npos ? 0 : first + 1);
    const auto dot = name.find('.');
    // These tests must precede the return below, whose lengths are differences of the three
    // positions; a dot before the second colon would make one wrap around. A host bridge such as
    // "pci0000:00" has a single colon and fails here.
    if (first == std::string_view::npos || second == std::string_view::npos ||
        dot == std::string_view::npos || dot < second) {
        return false;
    }
    // In "0000:03:00.0" the colons are at 4 and 7 and the dot at 10. Requiring dot + 2 to equal
    // the size of 12 allows exactly one function digit and nothing after it.
    return isHexDigits(name.substr(0, first)) &&
           isHexDigits(name.substr(first + 1, second - first - 1)) &&
           name.substr(first + 1, second - first - 1).size() == 2 &&
           isHexDigits(name.substr(second + 1, dot - second - 1)) &&
           name.substr(second + 1, dot - second - 1).size() == 2 && dot + 2 == name.size() &&
           isHexDigits(name.substr(dot + 1));
}

std::optional<PciFunction> readPciFunction(const KernelFiles& files, const std::string& sysfsPath) {
    const auto vendor = readHexFile(files, sysfsPath + "/vendor");
    const auto device = readHexFile(files, sysfsPath + "/device");
    const auto classCode = readHexFile(files, sysfsPath + "/class");
    // Vendor, device and class are mandatory. The remaining fields are optional and keep a default
    // when their files are missing.
    if (!vendor || !device || !classCode) {
        return std::nullopt;
    }
    PciFunction function;
    function.address = std::string(baseName(sysfsPath));
    function.sysfsPath = sysfsPath;
    function.vendor = static_cast<unsigned>(*vendor);
    function.device = static_cast<unsigned>(*device);
    function.classCode = static_cast<std::uint32_t>(*classCode);
    function.revision =
        static_cast<unsigned>(readHexFile(files, sysfsPath + "/revision").value_or(0));
    const auto subVendor = readHexFile(files, sysfsPath + "/subsystem_vendor");
    const auto subDevice = readHexFile(files, sysfsPath + "/subsystem_device");
    // The subsystem counts only as a pair; with one half missing, hasSubsystem is not set.
    if (subVendor && subDevice) {
        function.hasSubsystem = true;
        function.subsystemVendor = static_cast<unsigned>(*subVendor);
        function.subsystemDevice = static_cast<unsigned>(*subDevice);
    }
    // The driver entry is a symbolic link into the driver's directory, and the last component of
    // its target is the driver's name. A function without a bound driver has no such link.
    if (const auto driver = files.resolve(sysfsPath + "/driver")) {
        function.driver = std::string(baseName(*driver));
    }
    return function;
}

std::vector<PciFunction> listPciFunctions(const KernelFiles& files) {
    std::vector<PciFunction> functions;
    for (const std::string& name : files.list(kPciDevices)) {
        // Entries on the bus are links into /sys/devices. The real path is stored because only it
        // shows the bridges above the function.
        const auto real = files.resolve(std::string(kPciDevices) + "/" + name);
        if (!real) {
            continue;
        }
        if (auto function = readPciFunction(files, *real)) {
            function->address = name;
            functions.push_back(std::move(*function));
        }
    }
    return functions;
}

// The path itself is tested first, so a PCI function is its own result. A disk below
// /sys/devices/pci0000:00/0000:00:17.0/ata1 leads to the path ending in 0000:00:17.0.
std::optional<std::string> nearestPciFunction(std::string_view sysfsPath) {
    std::string_view path = sysfsPath;
    while (path.size() > 1) {
        if (isPciAddress(baseName(path))) {
            return std::string(path);
        }
        path = parentPath(path);
    }
    return std::nullopt;
}

std::optional<std::string> nearestUsbDevice(const KernelFiles& files, std::string_view sysfsPath) {
    std::string_view path = sysfsPath;
    // Only paths below /sys/devices/ are searched, and the climb stops there. The idVendor file
    // exists for USB devices but not for their interfaces, so from an interface "1-2:1.0" the
    // result is the device "1-2".
    while (path.size() > kSysDevices.size() && path.starts_with(kSysDevices)) {
        if (files.exists(std::string(path) + "/idVendor")) {
            return std::string(path);
        }
        path = parentPath(path);
    }
    return std::nullopt;
}

// The kernel pads ACPI names to four characters. This drops one trailing underscore from the first
// segment only and leaves the others unchanged: "\_SB_.PCI0.GFX0" becomes "\_SB.PCI0.GFX0". Text
// without a leading backslash, or with nothing after it, gives an empty string, which acpiPathOf
// turns into nullopt.
std::string acpiPathFromKernel(std::string_view kernelPath) {
    kernelPath = trimWhitespace(kernelPath);
    if (kernelPath.size() < 2 || kernelPath.front() != '\\') {
        return {};
    }
    kernelPath.remove_prefix(1);
    std::string result = "\\";
    bool first = true;
    while (true) {
        const auto dot = kernelPath.find('.');
        std::string_view segment = kernelPath.substr(0, dot);
        if (first && segment.size() > 1 && segment.back() == '_') {
            segment.remove_suffix(1);
        }
        if (!first) {
            result += '.';
        }
        result += segment;
        first = false;
        if (dot == std::string_view::npos) {
            break;
        }
        kernelPath.remove_prefix(dot + 1);
    }
    return result;
}

std::optional<std::string> acpiPathOf(const KernelFiles& files, std::string_view sysfsPath) {
    const auto path = files.readLine(std::string(sysfsPath) + "/firmware_node/path");
    if (!path) {
        return std::nullopt;
    }
    std::string converted = acpiPathFromKernel(*path);
    if (converted.empty()) {
        return std::nullopt;
    }
    return converted;
}

// Builds a path in the UEFI text form from the chain of bridges. With a root UID of 0,
// pci0000:00/0000:00:1c.0/0000:03:00.0 becomes PciRoot(0x0)/Pci(0x1c,0x0)/Pci(0x0,0x0). Bus
// numbers are left out because this form identifies each step by device and function alone.
std::optional<std::string> pciPathOf(const KernelFiles& files, std::string_view sysfsPath) {
    const auto function = nearestPciFunction(sysfsPath);
    if (!function || !function->starts_with(kSysDevices)) {
        return std::nullopt;
    }
    const auto parts = components(std::string_view(*function).substr(kSysDevices.size()));
    // parts[0] is the host bridge ("pci0000:00"); every following part a PCI address.
    if (parts.size() < 2 || !parts[0].starts_with("pci")) {
        return std::nullopt;
    }
    const auto uid =
        files.readLine(std::string(kSysDevices) + std::string(parts[0]) + "/firmware_node/uid");
    const auto uidNumber = uid ? parseDecimal(*uid) : std::nullopt;
    // The root is named by its ACPI UID. Without a usable number no path is given, as a guessed
    // root could point to another device.
    if (!uidNumber || *uidNumber < 0) {
        return std::nullopt;
    }
    std::string path = "PciRoot(0x" + lowerHex(static_cast<unsigned>(*uidNumber)) + ")";
    for (std::size_t i = 1; i < parts.size(); ++i) {
        if (!isPciAddress(parts[i])) {
            // A bridge into another domain (such as Intel VMD) has no place in the device path
            // from this root.
            return std::nullopt;
        }
        // isPciAddress has already confirmed two digits before the dot and one after it, so these
        // positions are valid. Both are hexadecimal: "1f.3" yields Pci(0x1f,0x3).
        const auto dot = parts[i].rfind('.');
        const auto slot = parseHex(parts[i].substr(dot - 2, 2));
        const auto func = parseHex(parts[i].substr(dot + 1));
        path += "/Pci(0x" + lowerHex(static_cast<unsigned>(slot.value_or(0))) + ",0x" +
                lowerHex(static_cast<unsigned>(func.value_or(0))) + ")";
    }
    return path;
}

Json devicePropertiesOf(const KernelFiles& files, const std::string& sysfsPath) {
    Json properties = Json::object();
    if (auto acpi = acpiPathOf(files, sysfsPath)) {
        properties[recordkey::kAcpiPath] = std::move(*acpi);
    }
    if (auto pci = pciPathOf(files, sysfsPath)) {
        properties[recordkey::kPciPath] = std::move(*pci);
    }
    if (isPciAddress(baseName(sysfsPath))) {
        if (const auto classCode = readHexFile(files, sysfsPath + "/class")) {
            // Takes the middle byte of the class code and writes it in decimal: 0x010802 gives
            // "8".
            properties["SubClass"] = std::to_string((*classCode >> 8) & 0xFF);
        }
    } else if (auto product = files.readLine(sysfsPath + "/product");
               product && !product->empty()) {
        properties["Description"] = std::move(*product);
    }
    return properties;
}

} // namespace quelbo
