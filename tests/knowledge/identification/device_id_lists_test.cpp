/*
 * Checks the built-in device ID lists through their public lookups: table sizes, the form and
 * uniqueness of IDs, exact membership and chipset names. One helper tests form and repetition for
 * lists of plain IDs, and chipset rows are reduced to their keys so that they pass through it too.
 * The network list is also held against the driver rules and the other two lists, so an edit to
 * one of them can fail a test here.
 */
#include "knowledge/identification/device_id_lists.h"

#include "knowledge/judgement/network_rules.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <string>

namespace quelbo {
namespace {

// Upper-case hexadecimal only. regex_match must cover the whole text, so a trailing blank or a
// fifth digit fails.
const std::regex kIdForm("[0-9A-F]{4}-[0-9A-F]{4}");

// The insert reports false when the ID is already in the set, which is how a repeated ID shows up.
// The expectations do not stop the loop, so one run names all the bad entries; list only labels
// the messages.
void expectDistinctWellFormed(std::span<const std::string_view> ids, const char* list) {
    std::set<std::string_view> seen;
    for (const std::string_view id : ids) {
        EXPECT_TRUE(std::regex_match(id.begin(), id.end(), kIdForm)) << list << ": " << id;
        EXPECT_TRUE(seen.insert(id).second) << list << " holds twice: " << id;
    }
}

TEST(DeviceIdListsTest, HaveTheirSizesAndDistinctWellFormedIds) {
    EXPECT_EQ(bluetoothIdList().size(), 114u);
    EXPECT_EQ(cardReaderIdList().size(), 14u);
    EXPECT_EQ(chipsetTable().size(), 286u);
    expectDistinctWellFormed(bluetoothIdList(), "Bluetooth");
    expectDistinctWellFormed(cardReaderIdList(), "card readers");
    expectDistinctWellFormed(networkIdList(), "network");
    // The helper takes a span of plain IDs, so the keys are gathered from the rows first, in table
    // order, which the checks on position below rely on.
    std::vector<std::string_view> chipsetKeys;
    for (const ChipsetRow& row : chipsetTable()) {
        chipsetKeys.push_back(row.deviceId);
        EXPECT_FALSE(row.name.empty()) << row.deviceId;
    }
    expectDistinctWellFormed(chipsetKeys, "chipsets");
    // Every key but the last is an Intel platform controller.
    for (std::size_t i = 0; i + 1 < chipsetKeys.size(); ++i) {
        EXPECT_TRUE(chipsetKeys[i].starts_with("8086-")) << chipsetKeys[i];
    }
    EXPECT_EQ(chipsetKeys.back(), "1022-790E");
}

// Lookups do not normalise their input: lower-case digits or a trailing blank make a listed ID
// unknown, so callers must pass the upper-case VVVV-DDDD form.
TEST(DeviceIdListsTest, MembershipIsExact) {
    EXPECT_TRUE(isBluetoothId("8087-0AAA"));
    EXPECT_TRUE(isBluetoothId("0A12-0001"));
    EXPECT_TRUE(isBluetoothId("0489-E032"));
    EXPECT_FALSE(isBluetoothId("8087-0aaa"));
    EXPECT_FALSE(isBluetoothId("8087-0AAA "));
    EXPECT_TRUE(isCardReaderId("10EC-5287"));
    EXPECT_TRUE(isCardReaderId("0BDA-0129"));
    EXPECT_FALSE(isCardReaderId("10EC-5288"));
    for (const char* id : {"14E4-4311", "14E4-43A0", "14E4-43B1", "8086-15F2", "8086-15F3",
                           "14E4-1641", "14E4-16B7", "7392-C711", "F201-5370"}) {
        EXPECT_TRUE(isNetworkId(id)) << id;
    }
    EXPECT_FALSE(isNetworkId("8086-15f3"));
    EXPECT_FALSE(isNetworkId("8087-0AAA"));
}

// Inclusion is checked one way only: an adapter added to a driver list must be in the network list
// too, while the network list may hold more.
TEST(DeviceIdListsTest, NetworkListHoldsEveryDriverListedAdapter) {
    for (const NetworkDriverList& list : networkDriverIds()) {
        for (const std::string_view id : list.deviceIds) {
            EXPECT_TRUE(isNetworkId(id)) << id;
        }
    }
    // Nothing the classification would file elsewhere first or instead.
    for (const std::string_view id : networkIdList()) {
        EXPECT_FALSE(isBluetoothId(id)) << id;
        EXPECT_FALSE(isCardReaderId(id)) << id;
    }
}

// An ID without a row gives nullopt, not an empty name. 8086-8D40 and 8086-8D4F share a name while
// 8086-8D50 has none, which pins where that run of IDs ends.
TEST(DeviceIdListsTest, ChipsetNames) {
    const std::map<std::string, std::optional<std::string_view>> cases = {
        {"8086-7A04", "Z790"},
        {"1022-790E", "AMD"},
        {"8086-27BC", "NM10"},
        {"8086-1C5C", "H61"},
        {"8086-8D40", "C610/X99"},
        {"8086-8D4F", "C610/X99"},
        {"8086-9CC9", "Wildcat Point-LP"},
        {"8086-A30E", "CM246"},
        {"8086-7F0D", "WM880"},
        {"8086-5182", "Alder Lake"},
        {"8086-7a04", std::nullopt},
        {"8086-8D50", std::nullopt},
        {"1022-790F", std::nullopt},
    };
    for (const auto& [id, name] : cases) {
        EXPECT_EQ(chipsetNameOf(id), name) << id;
    }
}

} // namespace
} // namespace quelbo
