#include "knowledge/advice/plan_machine.h"

#include "knowledge/judgement/macos_support.h"
#include "model/text.h"

#include <algorithm>
#include <cstdio>
#include <span>
#include <utility>

namespace quelbo {
namespace {

// ---- The processor's platform and form factor ----

struct PlatformPrefix {
    std::string_view prefix;
    PlanPlatform platform;
};

// Identification codenames by prefix, tried in order: the HEDT variants before their client
// namesakes. Nehalem, Westmere and Penryn get no row: the plan has no tables for them.
constexpr PlatformPrefix kPlanPlatformPrefixes[] = {
    {"Sandy Bridge-E", PlanPlatform::HedtX79},   {"Ivy Bridge-E", PlanPlatform::HedtX79},
    {"Haswell-E", PlanPlatform::HedtX99},        {"Broadwell-E", PlanPlatform::HedtX99},
    {"Skylake-X", PlanPlatform::HedtX299},       {"Skylake-W", PlanPlatform::HedtX299},
    {"Cascade Lake-X", PlanPlatform::HedtX299},  {"Cascade Lake-W", PlanPlatform::HedtX299},
    {"Sandy Bridge", PlanPlatform::SandyBridge}, {"Ivy Bridge", PlanPlatform::IvyBridge},
    {"Haswell", PlanPlatform::Haswell},          {"Broadwell", PlanPlatform::Broadwell},
    {"Skylake", PlanPlatform::Skylake},          {"Kaby Lake", PlanPlatform::KabyLake},
    {"Amber Lake", PlanPlatform::KabyLake},      {"Coffee Lake", PlanPlatform::CoffeeLake},
    {"Whiskey Lake", PlanPlatform::CoffeeLake},  {"Comet Lake", PlanPlatform::CometLake},
    {"Ice Lake-U", PlanPlatform::IceLake},       {"Rocket Lake", PlanPlatform::RocketLake},
    {"Alder Lake", PlanPlatform::AlderLake},     {"Raptor Lake", PlanPlatform::AlderLake},
    {"Bartlett Lake", PlanPlatform::AlderLake},
};

bool isAmd(const CpuInfo& cpu) {
    const std::string vendor =
        asciiLower(cpu.manufacturer.value_or("") + " " + cpu.name.value_or(""));
    return vendor.find("amd") != std::string::npos;
}

// The AMD family in a caption "AMD64 Family 25 Model 33 Stepping 0"; 0 when it does not say.
int amdFamilyOf(const CpuInfo& cpu) {
    const std::string caption = cpu.caption.value_or("");
    const auto at = caption.find("Family ");
    if (at == std::string::npos) {
        return 0;
    }
    const NumberReading family =
        readUnsigned(caption.substr(at + 7, caption.find(' ', at + 7) - (at + 7)), {.base = 10});
    return family.ok() && family.value < 1000 ? static_cast<int>(family.value) : 0;
}

PlanPlatform platformOf(const CpuInfo& cpu) {
    if (isAmd(cpu)) {
        const int family = amdFamilyOf(cpu);
        if (family == 23 || family == 25) {
            return PlanPlatform::AmdZen;
        }
        return family == 21 || family == 22 ? PlanPlatform::AmdFx : PlanPlatform::Unknown;
    }
    const std::string codename = cpu.codename.value_or("");
    for (const PlatformPrefix& row : kPlanPlatformPrefixes) {
        if (codename.starts_with(row.prefix)) {
            return row.platform;
        }
    }
    return PlanPlatform::Unknown;
}

// The letters after the model number in the processor's name: "U" of "i7-10510U", "HK" of
// "i9-8950HK"; empty when the name has no such number.
std::string modelSuffixOf(const CpuInfo& cpu) {
    const std::string name = cpu.name.value_or("");
    for (std::size_t at = name.find('-'); at != std::string::npos; at = name.find('-', at + 1)) {
        std::size_t end = at + 1;
        while (end < name.size() && name[end] >= '0' && name[end] <= '9') {
            ++end;
        }
        if (end == at + 1) {
            continue;
        }
        std::string letters;
        while (end < name.size() && name[end] >= 'A' && name[end] <= 'Z') {
            letters += name[end++];
        }
        return letters;
    }
    return {};
}

} // namespace

char modelGenerationDigit(const CpuInfo& cpu) {
    const std::string name = cpu.name.value_or("");
    const auto at = name.find('-');
    return at != std::string::npos && at + 1 < name.size() ? name[at + 1] : '\0';
}

namespace {

// The digits of the model number after the dash ("1065" of "i7-1065G7"); empty when none.
std::string modelNumberOf(const CpuInfo& cpu) {
    const std::string name = cpu.name.value_or("");
    const auto at = name.find('-');
    std::string digits;
    for (std::size_t i = at == std::string::npos ? name.size() : at + 1;
         i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i) {
        digits += name[i];
    }
    return digits;
}

PlanFormFactor formOf(const CpuInfo& cpu, PlanPlatform platform, bool laptop) {
    const std::string codename = cpu.codename.value_or("");
    const std::string suffix = modelSuffixOf(cpu);
    const bool sandyOrIvy =
        platform == PlanPlatform::SandyBridge || platform == PlanPlatform::IvyBridge;
    if (!laptop) {
        // A desktop around a mobile processor (U, H, Y, or Sandy/Ivy Bridge M) is a NUC or a mini
        // PC like it, for which the guides have a column of their own up to Comet Lake.
        const bool mobile =
            codename.ends_with("-U") || codename.ends_with("-H") || codename.ends_with("-Y") ||
            suffix.starts_with("U") || suffix.starts_with("H") || suffix.starts_with("Y") ||
            (sandyOrIvy &&
             (suffix.starts_with("M") || suffix.starts_with("QM") || suffix.starts_with("XM")));
        const bool nucColumn =
            platform >= PlanPlatform::SandyBridge && platform <= PlanPlatform::CometLake;
        return mobile && nucColumn ? PlanFormFactor::Nuc : PlanFormFactor::Desktop;
    }
    if (codename.ends_with("-Y") || suffix.starts_with("Y")) {
        return PlanFormFactor::LowPower;
    }
    // Ice Lake's Y parts end their model number in 0 (i5-1030G7, i7-1060NG7); the others
    // (i5-1035G1, i7-1065G7) are U-class.
    if (platform == PlanPlatform::IceLake) {
        const std::string digits = modelNumberOf(cpu);
        return suffix.starts_with("NG") || (digits.size() == 4 && digits.back() == '0')
                   ? PlanFormFactor::LowPower
                   : PlanFormFactor::Ultrabook;
    }
    if (codename.ends_with("-H") || suffix.starts_with("H")) {
        return PlanFormFactor::Performance;
    }
    if (sandyOrIvy && (suffix.starts_with("QM") || suffix.starts_with("XM"))) {
        return PlanFormFactor::Performance;
    }
    if (sandyOrIvy && suffix.starts_with("M")) {
        return PlanFormFactor::Mainstream;
    }
    // U and the names that do not say.
    return PlanFormFactor::Ultrabook;
}

} // namespace

bool driven(const PlanGpu& gpu) {
    return gpu.judgement.usable() && gpu.judgement.range.has_value();
}

bool isPolarisOrNewer(const std::string& generation) {
    return generation == "Polaris" || generation.starts_with("Vega") ||
           generation.starts_with("Navi");
}

MacosVersion planVersion(std::string_view text) {
    return MacosVersion::parse(text);
}

// The range reaches a release: its last release is that one or newer.
bool reaches(const MacosRange& range, std::string_view release) {
    return planVersion(range.last) >= planVersion(release);
}

// The range holds a release before this one: its first release is older, or not given.
bool startsBefore(const MacosRange& range, std::string_view release) {
    return range.first.empty() || planVersion(range.first) < planVersion(release);
}

std::string hexByte(int value) {
    char text[3];
    std::snprintf(text, sizeof text, "%02X", value & 0xFF);
    return text;
}

// A 32-bit number as config.plist data: four bytes, least significant first.
std::string littleEndian32(unsigned value) {
    return hexByte(static_cast<int>(value)) + hexByte(static_cast<int>(value >> 8)) +
           hexByte(static_cast<int>(value >> 16)) + hexByte(static_cast<int>(value >> 24));
}

bool isSkylakeOrNewerClient(PlanPlatform platform) {
    switch (platform) {
    case PlanPlatform::Skylake:
    case PlanPlatform::KabyLake:
    case PlanPlatform::CoffeeLake:
    case PlanPlatform::CometLake:
    case PlanPlatform::IceLake:
    case PlanPlatform::RocketLake:
    case PlanPlatform::AlderLake:
        return true;
    default:
        return false;
    }
}

const char* imeiSpoofOf(const PlanMachine& m) {
    const std::string chipset = m.snapshot.motherboard ? m.snapshot.motherboard->chipset : "";
    // The 6-series (Cougar Point) and 7-series (Panther Point) chipsets by name.
    static constexpr std::string_view kSixSeries[] = {
        "H61", "H67", "P67", "Z68", "B65", "Q65", "Q67", "HM65", "HM67", "QM67", "UM67", "HM61"};
    static constexpr std::string_view kSevenSeries[] = {"H77",  "Z75",  "Z77",  "B75",  "Q75",
                                                        "Q77",  "HM70", "HM75", "HM76", "HM77",
                                                        "QM77", "UM77", "NM70"};
    const auto in = [&chipset](std::span<const std::string_view> names) {
        return std::find(names.begin(), names.end(), chipset) != names.end();
    };
    if (m.platform == PlanPlatform::SandyBridge && in(kSevenSeries)) {
        return "3A1C0000";
    }
    if (m.platform == PlanPlatform::IvyBridge && in(kSixSeries)) {
        return "3A1E0000";
    }
    return nullptr;
}

bool isPosedI225V(const PlanMachine& m, const std::string& name, const NetworkDevice& adapter) {
    // The I225-LM's own device-id, which the I225-V is given.
    constexpr std::string_view kI225LmSpoof = "F2150000";
    const WiredRow* wired = wiredSupportOf(adapter);
    return m.parts.network.of(name).support == PartSupport::Patched && wired != nullptr &&
           wired->spoof == kI225LmSpoof;
}

void item(std::vector<PlanItem>& list, std::string name, std::string part, std::string reason,
          bool unconfirmed) {
    list.push_back({std::move(name), std::move(part), std::move(reason), unconfirmed});
}

PlanMachine::PlanMachine(const SystemSnapshot& snapshot, const PartJudgements& parts,
                         const MacosRange& range, const Json& maps)
    : snapshot(snapshot), parts(parts), range(range), laptop(parts.laptop), maps(maps) {
    cpu = snapshot.cpu && !snapshot.cpu->empty() ? &snapshot.cpu->front() : nullptr;
    if (cpu) {
        platform = platformOf(*cpu);
        form = formOf(*cpu, platform, laptop);
        cpuName = std::string(trimWhitespace(cpu->name.value_or("")));
        cpuJudgement = parts.cpus.empty() ? PartJudgement{} : parts.cpus.front();
    }
    amd = cpu && isAmd(*cpu);
    if (snapshot.gpu) {
        for (const auto& [name, gpu] : *snapshot.gpu) {
            gpus.push_back(
                {name, &gpu, parts.gpus.of(name), gpu.deviceType.value_or("") == "核心显卡"});
        }
    }
    for (const PlanGpu& gpu : gpus) {
        if (driven(gpu) && !gpu.integrated) {
            drivenCard = drivenCard ? drivenCard : &gpu;
        }
        if (gpu.integrated) {
            igpu = &gpu;
        }
    }
}

} // namespace quelbo
