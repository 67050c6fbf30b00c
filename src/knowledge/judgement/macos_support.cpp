#include "knowledge/judgement/macos_support.h"

#include "knowledge/identification/gpu_identifier.h"
#include "knowledge/identification/id_lists.h"
#include "knowledge/judgement/audio_rules.h"
#include "model/text.h"

#include <unordered_map>

namespace quelbo {
namespace {

constexpr std::string_view kNvidiaNoDriver =
    "没有 macOS 原生驱动, NVIDIA 官方驱动也只支持到 macOS 10.13";
constexpr std::string_view kNoDriver = "没有任何 macOS 版本的驱动";
constexpr std::string_view kAtomNoDriver = "Atom 级核显没有 macOS 驱动";
constexpr std::string_view kApuNoDriver = "AMD APU 核显没有 macOS 驱动";
constexpr std::string_view kVegaApuNoDriver =
    "AMD APU 核显没有 macOS 原生驱动, 只有社区驱动 NootedRed";
constexpr std::string_view kArcNoDriver = "Intel 独立显卡没有 macOS 驱动";
constexpr std::string_view kNavi22NoDriver = "没有 macOS 原生驱动, 只有尚不完整的社区驱动 NootRX";

constexpr bool kUnconfirmedLater = true;

constexpr std::string_view kLexaEncoderReason = "伪装为 RX 550 的 Lexa 显卡的硬件编码器需要";
constexpr std::string_view kLexaSpoofed =
    "Lexa (Polaris 12): 伪装为 RX 550 (Baffin, 67FF) 后才有驱动, 编码器另需启动参数 -radcodec";

// Which macOS releases drive each generation with Apple's own drivers, as the public buyers'
// guides and the WhateverGreen FAQ give them (first release with drivers for PC parts).
//
// The last release: 26 is the newest, and the last for Intel Macs. Generations that the Intel
// Macs on its list carry run up to it: Coffee Lake and Comet Lake UHD 630 (iMac20,x,
// MacBookPro16,x), Ice Lake (MacBookPro16,2), and the AMD cards of MacPro7,1 and iMac20,x
// (Polaris 20, Vega 20, Navi 10, 14, 21 and 23). The guides stop at 14 for Vega 10 and Vega 12
// (no Mac on the 26 list carries them), and for Kaby Lake graphics, whose Macs 14 dropped;
// later releases drive Kaby Lake only under a Coffee Lake identity. Those rows say that newer
// releases are not confirmed. Skylake graphics are driven up to 12, and from 13 only when
// posed as Kaby Lake; the row gives the range as it is.
//
// GCN 1 to 3 end with 12 (Monterey), as the AMD buyers' guide gives them: the HD 7000 chips
// (Tahiti, Pitcairn, Cape Verde, Bonaire) and Oland (HD 8000) from 10.8, the R7/R9 chips first
// sold under those names (Hawaii, Tonga, Fiji) from 10.10. A Tahiti sold as R9 280X carries the
// same device ID as the HD 7970, so the chip's first family decides its first release.
//
// Lexa (Polaris 12) is driven only under the RX 550's device ID: its rows are in kGpuParts.
//
// Not settled, and therefore left out, so that such an adapter keeps its plain verdict and
// shows "无法判断": NVIDIA Curie and older, AMD TeraScale, Polaris 22 (Vega M), which the
// drivers take only under another device ID no guide gives, Navi 12, which no guide covers, and the
// Atom generations before Apollo Lake except Cedarview. Navi 22 has no driver of Apple's at all:
// the community's NootRX is incomplete, so the card does not count as driven. Maxwell and Pascal
// ran only on 10.13 with NVIDIA's own web drivers, which no later release loads.
// clang-format off
constexpr GpuGenerationRow kGenerations[] = {
    // NVIDIA, by chip family.
    {"NVIDIA", "Tesla", {"G8", "G9", "GT", "MCP7", "MCP8", "C7"}, "10.5", "10.13.6", "", false},
    {"NVIDIA", "Fermi", {"GF"}, "10.7", "10.13.6", "", false},
    {"NVIDIA", "Kepler", {"GK"}, "10.8", "11", "", false},
    {"NVIDIA", "Maxwell", {"GM"}, "", "", kNvidiaNoDriver, false},
    {"NVIDIA", "Pascal", {"GP"}, "", "", kNvidiaNoDriver, false},
    {"NVIDIA", "Volta", {"GV"}, "", "", kNoDriver, false},
    {"NVIDIA", "Turing", {"TU"}, "", "", kNoDriver, false},
    {"NVIDIA", "Ampere", {"GA"}, "", "", kNoDriver, false},
    {"NVIDIA", "Hopper", {"GH"}, "", "", kNoDriver, false},
    {"NVIDIA", "Ada Lovelace", {"AD"}, "", "", kNoDriver, false},
    {"NVIDIA", "Blackwell", {"GB"}, "", "", kNoDriver, false},

    // Intel, by identification codename.
    {"Intel", "Iron Lake", {"Iron Lake"}, "10.6.4", "10.13.6", "", false},
    {"Intel", "Sandy Bridge", {"Sandy Bridge"}, "10.7", "10.13.6", "", false},
    {"Intel", "Ivy Bridge", {"Ivy Bridge"}, "10.8", "11", "", false},
    {"Intel", "Haswell", {"Haswell"}, "10.9", "12", "", false},
    {"Intel", "Broadwell", {"Broadwell"}, "10.10.2", "12", "", false},
    {"Intel", "Skylake", {"Skylake"}, "10.11.4", "12", "", false},
    {"Intel", "Kaby Lake", {"Kaby Lake"}, "10.12.6", "14", "", kUnconfirmedLater},
    {"Intel", "Coffee Lake", {"Coffee Lake"}, "10.14", "26", "", false},
    {"Intel", "Whiskey Lake", {"Whiskey Lake"}, "10.14", "26", "", false},
    {"Intel", "Comet Lake", {"Comet Lake"}, "10.15.4", "26", "", false},
    {"Intel", "Ice Lake", {"Ice Lake"}, "10.15.4", "26", "", false},
    {"Intel", "Tiger Lake", {"Tiger Lake"}, "", "", kNoDriver, false},
    {"Intel", "Rocket Lake", {"Rocket Lake"}, "", "", kNoDriver, false},
    {"Intel", "Alder Lake", {"Alder Lake-P", "Alder Lake-S"}, "", "", kNoDriver, false},
    {"Intel", "Raptor Lake", {"Raptor Lake-P", "Raptor Lake-S"}, "", "", kNoDriver, false},
    {"Intel", "Meteor Lake", {"Meteor Lake"}, "", "", kNoDriver, false},
    {"Intel", "Arrow Lake", {"Arrow Lake"}, "", "", kNoDriver, false},
    {"Intel", "Lunar Lake", {"Lunar Lake"}, "", "", kNoDriver, false},
    {"Intel", "Panther Lake", {"Panther Lake"}, "", "", kNoDriver, false},
    {"Intel", "Lakefield", {"Lakefield"}, "", "", kNoDriver, false},
    {"Intel", "Atom", {"Cedarview", "Apollo Lake", "Gemini Lake", "Elkhart Lake", "Jasper Lake",
                       "Alder Lake-N"}, "", "", kAtomNoDriver, false},
    {"Intel", "Arc", {"DG1", "Alchemist", "Battlemage"}, "", "", kArcNoDriver, false},

    // AMD, by identification codename.
    {"AMD", "GCN 1", {"Tahiti", "Pitcairn", "Cape Verde", "Bonaire", "Oland"}, "10.8", "12", "",
     false},
    {"AMD", "GCN 2/3", {"Hawaii", "Tonga", "Fiji"}, "10.10", "12", "", false},
    {"AMD", "Polaris", {"Ellesmere", "Baffin", "Polaris 20"}, "10.12.6", "26", "", false},
    {"AMD", "Vega 10", {"Vega 10"}, "10.13", "14", "", kUnconfirmedLater},
    {"AMD", "Vega 12", {"Vega 12"}, "10.14", "14", "", kUnconfirmedLater},
    {"AMD", "Vega 20", {"Vega 20"}, "10.14.5", "26", "", false},
    {"AMD", "Navi 10", {"Navi 10"}, "10.15.1", "26", "", false},
    {"AMD", "Navi 14", {"Navi 14"}, "10.15.1", "26", "", false},
    {"AMD", "Navi 21", {"Navi 21"}, "11.4", "26", "", false},
    {"AMD", "Navi 23", {"Navi 23"}, "12.1", "26", "", false},
    {"AMD", "Navi 22", {"Navi 22"}, "", "", kNavi22NoDriver, false},
    {"AMD", "Navi 24", {"Navi 24"}, "", "", kNoDriver, false},
    {"AMD", "RDNA 3", {"Navi 31", "Navi 32", "Navi 33"}, "", "", kNoDriver, false},
    {"AMD", "RDNA 4", {"Navi 44", "Navi 48"}, "", "", kNoDriver, false},
    {"AMD", "APU", {"Raven Ridge", "Picasso", "Renoir", "Lucienne", "Cezanne", "Barcelo"},
     "", "", kVegaApuNoDriver, false},
    {"AMD", "APU", {"Rembrandt", "Mendocino", "Van Gogh", "Raphael", "Granite Ridge", "Phoenix",
                    "Strix Point", "Strix Halo"}, "", "", kApuNoDriver, false},
    {"AMD", "APU", {"Krackan Point"}, "", "", kApuNoDriver, false},
};
// clang-format on

// Single adapters of a driven generation that macOS does not drive, by device identifier
// (sheet §3c, §4a). A row marked unsettled is one the sources disagree on: it is judged
// "无法判断" with the disagreement as its reason.
constexpr GpuPartRow kGpuParts[] = {
    // The GT1 iGPUs of Skylake to Ice Lake: no framebuffer for them in any release.
    {"8086-1902", "HD Graphics 510",
     "HD 510: Dortania 的 Skylake 笔记本页给出伪装 02190000, GPU 购买指南说 GT1 核显不受支持, "
     "两者不一致",
     true},
    {"8086-1906", "HD Graphics 510",
     "HD 510: Dortania 的 Skylake 笔记本页给出伪装 02190000, GPU 购买指南说 GT1 核显不受支持, "
     "两者不一致",
     true},
    {"8086-190B", "HD Graphics 510",
     "HD 510: Dortania 的 Skylake 笔记本页给出伪装 02190000, GPU 购买指南说 GT1 核显不受支持, "
     "两者不一致",
     true},
    {"8086-5902", "HD Graphics 610", "GT1 核显 (HD 610) 没有 macOS 驱动", false},
    {"8086-5906", "HD Graphics 610", "GT1 核显 (HD 610) 没有 macOS 驱动", false},
    {"8086-590B", "HD Graphics 610", "GT1 核显 (HD 610) 没有 macOS 驱动", false},
    {"8086-3E90", "UHD Graphics 610", "GT1 核显 (UHD 610) 没有 macOS 驱动", false},
    {"8086-3E93", "UHD Graphics 610", "GT1 核显 (UHD 610) 没有 macOS 驱动", false},
    {"8086-3E9C", "UHD Graphics 610", "GT1 核显 (UHD 610) 没有 macOS 驱动", false},
    {"8086-3EA1", "UHD Graphics 610", "GT1 核显 (UHD 610) 没有 macOS 驱动", false},
    {"8086-9BA4", "UHD Graphics 610", "GT1 核显 (UHD 610) 没有 macOS 驱动", false},
    {"8086-9BA8", "UHD Graphics 610", "GT1 核显 (UHD 610) 没有 macOS 驱动", false},
    {"8086-8A56", "UHD Graphics G1", "Ice Lake 的 G1 核显没有 macOS 驱动", false},
    {"8086-8A58", "UHD Graphics G1", "Ice Lake 的 G1 核显没有 macOS 驱动", false},
    // Iron Lake: the drivers take the laptops' LVDS panels only.
    {"8086-0042", "HD Graphics (Clarkdale)",
     "台式机的 Iron Lake (Clarkdale) 核显不受支持, 只有笔记本 (Arrandale) 的 LVDS 内屏可用", false},
    // Polaris 20 cut down to 2048 shaders.
    {"1002-6FDF", "Radeon RX 580 2048SP / RX 590 GME",
     "RX 580 2048SP 与 RX 590 GME (6FDF) 不受支持", false},
    // Navi cards driven only under their sibling's ID, with their generation's releases.
    {"1002-73EF", "Navi 23 [Radeon RX 6650 XT]",
     "RX 6650 XT (73EF) 要伪装为 RX 6600 XT (73FF) 才有驱动", false, "FF730000", "12.1", "26"},
    {"1002-73AF", "Navi 21 [Radeon RX 6900 XT XTXH]",
     "RX 6900 XT XTXH (73AF) 要伪装为 73BF 才有驱动", false, "BF730000", "11.4", "26"},
    {"1002-73A5", "Navi 21 [Radeon RX 6950 XT]", "RX 6950 XT (73A5) 要伪装为 73BF 才有驱动", false,
     "BF730000", "11.4", "26"},
    // Lexa (Polaris 12): driven only as the RX 550 Baffin (67FF), with Polaris's releases.
    {"1002-699F", "Lexa PRO [Radeon 540/550]", kLexaSpoofed, false, "FF670000", "10.12.6", "26",
     "-radcodec", kLexaEncoderReason},
    {"1002-6987", "Lexa [Radeon 540X/550X/630 / RX 640]", kLexaSpoofed, false, "FF670000",
     "10.12.6", "26", "-radcodec", kLexaEncoderReason},
    {"1002-6995", "Lexa XT [Radeon PRO WX 2100]", kLexaSpoofed, false, "FF670000", "10.12.6", "26",
     "-radcodec", kLexaEncoderReason},
    {"1002-6985", "Lexa XT [Radeon PRO WX 3100]", kLexaSpoofed, false, "FF670000", "10.12.6", "26",
     "-radcodec", kLexaEncoderReason},
    {"1002-6981", "Lexa XT [Radeon PRO WX 3200]", kLexaSpoofed, false, "FF670000", "10.12.6", "26",
     "-radcodec", kLexaEncoderReason},
};

// The family key of an NVIDIA chip code: its capital letters, and for the families whose
// letters span several architectures (G7x and G8x, NV4x, MCP7x) also its first digit.
std::string nvidiaFamilyKey(std::string_view chip) {
    std::size_t letters = 0;
    while (letters < chip.size() && chip[letters] >= 'A' && chip[letters] <= 'Z') {
        ++letters;
    }
    std::string key(chip.substr(0, letters));
    if ((key == "G" || key == "NV" || key == "MCP" || key == "C") && letters < chip.size()) {
        key += chip[letters];
    }
    return key;
}

// The chip code in an NVIDIA codename "Architecture (CHIP)"; empty when there is none.
std::string_view chipOfCodename(std::string_view codename) {
    const auto open = codename.find('(');
    const auto close = codename.rfind(')');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open) {
        return {};
    }
    return codename.substr(open + 1, close - open - 1);
}

const GpuGenerationRow* findGeneration(std::string_view manufacturer, std::string_view key) {
    if (key.empty() || key == kGpuUnknown) {
        return nullptr;
    }
    for (const GpuGenerationRow& row : kGenerations) {
        if (row.manufacturer != manufacturer) {
            continue;
        }
        for (const std::string_view candidate : row.keys) {
            if (!candidate.empty() && candidate == key) {
                return &row;
            }
        }
    }
    return nullptr;
}

bool isListedUnsupported(const GpuDevice& gpu) {
    if (!gpu.deviceId) {
        return false;
    }
    for (const auto table :
         {unsupportedIntelGpus(), unsupportedNvidiaGpus(), unsupportedAmdGpus()}) {
        for (const GpuTableRow& row : table) {
            if (row.deviceId == *gpu.deviceId) {
                return true;
            }
        }
    }
    return false;
}

// The codename the adapter is judged by: today's identification of its ID, else the stored one.
struct Judged {
    std::string manufacturer;
    std::string codename;
};

Judged judgedIdentity(const GpuDevice& gpu) {
    if (gpu.deviceId) {
        GpuIdentification identity = GpuIdentifier().identifyGpu(*gpu.deviceId);
        // An Nvidia card the tables lack is named by the PCI ID list, as a detection names it;
        // the list is parsed only when such a card is judged.
        if (identity.manufacturer == "NVIDIA" && chipOfCodename(identity.codename) == kGpuUnknown) {
            identity = GpuIdentifier().identifyGpu(*gpu.deviceId, &pciIdList());
        }
        const bool known = identity.manufacturer == "NVIDIA"
                               ? !chipOfCodename(identity.codename).empty() &&
                                     chipOfCodename(identity.codename) != kGpuUnknown
                               : identity.codename != kGpuUnknown;
        if (known) {
            return {identity.manufacturer, identity.codename};
        }
        if (identity.manufacturer != kGpuUnknown) {
            return {identity.manufacturer, gpu.codename.value_or("")};
        }
    }
    return {gpu.manufacturer.value_or(""), gpu.codename.value_or("")};
}

bool isUnknownCodename(const Judged& judged) {
    if (judged.codename.empty() || judged.codename == kGpuUnknown) {
        return true;
    }
    if (judged.manufacturer == "NVIDIA") {
        const std::string_view chip = chipOfCodename(judged.codename);
        return chip.empty() || chip == kGpuUnknown;
    }
    return false;
}

const GpuGenerationRow* generationOf(const Judged& judged) {
    if (isUnknownCodename(judged)) {
        return nullptr;
    }
    if (judged.manufacturer == "NVIDIA") {
        return findGeneration("NVIDIA", nvidiaFamilyKey(chipOfCodename(judged.codename)));
    }
    return findGeneration(judged.manufacturer, judged.codename);
}

} // namespace

std::span<const GpuGenerationRow> gpuGenerationTable() {
    return kGenerations;
}

const GpuGenerationRow* gpuGenerationOf(const GpuDevice& gpu) {
    return generationOf(judgedIdentity(gpu));
}

GpuTableFacts gpuTableFacts(const GpuDevice& gpu) {
    const Judged judged = judgedIdentity(gpu);
    const GpuPartRow* part = nullptr;
    for (const GpuPartRow& row : kGpuParts) {
        if (gpu.deviceId && row.deviceId == *gpu.deviceId) {
            part = &row;
        }
    }
    return {.generation = generationOf(judged),
            .part = part,
            .listedUnsupported = isListedUnsupported(gpu),
            .unknownModel = isUnknownCodename(judged)};
}

std::string diskUnsuitableReason(const DiskInfo& disk) {
    if (isDiskSupported(disk)) {
        return {};
    }
    return disk.friendlyName ? "该型号 NVMe 硬盘在已知不兼容的列表中"
                             : "NVMe 硬盘没有型号名称, 无法确认兼容";
}

std::string diskInterfaceReason(const DiskInfo& disk) {
    return needsAhciMode(disk) ? "硬盘接在 RAID 或 IDE 模式下, 需在 BIOS 中改为 AHCI 模式"
                               : std::string();
}

std::string audioUnsuitableReason(const AudioDevice& device) {
    constexpr std::string_view kUnsupportedMark = " (不支持)";
    const std::string label = audioCodecLabel(device);
    if (!label.ends_with(kUnsupportedMark)) {
        return {};
    }
    return "声卡芯片 " + label.substr(0, label.size() - kUnsupportedMark.size()) +
           " 不受 macOS 声卡驱动支持";
}

std::string firmwareSettingReason(const FirmwareSettingState& state) {
    if (state.isAsItShouldBe()) {
        return {};
    }
    switch (state.setting) {
    case FirmwareSetting::SecureBoot:
        return "需在 BIOS 中关闭安全启动";
    case FirmwareSetting::Csm:
        return "建议在 BIOS 中关闭 CSM";
    case FirmwareSetting::ResizableBar:
        return "建议在 BIOS 中关闭 Resizable BAR";
    case FirmwareSetting::Above4GDecoding:
        return "建议在 BIOS 中开启 Above 4G Decoding";
    case FirmwareSetting::Ahci:
        return "需在 BIOS 中开启 AHCI";
    }
    return {};
}

// ---- Wireless adapters ----

namespace {

constexpr std::string_view kAppleBroadcom = "Apple 原装的博通网卡, macOS 自带驱动";
constexpr std::string_view kOldAppleBroadcom =
    "Apple 原装的博通网卡, macOS 13 及以前自带驱动, 14 起系统已移除";
constexpr std::string_view kCatalinaAppleBroadcom =
    "Apple 原装的博通网卡, macOS 10.15 及以前自带驱动";
constexpr std::string_view kPcBroadcom = "博通网卡, 需要社区驱动 AirportBrcmFixup (蓝牙用 "
                                         "BrcmPatchRAM); macOS 14 起系统移除了博通无线网卡"
                                         "的支持";
constexpr std::string_view kBrcmFixup = "AirportBrcmFixup";
constexpr std::string_view kIntelWifi = "Intel 无线网卡, 需要社区驱动 AirportItlwm";
constexpr std::string_view kIntelWifi7 = "Intel Wi-Fi 7 网卡, 社区驱动尚不支持";
constexpr std::string_view kRealtekWifi = "瑞昱无线网卡没有 macOS 驱动";
constexpr std::string_view kMediatekWifi = "联发科无线网卡没有 macOS 驱动";
constexpr std::string_view kQualcommWifi = "高通无线网卡没有 macOS 驱动";

constexpr std::string_view kBroadcomBluetooth = "博通蓝牙, macOS 自带驱动";
constexpr std::string_view kIntelBluetooth = "Intel 蓝牙, 需要社区驱动 IntelBluetoothFirmware";
constexpr std::string_view kBrcm20702Bluetooth =
    "博通 BCM20702 蓝牙, 需要社区驱动 BrcmPatchRAM3 与 BrcmFirmwareData (12 起加 BlueToolFixup)";
constexpr std::string_view kBrcmPatchRam = "BrcmPatchRAM3";
constexpr std::string_view kRealtekBluetooth = "瑞昱蓝牙没有 macOS 驱动";
constexpr std::string_view kMediatekBluetooth = "联发科蓝牙没有 macOS 驱动";
constexpr std::string_view kQualcommBluetooth = "高通蓝牙没有 macOS 驱动";

constexpr std::string_view kItlwm = "AirportItlwm";
constexpr std::string_view kIntelBtDriver = "IntelBluetoothFirmware";

using S = WirelessSupport;

// clang-format off
constexpr WirelessRow kWifi[] = {
    // Broadcom. The cards Apple fitted are driven by macOS itself; BCM4331 and BCM43224 up to
    // Catalina. Sonoma removed the Broadcom Wi-Fi support, so 13 is the last release without
    // root patches. The BCM4352 and BCM4350 of the PC makers' cards (DW1560, DW1820A,
    // BCM94352Z, BCM94350ZAE) need AirportBrcmFixup.
    {"14E4-4331", S::Native, "", kCatalinaAppleBroadcom, "10.15"},
    {"14E4-4353", S::Native, "", kCatalinaAppleBroadcom, "10.15"},
    {"14E4-43A0", S::Native, "", kOldAppleBroadcom, "13"},
    {"14E4-43B1", S::Community, kBrcmFixup, kPcBroadcom, "13"},
    {"14E4-43BA", S::Native, "", kOldAppleBroadcom, "13"},
    {"14E4-43A3", S::Community, kBrcmFixup, kPcBroadcom, "13"},
    {"14E4-43DC", S::Native, "", kAppleBroadcom},
    {"14E4-4464", S::Native, "", kAppleBroadcom},
    // Intel Wi-Fi 4 to 6E: PCIe cards and the CNVi parts of the chipsets.
    {"8086-08B1", S::Community, kItlwm, kIntelWifi},  // Wireless 7260
    {"8086-08B2", S::Community, kItlwm, kIntelWifi},
    {"8086-095A", S::Community, kItlwm, kIntelWifi},  // Wireless 7265
    {"8086-095B", S::Community, kItlwm, kIntelWifi},
    {"8086-3165", S::Community, kItlwm, kIntelWifi},  // Wireless 3165
    {"8086-3166", S::Community, kItlwm, kIntelWifi},
    {"8086-24F3", S::Community, kItlwm, kIntelWifi},  // Wireless 8260
    {"8086-24F4", S::Community, kItlwm, kIntelWifi},
    {"8086-24FD", S::Community, kItlwm, kIntelWifi},  // Wireless 8265
    {"8086-2526", S::Community, kItlwm, kIntelWifi},  // Wireless-AC 9260
    {"8086-271B", S::Community, kItlwm, kIntelWifi},
    {"8086-271C", S::Community, kItlwm, kIntelWifi},
    {"8086-30DC", S::Community, kItlwm, kIntelWifi},  // Wireless-AC 9560 (CNVi)
    {"8086-31DC", S::Community, kItlwm, kIntelWifi},
    {"8086-9DF0", S::Community, kItlwm, kIntelWifi},
    {"8086-A370", S::Community, kItlwm, kIntelWifi},
    {"8086-2723", S::Community, kItlwm, kIntelWifi},  // Wi-Fi 6 AX200
    {"8086-02F0", S::Community, kItlwm, kIntelWifi},  // Wi-Fi 6 AX201 (CNVi)
    {"8086-06F0", S::Community, kItlwm, kIntelWifi},
    {"8086-34F0", S::Community, kItlwm, kIntelWifi},
    {"8086-3DF0", S::Community, kItlwm, kIntelWifi},
    {"8086-43F0", S::Community, kItlwm, kIntelWifi},
    {"8086-4DF0", S::Community, kItlwm, kIntelWifi},
    {"8086-A0F0", S::Community, kItlwm, kIntelWifi},
    {"8086-2725", S::Community, kItlwm, kIntelWifi},  // Wi-Fi 6E AX210
    {"8086-51F0", S::Community, kItlwm, kIntelWifi},  // Wi-Fi 6E AX211 (CNVi)
    {"8086-54F0", S::Community, kItlwm, kIntelWifi},
    {"8086-7A70", S::Community, kItlwm, kIntelWifi},
    {"8086-7AF0", S::Community, kItlwm, kIntelWifi},
    {"8086-272B", S::None, "", kIntelWifi7},          // Wi-Fi 7 BE200
    // Realtek.
    {"10EC-B723", S::None, "", kRealtekWifi},         // RTL8723BE
    {"10EC-D723", S::None, "", kRealtekWifi},         // RTL8723DE
    {"10EC-B822", S::None, "", kRealtekWifi},         // RTL8822BE
    {"10EC-C822", S::None, "", kRealtekWifi},         // RTL8822CE
    {"10EC-C821", S::None, "", kRealtekWifi},         // RTL8821CE
    {"10EC-B821", S::None, "", kRealtekWifi},
    {"10EC-8852", S::None, "", kRealtekWifi},         // RTL8852AE
    {"10EC-B852", S::None, "", kRealtekWifi},         // RTL8852BE
    {"10EC-C852", S::None, "", kRealtekWifi},         // RTL8852CE
    // MediaTek.
    {"14C3-7961", S::None, "", kMediatekWifi},        // MT7921
    {"14C3-0608", S::None, "", kMediatekWifi},        // MT7921K (RZ608)
    {"14C3-0616", S::None, "", kMediatekWifi},        // MT7922 (RZ616)
    {"14C3-7922", S::None, "", kMediatekWifi},
    // Qualcomm.
    {"168C-003E", S::None, "", kQualcommWifi},        // QCA6174
    {"168C-0042", S::None, "", kQualcommWifi},        // QCA9377
    {"17CB-1101", S::None, "", kQualcommWifi},        // QCA6390
    {"17CB-1103", S::None, "", kQualcommWifi},        // WCN6855
};

// The Bluetooth functions of the same cards, as USB devices.
constexpr WirelessRow kBluetooth[] = {
    {"05AC-8290", S::Native, "", kBroadcomBluetooth},
    {"05AC-828D", S::Native, "", kBroadcomBluetooth},
    // BCM20702 (BCM94360CD and PC cards): firmware loaded by BrcmPatchRAM.
    {"0A5C-216F", S::Community, kBrcmPatchRam, kBrcm20702Bluetooth},
    {"0A5C-21E8", S::Community, kBrcmPatchRam, kBrcm20702Bluetooth},
    {"8087-07DC", S::Community, kIntelBtDriver, kIntelBluetooth},  // 7260
    {"8087-0A2A", S::Community, kIntelBtDriver, kIntelBluetooth},  // 7265, 3165
    {"8087-0A2B", S::Community, kIntelBtDriver, kIntelBluetooth},  // 8260, 8265
    {"8087-0AAA", S::Community, kIntelBtDriver, kIntelBluetooth},  // 9260, 9560
    {"8087-0AA7", S::Community, kIntelBtDriver, kIntelBluetooth},  // 3168
    {"8087-0025", S::Community, kIntelBtDriver, kIntelBluetooth},  // 9260
    {"8087-0026", S::Community, kIntelBtDriver, kIntelBluetooth},  // AX201
    {"8087-0029", S::Community, kIntelBtDriver, kIntelBluetooth},  // AX200
    {"8087-0032", S::Community, kIntelBtDriver, kIntelBluetooth},  // AX210
    {"8087-0033", S::Community, kIntelBtDriver, kIntelBluetooth},  // AX211
    {"0BDA-B00C", S::None, "", kRealtekBluetooth},                 // RTL8822BE
    {"0BDA-C822", S::None, "", kRealtekBluetooth},                 // RTL8822CE
    {"0BDA-B85B", S::None, "", kRealtekBluetooth},                 // RTL8852BE
    {"0E8D-0608", S::None, "", kMediatekBluetooth},                // MT7921K
    {"0E8D-0616", S::None, "", kMediatekBluetooth},                // MT7922
    {"0CF3-E300", S::None, "", kQualcommBluetooth},                // QCA6174
    {"0CF3-E007", S::None, "", kQualcommBluetooth},                // QCA9377
};
// clang-format on

std::optional<WirelessVerdict> verdictOf(std::span<const WirelessRow> rows,
                                         const std::optional<std::string>& deviceId) {
    if (!deviceId) {
        return std::nullopt;
    }
    for (const WirelessRow& row : rows) {
        if (row.deviceId == *deviceId) {
            const std::string_view driver = row.support == S::Native ? "原生驱动"
                                            : row.support == S::None ? "不支持"
                                                                     : row.driver;
            return WirelessVerdict{row.support, driver, row.reason, row.lastRelease};
        }
    }
    return std::nullopt;
}

} // namespace

std::span<const WirelessRow> wifiSupportTable() {
    return kWifi;
}

std::span<const WirelessRow> bluetoothSupportTable() {
    return kBluetooth;
}

std::optional<WirelessVerdict> wifiSupportOf(const NetworkDevice& adapter) {
    return verdictOf(kWifi, adapter.deviceId);
}

std::optional<WirelessVerdict> bluetoothSupportOf(const BluetoothDevice& adapter) {
    return verdictOf(kBluetooth, adapter.deviceId);
}

// ---- Wired adapters ----

namespace {

constexpr std::string_view kI210 = "Intel I210, macOS 自带驱动 (AppleIntelI210Ethernet)";
constexpr std::string_view kI211 =
    "Intel I211: macOS 11 及以前用 SmallTreeIntel82576 (12 起不能用), 12 起用 AppleIGB (只支持 12 "
    "起, 指南说可能不稳定)";
constexpr std::string_view kI350 =
    "Intel I350: 伪装为 I210 (device-id 33150000) 后用 macOS 自带驱动, 不需要 kext";
constexpr std::string_view kI225V =
    "Intel I225-V: 伪装为 I225-LM (device-id F2150000) 后用 macOS 自带驱动; 12.3 起加启动参数 "
    "e1000=0 (之前为 dk.e1000=0); 13 起 Apple 的驱动要 VT-d, 指南改为注入旧版 "
    "AppleIntelI210Ethernet.kext";
constexpr std::string_view kIgc =
    "Intel I225/I226: 社区驱动 AppleIGC 作者只在 macOS 12.6.1 上测试过, 其他版本未经确认";
constexpr std::string_view kKillerE3000 =
    "Killer E3000 (RTL8125 核心): 指南没有给出驱动, LucyRTL8125Ethernet 未经确认";

using W = WiredSupport;

// clang-format off
constexpr WiredRow kWired[] = {
    {"8086-1533", W::Native, "", kI210}, {"8086-1536", W::Native, "", kI210},
    {"8086-1537", W::Native, "", kI210}, {"8086-1538", W::Native, "", kI210},
    {"8086-157B", W::Native, "", kI210}, {"8086-157C", W::Native, "", kI210},
    {"8086-1539", W::Community, "SmallTreeIntel82576 / AppleIGB", kI211},
    {"8086-1521", W::Spoofed, "", kI350, "33150000", "10.10"},
    {"8086-1522", W::Spoofed, "", kI350, "33150000", "10.10"},
    {"8086-1523", W::Spoofed, "", kI350, "33150000", "10.10"},
    {"8086-1524", W::Spoofed, "", kI350, "33150000", "10.10"},
    {"8086-15F3", W::Spoofed, "", kI225V, "F2150000", "10.15"},
    {"8086-15F2", W::Community, "AppleIGC", kIgc, "", "", true},
    {"8086-15F8", W::Community, "AppleIGC", kIgc, "", "", true},
    {"8086-125B", W::Community, "AppleIGC", kIgc, "", "", true},
    {"8086-125C", W::Community, "AppleIGC", kIgc, "", "", true},
    {"8086-125D", W::Community, "AppleIGC", kIgc, "", "", true},
    {"8086-3102", W::Community, "AppleIGC", kIgc, "", "", true},
    {"10EC-3000", W::Community, "LucyRTL8125Ethernet", kKillerE3000, "", "", true},
};
// clang-format on

} // namespace

std::span<const WiredRow> wiredSupportTable() {
    return kWired;
}

const WiredRow* wiredSupportOf(const NetworkDevice& adapter) {
    if (!adapter.deviceId) {
        return nullptr;
    }
    for (const WiredRow& row : kWired) {
        if (row.deviceId == *adapter.deviceId) {
            return &row;
        }
    }
    return nullptr;
}

} // namespace quelbo
