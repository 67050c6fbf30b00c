// The configuration plan's tables. Each row comes from the public guides listed in
// ../shared/data/macos-config-facts.md (the section is named in the comment); a comment says
// where a row rests on a judgement call rather than a stated fact.

#include "knowledge/advice/config_plan_tables.h"

namespace quelbo {
namespace {

using PF = PlanPlatform;
using FF = PlanFormFactor;
using GR = PlanGraphicsRole;

// The sheet's "15.x (derived)": a model missing from the macOS 26 list, so its last release is
// 15. Said to the user, as it is not stated by one source.
constexpr std::string_view kNotOnTahoe = "不在 macOS 26 的机型列表上, 最后支持 macOS 15 (推断)";
constexpr std::string_view kNoModelNamed = "指南没有给出之后版本应换用的机型, 未经确认";

// SMBIOS per platform, form factor and graphics role (§1b–§1e). The first step covers the
// machine's first releases; each further step takes over after the previous model's own last
// release (§1e). The plan keeps steps only while the machine's range reaches past the previous
// one, so a step past the graphics' own range never shows.
// clang-format off
constexpr SmbiosRow kSmbios[] = {
    // ---- Intel desktops (§1b) ----
    {PF::SandyBridge, FF::Desktop, GR::IgpuDrives, "Sandy Bridge 台式机",
     {{{"iMac12,2", "10.13.6", "", false}}}},
    {PF::SandyBridge, FF::Desktop, GR::DgpuDrives, "Sandy Bridge 台式机, 独立显卡负责显示",
     {{{"iMac12,2", "10.13.6", "", false},
       {"MacPro6,1", "12", "10.14 起改用 MacPro6,1, 并在 BIOS 中关闭核显", false}}}},
    {PF::IvyBridge, FF::Desktop, GR::IgpuDrives, "Ivy Bridge 台式机, 核显负责显示",
     {{{"iMac13,1", "10.15.7", "", false},
       {"iMac14,4", "11", "Big Sur 改用 iMac14,4 (核显)", false}}}},
    {PF::IvyBridge, FF::Desktop, GR::DgpuDrives, "Ivy Bridge 台式机, 独立显卡负责显示",
     {{{"iMac13,2", "10.15.7", "", false},
       {"iMac15,1", "11", "Big Sur 改用 iMac15,1 (独显)", false},
       {"MacPro6,1", "12", "Monterey 改用 MacPro6,1, 需要受支持的独立显卡", false}}}},
    {PF::Haswell, FF::Desktop, GR::IgpuDrives, "Haswell 台式机, 核显负责显示",
     {{{"iMac14,4", "11", "", false},
       {"iMac16,2", "12", "Monterey 不再支持 iMac14,4, 改用 iMac16,2 (只用核显)", false},
       {"iMac18,1", "13.6", "Ventura 起改用 iMac18,1 (核显)", false}}}},
    // Ventura and later: the guide offers iMac18,2, MacPro7,1 or iMacPro1,1 beside a card.
    // MacPro7,1 is taken as the only one of them still on the macOS 26 list (§1e); it wants a
    // Polaris, Vega or Navi card, which is what drives a display on these releases anyway.
    {PF::Haswell, FF::Desktop, GR::DgpuDrives, "Haswell 台式机, 独立显卡负责显示",
     {{{"iMac15,1", "11", "", false},
       {"iMac17,1", "12", "Monterey 不再支持 iMac15,1, 改用 iMac17,1 (独显)", false},
       {"MacPro7,1", "26", "Ventura 起改用 MacPro7,1 (iMac18,2 只到 13.6, iMacPro1,1 只到 15)",
        false}}}},
    {PF::Broadwell, FF::Desktop, GR::IgpuDrives, "Broadwell 台式机, 核显负责显示",
     {{{"iMac16,2", "12", "", false},
       {"iMac18,1", "13.6", "Ventura 起改用 iMac18,1 (核显)", false}}}},
    // The guide moves a Broadwell beside a card to iMac17,1 for Monterey although iMac16,2
    // itself runs 12: the step ends at 11 to follow the guide.
    {PF::Broadwell, FF::Desktop, GR::DgpuDrives, "Broadwell 台式机, 独立显卡负责显示",
     {{{"iMac16,2", "11", "", false},
       {"iMac17,1", "12", "Monterey 改用 iMac17,1 (独显)", false},
       {"MacPro7,1", "26", "Ventura 起改用 MacPro7,1 (同 Haswell 的选择)", false}}}},
    {PF::Skylake, FF::Desktop, GR::IgpuDrives, "Skylake 台式机",
     {{{"iMac17,1", "12", "", false},
       {"iMac18,1", "13.6", "Ventura 起改用 Kaby Lake 机型 iMac18,1", false},
       {"", "", kNoModelNamed, true}}}},
    {PF::Skylake, FF::Desktop, GR::DgpuDrives, "Skylake 台式机, 独立显卡负责显示",
     {{{"iMac17,1", "12", "", false},
       {"iMac18,3", "13.6", "Ventura 起改用 Kaby Lake 机型 iMac18,3 (独显)", false},
       {"", "", kNoModelNamed, true}}}},
    {PF::KabyLake, FF::Desktop, GR::IgpuDrives, "Kaby Lake 台式机, 核显负责显示",
     {{{"iMac18,1", "13.6", "", false},
       {"", "", "iMac18,x 只到 13.6; Sonoma 起换用哪个机型指南没有给出, 未经确认", true}}}},
    {PF::KabyLake, FF::Desktop, GR::DgpuDrives, "Kaby Lake 台式机, 独立显卡负责显示",
     {{{"iMac18,3", "13.6", "", false},
       {"", "", "iMac18,x 只到 13.6; Sonoma 起换用哪个机型指南没有给出, 未经确认", true}}}},
    {PF::CoffeeLake, FF::Desktop, GR::Any, "Coffee Lake 台式机 (Mojave 起)",
     {{{"iMac19,1", "15", kNotOnTahoe, false},
       {"", "", "macOS 26 换用哪个机型指南没有给出, 未经确认", true}}}},
    // Comet Lake desktops are chosen by core count (see smbiosSteps); this row is the 8 cores
    // and fewer one, on which the guide's two pages agree.
    {PF::CometLake, FF::Desktop, GR::Any, "Comet Lake 台式机, 8 核及以下 (i7-10700K 及以下)",
     {{{"iMac20,1", "26", "", false}}}},
    // Rocket, Alder and Raptor Lake: no Dortania page; derived from the rule for processors
    // without a driven iGPU, and marked so.
    {PF::RocketLake, FF::Desktop, GR::Any,
     "Rocket Lake 的核显没有驱动, 按无核显处理器的规则由独显负责一切 (指南未覆盖, 推断)",
     {{{"MacPro7,1", "26", "", true}}}},
    {PF::AlderLake, FF::Desktop, GR::Any,
     "大小核处理器的核显没有驱动, 按无核显处理器的规则由独显负责一切; 指南未覆盖 (推断), "
     "社区配置用 MacPro7,1 或 iMacPro1,1, 只有 MacPro7,1 仍在 macOS 26 的列表上",
     {{{"MacPro7,1", "26", "", true}}}},
    // ---- HEDT and AMD (§1c) ----
    {PF::HedtX79, FF::Desktop, GR::Any, "Sandy/Ivy Bridge-E (X79)",
     {{{"MacPro6,1", "12", "", false}}}},
    {PF::HedtX99, FF::Desktop, GR::Any, "Haswell-E/Broadwell-E (X99)",
     {{{"iMacPro1,1", "15", kNotOnTahoe, false}, {"", "", kNoModelNamed, true}}}},
    {PF::HedtX299, FF::Desktop, GR::Any, "Skylake-X/Cascade Lake (X299)",
     {{{"iMacPro1,1", "15", kNotOnTahoe, false}, {"", "", kNoModelNamed, true}}}},
    // AMD: the card decides (see smbiosSteps): MacPro7,1 for Polaris and newer (10.15 on), this
    // row for the others (iMacPro1,1, which also takes High Sierra and Mojave).
    {PF::AmdZen, FF::Desktop, GR::Any,
     "AMD 处理器没有核显, 独显负责一切; High Sierra/Mojave 或非 Polaris 及更新的显卡用 iMacPro1,1",
     {{{"iMacPro1,1", "15", kNotOnTahoe, false}, {"", "", kNoModelNamed, true}}}},
    {PF::AmdFx, FF::Desktop, GR::Any,
     "AMD 处理器没有核显, 独显负责一切; High Sierra/Mojave 或非 Polaris 及更新的显卡用 iMacPro1,1",
     {{{"iMacPro1,1", "15", kNotOnTahoe, false}, {"", "", kNoModelNamed, true}}}},

    // ---- NUC-type desktops with a mobile processor (§1b, the guide's NUC row) ----
    {PF::SandyBridge, FF::Nuc, GR::Any, "Sandy Bridge NUC 类小主机 (移动版处理器)",
     {{{"Macmini5,1", "10.13.6", "", false}}}},
    {PF::IvyBridge, FF::Nuc, GR::Any, "Ivy Bridge NUC 类小主机 (移动版处理器)",
     {{{"Macmini6,1", "10.15.7", "", false}, {"", "", kNoModelNamed, true}}}},
    {PF::Haswell, FF::Nuc, GR::Any, "Haswell NUC 类小主机 (移动版处理器)",
     {{{"Macmini7,1", "12", "", false}}}},
    {PF::Broadwell, FF::Nuc, GR::Any, "Broadwell NUC 类小主机 (移动版处理器)",
     {{{"iMac16,1", "12", "", false}}}},
    {PF::Skylake, FF::Nuc, GR::Any, "Skylake NUC 类小主机 (移动版处理器)",
     {{{"iMac17,1", "12", "", false}, {"", "", kNoModelNamed, true}}}},
    {PF::KabyLake, FF::Nuc, GR::Any, "Kaby Lake NUC 类小主机 (移动版处理器)",
     {{{"iMac18,1", "13.6", "", false},
       {"", "", "iMac18,x 只到 13.6; Sonoma 起换用哪个机型指南没有给出, 未经确认", true}}}},
    {PF::CoffeeLake, FF::Nuc, GR::Any, "Coffee Lake NUC 类小主机 (移动版处理器)",
     {{{"Macmini8,1", "15", kNotOnTahoe, false},
       {"", "", "macOS 26 换用哪个机型指南没有给出, 未经确认", true}}}},
    {PF::CometLake, FF::Nuc, GR::Any, "Comet Lake NUC 类小主机 (移动版处理器)",
     {{{"Macmini8,1", "15", kNotOnTahoe, false},
       {"", "", "macOS 26 换用哪个机型指南没有给出, 未经确认", true}}}},

    // ---- Laptops by power class (§1d) ----
    // Sandy and Ivy Bridge: the 13" MacBook Air for U parts, the 35 W dual-core MacBook Pro for
    // M parts, the 45 W quad-core one for QM/XM parts. Ivy Bridge moves to the Haswell models
    // for Big Sur, as its page says.
    {PF::SandyBridge, FF::Ultrabook, GR::Any, "Sandy Bridge 低压 (17 W) 笔记本",
     {{{"MacBookAir4,2", "10.13.6", "", false}}}},
    {PF::SandyBridge, FF::Mainstream, GR::Any, "Sandy Bridge 35 W 双核笔记本",
     {{{"MacBookPro8,1", "10.13.6", "", false}}}},
    {PF::SandyBridge, FF::Performance, GR::Any, "Sandy Bridge 45 W 四核笔记本",
     {{{"MacBookPro8,2", "10.13.6", "", false}}}},
    {PF::IvyBridge, FF::Ultrabook, GR::Any, "Ivy Bridge 低压 (17 W) 笔记本",
     {{{"MacBookAir5,2", "10.15.7", "", false},
       {"MacBookAir6,2", "11", "Big Sur 改用 MacBookAir6,2", false}}}},
    {PF::IvyBridge, FF::Mainstream, GR::Any, "Ivy Bridge 35 W 双核笔记本",
     {{{"MacBookPro10,2", "10.15.7", "", false},
       {"MacBookPro11,1", "11",
        "Big Sur 改用 MacBookPro11,1: 指南的 Big Sur 一栏没有 35 W 机型, 取 28 W 的, 未经确认",
        true}}}},
    {PF::IvyBridge, FF::Performance, GR::Any, "Ivy Bridge 45 W 四核笔记本",
     {{{"MacBookPro10,1", "10.15.7", "", false},
       {"MacBookPro11,4", "11", "Big Sur 改用 MacBookPro11,2–11,5 之一 (这里取 11,4)", false}}}},
    {PF::Haswell, FF::Ultrabook, GR::Any, "Haswell 低压 (15–17 W) 笔记本",
     {{{"MacBookAir6,2", "11", "", false},
       {"MacBookPro11,4", "12", "Monterey 只剩 MacBookPro11,4/11,5 与 Macmini7,1", false}}}},
    {PF::Haswell, FF::Performance, GR::Any, "Haswell 标压 (45 W) 笔记本",
     {{{"MacBookPro11,4", "12", "", false}}}},
    {PF::Broadwell, FF::LowPower, GR::Any, "Broadwell Y 系列笔记本",
     {{{"MacBook8,1", "11", "", false}, {"", "", kNoModelNamed, true}}}},
    {PF::Broadwell, FF::Ultrabook, GR::Any, "Broadwell 低压 (15–17 W) 笔记本",
     {{{"MacBookAir7,2", "12", "", false}}}},
    {PF::Broadwell, FF::Performance, GR::Any, "Broadwell 标压 (45 W) 笔记本",
     {{{"MacBookPro11,4", "12", "", false}}}},
    {PF::Skylake, FF::LowPower, GR::Any, "Skylake Y 系列笔记本",
     {{{"MacBook9,1", "12", "", false}, {"MacBookPro14,1", "13.6", "Ventura 起改用 MacBookPro14,1", false}}}},
    {PF::Skylake, FF::Ultrabook, GR::Any, "Skylake 低压笔记本 (Iris 540/550 用 MacBookPro13,2)",
     {{{"MacBookPro13,1", "12", "", false}, {"MacBookPro14,1", "13.6", "Ventura 起改用 MacBookPro14,1", false}}}},
    {PF::Skylake, FF::Performance, GR::Any, "Skylake 标压 (45 W) 笔记本",
     {{{"MacBookPro13,3", "12", "", false}, {"MacBookPro14,1", "13.6", "Ventura 起改用 MacBookPro14,1", false}}}},
    {PF::KabyLake, FF::LowPower, GR::Any, "Kaby Lake/Amber Lake 低功耗笔记本",
     {{{"MacBookPro14,1", "13.6", "", false},
       {"", "", "MacBookPro14,x 只到 13.6; Sonoma 起换用哪个机型指南没有给出, 未经确认", true}}}},
    {PF::KabyLake, FF::Ultrabook, GR::Any, "Kaby Lake 低压笔记本 (高端型号用 MacBookPro14,2)",
     {{{"MacBookPro14,1", "13.6", "", false},
       {"", "", "MacBookPro14,x 只到 13.6; Sonoma 起换用哪个机型指南没有给出, 未经确认", true}}}},
    {PF::KabyLake, FF::Performance, GR::Any, "Kaby Lake 标压 (45 W) 笔记本",
     {{{"MacBookPro14,3", "13.6", "", false},
       {"", "", "MacBookPro14,x 只到 13.6; Sonoma 起换用哪个机型指南没有给出, 未经确认", true}}}},
    // Coffee Lake and Whiskey Lake U: the guide's 15,2 for the 28 W dual and quad cores and 15,4
    // for the 15 W quad cores; told apart by the processor's name (see smbiosSteps).
    {PF::CoffeeLake, FF::Ultrabook, GR::Any, "Coffee Lake/Whiskey Lake 低压笔记本",
     {{{"MacBookPro15,2", "15", kNotOnTahoe, false},
       {"", "", "macOS 26 换用哪个机型指南没有给出, 未经确认", true}}}},
    {PF::CoffeeLake, FF::Performance, GR::Any, "Coffee Lake 标压 (45 W) 笔记本",
     {{{"MacBookPro15,1", "15", kNotOnTahoe, false},
       {"", "", "macOS 26 换用哪个机型指南没有给出, 未经确认", true}}}},
    {PF::CometLake, FF::Ultrabook, GR::Any, "Comet Lake 低压 (4 核 15 W) 笔记本",
     {{{"MacBookPro16,3", "15", kNotOnTahoe, false},
       {"", "", "macOS 26 换用哪个机型指南没有给出, 未经确认", true}}}},
    {PF::CometLake, FF::Performance, GR::Any, "Comet Lake 标压 (45 W) 笔记本",
     {{{"MacBookPro16,1", "26", "", false}}}},
    {PF::IceLake, FF::LowPower, GR::Any, "Ice Lake Y 系列 (12 W) 笔记本",
     {{{"MacBookAir9,1", "15", kNotOnTahoe, false},
       {"", "", "macOS 26 换用哪个机型指南没有给出, 未经确认", true}}}},
    // The U parts (15–28 W) take the 28 W column's MacBookPro16,2, which unlike MacBookAir9,1
    // is on the macOS 26 list; the guide's own example, MacBookAir9,1, is its 12 W column, taken
    // for the Y parts (see formOf).
    {PF::IceLake, FF::Ultrabook, GR::Any,
     "Ice Lake U 系列 (15–28 W) 笔记本: 指南 28 W 一栏的 MacBookPro16,2, 它在 macOS 26 的机型列表上 "
     "(指南示例用的 MacBookAir9,1 是 12 W 的 Y 系列机型, 只到 15)",
     {{{"MacBookPro16,2", "26", "", false}}}},
};

// §3a. Broadwell's headless ID is not given; Ice Lake has only the laptop one.
constexpr IgpuPlatformRow kIgpuPlatforms[] = {
    {PF::SandyBridge, "AAPL,snb-platform-id", "10000300", "", "00000500", "00000100", "", "10000300"},
    {PF::IvyBridge, "AAPL,ig-platform-id", "0A006601", "", "07006201", "03006601", "04006601", "0B006601"},
    {PF::Haswell, "AAPL,ig-platform-id", "0300220D", "", "04001204", "0600260A", "", "0300220D"},
    {PF::Broadwell, "AAPL,ig-platform-id", "07002216", "", "", "06002616", "", "02001616"},
    {PF::Skylake, "AAPL,ig-platform-id", "00001219", "", "01001219", "00001619", "00001E19", "02001619"},
    {PF::KabyLake, "AAPL,ig-platform-id", "00001259", "00001659", "03001259", "00001B59", "00001659", "00001B59"},
    {PF::CoffeeLake, "AAPL,ig-platform-id", "07009B3E", "00009B3E", "0300913E", "0900A53E", "", "07009B3E"},
    {PF::CometLake, "AAPL,ig-platform-id", "07009B3E", "00009B3E", "0300C89B", "0900A53E", "", "07009B3E"},
    {PF::IceLake, "AAPL,ig-platform-id", "", "", "", "0000528A", "", ""},
};

// NUC IDs by the iGPU where the guide's NUC column names several (§3a).
constexpr IgpuLaptopOverrideRow kIgpuNucOverrides[] = {
    {PF::Skylake, "HD Graphics 515", "00001E19", "NUC 的 HD 515 用 00001E19"},
    {PF::Skylake, "Iris Graphics 540", "02002619", "NUC 的 Iris 540/550 用 02002619"},
    {PF::Skylake, "Iris Graphics 550", "02002619", "NUC 的 Iris 540/550 用 02002619"},
    {PF::Skylake, "Iris Pro Graphics 580", "05003B19", "NUC 的 Iris Pro 580 用 05003B19"},
    {PF::KabyLake, "HD Graphics 615", "00001E59", "NUC 的 HD 615 用 00001E59"},
    {PF::KabyLake, "UHD Graphics 620", "00001659", "UHD 620 的 NUC 用 00001659"},
    {PF::KabyLake, "Iris Plus Graphics 640", "02002659", "NUC 的 Iris Plus 640/650 用 02002659"},
    {PF::KabyLake, "Iris Plus Graphics 650", "02002659", "NUC 的 Iris Plus 640/650 用 02002659"},
    {PF::CoffeeLake, "Iris Plus Graphics 655", "0000A53E", "NUC 的 Iris Plus 655 用 0000A53E"},
};

// Laptop iGPUs whose ID differs from the generation's common one (§3a). Ivy Bridge's panel
// size rule is applied by the panel's resolution in the plan itself.
constexpr IgpuLaptopOverrideRow kIgpuLaptopOverrides[] = {
    {PF::Haswell, "HD Graphics 5000", "0500260A", "HD 5000/5100/5200 用 0500260A"},
    {PF::Haswell, "Iris", "0500260A", "HD 5000/5100/5200 用 0500260A"},
    {PF::KabyLake, "UHD Graphics 620", "0000C087", "Kaby Lake-R 的 UHD 620 用 0000C087"},
    {PF::KabyLake, "UHD Graphics 617", "0000C087", "Amber Lake 的 UHD 617 用 0000C087"},
    {PF::CoffeeLake, "UHD Graphics 620", "00009B3E", "UHD 620 用 00009B3E"},
    {PF::CometLake, "UHD Graphics 620", "00009B3E", "UHD 620 用 00009B3E"},
};

// §3b. Only spoofs the sheet gives; "optional" ones are listed to try and stay out of the
// fragment. Whiskey Lake's UHD 620 is where the two sources disagree.
constexpr IgpuSpoofRow kIgpuSpoofs[] = {
    {"8086-0112", 1, 1, "26010000", "Sandy Bridge HD 3000 驱动显示器时需要伪装", false, false},
    {"8086-0122", 1, 1, "26010000", "Sandy Bridge HD 3000 驱动显示器时需要伪装", false, false},
    {"8086-0112", 1, 2, "02010000", "Sandy Bridge HD 3000 无头模式需要伪装", false, false},
    {"8086-0122", 1, 2, "02010000", "Sandy Bridge HD 3000 无头模式需要伪装", false, false},
    {"8086-041E", 1, 0, "12040000", "台式机 HD 4400 伪装为 HD 4600", false, false},
    {"8086-0416", 2, 0, "12040000", "笔记本 HD 4600 需要伪装 device-id", false, false},
    {"8086-0A16", 2, 0, "12040000", "笔记本 HD 4400 伪装为 HD 4600", false, false},
    {"8086-0A1E", 2, 0, "12040000", "笔记本 HD 4200 伪装为 HD 4600", false, false},
    {"8086-1612", 0, 0, "26160000", "Broadwell HD 5600 需要伪装 device-id", false, false},
    {"8086-191D", 1, 0, "1B190000", "台式机 HD P530 需要伪装 device-id", false, false},
    {"8086-191D", 2, 0, "16190000", "笔记本 HD P530 需要伪装 device-id", false, false},
    {"8086-5917", 2, 0, "16590000", "Kaby Lake-R 的 UHD 620 需要伪装 device-id", false, false},
    {"8086-3EA0", 2, 0, "9B3E0000",
     "Whiskey Lake 的 UHD 620: Dortania 写 9B3E0000, WhateverGreen 的 FAQ 写 A53E0000, 两者不一致, "
     "未经确认",
     true, false},
    // The Comet Lake UHD 620s the WhateverGreen issue lists: required.
    {"8086-9B41", 2, 0, "9B3E0000", "Comet Lake 的 UHD 620 必须伪装为 9B3E", false, false},
    {"8086-9BCA", 2, 0, "9B3E0000", "Comet Lake 的 UHD 620 必须伪装为 9B3E", false, false},
    {"8086-9B21", 2, 0, "9B3E0000", "Comet Lake 的 UHD 620 必须伪装为 9B3E", false, false},
    {"8086-9BAC", 2, 0, "9B3E0000", "Comet Lake 的 UHD 620 必须伪装为 9B3E", false, false},
    {"8086-9BCC", 2, 0, "9B3E0000", "Comet Lake 的 UHD 620 必须伪装为 9B3E", false, false},
    // A UHD 630 other than 3E9B (and other than Comet Lake's native IDs): optional.
    {"8086-3E91", 0, 0, "9B3E0000", "UHD 630 (不是 3E9B) 可选伪装为 9B3E", false, true},
    {"8086-3E92", 0, 0, "9B3E0000", "UHD 630 (不是 3E9B) 可选伪装为 9B3E", false, true},
    {"8086-3E98", 0, 0, "9B3E0000", "UHD 630 (不是 3E9B) 可选伪装为 9B3E", false, true},
    {"8086-9BE6", 0, 0, "", "这颗 UHD 630 不是原生 ID, 伪装值指南没有给出, 未经确认", true, false},
    {"8086-9BC6", 0, 0, "", "UHD P630 不是原生 ID, 伪装值指南没有给出, 未经确认", true, false},
};

// §7, from the AppleALC codec database.
constexpr CodecLayoutRow kCodecLayouts[] = {
    {"10EC-0225", "ALC225", "28, 30, 33, 90"},
    {"10EC-0235", "ALC235", "3, 8, 11, 12, 13, 14, 15, 16, 17, 18, 20, 21, 22, 24, 28, 29, 33, 35, 36, 37, 55, 72, 88, 99"},
    {"10EC-0236", "ALC236", "3, 11, 12, 13, 14, 15, 16, 17, 18, 19, 23, 36, 54, 55, 68, 69, 99"},
    {"10EC-0245", "ALC245", "11, 12, 13"},
    {"10EC-0255", "ALC255", "3, 11, 12, 13, 15, 17, 18, 20, 21, 22, 23, 27, 28, 29, 30, 31, 37, 66, 69, 71, 80, 82, 86, 96, 99, 100, 255"},
    {"10EC-0256", "ALC256", "5, 11, 12, 13, 14, 16, 17, 19, 20, 21, 22, 23, 24, 28, 33, 38, 41, 48, 49, 56, 57, 66, 67, 68, 69, 70, 76, 77, 88, 95, 97, 99, 100"},
    {"10EC-0257", "ALC257", "11, 18, 86, 96, 97, 99, 100, 101"},
    {"10EC-0269", "ALC269", "1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 44, 45, 47, 55, 58, 66, 69, 76, 77, 88, 89, 91, 93, 99, 100, 111, 127, 128, 138, 188"},
    {"10EC-0282", "ALC282", "3, 4, 13, 21, 22, 27, 28, 29, 30, 41, 43, 51, 69, 76, 86, 127"},
    {"10EC-0285", "ALC285", "11, 21, 31, 33, 52, 61, 66, 71, 88"},
    {"10EC-0287", "ALC287", "11, 13, 21"},
    {"10EC-0289", "ALC289", "11, 12, 13, 15, 23, 33, 68, 69, 87, 93, 99"},
    {"10EC-0294", "ALC294", "11, 12, 13, 15, 21, 22, 24, 28, 44, 66, 99"},
    {"10EC-0295", "ALC295", "1, 3, 11, 13, 14, 15, 21, 22, 23, 24, 28, 33, 69, 75, 77"},
    {"10EC-0298", "ALC298", "3, 11, 13, 15, 16, 17, 21, 22, 25, 28, 29, 30, 32, 33, 47, 66, 69, 72, 94, 99"},
    {"10EC-0887", "ALC887", "1, 2, 3, 5, 7, 11, 12, 13, 17, 18, 20, 33, 40, 50, 52, 53, 87, 99"},
    {"10EC-0888", "ALC888", "1, 2, 3, 4, 5, 7, 11, 27, 28, 29"},
    {"10EC-0891", "ALC891", "11, 13"},
    {"10EC-0892", "ALC892", "1, 2, 3, 4, 5, 7, 11, 12, 15, 16, 17, 18, 20, 21, 22, 23, 28, 31, 32, 66, 90, 92, 97, 98, 99, 100"},
    {"10EC-0897", "ALC897", "11, 12, 13, 21, 22, 23, 31, 66, 69, 77, 98, 99"},
    {"10EC-0898", "ALC898", "1, 2, 3, 5, 7, 11, 13, 28, 64, 65, 66, 98, 99, 101"},
    // The wiki lists 1, 2, 3, 5, 7, 99; the codec data also holds 11.
    {"10EC-0900", "ALC1150", "1, 2, 3, 5, 7, 11, 99"},
    // AppleALC's codec data gives CodecID 0x0B00 to the ALCS1200A (so does the Linux kernel's
    // Realtek table); 0x1220 is the ALC1220.
    {"10EC-0B00", "ALCS1200A", "1, 2, 3, 7, 11, 12, 23, 31, 49, 50, 51, 52, 69"},
    {"10EC-1220", "ALC1220", "1, 2, 3, 5, 7, 11, 13, 15, 16, 17, 18, 20, 21, 25, 27, 28, 29, 30, 34, 35, 69, 98, 99, 100"},
    {"10EC-1168", "ALCS1220A", "1, 2, 3, 5, 7, 8, 11, 13, 15, 20, 21, 89, 99"},
    {"14F1-5074", "CX20590", "3, 12, 13, 14, 28"},
};
// clang-format on

} // namespace

std::span<const SmbiosRow> smbiosTable() {
    return kSmbios;
}
std::span<const IgpuPlatformRow> igpuPlatformTable() {
    return kIgpuPlatforms;
}
std::span<const IgpuLaptopOverrideRow> igpuLaptopOverrides() {
    return kIgpuLaptopOverrides;
}
std::span<const IgpuLaptopOverrideRow> igpuNucOverrides() {
    return kIgpuNucOverrides;
}
std::span<const IgpuSpoofRow> igpuSpoofTable() {
    return kIgpuSpoofs;
}
std::span<const CodecLayoutRow> codecLayoutTable() {
    return kCodecLayouts;
}

} // namespace quelbo
