#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quelbo {

// The identifiers below were renamed for what they hold, but their texts are kept as they
// were: category texts ("WindowsSystemInfoType.CPU"), driver names ("nil", "NetWorkType.")
// and the snapshot keys ("kSystemInfoOverviewKey") are stored in preferences, caches and
// reports written by earlier versions, and must still match them.

// The information categories. The order is fixed: the index drives dispatch and the
// expansion of ALL.
enum class InfoCategory {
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

// The snapshot keys of the overview tab and of the detail tab.
inline constexpr std::string_view kOverviewSnapshotKey = "kSystemInfoOverviewKey";
inline constexpr std::string_view kDetailSnapshotKey = "kSystemInfoKey";

constexpr std::size_t categoryIndex(InfoCategory type) {
    return static_cast<std::size_t>(type);
}

// The key of a category: its value name exactly as written ("CPU", "DiskController").
std::string_view categoryKey(InfoCategory type);

// The text form, "WindowsSystemInfoType." followed by the key.
std::string categoryText(InfoCategory type);

// The category whose key is exactly this text (case-sensitive), if any.
std::optional<InfoCategory> categoryFromKey(std::string_view key);

// A list holding ALL stands for the 21 other categories in index order, whatever else it
// held; any other list is kept as it is.
std::vector<InfoCategory> expandCategories(const std::vector<InfoCategory>& requested);

// The categories a tab requests: the overview tab's eleven or the detail tab's fifteen.
const std::vector<InfoCategory>& overviewCategories();
const std::vector<InfoCategory>& detailCategories();

// The list of the tab owning this snapshot key (overview for "kSystemInfoOverviewKey", detail
// for every other key).
const std::vector<InfoCategory>& tabCategories(std::string_view snapshotKey);

// What one detection is asked for: its categories, whether it is the overview tab's cheaper
// pass (no per-device property queries, no SIMD feature list), and the snapshot key its result
// is kept under.
struct DetectionProfile {
    std::vector<InfoCategory> categories;
    bool overview = false;
    std::string snapshotKey;
    // Categories detected for their device maps alone (HardwareInfoService::deviceMaps): their
    // results stay out of the snapshot, so the tab's stored snapshot and report keep their form.
    std::vector<InfoCategory> mapsOnly = {};

    // The tab owning the snapshot key: the overview tab's categories and cheaper pass for
    // kOverviewSnapshotKey, the detail tab's for every other key.
    static DetectionProfile ofTab(std::string_view snapshotKey);
    // Every category on the detailed pass, kept under the detail tab's key.
    static DetectionProfile everything();

    bool operator==(const DetectionProfile&) const = default;
};

// The macOS network drivers; None stands for an adapter no driver is known for (named "nil").
enum class NetworkDriver {
    None,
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

std::string_view networkDriverName(NetworkDriver type);
// "NetWorkType." followed by the name.
std::string networkDriverText(NetworkDriver type);

} // namespace quelbo
