/*
 * Checks the judgements that give each part a support level, a macOS range, a driver and a reason.
 * Release parsing and range texts are tested first, since the later checks of table rows and
 * ranges build on them. Processors are judged from the fields Windows reports, their instruction
 * sets and a laptop flag; network, Bluetooth and audio parts by identifier; disks by bus type and
 * model name. Throughout, Unknown means that no verdict is possible and None that the part is
 * known not to work.
 */
#include "knowledge/judgement/part_judgement.h"

#include "knowledge/judgement/macos_support.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace quelbo {
namespace {

// Parts are compared as numbers from left to right, so 9 comes before 10 although its text sorts
// after it, and 10.15.4 comes before 11 on the first part alone. A missing part counts as zero,
// which makes 12 equal to 12.0.
TEST(MacosVersionTest, ComparesReleasesPartByPart) {
    EXPECT_LT(MacosVersion::parse("10.12.6"), MacosVersion::parse("10.13"));
    EXPECT_LT(MacosVersion::parse("10.15.4"), MacosVersion::parse("11"));
    EXPECT_LT(MacosVersion::parse("9"), MacosVersion::parse("10"));
    EXPECT_EQ(MacosVersion::parse("12"), MacosVersion::parse("12.0"));
    EXPECT_GT(MacosVersion::parse("12.1"), MacosVersion::parse("12"));
    // The text comes back as it was written, without a zero added for the third part.
    EXPECT_EQ(MacosVersion::parse("11.4").text(), "11.4");
    // Malformed text gives an empty version and no exception, so callers have to check empty()
    // before they rely on a parsed release.
    for (const char* bad : {"", "12.", ".1", "12a", "macOS 12", "1..2"}) {
        EXPECT_TRUE(MacosVersion::parse(bad).empty()) << bad;
    }
    // The members are the first release, the last release and a flag that releases above the last
    // are unconfirmed. An empty first release leaves the range open below and changes the wording
    // to 及以前.
    EXPECT_EQ((MacosRange{"10.13", "26", false}).text(), "macOS 10.13–26");
    EXPECT_EQ((MacosRange{"", "15", false}).text(), "macOS 15 及以前");
    EXPECT_EQ((MacosRange{"10.13", "14", true}).text(), "macOS 10.13–14 (更高版本未经确认)");
}

// Real processors as Windows names them, with the instruction sets their CPUID reports.
TEST(CpuJudgementTest, JudgesRealProcessorsByGeneration) {
    // The two strings differ only in AVX2, and that decides the upper end of a range: the Ivy
    // Bridge row with kAvx ends at macOS 12, the Haswell row with kAvx2 goes on to 26.
    constexpr const char* kAvx2 = "SSE3, SSSE3, SSE4.1, SSE4.2, AVX, AVX2";
    constexpr const char* kAvx = "SSE3, SSSE3, SSE4.1, SSE4.2, AVX";
    struct Case {
        const char* manufacturer;
        const char* name;
        const char* caption;
        const char* codename;
        const char* simd; // null when not detected
        // Passed to judgeCpu beside the processor's own fields. The Ryzen 7 5800H row sets it and
        // expects a refusal whose reason mentions 笔记本.
        bool laptop;
        PartSupport support;
        const char* text;       // cpuSupportText
        // May stand anywhere in the reason, so only the telling word is fixed and the rest can be
        // reworded.
        const char* reasonPart; // in the reason; empty for none
    };
    // Some rows differ in a single respect. The i5-4590 and the Pentium G3258 share family 6 model
    // 60, yet the Pentium stops at macOS 12 for want of AVX2. The two Comet Lake-U chips share a
    // codename, but model 142 runs natively while model 166 needs a spoofed CPUID, so the caption
    // has to be read as well as the codename.
    const Case cases[] = {
        {"GenuineIntel", "Intel(R) Core(TM) i7-8700K CPU @ 3.70GHz",
         "Intel64 Family 6 Model 158 Stepping 10", "Coffee Lake-S", kAvx2, false,
         PartSupport::Native, "原生支持, macOS 10.12.6–26", ""},
        {"GenuineIntel", "Intel(R) Core(TM) i5-4590 CPU @ 3.30GHz",
         "Intel64 Family 6 Model 60 Stepping 3", "Haswell", kAvx2, false, PartSupport::Native,
         "原生支持, macOS 10.8.5–26", ""},
        // A Haswell Pentium lacks AVX2: the instruction sets end it at 12.
        {"GenuineIntel", "Intel(R) Pentium(R) CPU G3258 @ 3.20GHz",
         "Intel64 Family 6 Model 60 Stepping 3", "Haswell", "SSE3, SSSE3, SSE4.1, SSE4.2", false,
         PartSupport::Native, "原生支持, macOS 10.8.5–12", "AVX2"},
        {"GenuineIntel", "Intel(R) Core(TM) i7-3770 CPU @ 3.40GHz",
         "Intel64 Family 6 Model 58 Stepping 9", "Ivy Bridge", kAvx, false, PartSupport::Native,
         "原生支持, macOS 10.7.3–12", "AVX2"},
        {"GenuineIntel", "Intel(R) Core(TM) i7-10510U CPU @ 1.80GHz",
         "Intel64 Family 6 Model 142 Stepping 12", "Comet Lake-U", kAvx2, true, PartSupport::Native,
         "原生支持, macOS 10.14.1–26", ""},
        {"GenuineIntel", "Intel(R) Core(TM) i5-10210U CPU @ 1.60GHz",
         "Intel64 Family 6 Model 166 Stepping 0", "Comet Lake-U", kAvx2, true, PartSupport::Patched,
         "需要伪装 CPUID, macOS 10.14.1–26", "0x0806EC"},
        {"GenuineIntel", "Intel(R) Core(TM) i9-10900K CPU @ 3.70GHz",
         "Intel64 Family 6 Model 165 Stepping 5", "Comet Lake-S", kAvx2, false, PartSupport::Native,
         "原生支持, macOS 10.15.4–26", ""},
        {"GenuineIntel", "Intel(R) Core(TM) i7-11700K @ 3.60GHz",
         "Intel64 Family 6 Model 167 Stepping 1", "Rocket Lake-S", kAvx2, false,
         PartSupport::Patched, "需要伪装 CPUID, macOS 10.15.4–26", "Comet Lake"},
        {"GenuineIntel", "12th Gen Intel(R) Core(TM) i7-12700K",
         "Intel64 Family 6 Model 151 Stepping 2", "Alder Lake-S", kAvx2, false,
         PartSupport::Patched, "需要处理核心布局, macOS 10.14–26", "未经确认"},
        {"GenuineIntel", "Intel(R) Core(TM) i7-6850K CPU @ 3.60GHz",
         "Intel64 Family 6 Model 79 Stepping 1", "Broadwell-E", kAvx2, false, PartSupport::Patched,
         "需要伪装 CPUID, macOS 10.11–26", "Broadwell"},
        {"GenuineIntel", "Intel(R) Celeron(R) N4020 CPU @ 1.10GHz",
         "Intel64 Family 6 Model 122 Stepping 8", "Gemini Lake Refresh", nullptr, true,
         PartSupport::None, "不支持", "Atom"},
        {"GenuineIntel", "11th Gen Intel(R) Core(TM) i5-1135G7 @ 2.40GHz",
         "Intel64 Family 6 Model 140 Stepping 1", "Tiger Lake-UP3", kAvx2, true,
         PartSupport::Unknown, "无法判断: 未经确认", "未经确认"},
        {"GenuineIntel", "Intel(R) Xeon(R) Gold 6130 CPU @ 2.10GHz",
         "Intel64 Family 6 Model 85 Stepping 4", "Skylake-SP", kAvx2, false, PartSupport::Unknown,
         "无法判断: 未经确认", "未经确认"},
        {"AuthenticAMD", "AMD Ryzen 7 5800X 8-Core Processor",
         "AMD64 Family 25 Model 33 Stepping 0", "Vermeer", kAvx2, false, PartSupport::Patched,
         "需要内核补丁, macOS 10.13–26", "AMD_Vanilla"},
        {"AuthenticAMD", "AMD FX-8350 Eight-Core Processor", "AMD64 Family 21 Model 2 Stepping 0",
         "Vishera", kAvx, false, PartSupport::Patched, "需要内核补丁, macOS 10.13–12",
         "只写到 macOS 12"},
        {"AuthenticAMD", "AMD Ryzen 7 5800H with Radeon Graphics",
         "AMD64 Family 25 Model 80 Stepping 0", "Cezanne", kAvx2, true, PartSupport::None, "不支持",
         "笔记本"},
        {"AuthenticAMD", "AMD Ryzen 7 9700X 8-Core Processor",
         "AMD64 Family 26 Model 68 Stepping 0", "Granite Ridge", kAvx2, false, PartSupport::Unknown,
         "无法判断: 未经确认", "未经确认"},
        {"AuthenticAMD", "AMD Phenom(tm) II X4 965 Processor", "AMD64 Family 16 Model 4 Stepping 3",
         "Deneb", nullptr, false, PartSupport::Unknown, "无法判断: 未知处理器", ""},
        {"", "", "", "", nullptr, false, PartSupport::Unknown, "无法判断: 未知处理器", ""},
    };
    for (const Case& c : cases) {
        CpuInfo cpu;
        cpu.manufacturer = c.manufacturer;
        cpu.name = c.name;
        cpu.caption = c.caption;
        cpu.codename = c.codename;
        // A null leaves the field at its default, so judgeCpu sees instruction sets that were not
        // detected rather than a list without AVX2.
        if (c.simd != nullptr) {
            cpu.simdFeatures = c.simd;
        }
        const PartJudgement judgement = judgeCpu(cpu, c.laptop);
        EXPECT_EQ(judgement.support, c.support) << c.name;
        // Adds to the check of the support level: Patched covers three different texts, for a
        // spoofed CPUID, for the core layout and for kernel patches, and only the text tells them
        // apart.
        EXPECT_EQ(cpuSupportText(judgement), c.text) << c.name;
        // find("") succeeds in any text, so rows that expect no reason need an exact comparison
        // instead.
        if (std::string_view(c.reasonPart).empty()) {
            EXPECT_EQ(judgement.reason, "") << c.name;
        } else {
            EXPECT_NE(judgement.reason.find(c.reasonPart), std::string::npos)
                << c.name << ": " << judgement.reason;
        }
    }
}

TEST(CpuJudgementTest, GenerationRowsAreWellFormed) {
    for (const CpuGenerationRow& row : cpuGenerationTable()) {
        // At least one prefix is needed, and front() relies on the list having an entry.
        EXPECT_FALSE(row.prefixes.front().empty()) << row.name;
        // Usable generations have a range; the others none, and say why.
        const bool usable =
            row.support == PartSupport::Native || row.support == PartSupport::Patched;
        // Only the last release is compulsory for a usable row. The first may stay empty, which
        // leaves the range open below.
        EXPECT_EQ(usable, !row.lastRelease.empty()) << row.name;
        // Holds in both directions: a Patched row must name what it needs, and a row with any
        // other support level must leave the driver empty.
        EXPECT_EQ(row.support == PartSupport::Patched, !row.driver.empty()) << row.name;
        if (!usable) {
            // Reached by rows marked None or Unknown. They have no range to show, so the reason is
            // all they can tell the user.
            EXPECT_FALSE(row.reason.empty()) << row.name;
        } else if (!row.firstRelease.empty()) {
            // Runs only when a first release is given, as an empty one has nothing to compare.
            // Equal releases are allowed.
            EXPECT_LE(MacosVersion::parse(row.firstRelease), MacosVersion::parse(row.lastRelease))
                << row.name;
        }
    }
}

TEST(PartJudgementTest, JudgesNetworkBluetoothAudioAndDisks) {
    // The neutral name "adapter" gives no hint of the kind of card, so the judgement has to rest
    // on the identifier.
    const auto network = [](const char* id) {
        NetworkDevice adapter;
        adapter.deviceId = id;
        return judgeNetwork(adapter, "adapter");
    };
    EXPECT_EQ(network("10EC-8168").driver, "RealtekRTL8111");
    EXPECT_EQ(network("8086-A0F0").driver, "AirportItlwm");
    EXPECT_EQ(network("10EC-C822").support, PartSupport::None);
    // An identifier no rule covers is Unknown, whereas 10EC-C822 just above is known and gets
    // None.
    EXPECT_EQ(network("1234-5678").support, PartSupport::Unknown);
    // The wired adapters as the sheet has them (§6a), whatever driver list the card names.
    struct Wired {
        const char* id;
        PartSupport support;
        // Free text rather than a single kext name: it can offer two alternatives or say which
        // device-id to spoof, and it is empty when macOS needs no addition.
        const char* driver;
    };
    // These answers can differ from networkDriverOf, which follows the order of the driver lists.
    // For 8086-15B8 that function names AppleIntelE1000e while the judgement names IntelMausi, and
    // for 8086-15F3 it names AppleIGC while the judgement asks for a spoofed device-id. Do not
    // change one to match the other.
    const Wired wired[] = {
        {"8086-15BC", PartSupport::Community, "IntelMausi"}, // I219-V, also in E1000e's list
        {"8086-15B8", PartSupport::Community, "IntelMausi"}, // I219-V
        {"8086-1533", PartSupport::Native, ""},              // I210
        {"8086-1539", PartSupport::Community, "SmallTreeIntel82576 / AppleIGB"}, // I211
        {"8086-1521", PartSupport::Patched, "伪装 device-id 33150000"},          // I350
        {"8086-15F3", PartSupport::Patched, "伪装 device-id F2150000"},          // I225-V
        {"8086-125C", PartSupport::Community, "AppleIGC"},                       // I226-V
        {"10EC-3000", PartSupport::Community, "LucyRTL8125Ethernet"},            // Killer E3000
    };
    for (const Wired& c : wired) {
        EXPECT_EQ(network(c.id).support, c.support) << c.id;
        EXPECT_EQ(network(c.id).driver, c.driver) << c.id;
    }
    // Broadcom (§6b): Apple's old cards up to 10.15, the BCM4360 family up to 13, the PC makers'
    // BCM4352/BCM4350 through AirportBrcmFixup, also up to 13.
    EXPECT_EQ(network("14E4-4331").range, (MacosRange{"", "10.15", false}));
    EXPECT_EQ(network("14E4-43A0").support, PartSupport::Native);
    // The start is left open and only the end is stated; false means that the end carries no note
    // about unconfirmed later releases.
    EXPECT_EQ(network("14E4-43A0").range, (MacosRange{"", "13", false}));
    // Both work up to the same release as the native card above but need an extra driver, so the
    // range alone would not tell them apart.
    for (const char* id : {"14E4-43B1", "14E4-43A3"}) {
        EXPECT_EQ(network(id).driver, "AirportBrcmFixup") << id;
        EXPECT_EQ(network(id).range, (MacosRange{"", "13", false})) << id;
    }

    // One object serves all the Bluetooth checks and only its ID changes, so a different result
    // can come from nothing else.
    BluetoothDevice bluetooth;
    bluetooth.deviceId = "8087-0026";
    EXPECT_EQ(judgeBluetooth(bluetooth).driver, "IntelBluetoothFirmware");
    bluetooth.deviceId = "8087-0AA7";
    EXPECT_EQ(judgeBluetooth(bluetooth).driver, "IntelBluetoothFirmware");
    bluetooth.deviceId = "0A5C-21E8"; // BCM20702
    EXPECT_EQ(judgeBluetooth(bluetooth).driver, "BrcmPatchRAM3");
    bluetooth.deviceId = "0BDA-B00C";
    EXPECT_EQ(judgeBluetooth(bluetooth).support, PartSupport::None);

    // AppleALC drives the analog codecs through AppleHDA, which 26 removed.
    AudioDevice codec;
    codec.deviceId = "10EC-0897";
    const PartJudgement alc = judgeAudio(codec);
    EXPECT_EQ(alc.support, PartSupport::Community);
    EXPECT_EQ(alc.driver, "AppleALC");
    // 15 is the last release before 26 in Apple's numbering, so the range ends right before the
    // release that dropped AppleHDA.
    EXPECT_EQ(alc.range, (MacosRange{"", "15", false}));
    codec.deviceId = "1106-FFFF";
    // A codec that is recognised as unsupported gives None; the made-up ABCD-0001 below matches no
    // rule and gives Unknown.
    EXPECT_EQ(judgeAudio(codec).support, PartSupport::None);
    codec.deviceId = "ABCD-0001";
    EXPECT_EQ(judgeAudio(codec).support, PartSupport::Unknown);

    DiskInfo disk;
    disk.busType = "NVMe";
    disk.friendlyName = "SAMSUNG MZVLB512HAJQ-000H1";
    EXPECT_EQ(judgeDisk(disk).support, PartSupport::None);
    disk.friendlyName = "WD_BLACK SN770 1TB";
    // An NVMe drive whose name is not among the incompatible models counts as native, without
    // having to be listed as good.
    EXPECT_EQ(judgeDisk(disk).support, PartSupport::Native);
    disk.busType = "RAID";
    // Only the bus type changed and the name is still that of a drive accepted above, so the
    // reason has to come from the interface.
    EXPECT_FALSE(judgeDisk(disk).reason.empty());
}

} // namespace
} // namespace quelbo
