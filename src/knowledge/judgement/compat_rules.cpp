#include "knowledge/judgement/compat_rules.h"

#include "model/text.h"

#include <limits>
#include <unordered_map>

namespace quelbo {
namespace {

// The 64 bits of an integer text: a signed decimal (two's complement when negative) or a
// 0x-prefixed hexadecimal of at most 64 bits. None for anything else, including values out of
// range, so that garbage never reads as a set bit.
std::optional<std::uint64_t> parseIntegerBits(std::string_view text) {
    text = trimWhitespace(text);
    const NumberReading hex = readUnsigned(text, {.base = 16, .hexPrefix = true});
    if (hex.error != NumberError::MissingPrefix) {
        return hex.ok() ? std::optional<std::uint64_t>(hex.value) : std::nullopt;
    }

    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // The magnitude of the most negative int64 is one more than the largest positive one.
    const std::uint64_t limit =
        static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + (negative ? 1 : 0);
    const NumberReading magnitude = readUnsigned(text, {.base = 10, .maximum = limit});
    if (!magnitude.ok()) {
        return std::nullopt;
    }
    return negative ? std::uint64_t{0} - magnitude.value : magnitude.value;
}

const std::unordered_map<std::string_view, std::string_view>& boardBrandIndex() {
    static const std::unordered_map<std::string_view, std::string_view> index = [] {
        std::unordered_map<std::string_view, std::string_view> map;
        for (const auto& row : boardBrandNames()) {
            map.emplace(row.brandWord, row.localName);
        }
        return map;
    }();
    return index;
}

} // namespace

std::string_view nvmeModelWord(std::string_view entry) {
    const auto blank = entry.find(' ');
    if (blank == std::string_view::npos) {
        return {};
    }
    const auto word = entry.substr(blank + 1);
    return word.substr(0, word.find(' '));
}

bool isDiskSupported(const DiskInfo& disk) {
    if (disk.busType != "NVMe") {
        return true;
    }
    // An NVMe disk that cannot be checked is not vouched for.
    if (!disk.friendlyName) {
        return false;
    }
    for (const auto entry : unsupportedNvmeModels()) {
        if (disk.friendlyName->find(nvmeModelWord(entry)) != std::string::npos) {
            return false;
        }
    }
    return true;
}

bool needsAhciMode(const DiskInfo& disk) {
    if (!disk.busType) {
        return false;
    }
    const std::string bus = asciiUpper(*disk.busType);
    return bus == "ATA" || bus == "RAID" || bus == "IDE";
}

bool isAhciInEffect(std::optional<bool> ahci, std::span<const DiskInfo> disks) {
    if (ahci != true) {
        return false;
    }
    return disks.empty() || !needsAhciMode(disks.front());
}

bool isResizableBarEnabled(const GpuDevice& gpu) {
    if (!gpu.barType || gpu.barType->empty()) {
        return false;
    }
    const std::uint64_t bits = parseIntegerBits(*gpu.barType).value_or(0);
    return (bits & 0x1000000u) != 0;
}

bool isAbove4GDecodingEnabled(const GpuDevice& gpu) {
    return gpu.above4GDecode == "1";
}

bool firmwareSettingShouldBeOn(FirmwareSetting setting) {
    switch (setting) {
    case FirmwareSetting::SecureBoot:
    case FirmwareSetting::Csm:
    case FirmwareSetting::ResizableBar:
        return false;
    case FirmwareSetting::Above4GDecoding:
    case FirmwareSetting::Ahci:
        return true;
    }
    return false;
}

std::vector<FirmwareSettingState> judgeFirmwareSettings(const SystemSnapshot& snapshot,
                                                        const GpuDevice* referenceGpu) {
    std::vector<FirmwareSettingState> states;
    if (snapshot.secureBoot) {
        states.push_back({FirmwareSetting::SecureBoot, *snapshot.secureBoot});
    }
    if (snapshot.csm) {
        states.push_back({FirmwareSetting::Csm, *snapshot.csm});
    }
    if (referenceGpu != nullptr) {
        states.push_back({FirmwareSetting::ResizableBar, isResizableBarEnabled(*referenceGpu)});
        states.push_back(
            {FirmwareSetting::Above4GDecoding, isAbove4GDecodingEnabled(*referenceGpu)});
    }
    const std::span<const DiskInfo> disks =
        snapshot.disk ? std::span<const DiskInfo>(*snapshot.disk) : std::span<const DiskInfo>();
    states.push_back({FirmwareSetting::Ahci, isAhciInEffect(snapshot.ahci, disks)});
    return states;
}

std::string formatDiskSize(std::optional<std::int64_t> bytes) {
    if (!bytes) {
        return {};
    }
    const std::int64_t n = *bytes;
    if (n < 1024) {
        return std::to_string(n) + " B";
    }
    struct Unit {
        int shift;
        const char* name;
    };
    constexpr Unit kUnits[] = {{10, " KB"}, {20, " MB"}, {30, " GB"}, {40, " TB"}};
    Unit unit{50, " PB"};
    for (const Unit& candidate : kUnits) {
        if (n < (std::int64_t{1} << (candidate.shift + 10))) {
            unit = candidate;
            break;
        }
    }
    // Tenths of the unit, rounded half up, in exact integer arithmetic: the whole units and the
    // remainder are scaled separately so that nothing overflows.
    const auto value = static_cast<std::uint64_t>(n);
    const std::uint64_t whole = value >> unit.shift;
    const std::uint64_t remainder = value & ((std::uint64_t{1} << unit.shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (unit.shift - 1);
    const std::uint64_t tenths = whole * 10 + ((remainder * 10 + half) >> unit.shift);
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + unit.name;
}

std::string bluetoothVendorLabel(const BluetoothDevice& device) {
    if (!device.deviceId || device.deviceId->size() < 4) {
        return {};
    }
    const std::string_view vendor = std::string_view(*device.deviceId).substr(0, 4);
    for (const auto& row : bluetoothVendorIds()) {
        if (row.vendorId == vendor) {
            return std::string(row.label);
        }
    }
    return {};
}

std::string cpuCoreCount(const CpuInfo& cpu) {
    const bool intel = asciiLower(cpu.name.value_or("")).find("intel") != std::string::npos ||
                       asciiLower(cpu.manufacturer.value_or("")).find("intel") != std::string::npos;
    const OptInt& count = intel ? cpu.numberOfCores : cpu.numberOfEnabledCore;
    return count ? std::to_string(*count) : std::string();
}

std::string memoryTypeName(const MemoryModule& module) {
    const std::int64_t code = module.smbiosMemoryType.value_or(0);
    // SMBIOS type codes are unsigned; a negative one can only be a damaged record.
    if (code < 0) {
        return std::string(memoryTypeNames().front());
    }
    if (code >= static_cast<std::int64_t>(memoryTypeNames().size())) {
        return "DDR5";
    }
    return std::string(memoryTypeNames()[static_cast<std::size_t>(code)]);
}

std::int64_t memoryCapacityGb(const MemoryModule& module) {
    return module.capacity.value_or(0) / (std::int64_t{1} << 30);
}

std::string boardBrand(const MotherboardInfo& board) {
    return board.manufacturer.substr(0, board.manufacturer.find(' '));
}

std::optional<std::string> boardBrandLocalName(const MotherboardInfo& board) {
    const std::string brand = boardBrand(board);
    if (brand.empty()) {
        return std::nullopt;
    }
    const auto& index = boardBrandIndex();
    const auto found = index.find(asciiLower(brand));
    if (found == index.end()) {
        return std::nullopt;
    }
    return std::string(found->second);
}

} // namespace quelbo
