#include "knowledge/advice/plan_machine.h"

#include "model/text.h"

#include <algorithm>

namespace quelbo {

namespace {

bool hasI2cTouchpad(const ConfigPlan& plan) {
    return std::any_of(plan.kexts.begin(), plan.kexts.end(),
                       [](const PlanItem& k) { return k.name.starts_with("VoodooI2C"); });
}

} // namespace

// The ACPI tables the platform needs.
void planSsdts(const PlanMachine& m, ConfigPlan& plan) {
    auto& s = plan.ssdts;
    const std::string chipset = m.snapshot.motherboard ? m.snapshot.motherboard->chipset : "";
    const std::string board =
        m.snapshot.motherboard
            ? asciiLower(m.snapshot.motherboard->manufacturer + " " +
                         m.snapshot.motherboard->product + " " + m.snapshot.motherboard->model)
            : std::string();
    switch (m.platform) {
    case PlanPlatform::SandyBridge:
    case PlanPlatform::IvyBridge:
        item(s, "CPU-PM (ssdtPRGen 生成)", m.cpuName,
             "Sandy/Ivy Bridge 的处理器电源管理, 安装后生成");
        break;
    case PlanPlatform::HedtX79:
        // The X79 page's tables name SSDT-EC and SSDT-UNC only.
        break;
    case PlanPlatform::AlderLake:
        item(s, "SSDT-PLUG-ALT", m.cpuName,
             "大小核处理器的核心在 ACPI 中是 Device 对象, 用 OpenCore 的 PLUG-ALT 开启 XCPM; "
             "Dortania 没有覆盖这一代");
        break;
    case PlanPlatform::RocketLake:
        item(s, "SSDT-PLUG", m.cpuName, "让 XCPM 管理处理器电源; 500 系列 Dortania 没有覆盖", true);
        break;
    case PlanPlatform::AmdZen:
    case PlanPlatform::AmdFx:
    case PlanPlatform::Unknown:
        break;
    default:
        item(s, "SSDT-PLUG", m.cpuName, "设置 plugin-type=1, 让 XCPM 管理处理器电源");
    }
    if (m.platform != PlanPlatform::Unknown) {
        // USBX is for Skylake and newer (X99 and X299 among the HEDT platforms) and AMD, never
        // for Broadwell and older: X79 stays without it.
        const bool usbx = isSkylakeOrNewerClient(m.platform) || m.amd ||
                          m.platform == PlanPlatform::HedtX99 ||
                          m.platform == PlanPlatform::HedtX299;
        const std::string name =
            std::string("SSDT-EC") + (usbx ? "-USBX" : "") + (m.laptop ? "-LAPTOP" : "-DESKTOP");
        item(s, name, "",
             std::string(m.laptop ? "笔记本版只添加假 EC, 真 EC 仍管电池与热键"
                                  : "台式机版关闭真 EC 并添加假 EC") +
                 (usbx ? "; USBX 提供 Skylake 及以后/AMD 需要的 USB 供电属性" : ""),
             m.platform == PlanPlatform::AlderLake || m.platform == PlanPlatform::RocketLake);
    }
    // The real-time clock.
    const bool true300 = chipset == "B360" || chipset == "B365" || chipset == "H310" ||
                         chipset == "H370" || chipset == "Z390";
    if (m.platform == PlanPlatform::CoffeeLake && !m.laptop) {
        if (true300) {
            item(s, "SSDT-AWAC", chipset,
                 chipset + " 的 AWAC 时钟 macOS 不认, 恢复传统 RTC (没有传统 RTC 时用 SSDT-RTC0)");
            item(s, "SSDT-PMC", chipset, "真 300 系列芯片组需要它恢复原生 NVRAM");
        } else if (chipset == "Z370") {
            item(s, "SSDT-AWAC", chipset,
                 "部分 Z370 (较新 BIOS) 需要, 先检查 DSDT 有没有 AWAC 设备", true);
        }
    } else if ((m.platform == PlanPlatform::CometLake || m.platform == PlanPlatform::IceLake ||
                m.platform == PlanPlatform::CoffeeLake)) {
        item(s, "SSDT-AWAC", chipset, "这一平台的 AWAC 时钟 macOS 不认, 恢复传统 RTC");
        if (m.platform == PlanPlatform::CoffeeLake && m.laptop &&
            modelGenerationDigit(*m.cpu) == '9') {
            item(s, "SSDT-PMC", "", "9 代 Coffee Lake 笔记本需要它恢复原生 NVRAM");
        }
    } else if (m.platform == PlanPlatform::RocketLake || m.platform == PlanPlatform::AlderLake) {
        item(s, "SSDT-AWAC", chipset,
             "500/600/700 系列 Dortania 没有覆盖; 若 DSDT 有 AWAC 设备则需要", true);
    } else if (m.platform == PlanPlatform::HedtX99 || m.platform == PlanPlatform::HedtX299) {
        item(s, "SSDT-RTC0-RANGE", chipset,
             "HEDT 平台修正 RTC 端口范围 (与 SSDT-AWAC 冲突, 二选一)");
    }
    if (m.platform == PlanPlatform::HedtX79 || m.platform == PlanPlatform::HedtX99) {
        item(s, "SSDT-UNC", chipset, "关闭不存在的 uncore 桥, 否则 macOS 11 起 IOPCIFamily 崩溃");
    }
    if (m.platform == PlanPlatform::CometLake && !m.laptop &&
        board.find("asus") != std::string::npos) {
        item(s, "SSDT-RHUB", "", "华硕 400 系列主板的 USB 根集线器 ACPI 有误, 需要重置");
    }
    if (m.platform == PlanPlatform::IceLake &&
        (board.find("dell") != std::string::npos || board.find("lenovo") != std::string::npos)) {
        item(s, "SSDT-RHUB", "", "Dell/联想 Ice Lake 笔记本的 USB 根集线器 ACPI 有误, 需要重置");
    }
    if (m.platform == PlanPlatform::AmdZen &&
        (board.find("b550") != std::string::npos || board.find("a520") != std::string::npos)) {
        item(s, "SSDT-CPUR", "", "B550/A520 主板需要修正处理器定义");
    }
    if (m.laptop) {
        item(s, "SSDT-PNLF", "", "添加背光设备, 笔记本屏幕亮度调节");
        if (hasI2cTouchpad(plan)) {
            item(s, "SSDT-GPI0 (或 SSDT-XOSI)", "",
                 "确保 GPI0 与 I2C 控制器开启, VoodooI2C 才能驱动触摸板 (SSDT-GPI0 需手工制作; "
                 "XOSI 需配合 _OSI → XOSI 的 ACPI 补丁)");
        }
        const bool sandyOrIvy =
            m.platform == PlanPlatform::SandyBridge || m.platform == PlanPlatform::IvyBridge;
        if (sandyOrIvy && !hasI2cTouchpad(plan)) {
            item(
                s, "SSDT-XOSI", "",
                "让固件的 _OSI 检查把 macOS 当作 Windows (需配合 _OSI → XOSI 的 ACPI 补丁; 用得过多"
                "会影响 Windows 启动)");
        }
        if (sandyOrIvy || m.platform == PlanPlatform::Haswell ||
            m.platform == PlanPlatform::Broadwell) {
            item(s, "SSDT-HPET (IRQ 修正)", "",
                 std::string(sandyOrIvy ? "Sandy/Ivy Bridge" : "Haswell/Broadwell") +
                     " 笔记本的 IRQ 冲突修正");
        }
    }
    // A Sandy Bridge processor on a 7-series chipset, or an Ivy Bridge one on a 6-series
    // chipset: the IMEI device is missing (its device-id goes with the device properties).
    if (imeiSpoofOf(m)) {
        item(s, "SSDT-IMEI", chipset,
             "处理器与芯片组代数不同 (Sandy/Ivy Bridge 混用), 需要补上 IMEI 设备");
    }
    // Unsupported discrete cards beside a driven adapter.
    if (!m.gpus.empty()) {
        const bool anyDriven = std::any_of(m.gpus.begin(), m.gpus.end(), driven);
        for (const PlanGpu& gpu : m.gpus) {
            if (!anyDriven || gpu.integrated || gpu.judgement.support != PartSupport::None) {
                continue;
            }
            const std::string where =
                gpu.device->acpiPath ? " (" + *gpu.device->acpiPath + ")" : "";
            if (m.laptop) {
                item(s, "SSDT-dGPU-Off" + where, gpu.name,
                     "笔记本的独立显卡没有 macOS 驱动: 调用它的 _OFF 断电 (省电); -wegnoegpu "
                     "只是隐藏");
            } else {
                item(s, "SSDT-GPU-DISABLE" + where, gpu.name,
                     "这块显卡没有 macOS 驱动: 在 macOS 中隐藏它, 显示器接到受支持的显卡");
            }
        }
    }
}

} // namespace quelbo
