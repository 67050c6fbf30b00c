/*
 * Checks the codec tables as data first and then the label that audioCodecLabel builds from them.
 * Vendor names come from one list, and checkCodecTable holds each row of the supported and the
 * unsupported table against it. The two tables share ten IDs, so unsupported names are read
 * straight from their table, while the label cases show which table wins. Row counts are pinned,
 * so adding or removing a codec means changing the totals and the per-vendor numbers here too.
 */
#include "knowledge/judgement/audio_rules.h"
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

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

using test::isDeviceId;

// Gives an empty string for a vendor that is not listed, which checkCodecTable reports as a
// failure of the row that asked.
std::string vendorName(std::string_view vendorId) {
    for (const auto& row : codecVendors()) {
        if (row.vendorId == vendorId) {
            return std::string(row.name);
        }
    }
    return {};
}

// Sets the device ID alone and leaves the other fields at their defaults, so the label cases
// depend on nothing but the ID.
std::string label(OptText deviceId) {
    AudioDevice device;
    device.deviceId = std::move(deviceId);
    return audioCodecLabel(device);
}

// Bypasses audioCodecLabel, which would hide rows that the supported table also has: 14F1-5045 is
// "Conexant CX20549 (Venice)" here but "Conexant CX8050" in the label.
std::optional<std::string_view> unsupportedName(std::string_view id) {
    for (const auto& row : unsupportedCodecs()) {
        if (row.deviceId == id) {
            return row.name;
        }
    }
    return std::nullopt;
}

TEST(CodecVendors, HoldThirteenDistinctVendors) {
    std::set<std::string_view> ids;
    for (const auto& row : codecVendors()) {
        EXPECT_EQ(row.vendorId.size(), 4u) << row.vendorId;
        EXPECT_TRUE(ids.insert(row.vendorId).second) << "twice: " << row.vendorId;
    }
    EXPECT_EQ(ids.size(), 13u);
}

// Each row is well formed, its vendor is known and its name starts with that vendor's name,
// and per-vendor counts match the catalogue.
void checkCodecTable(std::span<const CodecRow> rows, const std::map<std::string, int>& counts) {
    // Starts empty on each call, so an ID may not repeat within one table but may still appear in
    // both.
    std::set<std::string_view> ids;
    std::map<std::string, int> perVendor;
    for (const auto& row : rows) {
        EXPECT_TRUE(isDeviceId(row.deviceId)) << row.deviceId;
        EXPECT_TRUE(ids.insert(row.deviceId).second) << "twice: " << row.deviceId;
        const std::string vendor(row.deviceId.substr(0, 4));
        const std::string name = vendorName(vendor);
        EXPECT_FALSE(name.empty()) << row.deviceId;
        // The added space makes the vendor name match as a whole word; "IDT (Unknown)" passes for
        // 111D because it starts with "IDT ".
        EXPECT_TRUE(row.name.starts_with(name + " ")) << row.deviceId << " " << row.name;
        ++perVendor[vendor];
    }
    // Comparing whole maps also catches a vendor that should have no rows: a 10EC row in the
    // unsupported table would add a key its expected counts lack.
    EXPECT_EQ(perVendor, counts);
}

TEST(SupportedCodecs, HoldOneHundredNineteenRows) {
    EXPECT_EQ(supportedCodecs().size(), 119u);
    // These counts add up to the 119 rows checked above, so the two must change together.
    checkCodecTable(supportedCodecs(), {{"10EC", 61},
                                        {"14F1", 26},
                                        {"111D", 15},
                                        {"1106", 3},
                                        {"11D4", 6},
                                        {"1102", 1},
                                        {"1013", 4},
                                        {"8384", 3}});
    EXPECT_EQ(supportedCodecs().front().deviceId, "10EC-0215");
    EXPECT_EQ(supportedCodecs().front().name, "Realtek ALC215");
}

TEST(UnsupportedCodecs, HoldOneHundredSixtyFourRowsWithOneCatchAllPerVendor) {
    EXPECT_EQ(unsupportedCodecs().size(), 164u);
    checkCodecTable(unsupportedCodecs(), {{"14F1", 12},
                                          {"111D", 43},
                                          {"1106", 47},
                                          {"11D4", 17},
                                          {"1102", 4},
                                          {"1013", 2},
                                          {"8384", 39}});
    std::vector<std::string_view> catchAll;
    for (const auto& row : unsupportedCodecs()) {
        if (row.deviceId.ends_with("-FFFF")) {
            catchAll.push_back(row.name);
        }
    }
    // ElementsAre also fixes the order, so the catch-all rows must keep this vendor sequence
    // within the table.
    EXPECT_THAT(catchAll, ElementsAre("Conexant Unknown", "IDT (Unknown)", "VIA Unknown",
                                      "AnalogDevices Unknown", "Creative Unknown",
                                      "CirrusLogic Unknown", "SigmaTel Unknown"));
}

TEST(UnsupportedCodecs, ShareExactlyTenIdentifiersWithTheSupportedTable) {
    std::set<std::string_view> supported;
    for (const auto& row : supportedCodecs()) {
        supported.insert(row.deviceId);
    }
    std::vector<std::string_view> shared;
    for (const auto& row : unsupportedCodecs()) {
        if (supported.contains(row.deviceId)) {
            shared.push_back(row.deviceId);
        }
    }
    // For these IDs the supported table decides the verdict, so a new overlap would silently turn
    // an unsupported chip into a supported one; this list makes it show up.
    EXPECT_THAT(shared, UnorderedElementsAre("14F1-5045", "1106-4397", "1106-8446", "11D4-1984",
                                             "11D4-194A", "11D4-1988", "11D4-198B", "11D4-989B",
                                             "8384-76A0", "8384-7662"));
}

// Chip designations: a name quoted in the catalogue wins over the kernel's designation, and a
// chip without one is named by its device ID.
TEST(UnsupportedCodecs, NameEachChipByItsDesignation) {
    // Two IDs may carry one name, as 1102-000A and 1102-000B do. A chip without a designation
    // takes the last four digits of its ID, so 111D-7699 becomes "IDT 7699".
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"14F1-5045", "Conexant CX20549 (Venice)"},
        {"111D-7698", "IDT 92HD005"},
        {"1106-4397", "VIA VT1708S_4"},
        {"11D4-1882", "AnalogDevices AD1882"},
        {"1102-000A", "Creative CA0110-IBG"},
        {"1102-000B", "Creative CA0110-IBG"},
        {"1102-000D", "Creative SB0880 X-Fi"},
        {"8384-7681", "SigmaTel STAC9220D/9223D"},
        {"8384-7691", "SigmaTel STAC9200D"},
        {"111D-76E8", "IDT 92HD66B1X5"},
        {"1106-E710", "VIA VT1709 10-Ch"},
        {"1013-4207", "CirrusLogic CS4207"},
        {"8384-7882", "SigmaTel STAC9220 A1"},
        {"111D-7699", "IDT 7699"},
        {"11D4-1982", "AnalogDevices 1982"},
    };
    for (const auto& [id, name] : cases) {
        // An ID without a row gives nullopt, which equals no name, so a missing row fails the case
        // instead of being skipped.
        EXPECT_EQ(unsupportedName(id), name) << id;
    }
}

TEST(AudioCodecLabel, NamesTheCodecWithItsVerdict) {
    // The suffix 支持 means supported and 不支持 unsupported. The maker is found from the vendor digits
    // even when no device part follows, as with "345F", but matching is case-sensitive, so
    // "10ec-0897" finds neither codec nor maker.
    const std::pair<OptText, std::string> cases[] = {
        {"10EC-0897", "Realtek ALC897 (支持)"},
        {"10EC-0900", "Realtek ALC1150 (支持)"},
        // AppleALC and the Linux kernel both name 0B00 the ALCS1200A (sheet §7).
        {"10EC-0B00", "Realtek ALCS1200A (支持)"},
        {"10EC-1220", "Realtek ALC1220 (支持)"},
        {"10EC-1168", "Realtek ALCS1220A (支持)"},
        // In both tables: the supported one is consulted first.
        {"1106-4397", "VIA VT1705 (支持)"},
        {"14F1-5045", "Conexant CX8050 (支持)"},
        {"8384-7690", "SigmaTel STAC9200 (支持)"},
        {"8384-7691", "SigmaTel STAC9200D (不支持)"},
        {"111D-7698", "IDT 92HD005 (不支持)"},
        {"14F1-FFFF", "Conexant Unknown (不支持)"},
        // In neither table: the maker without a verdict.
        {"14F1-1234", "Conexant Unknown"},
        {"10EC-0123", "Realtek Unknown"},
        {"8086-2812", "Intel Unknown"},
        {"345F", "MacroSilicon Unknown"},
        {"1AF4-0001", "Unknown"},
        {"10ec-0897", "Unknown"},
        {"", "Unknown"},
        {std::nullopt, "Unknown"},
    };
    for (const auto& [id, expected] : cases) {
        EXPECT_EQ(label(id), expected) << id.value_or("<none>");
    }
}

} // namespace
} // namespace quelbo
