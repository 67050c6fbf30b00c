#include "model/categories.h"

namespace quelbo {

namespace {

using T = WindowsSystemInfoType;

constexpr std::array<std::string_view, kCategoryCount> kKeys = {
    "ALL",
    "BIOS",
    "CPU",
    "Motherboard",
    "Monitor",
    "Memory",
    "Disk",
    "DiskController",
    "GPU",
    "Audio",
    "Network",
    "Bluetooth",
    "OperatingSystem",
    "USB",
    "Biometric",
    "System",
    "Input",
    "SDCard",
    "AHCI",
    "HPET",
    "SecureBoot",
    "CSM",
};

constexpr std::array<std::string_view, 12> kNetWorkTypeNames = {
    "nil",
    "AppleIGB",
    "AppleIGC",
    "RealtekRTL8100",
    "RealtekRTL8111",
    "AppleIntelE1000e",
    "AtherosL1cEthernet",
    "AtherosE2200Ethernet",
    "BCM5722D",
    "IntelMausi",
    "LucyRTL8125Ethernet",
    "IntelLucy",
};

} // namespace

std::string_view categoryKey(WindowsSystemInfoType type) {
    const auto index = categoryIndex(type);
    return index < kKeys.size() ? kKeys[index] : std::string_view{};
}

std::string categoryText(WindowsSystemInfoType type) {
    return "WindowsSystemInfoType." + std::string(categoryKey(type));
}

std::optional<WindowsSystemInfoType> categoryFromKey(std::string_view key) {
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
        if (kKeys[i] == key) {
            return static_cast<WindowsSystemInfoType>(i);
        }
    }
    return std::nullopt;
}

std::vector<WindowsSystemInfoType>
expandCategories(const std::vector<WindowsSystemInfoType>& requested) {
    for (const auto type : requested) {
        if (type == T::ALL) {
            std::vector<WindowsSystemInfoType> all;
            all.reserve(kCategoryCount - 1);
            for (std::size_t i = 1; i < kCategoryCount; ++i) {
                all.push_back(static_cast<WindowsSystemInfoType>(i));
            }
            return all;
        }
    }
    return requested;
}

const std::vector<WindowsSystemInfoType>& overviewCategories() {
    static const std::vector<WindowsSystemInfoType> list = {
        T::CPU,     T::Motherboard,     T::Memory, T::Disk,       T::Audio, T::GPU,
        T::Network, T::OperatingSystem, T::AHCI,   T::SecureBoot, T::CSM,
    };
    return list;
}

const std::vector<WindowsSystemInfoType>& detailCategories() {
    static const std::vector<WindowsSystemInfoType> list = {
        T::CPU,     T::Motherboard,     T::Memory,  T::Disk,           T::Audio,     T::GPU,
        T::Network, T::OperatingSystem, T::Monitor, T::DiskController, T::Bluetooth, T::AHCI,
        T::HPET,    T::SecureBoot,      T::CSM,
    };
    return list;
}

const std::vector<WindowsSystemInfoType>& tabCategories(std::string_view snapshotKey) {
    return snapshotKey == kSystemInfoOverviewKey ? overviewCategories() : detailCategories();
}

std::string_view netWorkTypeName(NetWorkType type) {
    return kNetWorkTypeNames[static_cast<std::size_t>(type)];
}

std::string netWorkTypeText(NetWorkType type) {
    return "NetWorkType." + std::string(netWorkTypeName(type));
}

} // namespace quelbo
