#include "presentation/forum_summary.h"

#include "knowledge/audio_rules.h"
#include "knowledge/compat_rules.h"
#include "knowledge/gpu_identifier.h"
#include "knowledge/network_rules.h"
#include "model/redaction.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace quelbo {

namespace {

constexpr std::string_view kSupported = "macOS 支持";
constexpr std::string_view kUnsupported = "macOS 不支持";

std::string orEmpty(const std::optional<std::string>& text) {
    return text.value_or("");
}

// The part's label, ": ", then the non-empty details joined by ", ".
void addLine(std::string& out, std::string_view label, std::initializer_list<std::string> details) {
    std::string joined;
    for (const std::string& detail : details) {
        if (detail.empty()) {
            continue;
        }
        if (!joined.empty()) {
            joined.append(", ");
        }
        joined.append(detail);
    }
    out.append(label).append(": ").append(joined).push_back('\n');
}

std::string withCodename(std::string name, const std::optional<std::string>& codename) {
    // The texts that stand for an unknown codename differ between CPU and GPU identification.
    if (codename && !codename->empty() && *codename != "Unknown" && *codename != "未知") {
        name += " (" + *codename + ")";
    }
    return name;
}

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

void addCpus(std::string& out, const CpuList& cpus) {
    for (const CpuInfo& cpu : cpus) {
        std::string cores = cpuCoreCount(cpu);
        if (!cores.empty()) {
            cores += "核心";
            if (cpu.numberOfLogicalProcessors) {
                cores += std::to_string(*cpu.numberOfLogicalProcessors) + "线程";
            }
        }
        addLine(out, "CPU",
                {withCodename(std::string(trimmed(orEmpty(cpu.name))), cpu.codename), cores,
                 cpu.simdFeatures ? "指令集: " + *cpu.simdFeatures : ""});
    }
}

void addBoard(std::string& out, const MotherboardInfo& board) {
    std::string brand = boardBrand(board);
    if (const auto local = boardBrandLocalName(board); local && !local->empty()) {
        brand += " (" + *local + ")";
    }
    const std::string platform = board.platform == "Laptop"    ? "笔记本"
                                 : board.platform == "Desktop" ? "台式机"
                                                               : "";
    addLine(out, "主板",
            {brand + (board.product.empty() ? "" : " " + board.product),
             board.chipset.empty() ? "" : "芯片组: " + board.chipset, platform});
}

// Equal modules are counted once: "2 × 16G DDR4 3200MHz".
void addMemory(std::string& out, const MemoryList& memory) {
    if (memory.empty()) {
        return;
    }
    std::vector<std::pair<std::string, int>> groups;
    std::int64_t total = 0;
    for (const MemoryModule& module : memory) {
        total += memoryCapacityGb(module);
        std::string text = std::to_string(memoryCapacityGb(module)) + "G " + memoryTypeName(module);
        if (module.configuredClockSpeed) {
            text += " " + std::to_string(*module.configuredClockSpeed) + "MHz";
        }
        // Part numbers come padded with blanks.
        const std::string partNumber = orEmpty(module.partNumber);
        if (const std::string_view part = trimmed(partNumber); !part.empty()) {
            text += " " + std::string(part);
        }
        auto found = std::find_if(groups.begin(), groups.end(),
                                  [&](const auto& group) { return group.first == text; });
        if (found == groups.end()) {
            groups.emplace_back(text, 1);
        } else {
            ++found->second;
        }
    }
    std::string modules;
    for (const auto& [text, count] : groups) {
        if (!modules.empty()) {
            modules += " + ";
        }
        modules += std::to_string(count) + " × " + text;
    }
    addLine(out, "内存", {std::to_string(total) + "G", modules});
}

void addDisks(std::string& out, const DiskList& disks) {
    for (const DiskInfo& disk : disks) {
        const bool supported = isDiskSupported(disk);
        addLine(out, "硬盘",
                {orEmpty(disk.friendlyName), orEmpty(disk.busType), orEmpty(disk.mediaType),
                 formatDiskSize(disk.size), std::string(supported ? kSupported : kUnsupported),
                 needsAhciMode(disk) ? "需开启AHCI" : ""});
    }
}

void addGpus(std::string& out, const GpuList& gpus) {
    for (const auto& [name, gpu] : gpus) {
        addLine(out, "显卡",
                {withCodename(name, gpu.codename), orEmpty(gpu.deviceType),
                 std::string(isGpuSupported(gpu) ? kSupported : kUnsupported)});
    }
}

void addNetwork(std::string& out, const NetworkList& adapters) {
    for (const auto& [name, adapter] : adapters) {
        const NetWorkType driver = networkDriverOf(adapter);
        addLine(
            out, "网卡",
            {name, networkKindLabel(adapter, name),
             driver == NetWorkType::nil ? "" : "驱动: " + std::string(netWorkTypeName(driver))});
    }
}

void addAudio(std::string& out, const AudioList& devices) {
    for (const auto& [name, device] : devices) {
        addLine(out, "声卡", {name, "型号: " + audioCodecLabel(device)});
    }
}

void addMonitors(std::string& out, const MonitorList& monitors) {
    for (const auto& [name, monitor] : monitors) {
        addLine(out, "显示器",
                {name, orEmpty(monitor.connectorType), orEmpty(monitor.resolution),
                 monitor.size ? *monitor.size + "英寸" : "",
                 monitor.connectedGpu ? "连接 " + *monitor.connectedGpu : ""});
    }
}

std::string_view settingName(FirmwareSetting setting) {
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
    return "";
}

void addFirmwareChanges(std::string& out, const SystemSnapshot& snapshot,
                        DiagnosticLog& diagnostics) {
    const std::optional<GpuDevice> referenceGpu =
        snapshot.gpu ? choosePrimaryGpu(*snapshot.gpu, diagnostics) : std::nullopt;
    std::string changes;
    for (const FirmwareSettingState& state :
         judgeFirmwareSettings(snapshot, referenceGpu ? &*referenceGpu : nullptr)) {
        if (state.isAsItShouldBe()) {
            continue;
        }
        if (!changes.empty()) {
            changes += ", ";
        }
        changes +=
            std::string(settingName(state.setting)) + (state.shouldBeOn() ? "需开启" : "需关闭");
    }
    addLine(out, "BIOS需修改", {changes.empty() ? "无" : changes});
}

} // namespace

std::string forumSummary(const SystemSnapshot& original, DiagnosticLog& diagnostics) {
    // Whatever the lines below come to show, nothing the redaction list names can reach them.
    const SystemSnapshot snapshot = SystemSnapshot::fromJson(redactReport(original.toJson()));
    std::string out = "【Quelbo 硬件摘要】\n";
    if (snapshot.cpu) {
        addCpus(out, *snapshot.cpu);
    }
    if (snapshot.motherboard) {
        addBoard(out, *snapshot.motherboard);
    }
    if (snapshot.memory) {
        addMemory(out, *snapshot.memory);
    }
    if (snapshot.disk) {
        addDisks(out, *snapshot.disk);
    }
    if (snapshot.gpu) {
        addGpus(out, *snapshot.gpu);
    }
    if (snapshot.network) {
        addNetwork(out, *snapshot.network);
    }
    if (snapshot.audio) {
        addAudio(out, *snapshot.audio);
    }
    if (snapshot.monitor) {
        addMonitors(out, *snapshot.monitor);
    }
    addFirmwareChanges(out, snapshot, diagnostics);
    return out;
}

} // namespace quelbo
