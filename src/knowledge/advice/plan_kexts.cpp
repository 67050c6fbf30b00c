#include "knowledge/advice/plan_machine.h"

#include "knowledge/judgement/audio_rules.h"
#include "knowledge/judgement/macos_support.h"
#include "model/record_keys.h"
#include "model/text.h"

#include <algorithm>

namespace quelbo {

namespace {

std::string codecLabel(const AudioDevice& device) {
    const std::string label = audioCodecLabel(device);
    return label.substr(0, label.rfind(" ("));
}

void networkKexts(const PlanMachine& m, ConfigPlan& plan) {
    if (!m.snapshot.network) {
        return;
    }
    for (const auto& [name, adapter] : *m.snapshot.network) {
        const PartJudgement& judgement = m.parts.network.of(name);
        const WiredRow* wired = wiredSupportOf(adapter);
        // The I225-V posed as the I225-LM: from 13 Apple's driver is a DriverKit one that wants
        // VT-d, so the guide brings back the old one.
        if (isPosedI225V(m, name, adapter) && reaches(m.range, "13")) {
            item(plan.kexts, "AppleIntelI210Ethernet (取自旧版 macOS)", name,
                 "macOS 13 起 Apple 的 I225 驱动是要 VT-d 的 DriverKit 驱动, 指南改为注入旧版 "
                 "AppleIntelI210Ethernet.kext");
        }
        if (judgement.support != PartSupport::Community || judgement.driver.empty()) {
            continue;
        }
        // The I211: one driver up to 11, another from 12.
        if (judgement.driver == "SmallTreeIntel82576 / AppleIGB") {
            if (startsBefore(m.range, "12")) {
                item(plan.kexts, "SmallTreeIntel82576", name,
                     "Intel I211, macOS 11 及以前 (10.9–10.12 用 v1.0.6, 10.13–10.14 用 v1.2.5, "
                     "10.15 起用 v1.3.0; 12 起不能用)");
            }
            if (reaches(m.range, "12")) {
                item(plan.kexts, "AppleIGB", name,
                     "Intel I211, macOS 12 起 (只支持 12 起, 指南说可能不稳定)");
            }
            continue;
        }
        std::string reason = judgement.reason;
        if (judgement.driver == "AirportItlwm") {
            reason += "; 需要 Apple 安全启动 (SecureBootModel 不为 Disabled), 否则改用 itlwm + "
                      "HeliPort; 不支持隔空投送";
            if (reaches(m.range, "14") && startsBefore(m.range, "14.4")) {
                reason += "; 14.0–14.3 有单独的 AirportItlwm 版本";
            }
        }
        item(plan.kexts, judgement.driver, name, reason, wired && wired->unconfirmed);
    }
}

void bluetoothKexts(const PlanMachine& m, ConfigPlan& plan) {
    if (!m.snapshot.bluetooth) {
        return;
    }
    for (const auto& [name, adapter] : *m.snapshot.bluetooth) {
        const PartJudgement& judgement = m.parts.bluetooth.of(name);
        if (judgement.support != PartSupport::Community) {
            continue;
        }
        // Broadcom: the loader first (the injector up to 11, BlueToolFixup from 12), then the
        // firmware data and the patcher, the order the kexts must load in.
        if (judgement.driver == "BrcmPatchRAM3") {
            if (startsBefore(m.range, "12")) {
                item(plan.kexts, "BrcmBluetoothInjector", name,
                     "macOS 10.11–11 用它 (12 起不要用)");
            }
            if (reaches(m.range, "12")) {
                item(plan.kexts, "BlueToolFixup", name,
                     "macOS 12 起博通蓝牙需要 (来自 BrcmPatchRAM)");
            }
            item(plan.kexts, "BrcmFirmwareData + BrcmPatchRAM3", name,
                 "博通蓝牙的固件 (BrcmPatchRAM3 用于 10.15 起; 10.11–10.14 用 BrcmPatchRAM2)");
            continue;
        }
        if (judgement.driver != "IntelBluetoothFirmware") {
            item(plan.kexts, judgement.driver, name, judgement.reason);
            continue;
        }
        item(plan.kexts, "IntelBluetoothFirmware + IntelBTPatcher", name, "Intel 蓝牙的固件与补丁");
        if (startsBefore(m.range, "12")) {
            item(plan.kexts, "IntelBluetoothInjector", name, "macOS 10.13–11 用它 (12 起不要用)");
        }
        if (reaches(m.range, "12")) {
            item(plan.kexts, "BlueToolFixup", name,
                 "macOS 12 起 Intel 蓝牙需要 (来自 BrcmPatchRAM)");
            if (reaches(m.range, "15")) {
                item(plan.nvram, "bluetoothExternalDongleFailed=00", name,
                     "BlueToolFixup 搭配 Intel 蓝牙需要这个 NVRAM 变量 (macOS 14 "
                     "及以前也可用启动参数 "
                     "-btlfxnvramcheck 代替); 所在的 GUID 资料没有写明, 未经确认",
                     true);
                item(plan.nvram, "bluetoothInternalControllerInfo=0000000000000000000000000000",
                     name, "同上, 14 个零字节; 所在的 GUID 资料没有写明, 未经确认", true);
            } else {
                item(plan.bootArgs, "-btlfxnvramcheck", name,
                     "BlueToolFixup 搭配 Intel 蓝牙, 代替 NVRAM 变量 (macOS 14 及以前)");
            }
        }
        if (reaches(m.range, "26")) {
            item(plan.bootArgs, "-ibtcompatbeta", name, "macOS 26 上 Intel 蓝牙需要");
        }
    }
}

// The Input device map: PS/2 keyboards and pointing devices, I2C HID touchpads.
// The ACPI IDs of devices behind the PS/2 (i8042) controller: the standard keyboard (PNP03xx)
// and mouse (PNP0Fxx) IDs, and the touchpad makers' own (Lenovo LEN, Synaptics SYN, ELAN ETD
// and ELAN, ALPS ALP, Dell DLL, HP HPQ).
bool isPs2AcpiId(const std::string& device) {
    const std::string upper = asciiUpper(device);
    if (upper.starts_with("PNP03") || upper.starts_with("PNP0F")) {
        return true;
    }
    for (const std::string_view maker : {"LEN", "SYN", "ETD", "ELAN", "ALP", "DLL", "HPQ"}) {
        if (upper.starts_with(maker)) {
            return true;
        }
    }
    return false;
}

void inputKexts(const PlanMachine& m, ConfigPlan& plan) {
    if (!m.maps.is_object() || !m.maps.contains("Input") || !m.maps["Input"].is_object()) {
        // A detection without the input devices (the window's detail tab): a laptop's
        // keyboard is most often PS/2, so say what it most likely needs.
        if (m.laptop) {
            item(plan.kexts, "VoodooPS2Controller", "",
                 "这次检测没有读取输入设备; 笔记本键盘多为 PS/2, 一般需要它; I2C 触摸板还需要 "
                 "VoodooI2C 与插件 (quelbo-report --plan 会检测输入设备)",
                 true);
        }
        return;
    }
    std::string ps2;
    std::string i2c;
    std::string i2cDevice;
    std::string rmi; // Synaptics SMBus (RMI) touchpads
    std::string elanSmbus;
    for (const auto& [name, device] : m.maps["Input"].items()) {
        if (!device.is_object()) {
            continue;
        }
        // clang 14 cannot capture a structured binding.
        const Json& record = device;
        const auto textAt = [&record](const char* key) {
            const auto found = record.find(key);
            return found != record.end() && found->is_string() ? found->get<std::string>()
                                                               : std::string();
        };
        const std::string type = textAt(recordkey::kDeviceType);
        if (type.find("I2C") != std::string::npos) {
            i2c += (i2c.empty() ? "" : ", ") + name;
            i2cDevice = textAt("Device");
            continue;
        }
        // A keyboard or pointing device behind the PS/2 controller: by its port driver, or,
        // where its maker's driver stands in Windows instead, by the ACPI ID the firmware gives
        // it (the PS/2 IDs, or a touchpad maker's own).
        if (type != "PS/2" &&
            !(textAt(recordkey::kBusType) == "ACPI" && isPs2AcpiId(textAt("Device")))) {
            continue;
        }
        ps2 += (ps2.empty() ? "" : ", ") + name;
        const std::string lower = asciiLower(name);
        if (lower.find("smbus") != std::string::npos || lower.find("rmi") != std::string::npos) {
            std::string& list = lower.find("elan") != std::string::npos ? elanSmbus : rmi;
            list += (list.empty() ? "" : ", ") + name;
        }
    }
    if (!ps2.empty()) {
        item(plan.kexts, "VoodooPS2Controller", ps2,
             "PS/2 键盘、鼠标和触摸板 (笔记本键盘多为 PS/2)");
    }
    if (!rmi.empty()) {
        item(plan.kexts, "VoodooRMI", rmi,
             "Synaptics SMBus (RMI) 触摸板, 与 VoodooPS2Controller 一起使用 (10.11 起)");
    }
    if (!elanSmbus.empty()) {
        item(plan.kexts, "VoodooSMBus", elanSmbus, "ELAN SMBus 触摸板 (10.14 起)");
    }
    if (!i2c.empty()) {
        // The plug-in by the touchpad's maker: Synaptics through VoodooRMI, ALPS through
        // AlpsHID, the others (ELAN among them) as multitouch HID.
        const std::string maker = asciiLower(i2cDevice.substr(0, 4));
        const std::string plugin = maker == "syna"   ? "VoodooRMI"
                                   : maker == "alps" ? "AlpsHID"
                                                     : "VoodooI2CHID";
        item(plan.kexts, "VoodooI2C + " + plugin,
             i2c + (i2cDevice.empty() ? "" : " (" + i2cDevice + ")"),
             "I2C 触摸板; 需要 SSDT-GPI0 或 SSDT-XOSI");
    }
}

} // namespace

// The kexts: the base ones, then one per part that needs a driver.
void planKexts(const PlanMachine& m, ConfigPlan& plan) {
    auto& k = plan.kexts;
    item(k, "Lilu", "", "其他 kext 的基础, 必需");
    item(k, "VirtualSMC", "", "模拟 Apple 的 SMC, 必需");
    std::string drivenNames;
    bool amdCardOnTahoe = false;
    for (const PlanGpu& gpu : m.gpus) {
        if (driven(gpu)) {
            drivenNames += (drivenNames.empty() ? "" : ", ") + gpu.name;
            amdCardOnTahoe = amdCardOnTahoe ||
                             (!gpu.integrated && gpu.device->manufacturer.value_or("") == "AMD" &&
                              reaches(m.range, "26"));
        }
    }
    if (!drivenNames.empty()) {
        item(k, "WhateverGreen", drivenNames,
             std::string("显卡补丁与输出修正") +
                 (amdCardOnTahoe ? "; macOS 26 上 WhateverGreen 对 AMD 显卡的接口补丁会崩溃, "
                                   "需去掉它并在 Kernel → Patch 手动加 AGDP 补丁"
                                 : ""));
    }
    if (m.snapshot.audio) {
        for (const auto& [name, device] : *m.snapshot.audio) {
            const PartJudgement& judgement = m.parts.audio.of(name);
            if (judgement.support == PartSupport::Community && judgement.driver == "AppleALC") {
                item(k, "AppleALC", codecLabel(device),
                     "驱动 HD-Audio 声卡芯片" +
                         std::string(reaches(m.range, "26")
                                         ? "; macOS 26 移除了 AppleHDA, 模拟音频只到 macOS 15"
                                         : "") +
                         (m.amd ? "; AMD 平台上麦克风很少能用" : ""));
            }
        }
    }
    if (m.cpu && !m.amd) {
        item(k, "SMCProcessor", m.cpuName, "Intel 处理器温度监控");
        item(k, "SMCSuperIO", "", "风扇转速监控");
    }
    if (m.platform == PlanPlatform::AmdZen) {
        item(k, "SMCAMDProcessor + AMDRyzenCPUPowerManagement", m.cpuName,
             "可选: AMD Zen 温度与电源管理 (实验性)");
    }
    if (m.laptop) {
        item(k, "SMCBatteryManager", "", "笔记本电池 (模拟 AppleSmartBattery), 台式机不要用");
        item(k, "ECEnabler", "", "读取长于 8 位的 EC 字段, 电量显示不用再打电池补丁");
    }
    if (m.platform == PlanPlatform::AlderLake) {
        item(k, "CpuTopologyRebuild", m.cpuName,
             "可选: 大小核处理器的核心布局, 与 ProvideCurrentCpuInfo 一起使用");
    }
    if (m.platform == PlanPlatform::AlderLake || m.platform == PlanPlatform::RocketLake) {
        item(k, "CPUFriend (附频率配置)", m.cpuName, "这一代处理器需要 CPUFriend 的频率配置");
    }
    if (m.amd && reaches(m.range, "12.3") && !plan.smbios.empty() &&
        (plan.smbios.back().model == "MacPro7,1" || plan.smbios.back().model == "iMacPro1,1" ||
         plan.smbios.back().model == "MacPro6,1")) {
        item(k, "AppleMCEReporterDisabler", m.cpuName,
             "AMD 处理器用 " + plan.smbios.back().model + " 机型在 macOS 12.3 起需要");
    }
    networkKexts(m, plan);
    bluetoothKexts(m, plan);
    if (m.snapshot.disk) {
        for (std::size_t i = 0; i < m.snapshot.disk->size() && i < m.parts.disks.size(); ++i) {
            const DiskInfo& disk = (*m.snapshot.disk)[i];
            if (asciiLower(disk.busType.value_or("")) == "nvme" &&
                m.parts.disks[i].support != PartSupport::None) {
                item(k, "NVMeFix", disk.friendlyName.value_or(disk.model.value_or("NVMe 硬盘")),
                     "NVMe 硬盘的电源管理 (APST), 并绕过部分控制器的超时");
            }
        }
    }
    inputKexts(m, plan);
    // The USB controllers macOS does not take by itself: H370, B360, H310, Z390 before Mojave,
    // X79, X99, and ASRock's Intel boards before the 400 series. AMD needs none.
    const std::string chipset = m.snapshot.motherboard ? m.snapshot.motherboard->chipset : "";
    const std::string maker =
        m.snapshot.motherboard ? asciiLower(m.snapshot.motherboard->manufacturer) : "";
    if (chipset == "H370" || chipset == "B360" || chipset == "H310") {
        item(k, "XHCI-unsupported", chipset, chipset + " 芯片组的 USB 控制器需要");
    } else if (chipset == "Z390" && startsBefore(m.range, "10.14")) {
        item(k, "XHCI-unsupported", chipset,
             "Z390 的 USB 控制器在 Mojave 之前需要 (10.14 起不需要)");
    } else if (m.platform == PlanPlatform::HedtX79 || m.platform == PlanPlatform::HedtX99) {
        item(k, "XHCI-unsupported", chipset, "X79/X99 平台的 USB 控制器需要");
    } else if (!m.amd && maker.find("asrock") != std::string::npos &&
               m.platform != PlanPlatform::Unknown && m.platform != PlanPlatform::CometLake &&
               m.platform != PlanPlatform::RocketLake && m.platform != PlanPlatform::AlderLake) {
        item(k, "XHCI-unsupported", chipset.empty() ? "ASRock" : chipset,
             "华擎 Intel 主板 (400 系列之前) 的 USB 控制器需要");
    }
    item(k, "USBToolBox + UTBMap.kext", "",
         "安装后映射 USB 端口: macOS 每个控制器最多 15 个端口, 不要和 USBInjectAll 同用");
}

} // namespace quelbo
