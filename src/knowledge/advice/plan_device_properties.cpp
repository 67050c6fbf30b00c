#include "knowledge/advice/plan_machine.h"

#include "model/text.h"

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

void igpuProperties(const PlanMachine& m, ConfigPlan& plan) {
    const IgpuPlatformRow* row = nullptr;
    for (const IgpuPlatformRow& candidate : igpuPlatformTable()) {
        if (candidate.platform == m.platform) {
            row = &candidate;
        }
    }
    if (!row) {
        return;
    }
    const bool headless = !m.laptop && m.drivenCard;
    PlanDevice device{*m.igpu->device->pciPath, m.igpu->name, {}, ""};
    std::string id;
    std::string alternative;
    std::string reason;
    if (m.laptop) {
        id = std::string(row->laptop);
        reason = "笔记本核显 (" + m.igpu->judgement.generation + ") 驱动内屏";
        for (const IgpuLaptopOverrideRow& override : igpuLaptopOverrides()) {
            if (override.platform == m.platform &&
                m.igpu->name.find(override.nameWord) != std::string::npos) {
                id = std::string(override.platformId);
                reason += "; " + std::string(override.reason);
                break;
            }
        }
        if (m.platform == PlanPlatform::IvyBridge && panelLargerThan(m, 1366, 768)) {
            id = std::string(row->laptopAlt);
            reason += "; 内屏 1600x900 及以上用 04006601";
        } else if (m.platform != PlanPlatform::IvyBridge) {
            alternative = std::string(row->laptopAlt);
        }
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
    device.properties.push_back({std::string(row->key), id, reason});
    if (!alternative.empty() && alternative != id) {
        device.alternatives = std::string(row->key) + " 黑屏时改试 " + alternative;
    }
    const std::string deviceId = m.igpu->device->deviceId.value_or("");
    for (const IgpuSpoofRow& spoof : igpuSpoofTable()) {
        if (spoof.deviceId != deviceId || (spoof.where == 1 && m.laptop) ||
            (spoof.where == 2 && !m.laptop) || (spoof.role == 1 && headless) ||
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
    if (m.snapshot.audio) {
        for (const auto& [name, device] : *m.snapshot.audio) {
            audioProperties(m, plan, name, device);
        }
    }
}

} // namespace quelbo
