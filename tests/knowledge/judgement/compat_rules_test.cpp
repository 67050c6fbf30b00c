/*
 * Checks the compatibility tables, the verdicts drawn from them and from device fields, the judged
 * firmware settings and the labels shown for hardware. The table tests come first and guard what
 * the lookups rely on, such as unique keys, lower-case brand words and names placed at the index
 * of their code. Most other tests run a list of inputs through one function, with an absent value
 * kept apart from an empty one because some functions treat them differently. The firmware tests
 * share a fixture whose baseline snapshot each test then alters.
 */
#include "knowledge/judgement/compat_rules.h"
#include "knowledge/judgement/part_judgement.h"
#include "support/device_id_form.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace quelbo {
namespace {

using ::testing::ElementsAre;

using test::isDeviceId;

// Fills in the ID alone, since the GPU verdict cases vary nothing else.
GpuDevice gpuWithId(OptText deviceId) {
    GpuDevice gpu;
    gpu.deviceId = std::move(deviceId);
    return gpu;
}

// Without a second argument the name stays absent, not empty. That matters for NVMe disks, where
// isDiskSupported rejects an absent name but accepts an empty one; the bus-only callers here test
// functions that judge the bus.
DiskInfo disk(OptText busType, OptText friendlyName = std::nullopt) {
    DiskInfo info;
    info.busType = std::move(busType);
    info.friendlyName = std::move(friendlyName);
    return info;
}

// ---- Tables ----

TEST(UnsupportedGpuTables, HoldWellFormedIdentifiersOfTheirVendorOnce) {
    struct Table {
        std::span<const GpuTableRow> rows;
        std::size_t count;
        std::string_view vendor;
    };
    const Table tables[] = {{unsupportedIntelGpus(), 24, "8086"},
                            {unsupportedNvidiaGpus(), 37, "10DE"},
                            {unsupportedAmdGpus(), 4, "1002"}};
    // Lives outside the loop, so an ID may not repeat across the three tables either.
    std::set<std::string_view> seen;
    for (const auto& table : tables) {
        EXPECT_EQ(table.rows.size(), table.count) << table.vendor;
        for (const auto& row : table.rows) {
            EXPECT_TRUE(isDeviceId(row.deviceId)) << row.deviceId;
            EXPECT_EQ(row.deviceId.substr(0, 4), table.vendor) << row.deviceId;
            EXPECT_FALSE(row.name.empty()) << row.deviceId;
            EXPECT_TRUE(seen.insert(row.deviceId).second) << "twice: " << row.deviceId;
        }
    }
}

TEST(UnsupportedNvmeModels, HoldTwentyTwoEntriesWithAModelWordEach) {
    const auto models = unsupportedNvmeModels();
    // Has to be an ASSERT: front() and back() below are undefined on an empty list, so the test
    // must stop here if the table is empty.
    ASSERT_EQ(models.size(), 22u);
    EXPECT_EQ(models.front(), "SAMSUNG MZVLB256HAHQ");
    EXPECT_EQ(models.back(), "SKSKHynix HFS512GDE9X084N");
    std::set<std::string_view> words;
    for (const auto entry : models) {
        // The model word is the second word of an entry, so "Intel 600p Series" gives "600p" and a
        // single word gives nothing. It must not be empty, because an empty word is contained in
        // every name and could no longer tell models apart.
        const auto word = nvmeModelWord(entry);
        EXPECT_FALSE(word.empty()) << entry;
        EXPECT_TRUE(words.insert(word).second) << "twice: " << word;
    }
    EXPECT_EQ(nvmeModelWord("Intel 600p Series"), "600p");
    EXPECT_EQ(nvmeModelWord("SKHynix HFM_P31"), "HFM_P31");
    EXPECT_EQ(nvmeModelWord("OneWord"), "");
}

TEST(BluetoothVendorIds, GroupEightVendorIdsUnderFourLabelsInOrder) {
    std::vector<std::string_view> ids;
    std::vector<std::string_view> labels;
    for (const auto& row : bluetoothVendorIds()) {
        ids.push_back(row.vendorId);
        // Records a label only when it differs from the one before. Rows of one label must
        // therefore stay together: a label that came back later would be listed twice and break
        // the expected four.
        if (labels.empty() || labels.back() != row.label) {
            labels.push_back(row.label);
        }
    }
    EXPECT_THAT(ids, ElementsAre("0A5C", "05AC", "8087", "0BDA", "0DF6", "04CA", "10DE", "1912"));
    EXPECT_THAT(labels, ElementsAre("博通(Broadcom)", "英特尔(Intel)", "瑞昱(Realtek)",
                                    "联发科(Mediatek)"));
}

TEST(MemoryTypeNames, HoldThirtyOneNamesByCode) {
    const auto& names = memoryTypeNames();
    // Stops the test before the fixed indexes below, the highest of which is 30, could run past
    // the end.
    ASSERT_EQ(names.size(), 31u);
    // The position in the array is the memory type code itself, so inserting or dropping a name
    // would shift the meaning of all later codes.
    EXPECT_EQ(names[0], "Unknown");
    EXPECT_EQ(names[3], "Synchronous DRAM");
    EXPECT_EQ(names[20], "DDR");
    EXPECT_EQ(names[21], "DDR2");
    EXPECT_EQ(names[22], "DDR2 FB-DIMM");
    EXPECT_EQ(names[24], "DDR3");
    EXPECT_EQ(names[26], "DDR4");
    EXPECT_EQ(names[30], "LPDDR4");
}

// The lookup lower-cases the brand, so a key with an upper-case letter could never be found.
TEST(BoardBrandNames, HoldEightyThreeDistinctLowerCaseWords) {
    const auto rows = boardBrandNames();
    EXPECT_EQ(rows.size(), 83u);
    std::set<std::string_view> words;
    for (const auto& row : rows) {
        EXPECT_TRUE(words.insert(row.brandWord).second) << "twice: " << row.brandWord;
        // The space is in the set as well, because the brand looked up is the text before the
        // first blank and a key with a space could never equal it.
        EXPECT_EQ(row.brandWord.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ "),
                  std::string_view::npos)
            << row.brandWord;
        EXPECT_FALSE(row.localName.empty()) << row.brandWord;
    }
}

// ---- Verdicts ----

TEST(IsGpuSupported, RejectsEveryTableRow) {
    for (const auto table :
         {unsupportedIntelGpus(), unsupportedNvidiaGpus(), unsupportedAmdGpus()}) {
        for (const auto& row : table) {
            EXPECT_FALSE(isGpuSupported(gpuWithId(std::string(row.deviceId)))) << row.deviceId;
        }
    }
}

TEST(IsGpuSupported, AcceptsIdentifiersInNoTable) {
    // The tables only list what is rejected, so an unlisted, malformed, empty or absent ID counts
    // as supported. The trailing space in "10DE-2684 " is enough to miss the row.
    const std::pair<OptText, bool> cases[] = {
        {"10DE-2684", false}, {"10de-2684", true}, // comparison is case-sensitive
        {"8086-3E92", true},  {"1002-73BF", true},  {"10DE-2684 ", true},
        {"", true},           {std::nullopt, true},
    };
    for (const auto& [id, expected] : cases) {
        EXPECT_EQ(isGpuSupported(gpuWithId(id)), expected) << id.value_or("<none>");
    }
}

TEST(IsDiskSupported, JudgesOnlyNvmeDisksByModelWord) {
    struct Case {
        OptText busType;
        OptText friendlyName;
        bool expected;
    };
    // The model word is searched for anywhere in the disk's name and the brand is ignored. The
    // entry "SKSKHynix HFS512GDE9X084N" thus rejects "SKHynix HFS512GDE9X084N", and "HFM_P31" is
    // found inside "SKHynix_HFM_P31_512GB" although no blank surrounds it.
    const Case cases[] = {
        {"NVMe", "SAMSUNG MZVLB512HAJQ-000L7", false},
        {"SATA", "SAMSUNG MZVLB512HAJQ-000L7", true},
        {"NVMe", std::nullopt, false},
        {"NVMe", "", true},
        {"NVMe", "Samsung SSD 970 EVO Plus 1TB", true},
        {"NVMe", "SAMSUNG MZVLB1T0HALR-000L7", false}, // PM981 1 TB, written with a zero
        {"NVMe", "SAMSUNG MZVLB2T0HMLB-000H1", false},
        {"NVMe", "INTEL SSDPEKKW512G7 600p", false}, // "600p" of "Intel 600p Series"
        {"NVMe", "INTEL SSDPEKKW512G7", true},
        {"NVMe", "SKHynix_HFM_P31_512GB", false},
        {"NVMe", "SKHynix HFM5P31", true}, // the underscore is no wildcard
        {"NVMe", "SKHynix HFS512GDE9X084N", false},
        {"NVMe", "samsung mzvlb512hajq-000l7", true}, // case-sensitive
        {"nvme", "SAMSUNG MZVLB512HAJQ-000L7", true}, // the bus type is compared exactly
        {std::nullopt, "SAMSUNG MZVLB512HAJQ-000L7", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isDiskSupported(disk(c.busType, c.friendlyName)), c.expected)
            << c.busType.value_or("<none>") << " / " << c.friendlyName.value_or("<none>");
    }
}

TEST(NeedsAhciMode, HoldsForLegacyAndRaidBusesInAnyCase) {
    // Case is ignored here, unlike the bus comparison in isDiskSupported, but the text is not
    // trimmed, so "RAID " does not match.
    const std::pair<OptText, bool> cases[] = {
        {"RAID", true}, {"raid", true},   {"Raid", true},  {"ATA", true},
        {"ide", true},  {"SATA", false},  {"NVMe", false}, {"USB", false},
        {"SAS", false}, {"RAID ", false}, {"", false},     {std::nullopt, false},
    };
    for (const auto& [bus, expected] : cases) {
        EXPECT_EQ(needsAhciMode(disk(bus)), expected) << bus.value_or("<none>");
    }
}

TEST(IsAhciInEffect, ConsultsTheResultAndOnlyTheFirstDisk) {
    struct Case {
        std::optional<bool> ahci;
        std::vector<DiskInfo> disks;
        bool expected;
    };
    // AHCI counts as in effect only if the result is true and the first disk is not on a bus that
    // needsAhciMode names. A RAID disk in second place changes nothing, the same disk in first
    // place turns the answer to false, and with no disks the result alone decides.
    const Case cases[] = {
        {true, {}, true},
        {true, {disk("SATA")}, true},
        {true, {disk("NVMe"), disk("RAID")}, true},
        {true, {disk("RAID"), disk("SATA")}, false},
        {true, {disk("ATA")}, false},
        {false, {}, false},
        {false, {disk("SATA")}, false},
        {std::nullopt, {}, false},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(isAhciInEffect(cases[i].ahci, cases[i].disks), cases[i].expected) << "case " << i;
    }
}

TEST(IsResizableBarEnabled, ReadsBit24OfTheBarType) {
    // Bit 24 has the value 16777216, or 0x1000000. 16777215 sets only bits 0 to 23 and 33554432
    // only bit 25, so both are off, while 33554431 sets bits 0 to 24 and is on. Decimal text may
    // carry a sign and must fit a signed 64-bit number; hexadecimal text takes no minus sign and
    // may use all 64 bits. Text that is not a number reads as off.
    const std::pair<OptText, bool> cases[] = {
        {"16777216", true},
        {"16777215", false},
        {"33554431", true},  // 0x1FFFFFF
        {"33554432", false}, // 0x2000000
        {"0x1000000", true},
        {"0X1000000", true},
        {"0xffffff", false},
        {"0x0000000000001000000", true}, // leading zeros do not count against 64 bits
        {"0xFFFFFFFFFFFFFFFF", true},
        {"0x1FFFFFFFFFFFFFFFF", false}, // more than 64 bits is no number
        {" \t16777216\r\n", true},
        {"+16777216", true},
        {"-16777216", true},  // two's complement: 0xFFFFFFFFFF000000
        {"-16777217", false}, // 0xFFFFFFFFFEFFFFFF
        {"9223372036854775807", true},
        {"9223372036854775808", false}, // out of range
        {"-9223372036854775808", false},
        {"16777216 0", false}, // two values printed are no number
        {"16777216.0", false},
        {"0x", false},
        {"-0x1000000", false},
        {"abc", false},
        {"-", false},
        {"", false},
        {std::nullopt, false},
    };
    for (const auto& [barType, expected] : cases) {
        GpuDevice gpu;
        gpu.barType = barType;
        EXPECT_EQ(isResizableBarEnabled(gpu), expected) << barType.value_or("<none>");
    }
}

TEST(IsAbove4GDecodingEnabled, HoldsOnlyForTheTextOne) {
    // The text is compared as it stands, without the trimming that the BAR type gets, so " 1" is
    // not enabled.
    const std::pair<OptText, bool> cases[] = {
        {"1", true},   {"0", false}, {"true", false},
        {" 1", false}, {"", false},  {std::nullopt, false},
    };
    for (const auto& [value, expected] : cases) {
        GpuDevice gpu;
        gpu.above4GDecode = value;
        EXPECT_EQ(isAbove4GDecodingEnabled(gpu), expected) << value.value_or("<none>");
    }
}

// ---- Firmware settings ----

class JudgeFirmwareSettings : public ::testing::Test {
protected:
    // The baseline has Secure Boot and CSM off and AHCI on with a SATA disk. The BAR type stays
    // unset, which reads as off, and above 4G decoding is explicitly off. GoogleTest builds a new
    // fixture for each test, so a test may change these members freely.
    JudgeFirmwareSettings() {
        snapshot.secureBoot = false;
        snapshot.csm = false;
        snapshot.ahci = true;
        snapshot.disk = DiskList{disk("SATA")};
        gpu.above4GDecode = "0";
    }

    // (setting, on, as it should be) for each judged setting, in order.
    static std::vector<std::tuple<FirmwareSetting, bool, bool>>
    summary(const std::vector<FirmwareSettingState>& states) {
        // Turns each state into a tuple, which has the equality that ElementsAre needs, and calls
        // isAsItShouldBe so that the wanted state is tested along with the actual one.
        std::vector<std::tuple<FirmwareSetting, bool, bool>> result;
        for (const auto& state : states) {
            result.emplace_back(state.setting, state.isOn, state.isAsItShouldBe());
        }
        return result;
    }

    // The snapshot goes in by itself and the GPU by pointer; a null pointer stands for having no
    // GPU.
    SystemSnapshot snapshot;
    GpuDevice gpu;
};

TEST_F(JudgeFirmwareSettings, JudgesEachSettingAgainstTheStateItShouldHave) {
    using S = FirmwareSetting;
    using T = std::tuple<FirmwareSetting, bool, bool>;
    // Off is the right state for Secure Boot, CSM and resizable BAR, and on is right for above 4G
    // decoding and AHCI. In the baseline only above 4G decoding is therefore wrong.
    EXPECT_THAT(summary(judgeFirmwareSettings(snapshot, &gpu)),
                ElementsAre(T{S::SecureBoot, false, true}, T{S::Csm, false, true},
                            T{S::ResizableBar, false, true}, T{S::Above4GDecoding, false, false},
                            T{S::Ahci, true, true}));

    snapshot.secureBoot = true;
    snapshot.csm = true;
    gpu.barType = "16777216";
    gpu.above4GDecode = "1";
    // snapshot.ahci is still true; the RAID disk in first place is what turns the AHCI setting
    // off.
    snapshot.disk = DiskList{disk("RAID"), disk("SATA")};
    EXPECT_THAT(summary(judgeFirmwareSettings(snapshot, &gpu)),
                ElementsAre(T{S::SecureBoot, true, false}, T{S::Csm, true, false},
                            T{S::ResizableBar, true, false}, T{S::Above4GDecoding, true, true},
                            T{S::Ahci, false, false}));
}

TEST_F(JudgeFirmwareSettings, LeavesOutSettingsWhoseInputIsUnknown) {
    using S = FirmwareSetting;
    // Clears only one input, so the other four must remain in their usual order. Resizable BAR
    // stays although its BAR type is absent, since an absent type counts as off as long as there
    // is a GPU.
    snapshot.secureBoot.reset();
    auto settings = [](const std::vector<FirmwareSettingState>& states) {
        std::vector<FirmwareSetting> result;
        for (const auto& state : states) {
            result.push_back(state.setting);
        }
        return result;
    };
    EXPECT_THAT(settings(judgeFirmwareSettings(snapshot, &gpu)),
                ElementsAre(S::Csm, S::ResizableBar, S::Above4GDecoding, S::Ahci));
    snapshot.csm.reset();
    // Without a GPU, resizable BAR and above 4G decoding both drop out, and AHCI is the one
    // setting left.
    EXPECT_THAT(settings(judgeFirmwareSettings(snapshot, nullptr)), ElementsAre(S::Ahci));
}

TEST_F(JudgeFirmwareSettings, CountsAnUnknownAhciResultAsOffAndAMissingDiskListAsEmpty) {
    // The AHCI result is still true from the fixture, and with no disk list there is no first disk
    // to contradict it.
    snapshot.disk.reset();
    // Relies on AHCI being the last setting. auto copies the element, which is needed because the
    // returned vector is gone at the end of this statement.
    auto ahci = judgeFirmwareSettings(snapshot, nullptr).back();
    EXPECT_EQ(ahci.setting, FirmwareSetting::Ahci);
    EXPECT_TRUE(ahci.isOn);

    // Unlike Secure Boot and CSM, an unknown AHCI result is not left out: it is listed as off, and
    // so as wrong.
    snapshot.ahci.reset();
    ahci = judgeFirmwareSettings(snapshot, nullptr).back();
    EXPECT_FALSE(ahci.isOn);
    EXPECT_FALSE(ahci.isAsItShouldBe());
}

// ---- Labels ----

TEST(FormatDiskSize, UsesBinaryUnitsWithOneRoundedDecimal) {
    // An absent size gives an empty text, while zero gives "0 B"; plain bytes have no decimal. The
    // unit is chosen before rounding, so one byte less than 2^50 shows as "1024.0 TB" and not as
    // "1.0 PB". PB is the largest unit, which makes the highest 64-bit value, just under 2^63,
    // show as 2^63 / 2^50 = 8192.0 PB.
    const std::pair<std::optional<std::int64_t>, std::string> cases[] = {
        {std::nullopt, ""},
        {0, "0 B"},
        {1023, "1023 B"},
        {1024, "1.0 KB"},
        {2048, "2.0 KB"},
        {1280, "1.3 KB"}, // exactly 1.25: halves round up
        {1126, "1.1 KB"}, // 1.0996...
        {1075, "1.0 KB"}, // 1.0498...
        {1048576, "1.0 MB"},
        {512110190592, "476.9 GB"},
        {1000204886016, "931.5 GB"},
        {std::int64_t{1} << 40, "1.0 TB"},
        {(std::int64_t{1} << 50) - 1, "1024.0 TB"},
        {std::int64_t{1} << 50, "1.0 PB"},
        {std::numeric_limits<std::int64_t>::max(), "8192.0 PB"},
    };
    for (const auto& [bytes, expected] : cases) {
        EXPECT_EQ(formatDiskSize(bytes), expected) << bytes.value_or(-1);
    }
}

TEST(BluetoothVendorLabel, NamesTheMakerByTheFirstFourCharacters) {
    // Only the vendor part counts, so "8087" without a device part is enough, while "808" is too
    // short to match. Matching is case-sensitive, and an unlisted vendor gives an empty label.
    const std::pair<OptText, std::string> cases[] = {
        {"8087-0026", "英特尔(Intel)"},
        {"0A5C-21E8", "博通(Broadcom)"},
        {"05AC-8290", "博通(Broadcom)"},
        {"0BDA-B00A", "瑞昱(Realtek)"},
        {"04CA-3015", "瑞昱(Realtek)"},
        {"1912-0015", "联发科(Mediatek)"},
        {"10DE-0001", "联发科(Mediatek)"},
        {"0E8D-0616", ""},
        {"0a5c-21e8", ""},
        {"8087", "英特尔(Intel)"},
        {"808", ""},
        {"", ""},
        {std::nullopt, ""},
    };
    for (const auto& [id, expected] : cases) {
        BluetoothDevice device;
        device.deviceId = id;
        EXPECT_EQ(bluetoothVendorLabel(device), expected) << id.value_or("<none>");
    }
}

TEST(CpuCoreCount, ShowsAllCoresForIntelAndEnabledCoresOtherwise) {
    struct Case {
        OptText manufacturer;
        OptText name;
        OptInt cores;
        OptInt enabled;
        std::string expected;
    };
    // Either the manufacturer or the name, in any of the spellings below, is enough to select the
    // total core count. If the selected count is absent the result is empty, with no fallback to
    // the other: 6 cores with no enabled count still gives "".
    const Case cases[] = {
        {"AuthenticAMD", "AMD Ryzen 7 5800X 8-Core Processor", 8, 6, "6"},
        {"GenuineIntel", "Intel(R) Core(TM) i7-9700K CPU @ 3.60GHz", 8, 6, "8"},
        {std::nullopt, "INTEL(R) XEON(R) CPU", 12, 10, "12"},
        {"GenuineIntel", std::nullopt, 4, 2, "4"},
        {std::nullopt, std::nullopt, 4, 2, "2"},
        {"AuthenticAMD", "AMD Ryzen 5 3600", 6, std::nullopt, ""},
        {"GenuineIntel", "Intel(R) Core(TM) i5", std::nullopt, 4, ""},
    };
    for (const auto& c : cases) {
        CpuInfo cpu;
        cpu.manufacturer = c.manufacturer;
        cpu.name = c.name;
        cpu.numberOfCores = c.cores;
        cpu.numberOfEnabledCore = c.enabled;
        EXPECT_EQ(cpuCoreCount(cpu), c.expected) << c.name.value_or("<none>");
    }
}

TEST(MemoryTypeName, NamesTheSmbiosCode) {
    // Codes 0 to 30 index memoryTypeNames. The codes tested above that, 31, 34 and 35, lie past
    // its end and give "DDR5", and an absent code gives "Unknown" like code 0.
    const std::pair<OptInt, std::string> cases[] = {
        {26, "DDR4"},
        {24, "DDR3"},
        {30, "LPDDR4"},
        {31, "DDR5"},
        {34, "DDR5"},
        {35, "DDR5"},
        {std::nullopt, "Unknown"},
        {0, "Unknown"},
        {-1, "Unknown"}, // a damaged record must not index outside the names
    };
    for (const auto& [code, expected] : cases) {
        MemoryModule module;
        module.smbiosMemoryType = code;
        EXPECT_EQ(memoryTypeName(module), expected) << code.value_or(-999);
    }
}

TEST(MemoryCapacityGb, TruncatesToWholeGibibytes) {
    // The fraction is dropped, not rounded: 16.5 GiB gives 16 and one byte less than 2 GiB gives
    // 1. The operands are 64-bit because shifting a plain int 8 by 30 does not fit in 32 bits.
    const std::pair<OptInt, std::int64_t> cases[] = {
        {std::int64_t{8} << 30, 8},
        {std::int64_t{1} << 29, 0},
        {(std::int64_t{16} << 30) + (std::int64_t{1} << 29), 16},
        {(std::int64_t{2} << 30) - 1, 1},
        {std::nullopt, 0},
    };
    for (const auto& [capacity, expected] : cases) {
        MemoryModule module;
        module.capacity = capacity;
        EXPECT_EQ(memoryCapacityGb(module), expected) << capacity.value_or(-1);
    }
}

TEST(BoardBrand, TakesTheFirstWordAndItsChineseName) {
    struct Case {
        std::string manufacturer;
        std::string brand;
        std::optional<std::string> localName;
    };
    // The brand ends at the first space, so the hyphen in "Micro-Star" stays. Leading blanks are
    // not trimmed, so " ASUSTeK" has an empty first word and finds no local name.
    const Case cases[] = {
        {"ASUSTeK COMPUTER INC.", "ASUSTeK", "华硕"},
        {"Micro-Star International Co., Ltd.", "Micro-Star", "微星"},
        {"Gigabyte Technology Co., Ltd.", "Gigabyte", "技嘉"},
        {"HP", "HP", "惠普"},
        {"LENOVO", "LENOVO", "联想"},
        {"Default string", "Default", std::nullopt},
        {" ASUSTeK", "", std::nullopt},
        {"", "", std::nullopt},
    };
    for (const auto& c : cases) {
        MotherboardInfo board;
        board.manufacturer = c.manufacturer;
        // The brand keeps the case of the manufacturer text; only the lookup of the local name
        // lower-cases it, so "ASUSTeK" is returned as written and still finds its row.
        EXPECT_EQ(boardBrand(board), c.brand) << c.manufacturer;
        EXPECT_EQ(boardBrandLocalName(board), c.localName) << c.manufacturer;
    }
}

} // namespace
} // namespace quelbo
