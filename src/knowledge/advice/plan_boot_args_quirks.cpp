#include "knowledge/advice/plan_machine.h"

#include "knowledge/judgement/macos_support.h"
#include "model/text.h"

#include <algorithm>

namespace quelbo {

// The boot arguments and the quirks and kernel patches.
void planBootArgsAndQuirks(const PlanMachine& m, ConfigPlan& plan) {
    auto& b = plan.bootArgs;
    auto& q = plan.quirks;
    for (const PlanGpu& gpu : m.gpus) {
        if (driven(gpu) && gpu.judgement.generation.starts_with("Navi")) {
            item(b, "agdpmod=pikera", gpu.name, "Navi 显卡大多需要, 否则黑屏 (跳过 board-id 检查)");
            break;
        }
    }
    // Lexa cards, posed as the RX 550: their encoder needs its own argument.
    for (const PlanGpu& gpu : m.gpus) {
        const GpuTableFacts facts = gpuTableFacts(*gpu.device);
        if (driven(gpu) && facts.part != nullptr && !facts.part->bootArg.empty()) {
            item(b, std::string(facts.part->bootArg), gpu.name,
                 std::string(facts.part->bootArgReason));
            break;
        }
    }
    // The I225-V posed as the I225-LM: Apple's own driver must not take it as an e1000 device.
    if (m.snapshot.network) {
        for (const auto& [name, adapter] : *m.snapshot.network) {
            if (isPosedI225V(m, name, adapter)) {
                if (startsBefore(m.range, "12.3")) {
                    item(b, "dk.e1000=0", name, "I225-V 伪装后, macOS 12.3 之前需要");
                }
                if (reaches(m.range, "12.3")) {
                    item(b, "e1000=0", name, "I225-V 伪装后, macOS 12.3 起需要");
                }
                break;
            }
        }
    }
    const bool anyDriven = std::any_of(m.gpus.begin(), m.gpus.end(), driven);
    for (const PlanGpu& gpu : m.gpus) {
        if (anyDriven && !gpu.integrated && gpu.judgement.support == PartSupport::None) {
            item(b, "-wegnoegpu", gpu.name,
                 m.laptop ? "在 macOS 中隐藏没有驱动的独立显卡 (SSDT-dGPU-Off 负责断电)"
                          : "在 macOS 中隐藏没有驱动的独立显卡");
            break;
        }
    }
    if (m.platform == PlanPlatform::IceLake && m.igpuDriven()) {
        item(b, "-igfxcdc -igfxdvmt", m.igpu->name, "Ice Lake 核显推荐 (显示核心频率与 DVMT 修正)");
    }
    // T2 models need their own Secure Boot model off for updates from 14.4 on.
    const std::string model = modelForFragment(plan);
    const bool t2 = model.starts_with("iMacPro1,1") || model.starts_with("MacBookPro15,") ||
                    model.starts_with("MacBookPro16,") || model == "Macmini8,1" ||
                    model.starts_with("MacBookAir8,") || model == "MacBookAir9,1" ||
                    model == "MacPro7,1" || model.starts_with("iMac20,");
    if (t2 && reaches(m.range, "14.4")) {
        item(b, "revpatch=sbvmm", model,
             "T2 机型在 macOS 14.4–26 上的 OTA 更新 (需要 RestrictEvents)");
        item(plan.kexts, "RestrictEvents", model,
             "提供 revpatch=sbvmm, 让 T2 机型在 14.4 起能 OTA 更新");
        const bool itlwm =
            std::any_of(plan.kexts.begin(), plan.kexts.end(),
                        [](const PlanItem& kext) { return kext.name == "AirportItlwm"; });
        item(q, std::string(kPlanSecureBootModelDisabled), model,
             std::string("T2 机型在 macOS 14.4–26 上 OTA 更新需要") +
                 (itlwm ? "; 但 AirportItlwm 需要 Apple 安全启动: 用它时保留安全启动模型, "
                          "或改用 itlwm + HeliPort"
                        : ""));
    }
    // The processor.
    if (m.amd) {
        item(q, std::string(kPlanProvideCurrentCpuInfo), m.cpuName,
             "AMD 内核补丁需要它提供处理器频率信息, 否则无法启动");
        item(q, "Kernel → Quirks → DummyPowerManagement = YES", m.cpuName,
             "AMD 没有原生处理器电源管理");
        const long long cores = m.cpu->numberOfCores.value_or(0);
        if (cores > 0 && cores < 256) {
            const std::string c = hexByte(static_cast<int>(cores));
            const std::string why =
                "AMD_Vanilla 内核补丁 \"algrey - Force cpuid_cores_per_package\": "
                "填入物理核心数 " +
                std::to_string(cores) + " (十六进制 " + c + ")";
            item(q, "Kernel → Patch (10.13/10.14): B8000000 0000 → B8" + c + "0000 0000", m.cpuName,
                 why);
            item(q, "Kernel → Patch (10.15/11): BA000000 0000 → BA" + c + "0000 0000", m.cpuName,
                 why);
            item(q, "Kernel → Patch (12–13.2.1): BA000000 0090 → BA" + c + "0000 0090", m.cpuName,
                 why);
            item(q, "Kernel → Patch (13.3 起): BA000000 00 → BA" + c + "0000 00", m.cpuName, why);
        } else {
            item(q, "Kernel → Patch: AMD_Vanilla", m.cpuName,
                 "物理核心数未检测到, 请手动填入四个 cpuid_cores_per_package 补丁", true);
        }
        const std::string board =
            m.snapshot.motherboard
                ? asciiLower(m.snapshot.motherboard->product + " " + m.snapshot.motherboard->model)
                : std::string();
        if (board.find("b550") != std::string::npos || board.find("a520") != std::string::npos ||
            board.find("x570") != std::string::npos) {
            item(q, "Booter → Quirks → SetupVirtualMap = NO", "",
                 "X570/B550/A520 主板上可能需要关闭");
        }
    } else if (m.platform == PlanPlatform::AlderLake) {
        item(q, std::string(kPlanProvideCurrentCpuInfo), m.cpuName,
             "大小核处理器: 让内核看到它期望的核心布局 (10.14 起)");
    } else if (m.platform == PlanPlatform::RocketLake) {
        item(q, std::string(kPlanCpuid1Data) + "55060A00000000000000000000000000", m.cpuName,
             "Rocket Lake 需要伪装为 Comet Lake 的 CPUID");
        item(q, std::string(kPlanCpuid1Mask) + "FFFFFFFF000000000000000000000000", m.cpuName,
             "同上");
    } else if (m.platform == PlanPlatform::CometLake && m.cpuJudgement.driver == "伪装 CPUID") {
        item(q, std::string(kPlanCpuid1Data) + "EC060800000000000000000000000000", m.cpuName,
             "Comet Lake U62 (型号 0xA6) 需要伪装 CPUID");
        item(q, std::string(kPlanCpuid1Mask) + "FFFFFFFF000000000000000000000000", m.cpuName,
             "同上");
    } else if (m.platform == PlanPlatform::HedtX99) {
        const bool broadwell = m.cpu->codename.value_or("").starts_with("Broadwell");
        item(q,
             std::string(kPlanCpuid1Data) + (broadwell ? "D4060300000000000000000000000000"
                                                       : "C3060300000000000000000000000000"),
             m.cpuName, "X99 处理器需要伪装为客户端 Haswell/Broadwell (Mask FFFFFFFF 后补零)");
        item(q, "Kernel → Quirks → AppleXcpmExtraMsrs = YES", m.cpuName, "X99 处理器需要");
    }
    const std::string chipset = m.snapshot.motherboard ? m.snapshot.motherboard->chipset : "";
    if (chipset == "Z390" || m.platform == PlanPlatform::CometLake ||
        m.platform == PlanPlatform::IceLake) {
        item(q, "Booter → Quirks → DevirtualiseMmio = YES, ProtectUefiServices = YES", "",
             "Z390/Comet Lake/Ice Lake 平台的内存保护需要");
    }
    const std::string maker = m.snapshot.system ? asciiLower(m.snapshot.system->manufacturer) : "";
    if (maker.starts_with("hp") || maker.starts_with("hewlett")) {
        item(q, "Kernel → Quirks → LapicKernelPanic = YES", "", "HP 电脑需要");
    }
}

} // namespace quelbo
