/*
 * Turns what the kernel and udev publish about this machine into JSON records for firmware,
 * processors, motherboard, operating system, memory modules and disks. Each category function
 * works alone on the KernelFiles it is given: it reads the paths it needs, lets the helpers in the
 * unnamed namespace parse them, and fills one object or array. What could not be found is
 * collected in a LeftOut that lives for that one call. Its destructor writes nothing, so a
 * function has to call write() itself once the last add() is done. No state is kept between calls.
 */
#include "knowledge/identification/cpu_identification.h"
#include "backends/linux/linux_probes.h"
#include "backends/linux/sysfs_devices.h"
#include "model/records.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <utility>

namespace quelbo {

namespace {

// The trailing slash matters: field names are appended to this directly.
constexpr std::string_view kDmiId = "/sys/class/dmi/id/";

// One field of /sys/class/dmi/id. The serial numbers there are readable by root only.
std::optional<std::string> dmiField(const KernelFiles& files, std::string_view field,
                                    LeftOut& leftOut) {
    // A field that reads as blank gives nothing and is not noted as left out, because the file was
    // there and readable. The other outcomes each add a reason.
    const FileRead file = files.read(std::string(kDmiId) + std::string(field));
    if (file.ok()) {
        std::string value(trimWhitespace(file.bytes));
        if (!value.empty()) {
            return value;
        }
        return std::nullopt;
    }
    if (file.status == ReadStatus::Denied) {
        leftOut.add(std::string(field) + " (readable by root only)");
    } else if (!files.exists(kDmiId)) {
        // This text does not contain the field name, so when the whole folder is missing every
        // field adds the same sentence and LeftOut keeps it once.
        leftOut.add("the firmware's DMI data (" + std::string(kDmiId) + " is missing)");
    } else {
        leftOut.add(std::string(field) + " (not in the DMI data)");
    }
    return std::nullopt;
}

// An absent value leaves the key out of the object altogether; no null or empty text is stored in
// its place.
void putText(Json& object, const char* key, std::optional<std::string> value) {
    if (value) {
        object[key] = std::move(*value);
    }
}

// The running kernel's name wins; /etc/hostname is asked when that is unreadable or empty. An
// empty name from the second file counts as no name.
std::optional<std::string> hostName(const KernelFiles& files) {
    auto name = files.readLine("/proc/sys/kernel/hostname");
    if (!name || name->empty()) {
        name = files.readLine("/etc/hostname");
    }
    if (name && name->empty()) {
        return std::nullopt;
    }
    return name;
}

// /proc/cpuinfo as one key -> value map per logical processor.
std::vector<std::map<std::string, std::string>> cpuinfoBlocks(std::string_view text) {
    // Starting with one empty map keeps blocks.back() valid from the first line on. Text without
    // any key leaves that map empty, and it is removed at the end, so the result is then an empty
    // vector.
    std::vector<std::map<std::string, std::string>> blocks(1);
    for (const std::string& line : splitLines(text)) {
        const auto colon = line.find(':');
        if (colon == std::string::npos) {
            // A blank line closes a block only if the block holds something, so several blank
            // lines in a row do not produce empty processors. A line with text but no colon is
            // skipped.
            if (!trimWhitespace(line).empty() || blocks.back().empty()) {
                continue;
            }
            blocks.emplace_back();
            continue;
        }
        // The split is at the first colon, so later colons stay in the value. Trimming removes the
        // tabs the kernel puts before the colon; without it a lookup of "model name" would fail. A
        // key repeated within a block keeps its last value.
        blocks.back()[std::string(trimWhitespace(std::string_view(line).substr(0, colon)))] =
            std::string(trimWhitespace(std::string_view(line).substr(colon + 1)));
    }
    if (blocks.back().empty()) {
        blocks.pop_back();
    }
    return blocks;
}

// Compares whole words, which a plain substring search would not: in "lahf_lm lm" the first word
// is passed over although it ends in "lm", and the match comes from the second. When no blank is
// left, substr(0, npos) is the entire rest, so the last flag is compared too.
bool hasFlag(const std::string& flags, std::string_view flag) {
    std::string_view rest = flags;
    while (!rest.empty()) {
        const auto blank = rest.find(' ');
        if (rest.substr(0, blank) == flag) {
            return true;
        }
        if (blank == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(blank + 1);
    }
    return false;
}

// Gives nothing both for a missing key and for text that parseDecimal rejects, so callers need a
// single check.
std::optional<std::int64_t> numberOf(const std::map<std::string, std::string>& block,
                                     const char* key) {
    const auto found = block.find(key);
    if (found == block.end()) {
        return std::nullopt;
    }
    const auto value = parseDecimal(found->second);
    return value ? std::optional<std::int64_t>(*value) : std::nullopt;
}

// The SMBIOS memory type names as udev and dmidecode print them, by type code.
constexpr std::pair<std::string_view, int> kMemoryTypeCodes[] = {
    {"Other", 0x01},  {"Unknown", 0x02}, {"DRAM", 0x03},  {"EDRAM", 0x04}, {"VRAM", 0x05},
    {"SRAM", 0x06},   {"RAM", 0x07},     {"ROM", 0x08},   {"Flash", 0x09}, {"EEPROM", 0x0A},
    {"FEPROM", 0x0B}, {"EPROM", 0x0C},   {"CDRAM", 0x0D}, {"3DRAM", 0x0E}, {"SDRAM", 0x0F},
    {"SGRAM", 0x10},  {"RDRAM", 0x11},   {"DDR", 0x12},   {"DDR2", 0x13},  {"DDR2 FB-DIMM", 0x14},
    {"DDR3", 0x18},   {"FBD2", 0x19},    {"DDR4", 0x1A},  {"LPDDR", 0x1B}, {"LPDDR2", 0x1C},
    {"LPDDR3", 0x1D}, {"LPDDR4", 0x1E},  {"HBM", 0x20},   {"HBM2", 0x21},  {"DDR5", 0x22},
    {"LPDDR5", 0x23}, {"HBM3", 0x24},
};

// The match is exact, including case. "DDR4" gives 0x1A, which is 26, the same number the raw DMI
// table holds for it, so both memory sources fill SMBIOSMemoryType alike. An unlisted name gives
// nothing.
std::optional<int> memoryTypeCode(std::string_view name) {
    for (const auto& [text, code] : kMemoryTypeCodes) {
        if (text == name) {
            return code;
        }
    }
    return std::nullopt;
}

// Reads two bytes in little-endian order: 0x34 0x12 becomes 0x1234. The casts to unsigned char
// prevent sign extension of bytes from 0x80 up. There is no bounds check, so the caller must know
// that at + 1 lies inside the string.
std::uint16_t word(const std::string& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      static_cast<unsigned char>(bytes[at + 1]) << 8);
}

// The low word comes first, and the caller must guarantee four bytes from `at`.
std::uint32_t dword(const std::string& bytes, std::size_t at) {
    return word(bytes, at) | static_cast<std::uint32_t>(word(bytes, at + 2)) << 16;
}

// The memory devices (SMBIOS type 17) of a raw DMI table, one object per installed module.
Json modulesFromDmiTable(const std::string& table) {
    Json modules = Json::array();
    std::size_t at = 0;
    // Four bytes are the structure header: type, length and a two-byte handle. Anything shorter
    // left at the end is ignored.
    while (at + 4 <= table.size()) {
        const auto type = static_cast<unsigned char>(table[at]);
        const auto length = static_cast<unsigned char>(table[at + 1]);
        // The length covers the header, so less than 4 is malformed. Stopping here also keeps the
        // field reads below inside the table; modules found so far are still returned.
        if (length < 4 || at + length > table.size()) {
            break;
        }
        // The strings follow the formatted part, each NUL-terminated, the set ended by a NUL.
        std::vector<std::string> strings;
        std::size_t next = at + length;
        while (next < table.size() && table[next] != '\0') {
            const auto end = table.find('\0', next);
            // A string without its NUL means the table is cut off. Moving to the end makes this
            // the last structure, though its fields are still evaluated with the strings collected
            // so far.
            if (end == std::string::npos) {
                next = table.size();
                break;
            }
            // A string that is blank after trimming is still stored, because fields refer to
            // strings by position and dropping one would shift all later numbers.
            strings.emplace_back(trimWhitespace(std::string_view(table).substr(next, end - next)));
            next = end + 1;
        }
        // A structure without strings is followed by two NULs, one with strings by a single extra
        // NUL. With length 27 at offset 0 and no strings, `next` is 27 and the next structure
        // starts at 29. With strings "A" and "B", the closing NUL is at 31 and the next structure
        // starts at 32.
        next = (next < table.size() && next == at + length) ? next + 2 : next + 1;
        // Resolves a string field. The byte at the offset is a string number counted from 1, so 2
        // means strings[1], and 0 means no string. An offset beyond the structure's length belongs
        // to a later SMBIOS revision than the one that wrote it, and gives nothing.
        auto text = [&](std::size_t offset) -> std::optional<std::string> {
            if (offset >= length) {
                return std::nullopt;
            }
            const auto index = static_cast<unsigned char>(table[at + offset]);
            if (index == 0 || index > strings.size() || strings[index - 1].empty()) {
                return std::nullopt;
            }
            return strings[index - 1];
        };
        // Type 127 is the SMBIOS end-of-table marker; bytes after it are not structures.
        if (type == 127) {
            break;
        }
        // 0x15 bytes reach past the size, locator and type fields read without a further check
        // below. The fields added later each test the length before they are read.
        if (type == 17 && length >= 0x15) {
            const std::uint16_t size = word(table, at + 0x0C);
            std::optional<std::int64_t> bytes;
            // 0x7FFF says that the size did not fit the 16-bit field and stands in the extended
            // field at 0x1C, in megabytes with the top bit reserved. An extended value of 32768
            // gives 32768 << 20, or 34359738368 bytes.
            if (size == 0x7FFF && length >= 0x20) {
                bytes = static_cast<std::int64_t>(dword(table, at + 0x1C) & 0x7FFFFFFF) << 20;
            } else if (size != 0xFFFF && size != 0) {
                // Bit 15 selects the unit: kilobytes when set, megabytes when clear. 0x4000 is
                // 16384 MB, or 17179869184 bytes; 0x8200 is 512 KB, or 524288 bytes.
                bytes = (size & 0x8000) ? static_cast<std::int64_t>(size & 0x7FFF) << 10
                                        : static_cast<std::int64_t>(size) << 20;
            }
            // Size 0 is an empty slot and is not listed. 0xFFFF means an unknown size: that module
            // is listed, but without Capacity.
            if (size != 0) {
                Json module = Json::object();
                putText(module, "BankLabel", text(0x11));
                if (bytes) {
                    module["Capacity"] = *bytes;
                }
                // Zero stands for an unknown speed in SMBIOS, so the key is left out. The same
                // holds for Speed below.
                if (length >= 0x22 && word(table, at + 0x20) != 0) {
                    module["ConfiguredClockSpeed"] = word(table, at + 0x20);
                }
                putText(module, "DeviceLocator", text(0x10));
                putText(module, "Manufacturer", text(0x17));
                putText(module, "PartNumber", text(0x1A));
                putText(module, "SerialNumber", text(0x18));
                module["SMBIOSMemoryType"] = static_cast<unsigned char>(table[at + 0x12]);
                if (length >= 0x17 && word(table, at + 0x15) != 0) {
                    module["Speed"] = word(table, at + 0x15);
                }
                modules.push_back(std::move(module));
            }
        }
        at = next;
    }
    return modules;
}

// The memory devices udev recorded from the DMI table (its dmi_memory_id helper runs as root),
// readable by every user.
Json modulesFromUdev(const std::string& database) {
    std::map<std::string, std::string> properties;
    for (const std::string& line : splitLines(database)) {
        // In udev's database the property lines start with "E:"; the other lines are of no use
        // here.
        if (line.starts_with("E:")) {
            const auto equals = line.find('=');
            if (equals != std::string::npos) {
                // The key runs from behind "E:" up to the first equals sign. In
                // "E:MEMORY_DEVICE_0_SIZE=17179869184" that sign is at 22, so 20 characters are
                // taken. Further equals signs stay in the value.
                properties[line.substr(2, equals - 2)] = line.substr(equals + 1);
            }
        }
    }
    Json modules = Json::array();
    for (int index = 0;; ++index) {
        // The closing underscore keeps device 1 from matching the properties of device 10.
        const std::string prefix = "MEMORY_DEVICE_" + std::to_string(index) + "_";
        auto property = [&](const char* name) -> std::optional<std::string> {
            const auto found = properties.find(prefix + name);
            if (found == properties.end() || trimWhitespace(found->second).empty()) {
                return std::nullopt;
            }
            return std::string(trimWhitespace(found->second));
        };
        const bool any = std::any_of(properties.begin(), properties.end(),
                                     [&](const auto& p) { return p.first.starts_with(prefix); });
        // The database gives no count that is used here, so the first number without any property
        // ends the loop. Devices must therefore be numbered without gaps.
        if (!any) {
            break;
        }
        // An empty slot is skipped rather than ending the loop, since later slots may be filled. A
        // device without a PRESENT property is taken as installed.
        if (property("PRESENT") == "0") {
            continue;
        }
        Json module = Json::object();
        putText(module, "BankLabel", property("BANK_LOCATOR"));
        // The size goes into Capacity unscaled, unlike the raw table's fields. Text that is not a
        // number leaves the key out.
        if (const auto size = property("SIZE"); size && parseDecimal(*size)) {
            module["Capacity"] = *parseDecimal(*size);
        }
        if (const auto speed = property("CONFIGURED_SPEED_MTS"); speed && parseDecimal(*speed)) {
            module["ConfiguredClockSpeed"] = *parseDecimal(*speed);
        }
        putText(module, "DeviceLocator", property("LOCATOR"));
        putText(module, "Manufacturer", property("MANUFACTURER"));
        putText(module, "PartNumber", property("PART_NUMBER"));
        putText(module, "SerialNumber", property("SERIAL_NUMBER"));
        if (const auto type = property("TYPE"); type && memoryTypeCode(*type)) {
            module["SMBIOSMemoryType"] = *memoryTypeCode(*type);
        }
        if (const auto speed = property("SPEED_MTS"); speed && parseDecimal(*speed)) {
            module["Speed"] = *parseDecimal(*speed);
        }
        modules.push_back(std::move(module));
    }
    return modules;
}

// Whether a PCI function on the way from the root to the device runs in RAID mode: Windows
// then reports the disk's bus as RAID.
bool behindRaidController(const KernelFiles& files, std::string_view sysfsPath) {
    std::string_view path = sysfsPath;
    while (path.size() > 1) {
        if (isPciAddress(baseName(path))) {
            const auto classCode = files.readLine(std::string(path) + "/class");
            const auto value = classCode ? parseHex(*classCode) : std::nullopt;
            // A PCI class value holds class, subclass and programming interface in one byte each.
            // Shifting 0x010400 right by 8 drops the interface and leaves 0x0104, a RAID mass
            // storage controller.
            if (value && (*value >> 8) == 0x0104) {
                return true;
            }
        }
        path = parentPath(path);
    }
    return false;
}

// The slash in front ties the prefix to the start of a component: "usb" matches "/usb1" but not
// "/xusb1".
bool hasComponentStartingWith(std::string_view path, std::string_view prefix) {
    return path.find("/" + std::string(prefix)) != std::string_view::npos;
}

} // namespace

void LeftOut::add(const std::string& what) {
    // Items keep the order in which they were first added, which is also their order in the
    // diagnostic line.
    if (std::find(items_.begin(), items_.end(), what) == items_.end()) {
        items_.push_back(what);
    }
}

void LeftOut::write() const {
    if (items_.empty()) {
        return;
    }
    std::string text;
    for (const std::string& item : items_) {
        if (!text.empty()) {
            text += "; ";
        }
        text += item;
    }
    diagnostics_.write("Linux: " + category_ + " leaves out: ", text);
}

Json linuxBios(const KernelFiles& files, DiagnosticLog& diagnostics) {
    LeftOut leftOut("BIOS", diagnostics);
    Json bios = Json::object();
    // One reading serves both keys, so Name and Version cannot differ.
    const auto version = dmiField(files, "bios_version", leftOut);
    putText(bios, "Name", version);
    putText(bios, "Version", version);
    putText(bios, "Manufacturer", dmiField(files, "bios_vendor", leftOut));
    leftOut.write();
    return bios;
}

Json linuxProcessors(const KernelFiles& files, const CpuidSource& cpuid, bool overview,
                     DiagnosticLog& diagnostics) {
    LeftOut leftOut("CPU", diagnostics);
    const FileRead cpuinfo = files.read("/proc/cpuinfo");
    if (!cpuinfo.ok()) {
        leftOut.add("every processor (/proc/cpuinfo is unreadable)");
        leftOut.write();
        return Json::array();
    }
    // One record per package, in the order of the packages' first logical processors.
    std::vector<std::string> packageOrder;
    std::map<std::string, std::vector<std::map<std::string, std::string>>> packages;
    for (auto& block : cpuinfoBlocks(cpuinfo.bytes)) {
        const auto physical = block.find("physical id");
        // Without a "physical id" line, as on some virtual machines and architectures, all logical
        // processors fall into one package "0".
        const std::string package = physical == block.end() ? "0" : physical->second;
        if (!packages.contains(package)) {
            packageOrder.push_back(package);
        }
        // The block is moved only after the package id was copied out of it; `physical` must not
        // be used from here on.
        packages[package].push_back(std::move(block));
    }

    // Read once from the first logical processor and applied to all packages.
    const auto maxKhz = files.readLine("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq");
    Json list = Json::array();
    int deviceIndex = 0;
    try {
        for (const std::string& package : packageOrder) {
            const auto& logical = packages[package];
            // A package enters packageOrder just before its first block is stored, so front() has
            // an element. The package-wide values are taken from this block alone.
            const auto& first = logical.front();
            auto text = [&](const char* key) -> OptText {
                const auto found = first.find(key);
                return found == first.end() ? OptText{} : OptText{found->second};
            };
            CpuInfo cpu;
            cpu.manufacturer = text("vendor_id");
            cpu.name = text("model name");
            cpu.numberOfCores = numberOf(first, "cpu cores");
            cpu.numberOfEnabledCore = cpu.numberOfCores;
            // Counts the blocks, whereas the cores come from the kernel's own per-package number:
            // 8 cores with two threads each give 16 here.
            cpu.numberOfLogicalProcessors = static_cast<std::int64_t>(logical.size());
            cpu.threadCount = cpu.numberOfLogicalProcessors;
            const auto family = numberOf(first, "cpu family");
            const auto model = numberOf(first, "model");
            const auto stepping = numberOf(first, "stepping");
            // Windows' caption names the architecture and the CPUID signature, which the
            // codename table is written against.
            if (family && model && stepping && cpu.manufacturer) {
                const std::string architecture =
                    *cpu.manufacturer == "GenuineIntel" ? "Intel64" : "AMD64";
                cpu.caption = architecture + " Family " + std::to_string(*family) + " Model " +
                              std::to_string(*model) + " Stepping " + std::to_string(*stepping);
                cpu.description = cpu.caption;
            }
            const auto flags = first.find("flags");
            if (flags != first.end()) {
                // 9 is x64 in Win32_Processor.Architecture; lm is the 64-bit long mode flag.
                cpu.architecture = hasFlag(flags->second, "lm") ? 9 : 0;
                // The kernel drops vmx when the firmware keeps VT-x locked off.
                cpu.virtualizationFirmwareEnabled =
                    hasFlag(flags->second, "vmx") || hasFlag(flags->second, "svm");
            }
            // Numbered by position in the list, not by the kernel's physical id, which may have
            // gaps.
            cpu.deviceId = "CPU" + std::to_string(deviceIndex++);
            cpu.processorType = 3; // a central processor
            if (maxKhz && parseDecimal(*maxKhz)) {
                // cpufreq counts in kHz and the record in MHz: 4700000 becomes 4700.
                cpu.maxClockSpeed = *parseDecimal(*maxKhz) / 1000;
            }
            // Windows' ProcessorId: CPUID leaf 1, EDX then EAX.
            const CpuidRegisters leaf1 = cpuid.cpuid(1);
            // Index 3 is EDX and 0 is EAX. EDX 0xBFEBFBFF with EAX 0x000906EA gives
            // "BFEBFBFF000906EA"; the zero filling keeps the text at 16 digits.
            cpu.processorId = hexText(leaf1[3], 8) + hexText(leaf1[0], 8);
            cpu.codename = identifyCpuCodename(cpu.name.value_or(""), cpu.caption.value_or(""));
            if (!overview) {
                cpu.simdFeatures = detectSimdFeatures(cpuid);
            }
            list.push_back(cpu.toJson());
        }
    } catch (const std::exception& error) {
        // An error in one package discards the packages already built as well, and the notes
        // collected in leftOut are not written on this path.
        diagnostics.write("Error CPU info: ", error.what());
        return Json::array();
    }
    leftOut.add("Family and SocketDesignation (the firmware's processor record)");
    if (!maxKhz) {
        leftOut.add("MaxClockSpeed (no cpufreq data)");
    }
    leftOut.write();
    return list;
}

Json linuxMotherboard(const KernelFiles& files, const std::string& chipset,
                      DiagnosticLog& diagnostics) {
    LeftOut leftOut("Motherboard", diagnostics);
    auto manufacturer = dmiField(files, "board_vendor", leftOut);
    // The system vendor is asked when the board vendor is missing or blank. A note about an
    // unreadable board_vendor remains even if sys_vendor then supplies the name.
    if (!manufacturer) {
        manufacturer = dmiField(files, "sys_vendor", leftOut);
    }
    Json board = Json::object();
    // Unlike the BIOS record, this one keeps its keys when a value is missing and stores empty
    // text.
    board["Manufacturer"] = manufacturer.value_or("");
    board["Model"] = dmiField(files, "product_name", leftOut).value_or("");
    board["Name"] = hostName(files).value_or("");
    board["Chipset"] = chipset;
    board["Product"] = dmiField(files, "board_name", leftOut).value_or("");

    // The FADT's preferred power profile is what Windows reports as PCSystemType: 2 mobile,
    // 8 tablet. Without it the SMBIOS chassis type tells portables apart.
    bool laptop = false;
    const auto profile = files.readLine("/sys/firmware/acpi/pm_profile");
    // chassis_type is read only if the power profile is missing or not a number, so it is not
    // reported as left out when it was not needed. A profile of 1 gives "Desktop" whatever the
    // chassis says; without a profile, chassis type 10 gives "Laptop" and 3 gives "Desktop".
    if (profile && parseDecimal(*profile)) {
        const auto value = *parseDecimal(*profile);
        laptop = value == 2 || value == 8;
    } else if (const auto chassis = dmiField(files, "chassis_type", leftOut);
               chassis && parseDecimal(*chassis)) {
        const auto value = *parseDecimal(*chassis);
        // Portable, Laptop, Notebook, Sub Notebook, Tablet, Convertible, Detachable.
        laptop = value == 8 || value == 9 || value == 10 || value == 14 || value == 30 ||
                 value == 31 || value == 32;
    }
    board["Platform"] = laptop ? "Laptop" : "Desktop";
    leftOut.write();
    return board;
}

Json linuxOperatingSystem(const KernelFiles& files, DiagnosticLog& diagnostics) {
    LeftOut leftOut("OperatingSystem", diagnostics);
    Json system = Json::object();
    FileRead release = files.read("/etc/os-release");
    // /etc/os-release takes precedence over the copy under /usr/lib, as the os-release convention
    // requires.
    if (!release.ok()) {
        release = files.read("/usr/lib/os-release");
    }
    std::optional<std::string> caption;
    for (const std::string& line : splitLines(release.bytes)) {
        if (line.starts_with("PRETTY_NAME=")) {
            std::string value(trimWhitespace(std::string_view(line).substr(12)));
            // At least two characters are required so that a lone quote is not taken as both the
            // opening and the closing one.
            if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                value.back() == value.front()) {
                value = value.substr(1, value.size() - 2);
            }
            // Shell quoting: a backslash keeps the next character.
            std::string unescaped;
            for (std::size_t i = 0; i < value.size(); ++i) {
                // The character after a backslash is copied without being examined, so two
                // backslashes yield one. A backslash at the very end has nothing to protect and is
                // kept.
                if (value[i] == '\\' && i + 1 < value.size()) {
                    ++i;
                }
                unescaped += value[i];
            }
            // There is no break, so a repeated PRETTY_NAME ends with the last one, as it would in
            // a shell.
            caption = unescaped;
        }
    }
    if (!caption) {
        leftOut.add("Caption (no os-release)");
    }
    putText(system, "Caption", caption);
    putText(system, "CSName", hostName(files));
    if (const auto arch = files.readLine("/proc/sys/kernel/arch")) {
        // "x86_64" and "aarch64" carry the 64 in their names; s390x is 64-bit without saying so
        // and needs its own test. Names such as "i686" fall through to 32-bit.
        system["OSArchitecture"] =
            (arch->find("64") != std::string::npos || *arch == "s390x") ? "64-bit" : "32-bit";
    } else {
        leftOut.add("OSArchitecture (/proc/sys/kernel/arch is missing)");
    }
    putText(system, "BuildNumber", files.readLine("/proc/sys/kernel/osrelease"));
    leftOut.add("SerialNumber (Windows' product ID has no Linux counterpart)");
    leftOut.write();
    return system;
}

Json linuxMemory(const KernelFiles& files, DiagnosticLog& diagnostics) {
    LeftOut leftOut("Memory", diagnostics);
    // The raw table is preferred and usually needs root. The udev record is tried only when the
    // table could not be read, not when it was read but listed no modules.
    const FileRead table = files.read("/sys/firmware/dmi/tables/DMI");
    Json modules = Json::array();
    if (table.ok()) {
        modules = modulesFromDmiTable(table.bytes);
    } else {
        const FileRead udev = files.read("/run/udev/data/+dmi:id");
        // The udev file can exist without memory properties, so its content is checked too.
        // Otherwise the user would get an empty list with no reason given.
        if (udev.ok() && udev.bytes.find("MEMORY_DEVICE_") != std::string::npos) {
            modules = modulesFromUdev(udev.bytes);
        } else if (table.status == ReadStatus::Denied) {
            leftOut.add("every memory module (module details need root: the DMI table is "
                        "readable by root only, and udev recorded no memory devices)");
        } else {
            leftOut.add("every memory module (no DMI table and no udev memory data)");
        }
    }
    if (!modules.empty()) {
        leftOut.add("MemoryType (Windows' own memory type code)");
    }
    leftOut.write();
    return modules;
}

Json linuxDisks(const KernelFiles& files, DiagnosticLog& diagnostics) {
    LeftOut leftOut("Disk", diagnostics);
    Json disks = Json::array();
    for (const std::string& name : files.list("/sys/block")) {
        const std::string block = "/sys/block/" + name;
        // The entries in /sys/block are links. The resolved path runs through the controllers and
        // buses above the disk, and the bus tests below depend on it.
        const auto real = files.resolve(block);
        // Loop, RAM and device-mapper disks have no device behind them.
        if (!real || !files.exists(block + "/device")) {
            continue;
        }
        // SCSI type 5 is an optical drive, which Windows does not count as a physical disk.
        if (files.readLine(block + "/device/type") == "5") {
            continue;
        }
        const auto sectors = files.readLine(block + "/size");
        const auto sectorCount = sectors ? parseDecimal(*sectors) : std::nullopt;
        // A size of 0 is typical of a card reader without a card, so no disk is reported. The
        // count is used further down for the size: 1953525168 sectors make 1000204886016 bytes.
        if (!sectorCount || *sectorCount == 0) {
            continue;
        }
        Json disk = Json::object();
        auto model = files.readLine(block + "/device/model");
        // MMC and SD cards have no model file; their product name is in "name".
        if (!model || model->empty()) {
            model = files.readLine(block + "/device/name");
        }
        putText(disk, "Model", model);

        std::optional<std::string> bus;
        // The first match wins, so the order matters. RAID goes first because a disk behind such a
        // controller may also match a later test. The "host" test goes last because SATA, USB and
        // SAS disks also have a SCSI host in their path, and would all be called SCSI.
        if (behindRaidController(files, *real)) {
            bus = "RAID";
        } else if (real->find("/nvme/") != std::string::npos) {
            bus = "NVMe";
        } else if (hasComponentStartingWith(*real, "usb")) {
            bus = "USB";
        } else if (hasComponentStartingWith(*real, "ata")) {
            bus = "SATA";
        } else if (real->find("/mmc_host/") != std::string::npos) {
            bus = files.readLine(block + "/device/type") == "MMC" ? "MMC" : "SD";
        } else if (hasComponentStartingWith(*real, "end_device-")) {
            bus = "SAS";
        } else if (hasComponentStartingWith(*real, "host")) {
            bus = "SCSI";
        } else {
            leftOut.add("BusType of " + name + " (a bus Windows has no name for)");
        }
        putText(disk, "BusType", bus);

        // A missing file or any other content leaves MediaType out.
        if (const auto rotational = files.readLine(block + "/queue/rotational")) {
            if (*rotational == "0") {
                disk["MediaType"] = "SSD";
            } else if (*rotational == "1") {
                disk["MediaType"] = "HDD";
            }
        }
        // The kernel counts a disk's size in 512-byte sectors whatever its sector size.
        disk["Size"] = *sectorCount * 512;
        // The identifier sits beside the block device for some drivers, such as NVMe, and below
        // "device" for SCSI disks.
        auto uniqueId = files.readLine(block + "/wwid");
        if (!uniqueId) {
            uniqueId = files.readLine(block + "/device/wwid");
        }
        putText(disk, "UniqueId", uniqueId);
        putText(disk, "FriendlyName", model);
        if (const auto vendor = files.readLine(block + "/device/vendor");
            real->find("/target") != std::string::npos && vendor && !vendor->empty() &&
            *vendor != "ATA") {
            // Only SCSI disks (SATA, USB, SAS) name their vendor in this file, and libata
            // writes "ATA" there for every SATA disk: only real vendors count.
            disk["Manufacturer"] = *vendor;
        }
        auto serial = files.readLine(block + "/device/serial");
        if (!serial || serial->empty()) {
            // "dev" holds the major and minor number, by which udev names its block device
            // records: "8:0" leads to /run/udev/data/b8:0.
            if (const auto numbers = files.readLine(block + "/dev")) {
                const FileRead udev = files.read("/run/udev/data/b" + *numbers);
                for (const std::string& line : splitLines(udev.bytes)) {
                    if (line.starts_with("E:ID_SERIAL_SHORT=")) {
                        // 18 is the length of "E:ID_SERIAL_SHORT=".
                        serial = line.substr(18);
                    }
                }
            }
        }
        if (serial && !serial->empty()) {
            disk["SerialNumber"] = *serial;
        } else {
            leftOut.add("SerialNumber of " + name + " (neither the device nor udev tell it)");
        }
        for (const auto& [file, key] :
             {std::pair{"/queue/physical_block_size", "PhysicalSectorSize"},
              std::pair{"/queue/logical_block_size", "LogicalSectorSize"}}) {
            // Each size is handled separately, so one unreadable file does not cost the other its
            // key.
            if (const auto size = files.readLine(block + file); size && parseDecimal(*size)) {
                disk[key] = *parseDecimal(*size);
            }
        }
        disks.push_back(std::move(disk));
    }
    if (!disks.empty()) {
        leftOut.add("HealthStatus (Windows' storage health has no kernel counterpart)");
    }
    leftOut.write();
    return disks;
}

} // namespace quelbo
