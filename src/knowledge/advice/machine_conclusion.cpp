#include "knowledge/advice/machine_conclusion.h"

#include "knowledge/identification/gpu_identifier.h"
#include "knowledge/judgement/audio_rules.h"
#include "knowledge/judgement/compat_rules.h"
#include "knowledge/judgement/macos_support.h"
#include "knowledge/judgement/network_rules.h"
#include "model/text.h"
#include "platform/diagnostics.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quelbo {
namespace {

// The newest release: a range that reaches it is not limited at the top.
constexpr std::string_view kNewestRelease = "26";

// What a desktop without a driven GPU needs: a card of a generation macOS drives to its newest
// releases.
constexpr std::string_view kSupportedCards =
    "AMD Polaris (RX 460–590), Navi 21 (RX 6800/6900 XT) 或 Navi 23 (RX 6600/6650 XT)";

MacosVersion version(std::string_view text) {
    return MacosVersion::parse(text);
}

// The earliest first release; an empty one (no first release that matters) is the earliest.
bool firstBefore(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) {
        return a.empty() && !b.empty();
    }
    return version(a) < version(b);
}

struct JudgedPart {
    std::string name;
    PartJudgement judgement;
    bool integrated = false; // a graphics adapter the processor carries
};

std::string gpuKind(const GpuDevice& gpu) {
    return gpu.deviceType.value_or("");
}

// The union of the driven adapters' ranges, as one range from the earliest first to the latest
// last release (adapters of one PC overlap in practice).
std::optional<MacosRange> unionOf(const std::vector<const JudgedPart*>& parts) {
    std::optional<MacosRange> result;
    for (const JudgedPart* part : parts) {
        const MacosRange& range = *part->judgement.range;
        if (!result) {
            result = range;
            continue;
        }
        if (firstBefore(range.first, result->first)) {
            result->first = range.first;
        }
        if (version(range.last) > version(result->last)) {
            result->last = range.last;
            result->lastUnconfirmed = range.lastUnconfirmed;
        }
    }
    return result;
}

// Why a part ends or starts the range, in one clause: a processor's missing instruction set,
// else the generation (or the part) and the release.
std::string limitClause(const JudgedPart& part, bool top, const std::string& release) {
    const PartJudgement& j = part.judgement;
    if (top && j.reason.starts_with("缺少")) {
        return j.reason;
    }
    const std::string who = j.generation.empty() ? part.name : j.generation;
    return top ? who + " 的 macOS 支持只到 " + release
               : who + " 的 macOS 支持从 " + release + " 开始";
}

void add(std::vector<ConclusionItem>& items, std::string part, std::string text,
         std::string reason) {
    items.push_back({std::move(part), std::move(text), std::move(reason)});
}

std::string firmwareName(FirmwareSetting setting) {
    switch (setting) {
    case FirmwareSetting::SecureBoot:
        return "安全启动";
    case FirmwareSetting::Csm:
        return "CSM";
    case FirmwareSetting::ResizableBar:
        return "Resizable BAR";
    case FirmwareSetting::Above4GDecoding:
        return "Above 4G Decoding";
    case FirmwareSetting::Ahci:
        return "AHCI";
    }
    return {};
}

// The reference GPU's choice is logged where the settings are shown; here it would only repeat.
class SilentLog final : public DiagnosticLog {
protected:
    void writeLine(std::string_view, std::string_view) override {}
};

// The processor and the graphics adapters with their judgements: they decide the range.
struct CoreParts {
    bool laptop = false;
    std::optional<JudgedPart> cpu;
    std::vector<JudgedPart> gpus;
    std::vector<const JudgedPart*> driven;      // adapters macOS drives in some releases
    std::vector<const JudgedPart*> unknownGpus; // adapters that could not be judged
    bool cpuUnsupported = false;
    bool cpuUnknown = false;
};

// Built in place: `driven` and `unknownGpus` point into `gpus`.
void gatherCoreParts(CoreParts& core, const SystemSnapshot& snapshot, const PartJudgements& parts) {
    core.laptop = parts.laptop;
    if (snapshot.cpu && !snapshot.cpu->empty() && !parts.cpus.empty()) {
        std::string name(trimWhitespace(snapshot.cpu->front().name.value_or("")));
        core.cpu = JudgedPart{name.empty() ? "处理器" : name, parts.cpus.front(), false};
    }
    if (snapshot.gpu) {
        for (const auto& [name, gpu] : *snapshot.gpu) {
            core.gpus.push_back({name, parts.gpus.of(name), gpuKind(gpu) == "核心显卡"});
        }
    }
    for (const JudgedPart& gpu : core.gpus) {
        if (gpu.judgement.usable() && gpu.judgement.range) {
            core.driven.push_back(&gpu);
        } else if (gpu.judgement.support == PartSupport::Unknown) {
            core.unknownGpus.push_back(&gpu);
        }
    }
    core.cpuUnsupported = core.cpu && core.cpu->judgement.support == PartSupport::None;
    core.cpuUnknown = !core.cpu || (!core.cpuUnsupported &&
                                    (!core.cpu->judgement.usable() || !core.cpu->judgement.range));
}

// The parts whose range ends first, unless the range reaches the newest release, and those
// whose range starts last, where another part would start earlier. A part that does both gets
// one line.
void addLimitingParts(Conclusion& conclusion, const CoreParts& core, const MacosRange& graphics) {
    const MacosRange& range = *conclusion.range;
    const JudgedPart& cpu = *core.cpu;
    const MacosRange& processor = *cpu.judgement.range;
    std::vector<const JudgedPart*> candidates{&cpu};
    candidates.insert(candidates.end(), core.driven.begin(), core.driven.end());
    const bool graphicsTopLimits = version(graphics.last) == version(range.last);
    const bool cpuStartsFirst = firstBefore(processor.first, range.first);
    const bool graphicsStartsFirst = firstBefore(graphics.first, range.first);
    for (const JudgedPart* part : candidates) {
        const bool isCpu = part == &cpu;
        const MacosRange& own = *part->judgement.range;
        const bool top = version(range.last) < version(kNewestRelease) &&
                         (isCpu || graphicsTopLimits) && version(own.last) == version(range.last);
        const bool bottom = (isCpu ? graphicsStartsFirst : cpuStartsFirst) &&
                            !range.first.empty() && own.first == range.first &&
                            (isCpu || graphics.first == range.first);
        if (top && bottom) {
            const std::string who =
                part->judgement.generation.empty() ? part->name : part->judgement.generation;
            add(conclusion.limits, part->name,
                "受限于 " + part->name + ": 最低 macOS " + range.first + ", 最高 macOS " +
                    range.last + " (" + who + " 的 macOS 支持为 " + range.first + "–" + range.last +
                    ")",
                part->judgement.reason);
        } else if (top) {
            add(conclusion.limits, part->name,
                "受限于 " + part->name + ": 最高 macOS " + range.last + " (" +
                    limitClause(*part, true, range.last) + ")",
                part->judgement.reason);
        } else if (bottom) {
            add(conclusion.limits, part->name,
                "受限于 " + part->name + ": 最低 macOS " + range.first + " (" +
                    limitClause(*part, false, range.first) + ")",
                part->judgement.reason);
        }
    }
}

// The verdict, the headline and the range: the releases both the processor and a driven
// graphics adapter run.
void decideRange(Conclusion& conclusion, const CoreParts& core, bool hasGpuRecords) {
    if (core.cpuUnsupported) {
        const JudgedPart& cpu = *core.cpu;
        conclusion.verdict = ConclusionVerdict::Unsupported;
        conclusion.headline = "无法使用 macOS: 处理器不受支持";
        add(conclusion.limits, cpu.name, "受限于 " + cpu.name + ": " + cpu.judgement.reason,
            cpu.judgement.reason);
        return;
    }
    if (core.driven.empty() && core.unknownGpus.empty() && hasGpuRecords) {
        conclusion.verdict = ConclusionVerdict::NoGraphics;
        conclusion.headline = "无法正常使用 macOS: 没有 macOS 能驱动的显卡 (没有图形加速)";
        if (core.laptop) {
            add(conclusion.actions, "",
                "笔记本无法更换显卡: 这台电脑上的 macOS 没有图形加速, 无法正常使用",
                "macOS 只能用受支持的显卡显示, 笔记本的显卡无法更换");
        } else {
            add(conclusion.actions, "", "换一块受支持的独立显卡: " + std::string(kSupportedCards),
                "这些显卡由 macOS 自带驱动支持到最新版本");
        }
        return;
    }
    if (core.cpuUnknown || (core.driven.empty() && !core.unknownGpus.empty()) || !hasGpuRecords) {
        conclusion.verdict = ConclusionVerdict::Undetermined;
        conclusion.headline = "无法判断能否运行 macOS";
        return;
    }
    const JudgedPart& cpu = *core.cpu;
    const MacosRange graphics = *unionOf(core.driven);
    const MacosRange& processor = *cpu.judgement.range;
    MacosRange range = processor;
    if (firstBefore(range.first, graphics.first)) {
        range.first = graphics.first;
    }
    if (version(graphics.last) < version(range.last)) {
        range.last = graphics.last;
        range.lastUnconfirmed = graphics.lastUnconfirmed;
    } else if (version(graphics.last) == version(range.last)) {
        range.lastUnconfirmed = range.lastUnconfirmed || graphics.lastUnconfirmed;
    }
    if (!range.first.empty() && version(range.first) > version(range.last)) {
        conclusion.verdict = ConclusionVerdict::Unsupported;
        conclusion.headline = "无法使用 macOS: 没有处理器和显卡都支持的 macOS 版本";
        add(conclusion.limits, cpu.name, cpu.name + ": " + processor.text(), cpu.judgement.reason);
        for (const JudgedPart* gpu : core.driven) {
            add(conclusion.limits, gpu->name, gpu->name + ": " + gpu->judgement.range->text(),
                gpu->judgement.reason);
        }
        return;
    }
    conclusion.verdict = ConclusionVerdict::Runs;
    conclusion.range = range;
    conclusion.headline = "可以运行 " + range.text();
    addLimitingParts(conclusion, core, graphics);
}

// The processor or graphics adapters that could not be judged, or were not detected.
void addUnknownCoreParts(Conclusion& conclusion, const CoreParts& core, bool hasGpuRecords) {
    if (!core.cpu) {
        add(conclusion.unknowns, "", "处理器信息未获取, 无法判断", "");
    } else if (core.cpuUnknown) {
        const JudgedPart& cpu = *core.cpu;
        add(conclusion.unknowns, cpu.name,
            "无法判断 " + cpu.name + ": " +
                (cpu.judgement.reason.empty() ? std::string("未知处理器") : cpu.judgement.reason),
            cpu.judgement.reason);
    }
    if (!hasGpuRecords) {
        add(conclusion.unknowns, "", "显卡信息未获取, 无法判断", "");
    }
    for (const JudgedPart* gpu : core.unknownGpus) {
        add(conclusion.unknowns, gpu->name, "无法判断 " + gpu->name + ": " + gpu->judgement.reason,
            gpu->judgement.reason);
    }
}

// Graphics adapters without a driver beside a driven one, and monitors connected to them: a
// monitor on an adapter without a driver stays dark under macOS.
void addUndrivenGraphics(Conclusion& conclusion, const CoreParts& core,
                         const SystemSnapshot& snapshot) {
    if (core.driven.empty()) {
        return;
    }
    const std::string& shownBy = core.driven.front()->name;
    const bool integratedDriven =
        std::any_of(core.driven.begin(), core.driven.end(),
                    [](const JudgedPart* gpu) { return gpu->integrated; });
    for (const JudgedPart& gpu : core.gpus) {
        if (gpu.judgement.support != PartSupport::None) {
            continue;
        }
        if (!gpu.integrated && integratedDriven && core.laptop) {
            add(conclusion.actions, gpu.name,
                "在引导配置中关闭 " + gpu.name +
                    " (SSDT-dGPU-Off 或 -wegnoegpu): 笔记本的独立显卡没有 macOS 驱动",
                gpu.judgement.reason);
        } else if (!gpu.integrated) {
            add(conclusion.actions, gpu.name,
                "显示器接到 " + shownBy + " 的输出, 或拆下 " + gpu.name +
                    ": 这块显卡没有 macOS 驱动",
                gpu.judgement.reason);
        } else {
            add(conclusion.notWorking, gpu.name,
                gpu.name + " 不工作: 没有 macOS 驱动, 由 " + shownBy + " 负责显示",
                gpu.judgement.reason);
        }
    }
    if (!snapshot.monitor) {
        return;
    }
    for (const auto& [monitorName, monitor] : *snapshot.monitor) {
        // clang 14 cannot capture a structured binding.
        const OptText& connected = monitor.connectedGpu;
        const auto on =
            std::find_if(core.gpus.begin(), core.gpus.end(), [&connected](const JudgedPart& gpu) {
                return connected && gpu.name == *connected;
            });
        if (on != core.gpus.end() && on->judgement.support == PartSupport::None) {
            add(conclusion.actions, monitorName,
                "把显示器 " + monitorName + " 接到 " + shownBy +
                    " 的输出: 它现在接在没有 macOS 驱动的 " + on->name + " 上",
                on->judgement.reason);
        }
    }
}

void addDisks(Conclusion& conclusion, const SystemSnapshot& snapshot, const PartJudgements& parts) {
    if (!snapshot.disk) {
        return;
    }
    for (std::size_t i = 0; i < snapshot.disk->size() && i < parts.disks.size(); ++i) {
        const DiskInfo& disk = (*snapshot.disk)[i];
        const PartJudgement& judgement = parts.disks[i];
        const std::string name = disk.friendlyName.value_or(disk.model.value_or("硬盘"));
        if (judgement.support == PartSupport::None) {
            add(conclusion.actions, name,
                "把 macOS 装到另一块硬盘: " + name + " " + judgement.reason, judgement.reason);
        } else if (needsAhciMode(disk)) {
            add(conclusion.actions, name,
                "在 BIOS 中把硬盘控制器改为 AHCI 模式, 或把 macOS 装到另一块硬盘: " + name +
                    " 接在 RAID 或 IDE 模式下",
                judgement.reason);
        }
    }
}

// The community drivers, one line per driver naming every part that needs it, in the order the
// drivers are first met.
class DriverLines {
public:
    void add(const std::string& part, const PartJudgement& judgement) {
        if (!parts_.contains(judgement.driver)) {
            order_.push_back(judgement.driver);
            reasons_[judgement.driver] = judgement.reason;
        }
        parts_[judgement.driver].push_back(part);
    }
    void writeTo(std::vector<ConclusionItem>& items) {
        for (const std::string& driver : order_) {
            std::string parts;
            for (const std::string& part : parts_[driver]) {
                parts += (parts.empty() ? "" : ", ") + part;
            }
            quelbo::add(items, parts, driver + ": " + parts, reasons_[driver]);
        }
    }

private:
    std::map<std::string, std::vector<std::string>> parts_;
    std::map<std::string, std::string> reasons_;
    std::vector<std::string> order_;
};

// Network adapters, Bluetooth and audio: the drivers they need, what will not work, and what
// could not be judged.
void addPeripherals(Conclusion& conclusion, const CoreParts& core, const SystemSnapshot& snapshot,
                    const PartJudgements& parts) {
    DriverLines drivers;
    // The processor's patches are the bootloader's, not a driver: a line of its own.
    if (core.cpu && core.cpu->judgement.support == PartSupport::Patched) {
        add(conclusion.drivers, core.cpu->name,
            "处理器需要" + core.cpu->judgement.driver + ": " + core.cpu->name,
            core.cpu->judgement.reason);
    }
    const std::optional<MacosVersion> lastRun =
        conclusion.range ? std::optional(version(conclusion.range->last)) : std::nullopt;
    if (snapshot.network) {
        for (const auto& [name, adapter] : *snapshot.network) {
            const PartJudgement& judgement = parts.network.of(name);
            const bool wireless = networkKindLabel(adapter, name) == "WiFi";
            // A driven adapter whose releases end before the machine's says so.
            const bool stopsEarlier = judgement.usable() && judgement.range && lastRun &&
                                      version(judgement.range->last) < *lastRun;
            if (stopsEarlier) {
                add(conclusion.notWorking, name,
                    name + " 在 macOS " + judgement.range->last +
                        " 之后的版本不工作: " + judgement.reason,
                    judgement.reason);
            }
            switch (judgement.support) {
            case PartSupport::Community:
                drivers.add(name, judgement);
                break;
            case PartSupport::None:
                if (wireless) {
                    add(conclusion.actions, name,
                        "改用有线网络, 或换一块受支持的无线网卡: " + name + " 没有 macOS 驱动",
                        judgement.reason);
                } else {
                    add(conclusion.notWorking, name, name + " 不工作: 没有 macOS 驱动",
                        judgement.reason);
                }
                break;
            case PartSupport::Unknown:
                add(conclusion.unknowns, name, "无法判断 " + name + ": " + judgement.reason,
                    judgement.reason);
                break;
            case PartSupport::Native:
            case PartSupport::Patched:
                break;
            }
        }
    }
    if (snapshot.bluetooth) {
        for (const auto& [name, adapter] : *snapshot.bluetooth) {
            const PartJudgement& judgement = parts.bluetooth.of(name);
            if (judgement.support == PartSupport::Community) {
                drivers.add(name, judgement);
            } else if (judgement.support == PartSupport::None) {
                add(conclusion.notWorking, name, name + " 不工作: 没有 macOS 驱动",
                    judgement.reason);
            }
        }
    }
    if (snapshot.audio) {
        for (const auto& [name, device] : *snapshot.audio) {
            const PartJudgement& judgement = parts.audio.of(name);
            const std::string codec = audioCodecLabel(device);
            const std::string label = codec.substr(0, codec.rfind(" ("));
            switch (judgement.support) {
            case PartSupport::Community:
                drivers.add(label, judgement);
                if (judgement.range && lastRun && version(judgement.range->last) < *lastRun) {
                    add(conclusion.notWorking, label,
                        label + " 在 macOS 26 上没有模拟音频: macOS 26 移除了 AppleHDA",
                        judgement.reason);
                }
                break;
            case PartSupport::None:
                add(conclusion.notWorking, label, label + " 不工作: " + judgement.reason,
                    judgement.reason);
                break;
            case PartSupport::Unknown:
                add(conclusion.unknowns, name, "无法判断 " + name + " 的声卡芯片: " + label,
                    judgement.reason);
                break;
            default:
                break;
            }
        }
    }
    drivers.writeTo(conclusion.drivers);
}

// The firmware settings to change, as one line.
void addFirmwareSettings(Conclusion& conclusion, const SystemSnapshot& snapshot) {
    SilentLog silent;
    const std::optional<GpuDevice> reference =
        snapshot.gpu ? choosePrimaryGpu(*snapshot.gpu, silent) : std::nullopt;
    std::string names;
    std::string reasons;
    int count = 0;
    for (const FirmwareSettingState& state :
         judgeFirmwareSettings(snapshot, reference ? &*reference : nullptr)) {
        if (state.isAsItShouldBe()) {
            continue;
        }
        ++count;
        names += (names.empty() ? "" : ", ") + firmwareName(state.setting) +
                 (state.shouldBeOn() ? " (需开启)" : " (需关闭)");
        reasons += (reasons.empty() ? "" : "; ") + firmwareSettingReason(state);
    }
    if (count > 0) {
        add(conclusion.actions, "", "BIOS 需修改 " + std::to_string(count) + " 项: " + names,
            reasons);
    }
}

} // namespace

Conclusion concludeMachine(const SystemSnapshot& snapshot, const PartJudgements& parts) {
    Conclusion conclusion;
    CoreParts core;
    gatherCoreParts(core, snapshot, parts);
    const bool hasGpuRecords = snapshot.gpu.has_value();
    decideRange(conclusion, core, hasGpuRecords);
    addUnknownCoreParts(conclusion, core, hasGpuRecords);
    addUndrivenGraphics(conclusion, core, snapshot);
    addDisks(conclusion, snapshot, parts);
    addPeripherals(conclusion, core, snapshot, parts);
    addFirmwareSettings(conclusion, snapshot);
    return conclusion;
}

std::vector<ConclusionSection> conclusionSections(const Conclusion& conclusion) {
    return {
        {"Limits", "受限于", &conclusion.limits},
        {"Actions", "安装前必须处理", &conclusion.actions},
        {"Drivers", "需要社区驱动", &conclusion.drivers},
        {"NotWorking", "无法使用但不影响安装", &conclusion.notWorking},
        {"Unknowns", "无法判断", &conclusion.unknowns},
    };
}

Json conclusionJson(const Conclusion& conclusion) {
    Json json = Json::object();
    const char* verdict = "Undetermined";
    switch (conclusion.verdict) {
    case ConclusionVerdict::Runs:
        verdict = "Runs";
        break;
    case ConclusionVerdict::NoGraphics:
        verdict = "NoGraphics";
        break;
    case ConclusionVerdict::Unsupported:
        verdict = "Unsupported";
        break;
    case ConclusionVerdict::Undetermined:
        break;
    }
    json["Verdict"] = verdict;
    json["Headline"] = conclusion.headline;
    if (conclusion.range) {
        json["Range"] = Json{{"First", conclusion.range->first},
                             {"Last", conclusion.range->last},
                             {"LaterUnconfirmed", conclusion.range->lastUnconfirmed}};
    } else {
        json["Range"] = nullptr;
    }
    for (const ConclusionSection& section : conclusionSections(conclusion)) {
        Json items = Json::array();
        for (const ConclusionItem& item : *section.items) {
            items.push_back(
                Json{{"Part", item.part}, {"Text", item.text}, {"Reason", item.reason}});
        }
        json[section.key] = std::move(items);
    }
    return json;
}

} // namespace quelbo
