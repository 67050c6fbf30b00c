/*
 * Turns category and network driver values into their stored texts and back, and holds the
 * category lists that detections are built from. The name tables are indexed by enumerator value,
 * so they must follow the order of the enums in the header. DetectionProfile combines a tab's list
 * with its pass and snapshot key, while expandCategories resolves ALL into real categories.
 */
#include "model/categories.h"

namespace quelbo {

namespace {

using T = InfoCategory;

// A new category needs its key at the same position as its enumerator, and kCategoryCount raised.
// A key too few still compiles and leaves an empty text at the end.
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

// Same order as NetworkDriver, with "nil" at index 0 for None.
constexpr std::array<std::string_view, 12> kNetworkDriverNames = {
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

std::string_view categoryKey(InfoCategory type) {
    const auto index = categoryIndex(type);
    // A value outside the enum gives an empty key, which categoryText turns into the bare prefix.
    return index < kKeys.size() ? kKeys[index] : std::string_view{};
}

std::string categoryText(InfoCategory type) {
    return "WindowsSystemInfoType." + std::string(categoryKey(type));
}

std::optional<InfoCategory> categoryFromKey(std::string_view key) {
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
        if (kKeys[i] == key) {
            return static_cast<InfoCategory>(i);
        }
    }
    return std::nullopt;
}

std::vector<InfoCategory> expandCategories(const std::vector<InfoCategory>& requested) {
    for (const auto type : requested) {
        if (type == T::ALL) {
            std::vector<InfoCategory> all;
            all.reserve(kCategoryCount - 1);
            // Starts at 1 to leave out ALL itself, which is index 0.
            for (std::size_t i = 1; i < kCategoryCount; ++i) {
                all.push_back(static_cast<InfoCategory>(i));
            }
            return all;
        }
    }
    // Order and duplicates are kept, and an empty list stays empty.
    return requested;
}

const std::vector<InfoCategory>& overviewCategories() {
    static const std::vector<InfoCategory> list = {
        T::CPU,     T::Motherboard,     T::Memory, T::Disk,       T::Audio, T::GPU,
        T::Network, T::OperatingSystem, T::AHCI,   T::SecureBoot, T::CSM,
    };
    return list;
}

const std::vector<InfoCategory>& detailCategories() {
    static const std::vector<InfoCategory> list = {
        T::CPU,     T::Motherboard,     T::Memory,  T::Disk,           T::Audio,     T::GPU,
        T::Network, T::OperatingSystem, T::Monitor, T::DiskController, T::Bluetooth, T::AHCI,
        T::HPET,    T::SecureBoot,      T::CSM,
    };
    return list;
}

const std::vector<InfoCategory>& tabCategories(std::string_view snapshotKey) {
    return snapshotKey == kOverviewSnapshotKey ? overviewCategories() : detailCategories();
}

DetectionProfile DetectionProfile::ofTab(std::string_view snapshotKey) {
    // One comparison decides both the list and the pass, so the two cannot disagree.
    const bool overview = snapshotKey == kOverviewSnapshotKey;
    return {overview ? overviewCategories() : detailCategories(), overview,
            std::string(snapshotKey)};
}

DetectionProfile DetectionProfile::everything() {
    // The list holds the ALL marker alone, not the 21 categories it stands for.
    return {{InfoCategory::ALL}, false, std::string(kDetailSnapshotKey)};
}

std::string_view networkDriverName(NetworkDriver type) {
    // The index is not checked, so the value must be one of the enumerators.
    return kNetworkDriverNames[static_cast<std::size_t>(type)];
}

std::string networkDriverText(NetworkDriver type) {
    return "NetWorkType." + std::string(networkDriverName(type));
}

} // namespace quelbo
