#include "knowledge/advice/plan_machine.h"

#include "knowledge/judgement/macos_support.h"
#include "model/text.h"

#include <span>
#include <string_view>

namespace quelbo {

namespace {

bool panelLargerThan(const PlanMachine& m, int width, int height) {
    if (!m.snapshot.monitor) {
        return false;
    }
    for (const auto& [name, monitor] : *m.snapshot.monitor) {
        const std::string resolution = monitor.resolution.value_or("");
        const auto x = resolution.find('x');
        if (x == std::string::npos) {
            continue;
        }
        const NumberReading w = readUnsigned(resolution.substr(0, x), {.base = 10});
        const NumberReading h = readUnsigned(resolution.substr(x + 1), {.base = 10});
        if (w.ok() && h.ok() &&
            static_cast<int>(w.value) * static_cast<int>(h.value) > width * height) {
            return true;
        }
    }
    return false;
}

const IgpuPlatformRow* platformRow(PlanPlatform platform) {
    for (const IgpuPlatformRow& candidate : igpuPlatformTable()) {
        if (candidate.platform == platform) {
            return &candidate;
        }
    }
    return nullptr;
}

// The Kaby Lake iGPU closest to a Skylake one, as its device-id bytes: macOS 13 and later drive
// Skylake graphics only posed as Kaby Lake. The guides give HD 530 → HD 630 as the example; the
// other pairs follow the same step from 19xx to 59xx and are not confirmed by them.
struct KabyLakePose {
    std::string_view skylake; // "8086-1912"
    std::string_view spoof;   // "12590000"
    bool unconfirmed;
};
constexpr KabyLakePose kKabyLakePoses[] = {
    {"8086-1912", "12590000", false}, // HD 530 → HD 630
    {"8086-1916", "16590000", true},  // HD 520 → HD 620
    {"8086-191E", "1E590000", true},  // HD 515 → HD 615
    {"8086-1926", "26590000", true},  // Iris 540 → Iris Plus 640
    {"8086-1927", "27590000", true},  // Iris 550 → Iris Plus 650
    {"8086-191B", "1B590000", true},  // HD 530 (H) → HD 630 (H)
    {"8086-191D", "1D590000", true},  // HD P530 → HD P630
};

void igpuProperties(const PlanMachine& m, ConfigPlan& plan) {
    // Skylake graphics on macOS 13 and later: the Kaby Lake platform-id and device-id.
    const bool skylakeAsKabyLake = m.platform == PlanPlatform::Skylake && reaches(m.range, "13");
    const IgpuPlatformRow* row =
        platformRow(skylakeAsKabyLake ? PlanPlatform::KabyLake : m.platform);
    if (!row) {
        return;
    }
    const bool nuc = m.form == PlanFormFactor::Nuc;
    // A NUC's mobile processor takes the laptop pages' spoofs.
    const bool mobileIgpu = m.laptop || nuc;
    const bool headless = !m.laptop && m.drivenCard;
    PlanDevice device{*m.igpu->device->pciPath, m.igpu->name, {}, ""};
    std::string id;
    std::string alternative;
    std::string reason;
    const auto overrideBy = [&](std::span<const IgpuLaptopOverrideRow> rows) {
        for (const IgpuLaptopOverrideRow& override : rows) {
            if (override.platform == row->platform &&
                m.igpu->name.find(override.nameWord) != std::string::npos) {
                id = std::string(override.platformId);
                reason += "; " + std::string(override.reason);
                return;
            }
        }
    };
    if (m.laptop) {
        id = std::string(row->laptop);
        reason = "笔记本核显 (" + m.igpu->judgement.generation + ") 驱动内屏";
        overrideBy(igpuLaptopOverrides());
        if (m.platform == PlanPlatform::IvyBridge && panelLargerThan(m, 1366, 768)) {
            id = std::string(row->laptopAlt);
            reason += "; 内屏 1600x900 及以上用 04006601";
        } else if (m.platform == PlanPlatform::IvyBridge) {
            alternative = "09006601";
            reason += "; 部分 eDP 内屏要用 09006601";
        } else {
            alternative = std::string(row->laptopAlt);
        }
    } else if (nuc && !headless) {
        id = std::string(row->nuc);
        reason = "NUC 类小主机 (移动版处理器) 的核显驱动显示器";
        overrideBy(igpuNucOverrides());
    } else if (headless) {
        id = std::string(row->headless);
        reason = "台式机核显无头模式: " + m.drivenCard->name + " 负责显示, 核显只做硬件编解码";
    } else {
        id = std::string(row->drives);
        alternative = std::string(row->drivesAlt);
        reason = "台式机核显驱动显示器";
    }
    if (id.empty()) {
        plan.quirks.push_back({"核显 platform-id", m.igpu->name,
                               "这一代核显在这种用法下的 platform-id 指南没有给出, 未经确认",
                               true});
        return;
    }
    if (skylakeAsKabyLake) {
        reason += "; macOS 13 起 Skylake 核显只能伪装为 Kaby Lake, 所以用 Kaby Lake 的 platform-id";
    }
    device.properties.push_back({std::string(row->key), id, reason});
    if (!alternative.empty() && alternative != id) {
        device.alternatives = std::string(row->key) + " 黑屏时改试 " + alternative;
    }
    // Sandy Bridge laptops drive panels from 1600×900 up over a dual link.
    if (m.laptop && m.platform == PlanPlatform::SandyBridge && panelLargerThan(m, 1366, 768)) {
        device.properties.push_back(
            {"AAPL00,DualLink", "01000000", "内屏 1600x900 及以上需要双通道 LVDS"});
    }
    const std::string deviceId = m.igpu->device->deviceId.value_or("");
    if (skylakeAsKabyLake) {
        for (const KabyLakePose& pose : kKabyLakePoses) {
            if (pose.skylake == deviceId) {
                device.properties.push_back(
                    {"device-id", std::string(pose.spoof),
                     std::string("macOS 13 起伪装为最接近的 Kaby Lake 核显 (需要 WhateverGreen "
                                 "1.6.1+); 同一 EFI 还要启动 macOS 12 及以前时加启动参数 "
                                 "-igfxsklaskbl") +
                         (pose.unconfirmed ? " [未经确认: 指南只给出 HD 530 → HD 630 的例子]"
                                           : "")});
            }
        }
    }
    for (const IgpuSpoofRow& spoof : igpuSpoofTable()) {
        if (skylakeAsKabyLake || spoof.deviceId != deviceId || (spoof.where == 1 && mobileIgpu) ||
            (spoof.where == 2 && !mobileIgpu) || (spoof.role == 1 && headless) ||
            (spoof.role == 2 && !headless)) {
            continue;
        }
        if (spoof.spoof.empty()) {
            plan.quirks.push_back(
                {"核显 device-id", m.igpu->name, std::string(spoof.reason), true});
        } else if (spoof.optional) {
            device.alternatives += (device.alternatives.empty() ? "" : "; ") +
                                   std::string("可选 device-id ") + std::string(spoof.spoof) +
                                   " (" + std::string(spoof.reason) + ")";
        } else {
            device.properties.push_back(
                {"device-id", std::string(spoof.spoof),
                 std::string(spoof.reason) + (spoof.unconfirmed ? " [未经确认]" : "")});
        }
        break;
    }
    if (m.laptop && m.platform == PlanPlatform::Haswell) {
        device.properties.push_back(
            {"framebuffer-cursormem", "00009000", "Haswell 笔记本核显需要"});
    }
    plan.deviceProperties.push_back(std::move(device));
}

// Discrete cards the drivers take only under another device ID: that ID at the card's path.
void dgpuSpoofs(const PlanMachine& m, ConfigPlan& plan) {
    for (const PlanGpu& gpu : m.gpus) {
        if (gpu.integrated || !driven(gpu) || !gpu.device->pciPath) {
            continue;
        }
        const GpuTableFacts facts = gpuTableFacts(*gpu.device);
        if (facts.part == nullptr || facts.part->spoof.empty()) {
            continue;
        }
        plan.deviceProperties.push_back(
            {*gpu.device->pciPath,
             gpu.name,
             {{"device-id", std::string(facts.part->spoof), std::string(facts.part->reason)}},
             ""});
    }
}

// Network adapters macOS takes under another device ID, and the BCM4350's link power setting.
void networkProperties(const PlanMachine& m, ConfigPlan& plan) {
    if (!m.snapshot.network) {
        return;
    }
    for (const auto& [name, adapter] : *m.snapshot.network) {
        const PartJudgement& judgement = m.parts.network.of(name);
        const WiredRow* wired = wiredSupportOf(adapter);
        std::vector<PlanProperty> properties;
        if (judgement.support == PartSupport::Patched && wired && !wired->spoof.empty()) {
            properties.push_back(
                {"device-id", std::string(wired->spoof), std::string(wired->reason)});
        }
        if (adapter.deviceId == "14E4-43A3" && judgement.support == PartSupport::Community) {
            properties.push_back(
                {"pci-aspm-default", "00", "BCM94350ZAE 需要关闭 PCIe 链路节能 (ASPM)"});
        }
        if (properties.empty()) {
            continue;
        }
        if (!adapter.pciPath) {
            plan.quirks.push_back(
                {"网卡 DeviceProperties", name,
                 "这块网卡的 PCI 路径没有读到: 在设备管理器的\"位置路径\"中查到后, "
                 "把 " +
                     properties.front().key + " = " + properties.front().value + " 加到它的路径下",
                 true});
            continue;
        }
        plan.deviceProperties.push_back({*adapter.pciPath, name, std::move(properties), ""});
    }
}

// The IMEI device a mixed Sandy/Ivy Bridge machine lacks, at the path the guides give for it.
void imeiProperties(const PlanMachine& m, ConfigPlan& plan) {
    if (const char* spoof = imeiSpoofOf(m)) {
        plan.deviceProperties.push_back(
            {"PciRoot(0x0)/Pci(0x16,0x0)",
             "IMEI",
             {{"device-id", spoof,
               "处理器与芯片组代数不同: IMEI 的 device-id 要与处理器一代 (配合 SSDT-IMEI)"}},
             ""});
    }
}

void audioProperties(const PlanMachine& m, ConfigPlan& plan, const std::string& name,
                     const AudioDevice& device) {
    if (m.parts.audio.of(name).support != PartSupport::Community || !device.pciPath) {
        return;
    }
    const std::string deviceId = device.deviceId.value_or("");
    for (const CodecLayoutRow& row : codecLayoutTable()) {
        if (row.deviceId != deviceId) {
            continue;
        }
        const std::string layouts(row.layouts);
        const auto comma = layouts.find(',');
        const std::string first = layouts.substr(0, comma);
        const NumberReading number = readUnsigned(first, {.base = 10});
        if (!number.ok()) {
            return;
        }
        PlanDevice layout{*device.pciPath, name + " (" + std::string(row.codec) + ")", {}, ""};
        layout.properties.push_back(
            {"layout-id", littleEndian32(static_cast<unsigned>(number.value)),
             std::string(row.codec) + " 的第一个 AppleALC 布局 " + first +
                 "; 不工作时依次试其他布局 (一次一个; 也可用启动参数 alcid=<布局>)"});
        if (comma != std::string::npos) {
            layout.alternatives =
                "其他布局依次尝试: " + std::string(trimWhitespace(layouts.substr(comma + 1)));
        }
        plan.deviceProperties.push_back(std::move(layout));
        return;
    }
}

} // namespace

// The graphics and audio properties at the PCI paths the detection found.
void planDeviceProperties(const PlanMachine& m, ConfigPlan& plan) {
    if (m.igpuDriven() && m.igpu->device->pciPath) {
        igpuProperties(m, plan);
    }
    dgpuSpoofs(m, plan);
    networkProperties(m, plan);
    imeiProperties(m, plan);
    if (m.snapshot.audio) {
        for (const auto& [name, device] : *m.snapshot.audio) {
            audioProperties(m, plan, name, device);
        }
    }
}

} // namespace quelbo
