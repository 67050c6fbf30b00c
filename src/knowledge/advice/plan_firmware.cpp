#include "knowledge/advice/plan_machine.h"

#include "knowledge/identification/gpu_identifier.h"
#include "knowledge/judgement/compat_rules.h"
#include "knowledge/judgement/macos_support.h"
#include "platform/diagnostics.h"

#include <optional>

namespace quelbo {

namespace {

// The reference GPU's choice is logged where the firmware settings are shown.
class PlanSilentLog final : public DiagnosticLog {
protected:
    void writeLine(std::string_view, std::string_view) override {}
};

} // namespace

// The firmware settings to change, with the quirk that stands in where one cannot be changed.
void planFirmware(const PlanMachine& m, ConfigPlan& plan) {
    auto& f = plan.firmware;
    PlanSilentLog silent;
    const std::optional<GpuDevice> reference =
        m.snapshot.gpu ? choosePrimaryGpu(*m.snapshot.gpu, silent) : std::nullopt;
    for (const FirmwareSettingState& state :
         judgeFirmwareSettings(m.snapshot, reference ? &*reference : nullptr)) {
        if (state.isAsItShouldBe()) {
            continue;
        }
        switch (state.setting) {
        case FirmwareSetting::SecureBoot:
            item(f, "关闭安全启动", "",
                 "已开启; 若无法真正关闭 (仍阻止第三方驱动), 设 UEFI → Quirks → "
                 "DisableSecurityPolicy = YES");
            break;
        case FirmwareSetting::Csm:
            item(f, "关闭 CSM", "", "已开启; 开着时常卡在 gIO");
            break;
        case FirmwareSetting::ResizableBar:
            item(f, "关闭 Resizable BAR", "",
                 "已开启; 不关闭时设 Booter → Quirks → ResizeAppleGpuBars = 0 (关闭后为 -1)");
            break;
        case FirmwareSetting::Above4GDecoding:
            item(f, "开启 Above 4G Decoding", "",
                 "已关闭; BIOS 没有这个选项时改用启动参数 npci=0x3000 (两者不要同时用)");
            break;
        case FirmwareSetting::Ahci:
            item(f, "SATA 模式改为 AHCI", "", "现在不是 AHCI, macOS 看不到硬盘");
            break;
        }
    }
    if (!m.amd) {
        const bool old =
            m.platform == PlanPlatform::SandyBridge || m.platform == PlanPlatform::IvyBridge;
        // The X79 page names both quirks without saying which one its processors need.
        const bool x79 = m.platform == PlanPlatform::HedtX79;
        item(
            f, "关闭 CFG Lock", "",
            std::string(
                "Quelbo 无法检测它的状态: 必须关闭或打补丁, 否则无法启动; BIOS 中无法关闭时设 "
                "Kernel → Quirks → ") +
                (x79 ? "AppleCpuPmCfgLock = YES 与 AppleXcpmCfgLock = YES (X79 的指南页两个都写了, "
                       "未经确认)"
                 : old ? "AppleCpuPmCfgLock = YES"
                       : "AppleXcpmCfgLock = YES"),
            x79);
        item(f, "关闭 VT-d", "", "或保持开启并设 Kernel → Quirks → DisableIoMapper = YES");
        item(f, "关闭 Intel SGX 与 Platform Trust, 开启 VT-x", "", "Intel 平台的通用设置");
    } else {
        item(f, "关闭 IOMMU", "", "AMD 平台的通用设置");
    }
    item(f, "关闭 Fast Boot, 开启 EHCI/XHCI Hand-off", "", "通用设置");
    item(f, "OS 类型选 Windows 8.1/10 UEFI", "", "部分主板叫 Other OS");
    if (m.igpuDriven()) {
        const std::string size =
            m.platform == PlanPlatform::IceLake ? "256MB"
            : (m.platform == PlanPlatform::SandyBridge || m.platform == PlanPlatform::IvyBridge)
                ? "32MB"
                : "64MB";
        item(f, "DVMT Pre-Allocated " + size + " 或以上", m.igpu->name,
             m.laptop || !m.drivenCard
                 ? "核显驱动显示器需要; 无法设置时在核显属性加 "
                   "framebuffer-patch-enable=01000000, "
                   "framebuffer-stolenmem=00003001, framebuffer-fbmem=00009000"
                 : "核显无头模式不需要帧缓冲补丁");
    }
}

} // namespace quelbo
