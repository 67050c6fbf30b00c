/*
 * Feeds known PCI and USB identifiers, disk names and firmware settings to the functions that say
 * whether a part suits macOS, and compares their yes/no answers, release ranges and Chinese reason
 * texts. Graphics adapters mostly go through identification and a JSON round trip first, while the
 * other parts are built by hand with just the fields a case needs. Some checks walk the rule
 * tables themselves, so a malformed row fails even when no sample part reaches it. Many texts are
 * compared literally, so a change of wording in the judging code has to be repeated here. The
 * tests share no state and can run in any order.
 */
#include "knowledge/judgement/macos_support.h"
#include "knowledge/judgement/part_judgement.h"

#include "knowledge/identification/gpu_identifier.h"
#include "knowledge/identification/id_lists.h"
#include "knowledge/judgement/network_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

namespace quelbo {
namespace {

// An adapter as a detection records it: identified with the program's ID list.
GpuDevice detected(const std::string& id) {
    // The trip through toJson and fromJson leaves the device with only what survives storage, so a
    // field lost on the way can show up as a wrong verdict in the tests below.
    return GpuDevice::fromJson(GpuIdentifier().identifyGpu(id, &pciIdList()).toJson());
}

// Three functions are asked about each adapter and must agree. For 10DE-1B80 isGpuSupported says
// false, gpuMacosRange gives the fixed text 无原生驱动 and gpuUnsuitableReason starts with "Pascal: ";
// for 10DE-0640 the answers are true, a release range and an empty reason.
TEST(GpuVerdictTest, JudgesRealAdaptersByGeneration) {
    struct Case {
        const char* id;
        const char* card; // documents the row
        // Also true when no verdict can be reached: the rows whose range begins with 无法判断 expect
        // true, so a card is only turned down when it is known to lack a driver.
        bool suits;
        // Compared in full, including the en dash between the releases and the bracketed note on
        // ranges whose upper end is unconfirmed.
        const char* range;
        // Only this beginning has to match, so the explanation that follows it can be reworded
        // without touching the rows.
        const char* reasonStart; // empty when it suits
    };
    // Several rows are close relatives with opposite verdicts, which a rule by generation alone
    // would get wrong. 8086-0162 is driven up to macOS 11 while 8086-0152 is refused by the list,
    // and 1002-67DF is driven while 1002-6FDF, sold under nearly the same name, is not. Keep both
    // halves of such a pair when rows are changed.
    const Case cases[] = {
        // NVIDIA
        {"10DE-0640", "GeForce 9500 GT", true, "macOS 10.5–10.13.6", ""},
        {"10DE-0DC4", "GeForce GTS 450", true, "macOS 10.7–10.13.6", ""},
        {"10DE-0FC6", "GeForce GTX 650", true, "macOS 10.8–11", ""},
        {"10DE-1184", "GeForce GTX 770", true, "macOS 10.8–11", ""},
        {"10DE-1380", "GeForce GTX 750 Ti", false, "无原生驱动", "Maxwell: "},
        {"10DE-1B80", "GeForce GTX 1080", false, "无原生驱动", "Pascal: "},
        {"10DE-1DB4", "Tesla V100", false, "无原生驱动", "Volta: "},
        {"10DE-1F99", "GeForce GTX 1650 Mobile", false, "无原生驱动", "Turing: "},
        {"10DE-1FB0", "Quadro T1000", false, "无原生驱动", "Turing: "},
        {"10DE-2484", "GeForce RTX 3070", false, "无原生驱动", "Ampere: "},
        {"10DE-2487", "GeForce RTX 3060", false, "无原生驱动", "Ampere: "},
        {"10DE-2803", "GeForce RTX 4060 Ti", false, "无原生驱动", "Ada Lovelace: "},
        {"10DE-2783", "GeForce RTX 4070 SUPER", false, "无原生驱动", "Ada Lovelace: "},
        {"10DE-2684", "GeForce RTX 4090 (listed, and its generation says more)", false,
         "无原生驱动", "Ada Lovelace: "},
        // Intel
        {"8086-0046", "HD Graphics (Iron Lake)", true, "macOS 10.6.4–10.13.6", ""},
        {"8086-0162", "HD Graphics 4000", true, "macOS 10.8–11", ""},
        {"8086-0412", "HD Graphics 4600", true, "macOS 10.9–12", ""},
        // Haswell-ULT: driven, whatever the old list said (sheet §3a, §3b); the desktop HD 2000
        // and HD 2500 are the listed ones.
        {"8086-0A16", "HD Graphics 4400 (Haswell-ULT)", true, "macOS 10.9–12", ""},
        {"8086-0102", "HD Graphics 2000 (listed)", false, "无原生驱动", "在已知不兼容"},
        {"8086-0152", "HD Graphics 2500 (listed)", false, "无原生驱动", "在已知不兼容"},
        // GT1 parts of driven generations have no driver (§3c); HD 510 is where the sources
        // disagree (§3b).
        {"8086-5902", "HD Graphics 610", false, "无原生驱动", "GT1 核显 (HD 610)"},
        {"8086-3E90", "UHD Graphics 610", false, "无原生驱动", "GT1 核显 (UHD 610)"},
        {"8086-9BA8", "UHD Graphics 610 (Comet Lake)", false, "无原生驱动", "GT1 核显 (UHD 610)"},
        {"8086-8A58", "UHD Graphics G1 (Ice Lake)", false, "无原生驱动", "Ice Lake 的 G1"},
        {"8086-1902", "HD Graphics 510", true,
         "无法判断: HD 510: Dortania 的 Skylake 笔记本页给出伪装 02190000, GPU 购买指南说 GT1 "
         "核显不受支持, 两者不一致",
         ""},
        // Desktop Iron Lake is not driven, the laptops' is (§3c).
        {"8086-0042", "HD Graphics (Clarkdale desktop)", false, "无原生驱动", "台式机的 Iron Lake"},
        {"8086-1616", "HD Graphics 5500", true, "macOS 10.10.2–12", ""},
        {"8086-1912", "HD Graphics 530", true, "macOS 10.11.4–12", ""},
        {"8086-5912", "HD Graphics 630", true, "macOS 10.12.6–14 (更高版本未经确认)", ""},
        {"8086-3E92", "UHD Graphics 630", true, "macOS 10.14–26", ""},
        {"8086-9BC5", "UHD Graphics 630 (Comet Lake)", true, "macOS 10.15.4–26", ""},
        {"8086-8A52", "Iris Plus Graphics G7", true, "macOS 10.15.4–26", ""},
        {"8086-9A60", "UHD Graphics (Tiger Lake-H)", false, "无原生驱动", "Tiger Lake: "},
        {"8086-4C8A", "UHD Graphics 750", false, "无原生驱动", "Rocket Lake: "},
        {"8086-46A6", "Iris Xe Graphics (Alder Lake)", false, "无原生驱动", "Alder Lake: "},
        {"8086-A780", "UHD Graphics 770 (Raptor Lake)", false, "无原生驱动", "Raptor Lake: "},
        {"8086-A7A0", "Iris Xe Graphics (Raptor Lake)", false, "无原生驱动", "Raptor Lake: "},
        {"8086-7D55", "Arc Graphics (Meteor Lake)", false, "无原生驱动", "Meteor Lake: "},
        {"8086-7D67", "Graphics (Arrow Lake-S)", false, "无原生驱动", "Arrow Lake: "},
        {"8086-5A85", "HD Graphics 500", false, "无原生驱动", "Atom: "},
        {"8086-46D1", "UHD Graphics (Alder Lake-N)", false, "无原生驱动", "Atom: "},
        {"8086-56A1", "Arc A750", false, "无原生驱动", "Arc: "},
        {"8086-E20B", "Arc B580", false, "无原生驱动", "Arc: "},
        // AMD
        {"1002-67DF", "Radeon RX 580", true, "macOS 10.12.6–26", ""},
        {"1002-67EF", "Radeon RX 460", true, "macOS 10.12.6–26", ""},
        // Polaris 20 with 2048 shaders is not driven (§4a).
        {"1002-6FDF", "Radeon RX 580 2048SP", false, "无原生驱动", "RX 580 2048SP"},
        // GCN 1–3 end with 12 (§4a).
        {"1002-6798", "Radeon HD 7970 / R9 280X (Tahiti)", true, "macOS 10.8–12", ""},
        {"1002-67B1", "Radeon R9 290 (Hawaii)", true, "macOS 10.10–12", ""},
        {"1002-7300", "Radeon R9 Fury (Fiji)", true, "macOS 10.10–12", ""},
        {"1002-687F", "Radeon RX Vega 64", true, "macOS 10.13–14 (更高版本未经确认)", ""},
        {"1002-66AF", "Radeon VII", true, "macOS 10.14.5–26", ""},
        {"1002-731F", "Radeon RX 5700 XT", true, "macOS 10.15.1–26", ""},
        {"1002-7340", "Radeon RX 5500 XT", true, "macOS 10.15.1–26", ""},
        {"1002-73BF", "Radeon RX 6800 XT", true, "macOS 11.4–26", ""},
        {"1002-73DF", "Radeon RX 6700 XT (only an incomplete community kext)", false, "无原生驱动",
         "Navi 22: "},
        {"1002-73FF", "Radeon RX 6600", true, "macOS 12.1–26", ""},
        {"1002-743F", "Radeon RX 6500 XT", false, "无原生驱动", "Navi 24: "},
        {"1002-7448", "Radeon Pro W7900", false, "无原生驱动", "RDNA 3: "},
        {"1002-747E", "Radeon RX 7800 XT", false, "无原生驱动", "RDNA 3: "},
        {"1002-7550", "Radeon RX 9070 XT", false, "无原生驱动", "RDNA 4: "},
        {"1002-1638", "Radeon Graphics (Cezanne)", false, "无原生驱动", "APU: "},
        {"1002-15BF", "Radeon 780M (Phoenix)", false, "无原生驱动", "APU: "},
        {"1002-164E", "Radeon Graphics (Raphael)", false, "无原生驱动", "APU: "},
        // Known chips whose drivers are not settled, and unknown ones, keep their verdict.
        {"10DE-0141", "GeForce 6600 (Curie)", true, "无法判断: 驱动情况未确认", ""},
        {"1002-9874", "Radeon R5 (Carrizo)", true, "无法判断: 未知型号", ""},
        {"10DE-0020", "Riva TNT", true, "无法判断: 未知型号", ""},
        {"1AF4-1050", "virtual GPU", true, "无法判断: 未知型号", ""},
    };
    for (const Case& c : cases) {
        const GpuDevice gpu = detected(c.id);
        // The ID and card name are streamed because the line number of a failure inside the loop
        // does not tell which row it was. EXPECT lets the loop go on, so one run reports all wrong
        // rows.
        EXPECT_EQ(isGpuSupported(gpu), c.suits) << c.id << " " << c.card;
        EXPECT_EQ(gpuMacosRange(gpu), c.range) << c.id << " " << c.card;
        const std::string reason = gpuUnsuitableReason(gpu);
        // An empty expectation needs its own branch: starts_with("") holds for any text, so a
        // suitable card with an unwanted reason would slip through the other check.
        if (std::string_view(c.reasonStart).empty()) {
            EXPECT_EQ(reason, "") << c.id << " " << c.card;
        } else {
            EXPECT_TRUE(reason.starts_with(c.reasonStart))
                << c.id << " " << c.card << ": " << reason;
        }
    }
    // Maxwell and Pascal say where NVIDIA's own drivers stopped.
    EXPECT_NE(gpuUnsuitableReason(detected("10DE-1B80")).find("10.13"), std::string::npos);
}

// These devices are filled by hand instead of through detected(), so that the stored codename can
// be outdated, useless or the only clue. The device ID is weighed first and the codename serves
// when there is no ID.
TEST(GpuVerdictTest, StoredSnapshotsAreJudgedByTodaysIdentification) {
    // Identified as Meteor Lake by an older program: the ID tells Arrow Lake today.
    GpuDevice arrow;
    arrow.deviceId = "8086-7D41";
    arrow.manufacturer = "Intel";
    arrow.codename = "Meteor Lake";
    // The prefix shows which source won. Both Meteor Lake and Arrow Lake lack a driver, so
    // isGpuSupported would say false either way and could not reveal that the outdated codename
    // had been believed.
    EXPECT_TRUE(gpuUnsuitableReason(arrow).starts_with("Arrow Lake: "));

    // An Nvidia card the tables lack is judged by the chip the PCI ID list names, also when
    // its detection recorded none.
    GpuDevice ampere;
    ampere.deviceId = "10DE-2484";
    ampere.manufacturer = "NVIDIA";
    ampere.codename = "Nvidia (GA104)";
    EXPECT_FALSE(isGpuSupported(ampere));
    // From here the codename is a mere placeholder, so the Ampere verdict can no longer come from
    // the "GA104" in it and has to be found through the device ID.
    ampere.codename = "未知 (未知)";
    EXPECT_FALSE(isGpuSupported(ampere));
    EXPECT_EQ(gpuMacosRange(ampere), "无原生驱动");
    EXPECT_TRUE(gpuUnsuitableReason(ampere).starts_with("Ampere: "));
    // One the list lacks as well stays unjudged.
    ampere.deviceId = "10DE-FFFE";
    // Only the ID was changed and the placeholder codename is still in place, so nothing is left
    // that names a generation. The verdict falls back to unjudged, which counts as supported.
    EXPECT_TRUE(isGpuSupported(ampere));
    EXPECT_EQ(gpuMacosRange(ampere), "无法判断: 未知型号");

    // Without an ID the stored codename decides.
    GpuDevice noId;
    noId.manufacturer = "AMD";
    noId.codename = "Navi 24";
    EXPECT_FALSE(isGpuSupported(noId));
    // A device with no field set must not be refused either; missing information is never read as
    // a missing driver.
    EXPECT_TRUE(isGpuSupported(GpuDevice{}));
}

TEST(GpuVerdictTest, GenerationTableRowsAreWellFormed) {
    for (const GpuGenerationRow& row : gpuGenerationTable()) {
        // The spelling has to be exactly one of these three. Stored devices carry the same
        // strings, "NVIDIA" in capitals for instance, even where a codename is written "Nvidia
        // (GA104)".
        EXPECT_TRUE(row.manufacturer == "Intel" || row.manufacturer == "AMD" ||
                    row.manufacturer == "NVIDIA")
            << row.name;
        // Only the first key must be filled, and front() relies on each row having at least one
        // entry. Later keys are not checked.
        EXPECT_FALSE(row.keys.front().empty()) << row.name;
        // A driven generation has both releases and no reason; an undriven one only a reason;
        // a range never ends before it starts.
        EXPECT_EQ(row.firstRelease.empty(), row.lastRelease.empty()) << row.name;
        EXPECT_EQ(row.isDriven(), row.reason.empty()) << row.name;
        // Undriven rows have no releases to parse, so the range checks apply to driven rows alone.
        if (row.isDriven()) {
            // The releases are parsed before they are compared because plain text would order them
            // wrongly: "10.9" sorts after "10.13" by its characters. Equal ends are allowed, for a
            // generation driven by a single release.
            EXPECT_LE(MacosVersion::parse(row.firstRelease), MacosVersion::parse(row.lastRelease))
                << row.name;
            // parse answers malformed text with an empty version instead of failing, so a misspelt
            // first release has to be looked for separately; the comparison above is not meant to
            // find it.
            EXPECT_FALSE(MacosVersion::parse(row.firstRelease).empty()) << row.name;
        }
    }
}

// Each function returns the text shown for a problem, or an empty string when it finds none. The
// disk and codec objects are edited step by step, so a check depends on the assignments before it.
TEST(RedPartReasonTest, NamesWhatMakesEachPartRed) {
    DiskInfo nvme;
    nvme.busType = "NVMe";
    nvme.friendlyName = "SAMSUNG MZVLB512HAJQ-000L7";
    EXPECT_EQ(diskUnsuitableReason(nvme), "该型号 NVMe 硬盘在已知不兼容的列表中");
    // With no name the drive cannot be looked up in the list of incompatible models, and an NVMe
    // drive that cannot be checked is refused rather than let through.
    nvme.friendlyName.reset();
    EXPECT_EQ(diskUnsuitableReason(nvme), "NVMe 硬盘没有型号名称, 无法确认兼容");
    nvme.friendlyName = "WD_BLACK SN850X 1000GB";
    EXPECT_EQ(diskUnsuitableReason(nvme), "");
    // Model and interface are judged by separate functions. A good NVMe drive has to come out
    // empty from both.
    EXPECT_EQ(diskInterfaceReason(nvme), "");

    DiskInfo raid;
    // Lower case here, so the bus type must be recognised without relying on the spelling "RAID".
    raid.busType = "raid";
    raid.friendlyName = "SAMSUNG MZVLB512HAJQ-000L7";
    // The very model refused over NVMe above draws no complaint here, because the model list is
    // applied to drives on the NVMe bus. The complaint comes from diskInterfaceReason instead,
    // which asks for AHCI mode.
    EXPECT_EQ(diskUnsuitableReason(raid), "");
    EXPECT_EQ(diskInterfaceReason(raid), "硬盘接在 RAID 或 IDE 模式下, 需在 BIOS 中改为 AHCI 模式");

    AudioDevice codec;
    codec.deviceId = "10EC-0897";
    EXPECT_EQ(audioUnsuitableReason(codec), "");
    codec.deviceId = "1106-FFFF";
    EXPECT_TRUE(audioUnsuitableReason(codec).starts_with("声卡芯片 "))
        << audioUnsuitableReason(codec);
    // A codec without an ID gives no reason, unlike the nameless NVMe drive above, which is
    // refused.
    codec.deviceId.reset();
    EXPECT_EQ(audioUnsuitableReason(codec), "");

    // The flag says whether the setting is on, and which state is the wrong one depends on the
    // setting: Secure Boot, CSM and Resizable BAR are reported when on, Above 4G Decoding and AHCI
    // when off. Texts with 需 state a requirement, those with 建议 only a recommendation.
    const std::pair<FirmwareSettingState, const char*> settings[] = {
        {{FirmwareSetting::SecureBoot, true}, "需在 BIOS 中关闭安全启动"},
        {{FirmwareSetting::SecureBoot, false}, ""},
        {{FirmwareSetting::Csm, true}, "建议在 BIOS 中关闭 CSM"},
        {{FirmwareSetting::ResizableBar, true}, "建议在 BIOS 中关闭 Resizable BAR"},
        {{FirmwareSetting::Above4GDecoding, false}, "建议在 BIOS 中开启 Above 4G Decoding"},
        {{FirmwareSetting::Above4GDecoding, true}, ""},
        {{FirmwareSetting::Ahci, false}, "需在 BIOS 中开启 AHCI"},
    };
    for (const auto& [state, reason] : settings) {
        // The enum value is cast so that a failure can print it; the message then shows the
        // setting as a number.
        EXPECT_EQ(firmwareSettingReason(state), reason) << static_cast<int>(state.setting);
    }
}

TEST(WirelessSupportTest, JudgesWifiAndBluetoothByDeviceId) {
    struct Case {
        const char* id;
        // Empty means the Wi-Fi table does not know the adapter. That is a different answer from
        // WirelessSupport::None, which means the card is known and has no driver.
        std::optional<WirelessSupport> support;
        // Holds a kext name for Community cards only. Native and None cards get the general labels
        // 原生驱动 and 不支持, in line with the table check below, where their rows leave the driver
        // empty.
        const char* driver;
    };
    // The last row is the third one in lower case and is not found, so the lookup compares case
    // and expects identifiers with upper-case hex digits.
    const Case wifi[] = {
        {"14E4-43A0", WirelessSupport::Native, "原生驱动"},
        {"14E4-43BA", WirelessSupport::Native, "原生驱动"},
        {"8086-A0F0", WirelessSupport::Community, "AirportItlwm"},
        {"8086-2725", WirelessSupport::Community, "AirportItlwm"},
        {"10EC-C822", WirelessSupport::None, "不支持"},
        {"14C3-0616", WirelessSupport::None, "不支持"},
        {"17CB-1103", WirelessSupport::None, "不支持"},
        {"8086-15F3", std::nullopt, ""}, // wired: the wired rules name its driver
        {"8086-a0f0", std::nullopt, ""},
    };
    for (const Case& c : wifi) {
        NetworkDevice adapter;
        adapter.deviceId = c.id;
        const auto verdict = wifiSupportOf(adapter);
        // ASSERT rather than EXPECT: once both sides are known to agree on having a value,
        // *c.support below can be read without being empty. A mismatch ends the whole test at that
        // row.
        ASSERT_EQ(verdict.has_value(), c.support.has_value()) << c.id;
        if (verdict) {
            EXPECT_EQ(verdict->support, *c.support) << c.id;
            EXPECT_EQ(verdict->driver, c.driver) << c.id;
            // A reason is required for each verdict, also for cards that work natively.
            EXPECT_FALSE(verdict->reason.empty()) << c.id;
        }
    }
    EXPECT_FALSE(wifiSupportOf(NetworkDevice{}));

    BluetoothDevice intel;
    // Bluetooth radios are looked up by USB identifier, which is why Intel appears as 8087 here
    // and not as the 8086 of its PCI cards.
    intel.deviceId = "8087-0026";
    // Stops the test if the lookup is empty, since the next statement dereferences its result.
    ASSERT_TRUE(bluetoothSupportOf(intel));
    EXPECT_EQ(bluetoothSupportOf(intel)->driver, "IntelBluetoothFirmware");
    BluetoothDevice mediatek;
    mediatek.deviceId = "0E8D-0616";
    ASSERT_TRUE(bluetoothSupportOf(mediatek));
    EXPECT_EQ(bluetoothSupportOf(mediatek)->support, WirelessSupport::None);

    // No identifier stands in both tables or twice in one.
    std::set<std::string_view> seen;
    // The set of seen identifiers is declared outside both loops, so a repeat is caught across the
    // two tables as well as inside one.
    for (const auto table : {wifiSupportTable(), bluetoothSupportTable()}) {
        for (const WirelessRow& row : table) {
            // insert reports false in its second member when the identifier was already there.
            EXPECT_TRUE(seen.insert(row.deviceId).second) << row.deviceId;
            // Compares two truth values: a row names a driver exactly when its support is
            // Community.
            EXPECT_EQ(row.driver.empty(), row.support != WirelessSupport::Community)
                << row.deviceId;
        }
    }
}

// The subclass is the second pair of hex digits after CC_, returned as decimal text. CC_0280 has
// class 02 for network and subclass 0x80, which gives "128"; CC_020000 gives "0", its last two
// digits being ignored.
TEST(NetworkClassTest, ReadsTheSubclassFromThePciClassCode) {
    // The first row lists an ID without a class code before those that have one, so the search
    // must not stop at the first entry. The refused rows have another class, as 030000, no class
    // code at all, or one that ends before the subclass, as CC_02.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"PCI\\VEN_8086&DEV_A0F0&SUBSYS_02448086&REV_20, PCI\\VEN_8086&DEV_A0F0&CC_028000, "
         "PCI\\VEN_8086&DEV_A0F0&CC_0280",
         "128"},
        {"PCI\\VEN_10EC&DEV_8125&CC_020000", "0"},
        {"PCI\\CC_0280", "128"},
        {"PCI\\VEN_10DE&DEV_2684&CC_030000", std::nullopt}, // a display controller
        {"USB\\VID_2357&PID_011E&REV_0200", std::nullopt},
        {"PCI\\VEN_1234&DEV_CC_02", std::nullopt},
        {"PCI\\VEN_8086&DEV_A0F0&CC_02", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [ids, expected] : cases) {
        EXPECT_EQ(networkSubClassOfIds(ids), expected) << ids;
    }
    // Such names tell only the class of the device and not its kind. Surrounding spaces and letter
    // case make no difference.
    EXPECT_TRUE(isClassOnlyNetworkName("Network Controller"));
    EXPECT_TRUE(isClassOnlyNetworkName(" network controller "));
    EXPECT_TRUE(isClassOnlyNetworkName("网络控制器"));
    EXPECT_FALSE(isClassOnlyNetworkName("Intel(R) Wi-Fi 6 AX201 160MHz"));
    EXPECT_FALSE(isClassOnlyNetworkName("Ethernet Controller"));

    // With the subclass, or an ID the Wi-Fi table knows, a driverless wireless card is no
    // longer taken for a wired one.
    NetworkDevice driverless;
    // With no subclass, no ID and no wireless word in the name, the label falls back to wired.
    EXPECT_EQ(networkKindLabel(driverless, "Network Controller"), "有线网卡");
    NetworkDevice broadcom;
    broadcom.deviceId = "14E4-43A0";
    // No subclass is set here and the name says nothing, so the label can only come from the ID in
    // the Wi-Fi table.
    EXPECT_EQ(networkKindLabel(broadcom, "网络控制器"), "WiFi");
    driverless.subClass = networkSubClassOfIds("PCI\\VEN_8086&DEV_A0F0&CC_0280");
    // Same device and name as in the first check; the subclass "128" alone turns the label from
    // wired to WiFi.
    EXPECT_EQ(networkKindLabel(driverless, "Network Controller"), "WiFi");
}

} // namespace
} // namespace quelbo
