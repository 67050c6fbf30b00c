/*
 * Compares the complete text of forumSummary with an expected string, once for a fully described
 * laptop and once for a snapshot with little in it. The path is the same both times: Json is
 * decoded into a SystemSnapshot, assessSnapshot judges it, and forumSummary combines the snapshot
 * with that assessment. Because the full text is compared, a change in wording, separators or line
 * order fails here. The recording log is passed in because the call takes one; its contents are
 * not checked.
 */
#include "presentation/forum_summary.h"

#include "support/recording_diagnostic_log.h"

#include <gtest/gtest.h>

namespace quelbo {
namespace {

// A laptop with something to say in every line: a Samsung PM981 (not supported) and a disk
// behind RAID, a Turing GPU (not supported) beside the iGPU, two equal memory modules and one
// odd one, Secure Boot on. AHCI counts as in effect: only the first disk is consulted.
SystemSnapshot laptop() {
    const std::string edid = "00FFFFFFFFFFFF00";
    // CPU, Memory and Disk have one brace level more than Motherboard because they are lists of
    // objects; without it the decoder would meet an object where it expects a list and throw. The
    // computer name and the serial numbers are there to be left out: none of them occurs in the
    // expected summary, so printing one would fail the test.
    return SystemSnapshot::fromJson(Json{
        {"CPU",
         {{{"Manufacturer", "GenuineIntel"},
           {"Name", "Intel(R) Core(TM) i7-9750H CPU @ 2.60GHz"},
           {"NumberOfCores", 6},
           {"NumberOfLogicalProcessors", 12},
           {"Codename", "Coffee Lake-S"},
           {"SIMD Features", "SSE3, SSSE3, SSE4.1, SSE4.2, AVX, AVX2"}}}},
        {"Motherboard",
         {{"Manufacturer", "LENOVO"},
          {"Name", "LAPTOP-SECRET"},
          {"Product", "LNVNB161216"},
          {"Chipset", "HM370"},
          {"Platform", "Laptop"},
          {"SerialNumber", "PF2XK8MA"}}},
        {"Monitor",
         {{"Panel",
           {{"Connector Type", "eDP"},
            {"Resolution", "1920x1080"},
            {"Size", "15.6"},
            {"Connected GPU", "Intel(R) UHD Graphics 630"},
            {"EDID", {{"HardwareID", "MONITOR\\LGD05E5"}, {"StrEDID", edid}}}}}}},
        {"Memory",
         {{{"Capacity", 8589934592},
           {"ConfiguredClockSpeed", 2666},
           {"SMBIOSMemoryType", 26},
           {"PartNumber", "M471A1K43CB1-CTD    "},
           {"SerialNumber", "4A1C7E29"}},
          {{"Capacity", 8589934592},
           {"ConfiguredClockSpeed", 2666},
           {"SMBIOSMemoryType", 26},
           {"PartNumber", "M471A1K43CB1-CTD    "},
           {"SerialNumber", "4A1C7E30"}},
          {{"Capacity", 4294967296}, {"ConfiguredClockSpeed", 2666}, {"SMBIOSMemoryType", 26}}}},
        {"Disk",
         {{{"FriendlyName", "SAMSUNG MZVLB512HAJQ-000L2"},
           {"BusType", "NVMe"},
           {"MediaType", "SSD"},
           {"Size", 512110190592},
           {"SerialNumber", "S4DYNX0M123456"}},
          {{"FriendlyName", "ST1000LM035"},
           {"BusType", "RAID"},
           {"MediaType", "HDD"},
           {"Size", 1000204886016}}}},
        {"GPU",
         {{"Intel(R) UHD Graphics 630",
           {{"Device ID", "8086-3E9B"},
            {"Codename", "Coffee Lake"},
            {"Device Type", "核心显卡"},
            {"Above4GDecode", "0"}}},
          {"NVIDIA GeForce GTX 1650",
           {{"Device ID", "10DE-1F0A"},
            {"Codename", "Nvidia (TU117)"},
            {"Device Type", "独立显卡"},
            {"Above4GDecode", "1"},
            {"Bar Type", "0"}}}}},
        {"Network",
         {{"Intel(R) Ethernet Connection (7) I219-V",
           {{"Device ID", "8086-15BC"}, {"SubClass", "0"}}}}},
        {"Audio", {{"Realtek High Definition Audio", {{"Device ID", "10EC-0257"}}}}},
        {"OperatingSystem", {{"CSName", "LAPTOP-SECRET"}, {"SerialNumber", "00342-21346"}}},
        {"AHCI", true},
        {"SecureBoot", true},
        {"CSM", false},
    });
}

// One unsupported disk and one unsupported GPU do not change the overall verdict here, since a
// supported one of each kind is present. The lower bound of the version range comes from the
// integrated GPU, which the summary names as the limiting part.
TEST(ForumSummary, OneLinePerPartWithCodenamesVerdictsAndTheSettingsToChange) {
    test::RecordingDiagnosticLog diagnostics;
    const SystemSnapshot snapshot = laptop();
    const std::string summary = forumSummary(snapshot, assessSnapshot(snapshot), diagnostics);
    // Sizes are in units of 1024: 8589934592 bytes print as 8G, the three modules add up to 8 + 8
    // + 4 = 20G, and 512110190592 / 1073741824 gives 476.9 GB. The two 8G modules are merged into
    // "2 × 8G" although their serial numbers differ. The last line lists Secure Boot alone,
    // because AHCI is already on and CSM already off.
    EXPECT_EQ(
        summary,
        "【Quelbo 硬件摘要】\n"
        "结论: 可以运行 macOS 10.14–26\n"
        "受限于 Intel(R) UHD Graphics 630: 最低 macOS 10.14 (Coffee Lake 的 macOS 支持从 10.14 "
        "开始)\n"
        "CPU: Intel(R) Core(TM) i7-9750H CPU @ 2.60GHz, Coffee Lake-S, 6核心12线程, "
        "指令集: SSE3, SSSE3, SSE4.1, SSE4.2, AVX, AVX2\n"
        "主板: 品牌: LENOVO (联想), 型号: LNVNB161216, 芯片组: HM370, 平台: Laptop\n"
        "内存: 20G, 2 × 8G DDR4 2666MHz + 1 × 4G DDR4 2666MHz\n"
        "硬盘: SAMSUNG MZVLB512HAJQ-000L2, 类型: SSD, 可用: 476.9 GB, 接口：NVMe, "
        "macOS 不支持\n"
        "硬盘: ST1000LM035, 类型: HDD, 可用: 931.5 GB, 接口：RAID(需开启AHCI), macOS 支持\n"
        "显卡: Intel(R) UHD Graphics 630, 设备ID: 8086-3E9B, 核心代号: Coffee Lake, 核心显卡, "
        "macOS 支持\n"
        "显卡: NVIDIA GeForce GTX 1650, 设备ID: 10DE-1F0A, 核心代号: Nvidia (TU117), "
        "独立显卡, macOS 不支持\n"
        "网卡: Intel(R) Ethernet Connection (7) I219-V, 设备ID: 8086-15BC, 有线网卡, "
        "IntelMausi\n"
        "声卡: Realtek High Definition Audio, 设备ID: 10EC-0257, 型号: Realtek ALC257 (支持)\n"
        "显示器: 型号: Panel, 接口类型: eDP, 分辨率: 1920x1080 (15.6英寸), "
        "连接显卡: Intel(R) UHD Graphics 630\n"
        "BIOS需修改: 安全启动(需关闭)\n");
}

// Parts without data get no line at all, whereas the verdict and the BIOS line are still printed.
// With only a CPU and three settings known, the verdict says that it cannot be decided whether
// macOS will run.
TEST(ForumSummary, LeavesOutWhatTheSnapshotLacksAndSaysWhenNoSettingMustChange) {
    test::RecordingDiagnosticLog diagnostics;
    // The CPU entry has no NumberOfCores, so the 8 cores in the summary come from
    // NumberOfEnabledCore. The spaces at the end of the name must be trimmed, or they would stand
    // before the comma.
    const SystemSnapshot snapshot =
        SystemSnapshot::fromJson(Json{{"CPU",
                                       {{{"Manufacturer", "AuthenticAMD"},
                                         {"Name", "AMD Ryzen 7 5800X 8-Core Processor   "},
                                         {"NumberOfEnabledCore", 8},
                                         {"NumberOfLogicalProcessors", 16},
                                         {"Codename", "Vermeer"}}}},
                                      {"AHCI", true},
                                      {"SecureBoot", false},
                                      {"CSM", false}});
    // Without "SIMD Features" the CPU line ends after the thread count, with no empty label. The
    // BIOS line then reads 无 (none), as the three settings already have the wanted values.
    EXPECT_EQ(forumSummary(snapshot, assessSnapshot(snapshot), diagnostics),
              "【Quelbo 硬件摘要】\n"
              "结论: 无法判断能否运行 macOS\n"
              "CPU: AMD Ryzen 7 5800X 8-Core Processor, Vermeer, 8核心16线程\n"
              "BIOS需修改: 无\n");
}

} // namespace
} // namespace quelbo
