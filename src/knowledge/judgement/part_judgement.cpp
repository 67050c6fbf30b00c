#include "knowledge/judgement/part_judgement.h"

#include "knowledge/judgement/audio_rules.h"
#include "knowledge/judgement/macos_support.h"
#include "knowledge/judgement/network_rules.h"
#include "model/categories.h"
#include "model/text.h"

#include <algorithm>

namespace quelbo {

// ---- Releases ----

MacosVersion MacosVersion::parse(std::string_view text) {
    MacosVersion version;
    int part = 0;
    bool digits = false;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            part = std::min(part * 10 + (c - '0'), 9999);
            digits = true;
        } else if (c == '.' && digits) {
            version.parts.push_back(part);
            part = 0;
            digits = false;
        } else {
            return {};
        }
    }
    if (!digits) {
        return {};
    }
    version.parts.push_back(part);
    return version;
}

std::string MacosVersion::text() const {
    std::string out;
    for (const int part : parts) {
        out += (out.empty() ? "" : ".") + std::to_string(part);
    }
    return out;
}

std::strong_ordering MacosVersion::operator<=>(const MacosVersion& other) const {
    const std::size_t count = std::max(parts.size(), other.parts.size());
    for (std::size_t i = 0; i < count; ++i) {
        const int mine = i < parts.size() ? parts[i] : 0;
        const int theirs = i < other.parts.size() ? other.parts[i] : 0;
        if (mine != theirs) {
            return mine <=> theirs;
        }
    }
    return std::strong_ordering::equal;
}

std::string MacosRange::text() const {
    std::string out = first.empty() ? "macOS " + last + " 及以前" : "macOS " + first + "–" + last;
    if (lastUnconfirmed) {
        out += " (更高版本未经确认)";
    }
    return out;
}

// ---- The processor ----

namespace {

constexpr std::string_view kNoAvx2 = "缺少 AVX2 指令集, macOS 13 起需要";
constexpr std::string_view kNoSse42 = "缺少 SSE4.2 指令集, macOS 10.14 起需要";
constexpr std::string_view kNotCovered = "公开的安装指南没有覆盖这一代处理器, 未经确认";

using P = PartSupport;

// How each Intel generation runs macOS as it is, from the public installation guides' limits
// page. The first release is the first with a kernel for the generation; the last, 26, is the
// newest release and the last for Intel Macs (the guides call it "current"). Rows are tried in
// order and a codename matches a row when it starts with one of its prefixes, so the HEDT and
// server variants stand before their client namesakes.
// clang-format off
constexpr CpuGenerationRow kCpuGenerations[] = {
    // Atom-class cores, Pentium Silver and Celeron N among them: macOS has never run on them.
    {"Atom", {"Bay Trail", "Cherry Trail", "Braswell", "Apollo Lake", "Gemini Lake",
              "Elkhart Lake", "Jasper Lake", "Alder Lake-N", "Twin Lake", "Silverthorne"},
     P::None, "", "", false, "", "Atom 级核心 (含 Pentium Silver 与 Celeron N), macOS 不支持"},
    {"Atom", {"Diamondville", "Pineview", "Cedarview", "Medfield", "Tunnel Creek", "Centerton",
              "Avoton", "Rangeley", "Denverton", "N150"},
     P::None, "", "", false, "", "Atom 级核心 (含 Pentium Silver 与 Celeron N), macOS 不支持"},
    {"Atom", {"N250", "Atom"}, P::None, "", "", false, "",
     "Atom 级核心 (含 Pentium Silver 与 Celeron N), macOS 不支持"},
    // Server and workstation generations no guide covers; they stand before their client
    // namesakes.
    {"Unconfirmed", {"Sapphire Rapids", "Emerald Rapids", "Granite Rapids", "Skylake-SP",
                     "Skylake-D", "Cascade Lake-SP", "Cooper Lake", "Ice Lake-SP", "Ice Lake-D",
                     "Ice Lake-W"},
     P::Unknown, "", "", false, "", kNotCovered},
    // Nehalem and Westmere: no AVX2, so nothing after 12.
    {"Nehalem", {"Bloomfield", "Gainestown"}, P::Native, "10.5.6", "12", false, "", kNoAvx2},
    {"Nehalem", {"Lynnfield", "Clarksfield"}, P::Native, "10.6.3", "12", false, "", kNoAvx2},
    {"Westmere", {"Clarkdale", "Arrandale", "Gulftown", "Westmere-EP"}, P::Native, "10.6.4",
     "12", false, "", kNoAvx2},
    // X79: MacPro6,1's platform, dropped with it after 12 (and without AVX2 in any case).
    {"Sandy Bridge-E", {"Sandy Bridge-E"}, P::Native, "", "12", false, "", kNoAvx2},
    {"Ivy Bridge-E", {"Ivy Bridge-E"}, P::Native, "10.9.2", "12", false, "", kNoAvx2},
    {"Sandy Bridge", {"Sandy Bridge"}, P::Native, "10.6.7", "12", false, "", kNoAvx2},
    {"Ivy Bridge", {"Ivy Bridge"}, P::Native, "10.7.3", "12", false, "", kNoAvx2},
    // X99: runs once its CPUID is posed as the client Haswell or Broadwell.
    {"Haswell-E", {"Haswell-E"}, P::Patched, "10.11", "26", false, "伪装 CPUID",
     "Haswell-E 需要把 CPUID 伪装为 Haswell 并开启 AppleXcpmExtraMsrs"},
    {"Broadwell-E", {"Broadwell-E"}, P::Patched, "10.11", "26", false, "伪装 CPUID",
     "Broadwell-E 需要把 CPUID 伪装为 Broadwell 并开启 AppleXcpmExtraMsrs"},
    {"Haswell", {"Haswell"}, P::Native, "10.8.5", "26", false, "", ""},
    {"Broadwell", {"Broadwell"}, P::Native, "10.10", "26", false, "", ""},
    // X299.
    {"Skylake-X", {"Skylake-X", "Skylake-W", "Cascade Lake-X", "Cascade Lake-W"}, P::Native,
     "10.13", "26", false, "", ""},
    {"Skylake", {"Skylake"}, P::Native, "10.11", "26", false, "", ""},
    {"Kaby Lake", {"Kaby Lake"}, P::Native, "10.12.4", "26", false, "", ""},
    // The low-power parts of the Coffee Lake era came with their own first release.
    {"Amber Lake", {"Amber Lake", "Whiskey Lake", "Comet Lake-U"}, P::Native, "10.14.1", "26",
     false, "", ""},
    {"Coffee Lake", {"Coffee Lake"}, P::Native, "10.12.6", "26", false, "", ""},
    {"Comet Lake", {"Comet Lake"}, P::Native, "10.15.4", "26", false, "", ""},
    {"Ice Lake", {"Ice Lake-U"}, P::Native, "10.15.4", "26", false, "", ""},
    // Rocket Lake runs as a Comet Lake, so from that generation's first release (derived: the
    // guides give no first release of their own).
    {"Rocket Lake", {"Rocket Lake"}, P::Patched, "10.15.4", "26", false, "伪装 CPUID",
     "Rocket Lake 需要把 CPUID 伪装为 Comet Lake, 并需要 CPUFriend 频率配置"},
    // Performance and efficient cores side by side: OpenCore's ProvideCurrentCpuInfo reports
    // the layout the kernel expects, from 10.14 on. The installation guides do not cover these
    // processors; the range rests on the quirk's own documentation and is marked unconfirmed.
    {"Alder Lake", {"Alder Lake", "Raptor Lake", "Bartlett Lake"}, P::Patched, "10.14", "26",
     false, "处理核心布局",
     "大小核处理器需要 ProvideCurrentCpuInfo 处理核心布局 (可选 CpuTopologyRebuild); "
     "公开的安装指南没有覆盖, 未经确认"},
    // Newer and server generations no guide covers.
    {"Unconfirmed", {"Meteor Lake", "Arrow Lake", "Lunar Lake", "Panther Lake", "Wildcat Lake",
                     "Lakefield", "Tiger Lake", "Cannon Lake"},
     P::Unknown, "", "", false, "", kNotCovered},
};
// clang-format on

bool startsWithAny(std::string_view text, const std::array<std::string_view, 10>& words) {
    return std::any_of(words.begin(), words.end(), [text](std::string_view word) {
        return !word.empty() && text.starts_with(word);
    });
}

// The AMD family number in a caption such as "AMD64 Family 25 Model 97 Stepping 2"; none
// when the caption does not say.
std::optional<int> familyOfCaption(std::string_view caption) {
    const auto at = caption.find("Family ");
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    const auto digits = caption.substr(at + 7, caption.find(' ', at + 7) - (at + 7));
    const NumberReading family = readUnsigned(digits, {.base = 10});
    return family.ok() && family.value < 1000 ? std::optional<int>(static_cast<int>(family.value))
                                              : std::nullopt;
}

PartJudgement fromRow(const CpuGenerationRow& row) {
    PartJudgement judgement{.support = row.support,
                            .range = std::nullopt,
                            .reason = std::string(row.reason),
                            .driver = std::string(row.driver),
                            .generation = std::string(row.name)};
    if (!row.lastRelease.empty()) {
        judgement.range = MacosRange{std::string(row.firstRelease), std::string(row.lastRelease),
                                     row.lastUnconfirmed};
    }
    return judgement;
}

PartJudgement judgeAmdCpu(const CpuInfo& cpu, bool laptop) {
    if (laptop) {
        return {.support = P::None,
                .range = std::nullopt,
                .reason = "AMD 笔记本处理器不受支持",
                .driver = ""};
    }
    // The community's kernel patches (AMD_Vanilla) cover 10.13 to 26 on the Bulldozer, Jaguar
    // and Zen families (15h, 16h, 17h, 19h). The installation guide stops at 12 for FX and the
    // A-series; Zen 5 (1Ah) is not in the patches' list.
    const auto family = familyOfCaption(cpu.caption.value_or(""));
    const std::string_view patches =
        "需要 AMD_Vanilla 内核补丁 (填入物理核心数) 并开启 ProvideCurrentCpuInfo";
    if (family && (*family == 23 || *family == 25)) {
        return {.support = P::Patched,
                .range = MacosRange{"10.13", "26", false},
                .reason = std::string(patches),
                .driver = "内核补丁"};
    }
    if (family && (*family == 21 || *family == 22)) {
        return {.support = P::Patched,
                .range = MacosRange{"10.13", "12", false},
                .reason = std::string(patches) + "; FX 与 A 系列的安装指南只写到 macOS 12",
                .driver = "内核补丁"};
    }
    if (family && *family > 25) {
        return {.support = P::Unknown,
                .range = std::nullopt,
                .reason = "AMD 内核补丁没有列出这一代处理器, 未经确认",
                .driver = ""};
    }
    return {};
}

// The instruction sets the releases need: from 13 AVX2, from 10.14 SSE4.2. Only a detected
// list says; an unknown one leaves the range as the generation gives it.
void capBySimd(PartJudgement& judgement, const OptText& simd) {
    if (!judgement.range || !simd || simd->empty() || *simd == "Unknown") {
        return;
    }
    const auto has = [&simd](std::string_view name) {
        for (std::string_view rest = *simd; !rest.empty();) {
            const auto comma = rest.find(',');
            if (trimWhitespace(rest.substr(0, comma)) == name) {
                return true;
            }
            rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        }
        return false;
    };
    const auto cap = [&judgement](std::string_view last, std::string_view reason) {
        if (MacosVersion::parse(last) < MacosVersion::parse(judgement.range->last)) {
            judgement.range->last = std::string(last);
            judgement.range->lastUnconfirmed = false;
            judgement.reason = std::string(reason);
        }
    };
    if (!has("AVX2")) {
        cap("12", kNoAvx2);
    }
    if (!has("SSE4.2")) {
        cap("10.13", kNoSse42);
    }
}

} // namespace

std::span<const CpuGenerationRow> cpuGenerationTable() {
    return kCpuGenerations;
}

PartJudgement judgeCpu(const CpuInfo& cpu, bool laptop) {
    const std::string vendor =
        asciiLower(cpu.manufacturer.value_or("") + " " + cpu.name.value_or(""));
    PartJudgement judgement;
    if (vendor.find("amd") != std::string::npos) {
        judgement = judgeAmdCpu(cpu, laptop);
    } else if (vendor.find("intel") != std::string::npos) {
        const std::string codename = cpu.codename.value_or("");
        for (const CpuGenerationRow& row : kCpuGenerations) {
            if (startsWithAny(codename, row.prefixes)) {
                judgement = fromRow(row);
                break;
            }
        }
        // The Comet Lake U62 (model A6) is not in the kernel's list and runs as its sibling.
        if (codename.starts_with("Comet Lake-U") &&
            cpu.caption.value_or("").find("Model 166 ") != std::string::npos) {
            judgement.support = P::Patched;
            judgement.driver = "伪装 CPUID";
            judgement.reason = "Comet Lake U62 (型号 0xA6) 需要把 CPUID 伪装为 0x0806EC";
        }
    }
    capBySimd(judgement, cpu.simdFeatures);
    return judgement;
}

bool isLaptop(const SystemSnapshot& snapshot) {
    return snapshot.motherboard && snapshot.motherboard->platform == "Laptop";
}

// ---- Graphics ----

PartJudgement judgeGpu(const GpuDevice& gpu) {
    const GpuTableFacts facts = gpuTableFacts(gpu);
    const GpuGenerationRow* generation = facts.generation;
    PartJudgement judgement;
    if (generation != nullptr) {
        judgement.generation = std::string(generation->name);
    }
    // The generation says more than the list: it tells the user that no other card of it will
    // do either. The list is the reason only for an adapter of a driven or unknown generation.
    // An adapter's own row says more than its driven generation.
    if (facts.part != nullptr && !facts.part->spoof.empty()) {
        judgement.support = P::Patched;
        judgement.driver = "伪装 device-id " + std::string(facts.part->spoof);
        judgement.range = MacosRange{std::string(facts.part->firstRelease),
                                     std::string(facts.part->lastRelease), false};
        judgement.reason = std::string(facts.part->reason) + ", " + judgement.range->text();
    } else if (facts.part != nullptr && (generation == nullptr || generation->isDriven())) {
        judgement.support = facts.part->unsettled ? P::Unknown : P::None;
        judgement.reason = std::string(facts.part->reason);
    } else if (generation != nullptr && !generation->isDriven()) {
        judgement.support = P::None;
        judgement.reason = std::string(generation->name) + ": " + std::string(generation->reason);
    } else if (facts.listedUnsupported) {
        judgement.support = P::None;
        judgement.reason = "在已知不兼容的显卡列表中";
    } else if (generation != nullptr) {
        judgement.support = P::Native;
        judgement.range =
            MacosRange{std::string(generation->firstRelease), std::string(generation->lastRelease),
                       generation->lastUnconfirmed};
        judgement.reason =
            std::string(generation->name) + ": macOS 自带驱动, " + judgement.range->text();
    } else {
        judgement.reason = facts.unknownModel ? "未知型号" : "驱动情况未确认";
    }
    return judgement;
}

std::string gpuRangeText(const PartJudgement& judgement) {
    switch (judgement.support) {
    case P::None:
        return "无原生驱动";
    case P::Unknown:
        return "无法判断: " + judgement.reason;
    default:
        return judgement.range ? judgement.range->text() : std::string();
    }
}

bool isGpuSupported(const GpuDevice& gpu) {
    return judgeGpu(gpu).support != P::None;
}

std::string gpuUnsuitableReason(const GpuDevice& gpu) {
    const PartJudgement judgement = judgeGpu(gpu);
    return judgement.support == P::None ? judgement.reason : std::string();
}

std::string gpuMacosRange(const GpuDevice& gpu) {
    return gpuRangeText(judgeGpu(gpu));
}

std::string cpuSupportText(const PartJudgement& judgement) {
    const std::string range = judgement.range ? ", " + judgement.range->text() : std::string();
    switch (judgement.support) {
    case P::Native:
        return "原生支持" + range;
    case P::Community:
    case P::Patched:
        return "需要" + judgement.driver + range;
    case P::None:
        return "不支持";
    case P::Unknown:
        break;
    }
    // A processor the tables know but the sources do not settle carries its reason.
    return judgement.reason.empty() ? "无法判断: 未知处理器" : "无法判断: 未经确认";
}

// ---- Network adapters and Bluetooth ----

namespace {

PartJudgement fromWireless(const WirelessVerdict& verdict, std::optional<MacosRange> range) {
    PartJudgement judgement;
    judgement.reason = std::string(verdict.reason);
    switch (verdict.support) {
    case WirelessSupport::Native:
        judgement.support = P::Native;
        judgement.range = std::move(range);
        break;
    case WirelessSupport::Community:
        judgement.support = P::Community;
        judgement.driver = std::string(verdict.driver);
        judgement.range = std::move(range);
        break;
    case WirelessSupport::None:
        judgement.support = P::None;
        break;
    }
    return judgement;
}

} // namespace

PartJudgement judgeNetwork(const NetworkDevice& adapter, std::string_view name) {
    if (const auto wireless = wifiSupportOf(adapter)) {
        // Broadcom cards lost their driver in 14 (the oldest Apple ones after 10.15).
        std::optional<MacosRange> range;
        if (wireless->support != WirelessSupport::None && !wireless->lastRelease.empty()) {
            range = MacosRange{"", std::string(wireless->lastRelease), false};
        }
        return fromWireless(*wireless, std::move(range));
    }
    // The sheet's way for the adapters the drivers' lists do not settle, then IntelMausi for the
    // PCH-integrated Intel adapters, which the card's lists give to AppleIntelE1000e first.
    if (const WiredRow* wired = wiredSupportOf(adapter)) {
        PartJudgement judgement{.support = P::Native,
                                .range = std::nullopt,
                                .reason = std::string(wired->reason),
                                .driver = ""};
        if (wired->support == WiredSupport::Community) {
            judgement.support = P::Community;
            judgement.driver = std::string(wired->driver);
        } else if (wired->support == WiredSupport::Spoofed) {
            judgement.support = P::Patched;
            judgement.driver = "伪装 device-id " + std::string(wired->spoof);
        }
        return judgement;
    }
    if (isInDriverList(NetworkDriver::IntelMausi, adapter)) {
        return {.support = P::Community,
                .range = std::nullopt,
                .reason = "Intel 板载千兆网卡 (I217/I218/I219 等), 需要社区驱动 IntelMausi",
                .driver = "IntelMausi"};
    }
    if (const NetworkDriver driver = networkDriverOf(adapter); driver != NetworkDriver::None) {
        return {.support = P::Community,
                .range = std::nullopt,
                .reason = "有线网卡, 需要社区驱动 " + std::string(networkDriverName(driver)),
                .driver = std::string(networkDriverName(driver))};
    }
    return {.support = P::Unknown,
            .range = std::nullopt,
            .reason = networkKindLabel(adapter, name) == "WiFi" ? "无线网卡型号不在已知的列表中"
                                                                : "网卡不在已知驱动的支持列表中",
            .driver = ""};
}

PartJudgement judgeBluetooth(const BluetoothDevice& adapter) {
    if (const auto support = bluetoothSupportOf(adapter)) {
        return fromWireless(*support, std::nullopt);
    }
    return {.support = P::Unknown,
            .range = std::nullopt,
            .reason = "蓝牙型号不在已知的列表中",
            .driver = ""};
}

// ---- Audio ----

PartJudgement judgeAudio(const AudioDevice& device) {
    const std::string label = audioCodecLabel(device);
    if (label.ends_with(" (支持)")) {
        // AppleALC drives the codec through AppleHDA, which 26 no longer has: analog audio ends
        // with 15 (digital outputs over HDMI, DisplayPort and USB are not affected).
        return {.support = P::Community,
                .range = MacosRange{"", "15", false},
                .reason = "模拟音频需要 AppleALC; macOS 26 移除了 AppleHDA, 模拟音频只到 macOS 15",
                .driver = "AppleALC"};
    }
    if (label.ends_with(" (不支持)")) {
        return {.support = P::None,
                .range = std::nullopt,
                .reason = audioUnsuitableReason(device),
                .driver = ""};
    }
    return {.support = P::Unknown, .range = std::nullopt, .reason = "未知声卡芯片", .driver = ""};
}

// ---- Disks ----

PartJudgement judgeDisk(const DiskInfo& disk) {
    if (!isDiskSupported(disk)) {
        return {.support = P::None,
                .range = std::nullopt,
                .reason = diskUnsuitableReason(disk),
                .driver = ""};
    }
    return {.support = P::Native,
            .range = std::nullopt,
            .reason = diskInterfaceReason(disk),
            .driver = ""};
}

// ---- Every part of a snapshot ----

const PartJudgement& KeyedJudgements::of(std::string_view name) const {
    static const PartJudgement unknown;
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [name](const auto& entry) { return entry.first == name; });
    return found == entries.end() ? unknown : found->second;
}

PartJudgements judgeParts(const SystemSnapshot& snapshot) {
    PartJudgements parts;
    parts.laptop = isLaptop(snapshot);
    if (snapshot.cpu) {
        for (const CpuInfo& cpu : *snapshot.cpu) {
            parts.cpus.push_back(judgeCpu(cpu, parts.laptop));
        }
    }
    if (snapshot.gpu) {
        for (const auto& [name, gpu] : *snapshot.gpu) {
            parts.gpus.entries.emplace_back(name, judgeGpu(gpu));
        }
    }
    if (snapshot.network) {
        for (const auto& [name, adapter] : *snapshot.network) {
            parts.network.entries.emplace_back(name, judgeNetwork(adapter, name));
        }
    }
    // The Bluetooth of Apple's own Broadcom Wi-Fi cards (BCM94360CD and the Fenvi adapters that
    // carry them) is the same BCM20702 as on the PC makers' cards, but on such a card it needs
    // no kext up to Monterey: the Wi-Fi adapter tells the two apart.
    const bool appleBroadcomCard = std::any_of(
        parts.network.entries.begin(), parts.network.entries.end(), [&snapshot](const auto& entry) {
            const NetworkDevice* adapter = snapshot.network->find(entry.first);
            return entry.second.support == P::Native && adapter != nullptr &&
                   adapter->deviceId.value_or("").starts_with("14E4-");
        });
    if (snapshot.bluetooth) {
        for (const auto& [name, adapter] : *snapshot.bluetooth) {
            PartJudgement judgement = judgeBluetooth(adapter);
            if (appleBroadcomCard && judgement.driver == "BrcmPatchRAM3") {
                judgement = {.support = P::Native,
                             .range = MacosRange{"", "12", true},
                             .reason =
                                 "Apple 原装博通网卡上的蓝牙 (BCM20702), 到 Monterey (12) 不需要 "
                                 "kext; 更高版本未经确认",
                             .driver = ""};
            }
            parts.bluetooth.entries.emplace_back(name, std::move(judgement));
        }
    }
    if (snapshot.audio) {
        for (const auto& [name, device] : *snapshot.audio) {
            parts.audio.entries.emplace_back(name, judgeAudio(device));
        }
    }
    if (snapshot.disk) {
        for (const DiskInfo& disk : *snapshot.disk) {
            parts.disks.push_back(judgeDisk(disk));
        }
    }
    return parts;
}

} // namespace quelbo
