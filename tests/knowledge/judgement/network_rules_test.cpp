/*
 * Checks how a wired adapter is matched to a driver by its device ID, and how an adapter is
 * labelled as WiFi, wired or unknown. The driver lists are searched in order and the first one
 * that holds the ID wins, so a list's position matters as much as its content. The tests first pin
 * the order, sizes and overlaps of the lists and then confirm that lookups follow them. One table
 * of expected sizes serves two of these tests and has to be updated whenever an identifier is
 * added or removed.
 */
#include "knowledge/judgement/network_rules.h"
#include "support/device_id_form.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace quelbo {
namespace {

using ::testing::UnorderedElementsAreArray;

using test::isDeviceId;

// Takes an optional text so that a case can pass std::nullopt for an adapter without an ID, which
// is not the same as an empty one.
NetworkDevice adapterWithId(OptText deviceId) {
    NetworkDevice adapter;
    adapter.deviceId = std::move(deviceId);
    return adapter;
}

// Reads the first list with this driver and returns an empty set if there is none. The sets hold
// views into the lists, not copies of the text.
std::set<std::string_view> idsOf(NetworkDriver driver) {
    for (const auto& list : networkDriverIds()) {
        if (list.driver == driver) {
            return {list.deviceIds.begin(), list.deviceIds.end()};
        }
    }
    return {};
}

// The lists in their order: the driver, how many identifiers the list holds, and how many of
// them no earlier list holds (IntelMausi shares 22 with AppleIntelE1000e and 2 with AppleIGC).
struct ListSize {
    NetworkDriver driver;
    std::size_t size;
    int unshared;
};
// Rows must stand in the order of networkDriverIds(), as they are compared by index. The two
// numbers differ only for IntelMausi: 61 identifiers less the 22 and 2 that earlier lists hold
// leave 37.
constexpr ListSize kListSizes[] = {
    {NetworkDriver::AppleIGB, 38, 38},           {NetworkDriver::AppleIGC, 7, 7},
    {NetworkDriver::RealtekRTL8100, 1, 1},       {NetworkDriver::RealtekRTL8111, 4, 4},
    {NetworkDriver::AppleIntelE1000e, 68, 68},   {NetworkDriver::AtherosL1cEthernet, 6, 6},
    {NetworkDriver::AtherosE2200Ethernet, 7, 7}, {NetworkDriver::BCM5722D, 17, 17},
    {NetworkDriver::IntelMausi, 61, 37},         {NetworkDriver::LucyRTL8125Ethernet, 3, 3},
    {NetworkDriver::IntelLucy, 46, 46},
};

TEST(NetworkDriverIds, HoldElevenListsInOrderOfWellFormedDistinctIdentifiers) {
    const auto lists = networkDriverIds();
    // Has to stop the test on a mismatch, because the loop uses the same index for kListSizes and
    // would run past its end if there were more lists than rows.
    ASSERT_EQ(lists.size(), std::size(kListSizes));
    for (std::size_t i = 0; i < lists.size(); ++i) {
        EXPECT_EQ(lists[i].driver, kListSizes[i].driver) << "list " << i;
        EXPECT_EQ(lists[i].deviceIds.size(), kListSizes[i].size) << "list " << i;
        // A new set for each list, so only repeats within a list count as errors. Identifiers
        // shared between lists are the subject of the next test.
        std::set<std::string_view> seen;
        for (const auto id : lists[i].deviceIds) {
            EXPECT_TRUE(isDeviceId(id)) << id;
            EXPECT_TRUE(seen.insert(id).second) << "twice in list " << i << ": " << id;
        }
    }
    EXPECT_EQ(lists.front().deviceIds.front(), "8086-034A");
}

// The lists share identifiers only where IntelMausi overlaps AppleIntelE1000e and AppleIGC.
TEST(NetworkDriverIds, OverlapOnlyWhereIntelMausiMeetsTwoEarlierLists) {
    const auto lists = networkDriverIds();
    for (std::size_t i = 0; i < lists.size(); ++i) {
        // Starting at i + 1 visits each pair once and never compares a list with itself; eleven
        // lists make 55 pairs.
        for (std::size_t j = i + 1; j < lists.size(); ++j) {
            std::vector<std::string_view> shared;
            for (const auto id : lists[i].deviceIds) {
                if (idsOf(lists[j].driver).contains(id)) {
                    shared.push_back(id);
                }
            }
            // IntelMausi has to be the later list of the pair. Were it moved ahead of
            // AppleIntelE1000e, this would be false, the shared identifiers would be unexpected
            // and the test would fail.
            const bool mausiWithE1000e = lists[i].driver == NetworkDriver::AppleIntelE1000e &&
                                         lists[j].driver == NetworkDriver::IntelMausi;
            const bool mausiWithIgc = lists[i].driver == NetworkDriver::AppleIGC &&
                                      lists[j].driver == NetworkDriver::IntelMausi;
            if (mausiWithE1000e) {
                // The match is exact apart from order: an identifier missing from the overlap
                // fails just as an additional one does.
                EXPECT_THAT(shared,
                            UnorderedElementsAreArray<std::string_view>(
                                {"8086-10EA", "8086-10EB", "8086-10EF", "8086-10F0", "8086-1502",
                                 "8086-1503", "8086-153A", "8086-153B", "8086-1559", "8086-155A",
                                 "8086-156F", "8086-1570", "8086-15A0", "8086-15A1", "8086-15A2",
                                 "8086-15A3", "8086-15B7", "8086-15B8", "8086-15B9", "8086-15D6",
                                 "8086-15D7", "8086-15D8"}));
            } else if (mausiWithIgc) {
                EXPECT_THAT(shared, UnorderedElementsAreArray<std::string_view>(
                                        {"8086-15F2", "8086-15F3"}));
            } else {
                EXPECT_TRUE(shared.empty()) << "lists " << i << " and " << j;
            }
        }
    }
}

// How many identifiers end up with each driver once the earlier list has won every overlap.
TEST(NetworkDriverOf, GivesEachListItsIdentifiersExceptThoseAnEarlierListHolds) {
    std::map<NetworkDriver, int> counts;
    for (const auto& list : networkDriverIds()) {
        for (const auto id : list.deviceIds) {
            const auto driver = networkDriverOf(adapterWithId(std::string(id)));
            // An identifier counts only for the list that wins it. 8086-15B8 is met twice: in
            // AppleIntelE1000e the lookup names that driver and it is counted, in IntelMausi the
            // lookup still names AppleIntelE1000e and it is passed over.
            if (driver == list.driver) {
                ++counts[driver];
            }
        }
    }
    std::map<NetworkDriver, int> expected;
    for (const ListSize& list : kListSizes) {
        expected[list.driver] = list.unshared;
    }
    // Whole maps are compared, so a driver that won no identifier fails as well: it would have no
    // entry in counts but one in expected.
    EXPECT_EQ(counts, expected);
}

TEST(NetworkDriverOf, NamesTheDriverOfTheFirstListHoldingTheIdentifier) {
    // The ID is compared as it stands, without trimming or changing case, so "8086-15b8" and
    // "8086-15B8 " find nothing. An empty or absent ID gives None instead of an error.
    const std::pair<OptText, NetworkDriver> cases[] = {
        {"8086-15B8", NetworkDriver::AppleIntelE1000e}, // also in IntelMausi
        {"8086-15BB", NetworkDriver::IntelMausi},
        {"8086-15F3", NetworkDriver::AppleIGC}, // also in IntelMausi
        {"8086-034A", NetworkDriver::AppleIGB},
        {"10EC-8125", NetworkDriver::LucyRTL8125Ethernet},
        {"1186-8125", NetworkDriver::LucyRTL8125Ethernet},
        {"10EC-8168", NetworkDriver::RealtekRTL8111},
        {"1186-8168", NetworkDriver::RealtekRTL8111},
        {"10EC-8136", NetworkDriver::RealtekRTL8100},
        {"1969-E0B1", NetworkDriver::AtherosE2200Ethernet},
        {"1969-1063", NetworkDriver::AtherosL1cEthernet},
        {"14E4-1680", NetworkDriver::BCM5722D},
        {"8086-15E5", NetworkDriver::IntelLucy},
        {"8086-A0F0", NetworkDriver::None}, // wireless: no lists exist for those
        {"8086-15b8", NetworkDriver::None}, // case-sensitive
        {"8086-15B8 ", NetworkDriver::None},
        {"", NetworkDriver::None},
        {std::nullopt, NetworkDriver::None},
    };
    for (const auto& [id, expected] : cases) {
        // Names are compared instead of enum values, so a failure message shows readable drivers.
        EXPECT_EQ(networkDriverName(networkDriverOf(adapterWithId(id))),
                  networkDriverName(expected))
            << id.value_or("<none>");
    }
}

// A subclass that is present settles the label without a look at the name: "0" is wired, "128" is
// WiFi, and anything else, even an empty text, is 未知. Only when the subclass is absent are
// wireless words searched for in the name, and a name without them, or an empty one, counts as
// wired.
TEST(NetworkKindLabel, TrustsTheSubclassBeforeTheName) {
    struct Case {
        OptText subClass;
        std::string name;
        std::string expected;
    };
    const Case cases[] = {
        {"0", "Wireless LAN", "有线网卡"},
        {"128", "Realtek PCIe GbE Family Controller", "WiFi"},
        {"2", "Intel(R) Wi-Fi 6 AX201 160MHz", "未知"},
        {"", "Intel(R) Wi-Fi 6 AX201 160MHz", "未知"},
        {std::nullopt, "Intel(R) Wi-Fi 6 AX201 160MHz", "WiFi"},
        {std::nullopt, "Intel(R) Centrino(R) Advanced-N 6235", "WiFi"},
        {std::nullopt, "Qualcomm Atheros 802.11ac Adapter", "WiFi"},
        {std::nullopt, "Intel(R) Advanced-N 6205", "WiFi"},
        {std::nullopt, "Realtek RTL8821CE WLAN Adapter", "WiFi"},
        {std::nullopt, "WIFI Adapter", "WiFi"},
        {std::nullopt, "Broadcom Wireless Network Adapter", "WiFi"},
        {std::nullopt, "Realtek PCIe GbE Family Controller", "有线网卡"},
        {std::nullopt, "Wi-fi Adapter", "有线网卡"}, // "Wi-Fi" is matched with its case
        {std::nullopt, "", "有线网卡"},
    };
    for (const auto& c : cases) {
        // No device ID is set, so the label depends on the subclass and the name alone.
        NetworkDevice adapter;
        adapter.subClass = c.subClass;
        EXPECT_EQ(networkKindLabel(adapter, c.name), c.expected)
            << c.subClass.value_or("<none>") << " / " << c.name;
    }
}

} // namespace
} // namespace quelbo
