#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quelbo {

// The information categories. The order is fixed: the index drives dispatch and the
// expansion of ALL.
enum class WindowsSystemInfoType {
    ALL,
    BIOS,
    CPU,
    Motherboard,
    Monitor,
    Memory,
    Disk,
    DiskController,
    GPU,
    Audio,
    Network,
    Bluetooth,
    OperatingSystem,
    USB,
    Biometric,
    System,
    Input,
    SDCard,
    AHCI,
    HPET,
    SecureBoot,
    CSM,
};

inline constexpr std::size_t kCategoryCount = 22;

inline constexpr std::string_view kSystemInfoOverviewKey = "kSystemInfoOverviewKey";
inline constexpr std::string_view kSystemInfoKey = "kSystemInfoKey";

constexpr std::size_t categoryIndex(WindowsSystemInfoType type) {
    return static_cast<std::size_t>(type);
}

// The key of a category: its value name exactly as written ("CPU", "DiskController").
std::string_view categoryKey(WindowsSystemInfoType type);

// The text form, "WindowsSystemInfoType." followed by the key.
std::string categoryText(WindowsSystemInfoType type);

// The category whose key is exactly this text (case-sensitive), if any.
std::optional<WindowsSystemInfoType> categoryFromKey(std::string_view key);

// A list holding ALL stands for the 21 other categories in index order, whatever else it
// held; any other list is kept as it is.
std::vector<WindowsSystemInfoType>
expandCategories(const std::vector<WindowsSystemInfoType>& requested);

// The categories a tab requests: the overview tab's eleven or the detail tab's fifteen.
const std::vector<WindowsSystemInfoType>& overviewCategories();
const std::vector<WindowsSystemInfoType>& detailCategories();

// The list of the tab owning this snapshot key (overview for "kSystemInfoOverviewKey", detail
// for every other key).
const std::vector<WindowsSystemInfoType>& tabCategories(std::string_view snapshotKey);

// The macOS network driver kinds; only the names are ever shown or compared.
enum class NetWorkType {
    nil,
    AppleIGB,
    AppleIGC,
    RealtekRTL8100,
    RealtekRTL8111,
    AppleIntelE1000e,
    AtherosL1cEthernet,
    AtherosE2200Ethernet,
    BCM5722D,
    IntelMausi,
    LucyRTL8125Ethernet,
    IntelLucy,
};

std::string_view netWorkTypeName(NetWorkType type);
// "NetWorkType." followed by the name.
std::string netWorkTypeText(NetWorkType type);

} // namespace quelbo
