/*
 * Feeds hardware records written as inline JSON through the path the program takes, from
 * SystemSnapshot::fromJson over judgeParts to the presenter, and checks the resulting titles,
 * texts, tones and copy offers. Firmware settings take a shorter path: they are presented straight
 * from the snapshot, with a diagnostic log in place of the verdicts. Each test builds its own
 * snapshot, so no state passes between them. Texts are compared letter for letter, so a change of
 * wording in the presenter has to be made here too.
 */
#include "presentation/presenter.h"

#include "support/recording_diagnostic_log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace quelbo {
namespace {

using ::testing::ElementsAre;
using ::testing::Field;

TEST(PresentSnapshot, ListsEveryCategoryInReportOrderAndMarksTheUndelivered) {
    const SystemSnapshot snapshot = SystemSnapshot::fromJson(Json::parse(R"j({
        "GPU": {}, "Memory": []})j"));
    // Input devices reach the presenter through this separate argument, not through the snapshot,
    // and still have to give a delivered category.
    const Json deviceMaps = Json::parse(R"j({"Input": {"Keyboard": {"Bus Type": "USB"}}})j");
    const std::vector<CategoryView> views =
        presentSnapshot(snapshot, judgeParts(snapshot), deviceMaps);
    // Titles are collected in view order, so the ElementsAre check below covers order as well as
    // content: memory comes before graphics although the JSON names the GPU first. Both are empty
    // containers there, so a category counts as delivered when its value is present, even with
    // nothing in it.
    std::vector<std::string> delivered;
    for (const CategoryView& view : views) {
        if (view.delivered) {
            delivered.push_back(view.title);
        }
    }
    // Undelivered categories stay in the list: 19 views, of which 3 are delivered and 16 are not.
    EXPECT_EQ(views.size(), 19u);
    EXPECT_EQ(views.front().title, "CPU");
    EXPECT_EQ(views.back().title, "全部系统设备");
    EXPECT_THAT(delivered, ElementsAre("内存", "显卡", "输入设备"));
}

TEST(PresentGpus, AnUnsupportedAdapterIsJudgedRedDownToItsPathLabels) {
    const SystemSnapshot snapshot = SystemSnapshot::fromJson(Json::parse(R"j({"GPU": {
        "NVIDIA GeForce RTX 4090": {"Device ID": "10DE-2684", "Device Type": "独立显卡",
            "PCI Path": "PciRoot(0x0)/Pci(0x1,0x0)/Pci(0x0,0x0)"}}})j"));
    // The entry is held by value, so it stays valid after the result of presentGpus, a temporary
    // of this statement, is gone.
    const Entry gpu = presentGpus(*snapshot.gpu, judgeParts(snapshot).gpus).entries.at(0);
    // Stops the test here when there is no verdict, since the next line dereferences it.
    ASSERT_TRUE(gpu.verdict.has_value());
    EXPECT_FALSE(gpu.verdict->supported);
    // The qualified name is needed: the using-declaration above brings ::testing::Field into the
    // inner namespace, where it hides the presenter's type.
    for (const quelbo::Field& field : gpu.fields) {
        EXPECT_EQ(field.tone, Tone::Red) << field.key;
    }
    // Only the path the adapter has is offered.
    ASSERT_EQ(gpu.copies.size(), 1u);
    EXPECT_EQ(gpu.copies[0].key, "PciPath");
    EXPECT_EQ(gpu.copies[0].labelTone, Tone::Red);
}

// The notes and the wireless support each kind of part shows, from records as a detection
// stores them, and every other part's verdict left as it was.
TEST(PresentNotes, GiveRangesAndReasonsOfRepresentativeParts) {
    // The expectations below address entries by the order in which the records are written here,
    // also where the records are keys of an object. The adapter at index 3, for example, has the
    // key that would sort first. Inserting a record anywhere but at the end of its category shifts
    // the indexes of the rows after it.
    const SystemSnapshot snapshot = SystemSnapshot::fromJson(Json::parse(R"j({
        "CPU": [
            {"Manufacturer": "AuthenticAMD", "Name": "AMD Ryzen 7 5800X 8-Core Processor",
             "Caption": "AMD64 Family 25 Model 33 Stepping 0", "Codename": "Vermeer"},
            {"Manufacturer": "GenuineIntel", "Name": "13th Gen Intel(R) Core(TM) i7-13700K",
             "Caption": "Intel64 Family 6 Model 183 Stepping 1", "Codename": "Raptor Lake-S"}],
        "Disk": [
            {"FriendlyName": "SAMSUNG MZVLB512HAJQ-000H1", "BusType": "NVMe"},
            {"FriendlyName": "ST1000LM035-1RK172", "BusType": "RAID"},
            {"FriendlyName": "WD_BLACK SN770 1TB", "BusType": "NVMe"}],
        "GPU": {
            "Intel(R) UHD Graphics 770": {"Device ID": "8086-A780", "Manufacturer": "Intel",
                "Codename": "Raptor Lake-S", "Device Type": "核心显卡"},
            "NVIDIA GeForce RTX 4090": {"Device ID": "10DE-2684", "Manufacturer": "NVIDIA",
                "Codename": "Nvidia (AD102)", "Device Type": "独立显卡"},
            "NVIDIA GeForce RTX 3070": {"Device ID": "10DE-2484", "Manufacturer": "NVIDIA",
                "Codename": "未知 (未知)", "Device Type": "独立显卡"},
            "AMD Radeon RX 6600": {"Device ID": "1002-73FF", "Manufacturer": "AMD",
                "Codename": "Navi 23", "Device Type": "独立显卡"},
            "Virtual adapter": {"Device ID": "1AF4-1050"}},
        "Network": {
            "Intel(R) Wi-Fi 6 AX201 160MHz": {"Device ID": "8086-A0F0", "SubClass": "128"},
            "Broadcom BCM4360 802.11ac": {"Device ID": "14E4-43A0", "SubClass": "128"},
            "Realtek RTL8822CE 802.11ac PCIe Adapter": {"Device ID": "10EC-C822"},
            "Intel(R) Ethernet Controller (3) I225-V": {"Device ID": "8086-15F3"}},
        "Audio": {
            "VIA HD Audio": {"Device ID": "1106-FFFF"},
            "Realtek High Definition Audio": {"Device ID": "10EC-0897"}},
        "Bluetooth": {
            "Intel(R) Wireless Bluetooth(R)": {"Device ID": "8087-0026"},
            "MediaTek Bluetooth Adapter": {"Device ID": "0E8D-0616"}}})j"));
    const std::vector<CategoryView> views =
        presentSnapshot(snapshot, judgeParts(snapshot), Json::object());
    // Returns a reference into views, which therefore has to stay unchanged while the rows are
    // checked.
    const auto entryOf = [&](std::string_view title, std::size_t index) -> const Entry& {
        for (const CategoryView& view : views) {
            if (view.title == title) {
                return view.entries.at(index);
            }
        }
        // A reference has no empty value to return, so a mistyped title throws, as at() does for
        // an index past the end, and the test fails.
        throw std::out_of_range(std::string(title));
    };

    // One row checks one field of one entry, found by category title, position and key.
    struct Case {
        const char* title;
        std::size_t index;
        const char* part; // documents the row
        const char* key;
        const char* text; // null: the entry has no text of that key
        // A row that leaves the tone out still checks it: its field has to be uncoloured.
        Tone tone = Tone::Normal;
    };
    // Tones follow the kind of line as well as the verdict. A network adapter with a usable driver
    // has a green Driver line and an uncoloured Reason (index 0), while one without a driver has
    // both in red (index 2).
    const Case cases[] = {
        // The processor's line is never coloured.
        {"CPU", 0, "Ryzen 7 5800X", "Range", "需要内核补丁, macOS 10.13–26"},
        {"CPU", 1, "i7-13700K", "Range", "需要处理核心布局, macOS 10.14–26"},
        {"CPU", 1, "i7-13700K", "Reason",
         "原因: 大小核处理器需要 ProvideCurrentCpuInfo 处理核心布局 (可选 CpuTopologyRebuild); "
         "公开的安装指南没有覆盖, 未经确认"},
        {"显卡", 0, "UHD 770", "Range", "无原生驱动", Tone::Red},
        {"显卡", 0, "UHD 770", "Reason", "原因: Raptor Lake: 没有任何 macOS 版本的驱动", Tone::Red},
        {"显卡", 1, "RTX 4090", "Range", "无原生驱动", Tone::Red},
        {"显卡", 1, "RTX 4090", "Reason", "原因: Ada Lovelace: 没有任何 macOS 版本的驱动",
         Tone::Red},
        // Stored by an identification without the ID list: the list names the chip today.
        {"显卡", 2, "RTX 3070", "Range", "无原生驱动", Tone::Red},
        {"显卡", 2, "RTX 3070", "Reason", "原因: Ampere: 没有任何 macOS 版本的驱动", Tone::Red},
        {"显卡", 3, "RX 6600", "Range", "macOS 12.1–26"},
        {"显卡", 3, "RX 6600", "Reason", nullptr},
        {"显卡", 4, "virtual", "Range", "无法判断: 未知型号"},
        {"硬盘", 0, "PM981", "Reason", "原因: 该型号 NVMe 硬盘在已知不兼容的列表中", Tone::Red},
        {"硬盘", 1, "RAID", "Reason",
         "原因: 硬盘接在 RAID 或 IDE 模式下, 需在 BIOS 中改为 AHCI 模式", Tone::Red},
        {"硬盘", 2, "SN770", "Reason", nullptr},
        {"网卡", 0, "AX201", "Driver", "AirportItlwm", Tone::Green},
        {"网卡", 0, "AX201", "Reason", "原因: Intel 无线网卡, 需要社区驱动 AirportItlwm"},
        {"网卡", 1, "BCM4360", "Driver", "原生驱动", Tone::Green},
        {"网卡", 2, "RTL8822CE", "Driver", "不支持", Tone::Red},
        {"网卡", 2, "RTL8822CE", "Reason", "原因: 瑞昱无线网卡没有 macOS 驱动", Tone::Red},
        {"网卡", 3, "I225-V", "Driver", "AppleIGC", Tone::Green},
        {"网卡", 3, "I225-V", "Reason", nullptr},
        // An unsupported codec says why without a colour, as its label does.
        {"声卡", 0, "VIA", "Reason", "原因: 声卡芯片 VIA Unknown 不受 macOS 声卡驱动支持"},
        {"声卡", 1, "ALC897", "Reason", nullptr},
        {"蓝牙", 0, "Intel", "Driver", "IntelBluetoothFirmware", Tone::Green},
        {"蓝牙", 1, "MediaTek", "Driver", "不支持", Tone::Red},
        {"蓝牙", 1, "MediaTek", "Reason", "原因: 联发科蓝牙没有 macOS 驱动", Tone::Red},
    };
    for (const Case& c : cases) {
        // All rows share the same assertions, so this trace is what tells which row failed. It
        // lasts for one pass of the loop.
        SCOPED_TRACE(std::string(c.part) + " " + c.key);
        const quelbo::Field* found = entryOf(c.title, c.index).field(c.key);
        if (c.text == nullptr) {
            // The message operand is evaluated only when the check fails, which is when found is
            // not null, so the dereference never meets a null pointer.
            EXPECT_EQ(found, nullptr) << found->text();
            continue;
        }
        // Guards the dereferences below; a missing field ends the whole test, and the rows after
        // it are not checked.
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->text(), c.text);
        EXPECT_EQ(found->tone, c.tone);
    }
    // The notes say what the verdict says.
    EXPECT_FALSE(entryOf("显卡", 2).verdict->supported);
    // Together with the check before it, this covers both outcomes: index 2 has a red Range line
    // and is unsupported, index 3 has a version range and is supported.
    EXPECT_TRUE(entryOf("显卡", 3).verdict->supported);
}

TEST(PresentFirmwareSettings, SaysWhatToChangeForSettingsNotAsTheyShouldBe) {
    const SystemSnapshot snapshot = SystemSnapshot::fromJson(Json::parse(R"j({
        "GPU": {}, "AHCI": true, "SecureBoot": true, "CSM": false})j"));
    // Only needed for the call; the lines written to it are not examined.
    test::RecordingDiagnosticLog diagnostics;
    const std::vector<SettingView> settings = presentFirmwareSettings(snapshot, diagnostics);
    // The elements 0 to 2 are read below, so a different count has to end the test here.
    ASSERT_EQ(settings.size(), 3u);
    // Text and advice are compared joined, which fixes the line as a whole but not where one part
    // ends and the other begins. A setting that needs changing carries the hint in brackets; the
    // CSM line below has none.
    EXPECT_EQ(settings[0].text() + settings[0].advice, "安全启动: 已开启(需关闭)");
    EXPECT_EQ(settings[0].reason, "需在 BIOS 中关闭安全启动");
    EXPECT_EQ(settings[0].tone, Tone::Red);
    EXPECT_EQ(settings[1].text() + settings[1].advice, "CSM: 已关闭");
    EXPECT_EQ(settings[1].reason, "");
    EXPECT_EQ(settings[1].tone, Tone::Blue);
    // AHCI comes last although the JSON names it first, so the order is the presenter's own.
    EXPECT_EQ(settings[2].setting, FirmwareSetting::Ahci);
}

} // namespace
} // namespace quelbo
