#include "knowledge/advice/config_plan.h"

#include "knowledge/judgement/audio_rules.h"
#include "knowledge/judgement/compat_rules.h"
#include "knowledge/advice/config_plan_tables.h"
#include "knowledge/identification/gpu_identifier.h"
#include "knowledge/judgement/macos_support.h"
#include "knowledge/judgement/network_rules.h"
#include "model/record_keys.h"
#include "model/text.h"
#include "platform/diagnostics.h"

#include <algorithm>
#include <cstdio>

namespace quelbo {
namespace {

constexpr std::string_view kNvramGuid = "7C436110-AB2A-4BBB-A880-FE41995C9F82";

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

// The model number's first digit after the dash ("9" of "i7-9750H"); 0 when there is none.
char modelGenerationDigit(const CpuInfo& cpu) {
    const std::string name = cpu.name.value_or("");
    const auto at = name.find('-');
    return at != std::string::npos && at + 1 < name.size() ? name[at + 1] : '\0';
}

PlanFormFactor formOf(const CpuInfo& cpu, bool laptop) {
    if (!laptop) {
        return PlanFormFactor::Desktop;
    }
    const std::string codename = cpu.codename.value_or("");
    const std::string suffix = modelSuffixOf(cpu);
    if (codename.ends_with("-Y") || suffix.starts_with("Y")) {
        return PlanFormFactor::LowPower;
    }
    if (codename.ends_with("-H") || suffix.starts_with("H")) {
        return PlanFormFactor::Performance;
    }
    // U, G (Ice Lake's G1–G7 are U-class) and the names that do not say.
    return PlanFormFactor::Ultrabook;
}

// ---- The graphics adapters ----

struct PlanGpu {
    std::string name;
    const GpuDevice* device;
    PartJudgement judgement;
    bool integrated;
};

bool driven(const PlanGpu& gpu) {
    return gpu.judgement.usable() && gpu.judgement.range.has_value();
}

// Generations macOS drives with the dGPU doing all the work (MacPro7,1, iMacPro1,1).
bool isPolarisOrNewer(const std::string& generation) {
    return generation == "Polaris" || generation.starts_with("Vega") ||
           generation.starts_with("Navi");
}

// ---- Hex and data ----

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

std::vector<unsigned char> bytesOfHex(std::string_view hex) {
    std::vector<unsigned char> bytes;
    const auto digit = [](char c) {
        return c >= '0' && c <= '9'   ? c - '0'
               : c >= 'A' && c <= 'F' ? c - 'A' + 10
               : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                      : -1;
    };
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        const int high = digit(hex[i]);
        const int low = digit(hex[i + 1]);
        if (high < 0 || low < 0) {
            return {};
        }
        bytes.push_back(static_cast<unsigned char>(high * 16 + low));
    }
    return bytes;
}

std::string base64Of(const std::vector<unsigned char>& bytes) {
    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const unsigned chunk = (bytes[i] << 16) | (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0) |
                               (i + 2 < bytes.size() ? bytes[i + 2] : 0);
        out += kAlphabet[(chunk >> 18) & 63];
        out += kAlphabet[(chunk >> 12) & 63];
        out += i + 1 < bytes.size() ? kAlphabet[(chunk >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kAlphabet[chunk & 63] : '=';
    }
    return out;
}

std::string xmlEscaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// The reference GPU's choice is logged where the firmware settings are shown.
class PlanSilentLog final : public DiagnosticLog {
protected:
    void writeLine(std::string_view, std::string_view) override {}
};

// ---- The plan, section by section ----

class PlanBuilder {
public:
    PlanBuilder(const SystemSnapshot& snapshot, const Conclusion& conclusion, const Json& maps)
        : snapshot_(snapshot), range_(*conclusion.range), laptop_(isLaptop(snapshot)), maps_(maps) {
        cpu_ = snapshot.cpu && !snapshot.cpu->empty() ? &snapshot.cpu->front() : nullptr;
        if (cpu_) {
            platform_ = platformOf(*cpu_);
            form_ = formOf(*cpu_, laptop_);
            cpuName_ = std::string(trimWhitespace(cpu_->name.value_or("")));
            cpuJudgement_ = judgeCpu(*cpu_, laptop_);
        }
        amd_ = cpu_ && isAmd(*cpu_);
        if (snapshot.gpu) {
            for (const auto& [name, gpu] : *snapshot.gpu) {
                gpus_.push_back(
                    {name, &gpu, judgeGpu(gpu), gpu.deviceType.value_or("") == "核心显卡"});
            }
        }
        for (const PlanGpu& gpu : gpus_) {
            if (driven(gpu) && !gpu.integrated) {
                drivenCard_ = drivenCard_ ? drivenCard_ : &gpu;
            }
            if (gpu.integrated) {
                igpu_ = &gpu;
            }
        }
    }

    ConfigPlan build() {
        plan_.available = true;
        smbios();
        kexts();
        ssdts();
        deviceProperties();
        bootArgsAndQuirks();
        firmware();
        return std::move(plan_);
    }

private:
    void item(std::vector<PlanItem>& list, std::string name, std::string part, std::string reason,
              bool unconfirmed = false) {
        list.push_back({std::move(name), std::move(part), std::move(reason), unconfirmed});
    }

    bool igpuDriven() const { return igpu_ && driven(*igpu_); }

    // ---- SMBIOS ----

    void smbios() {
        // Without a driven iGPU the guides choose as for a dGPU-only machine.
        const PlanGraphicsRole role = drivenCard_ || !igpuDriven() ? PlanGraphicsRole::DgpuDrives
                                                                   : PlanGraphicsRole::IgpuDrives;
        std::string reason;
        std::vector<SmbiosStepRow> steps;
        const bool noIgpuIntel = !amd_ && form_ == PlanFormFactor::Desktop && !igpuDriven() &&
                                 platform_ >= PlanPlatform::Skylake &&
                                 platform_ <= PlanPlatform::CometLake;
        if ((amd_ || noIgpuIntel) && drivenCard_ &&
            isPolarisOrNewer(drivenCard_->judgement.generation)) {
            // Every iMac model assumes a working iGPU; without one only MacPro7,1 and iMacPro1,1
            // let the card do all the work (Polaris, Vega or Navi; 10.15 on for MacPro7,1).
            reason = std::string(amd_ ? "AMD 处理器" : "核显未启用或没有驱动") +
                     ", 独立显卡 (Polaris 及更新) 负责一切, 只有 MacPro7,1/iMacPro1,1 允许这样";
            if (startsBefore(range_, "10.15")) {
                reason += "; 需要 10.13/10.14 时用 iMacPro1,1";
            }
            steps.push_back({"MacPro7,1", "26", "", false});
        } else if (const SmbiosRow* row = findRow(role)) {
            reason = std::string(row->reason);
            for (const SmbiosStepRow& step : row->steps) {
                if (!step.model.empty() || !step.reason.empty()) {
                    steps.push_back(step);
                }
            }
        }
        if (steps.empty()) {
            plan_.smbios.push_back(
                {"", "", "这一代处理器的机型选择尚未收录, 请参考 Dortania 指南", true});
            return;
        }
        // Comet Lake desktops by core count; the guide's two pages disagree for 10 cores.
        if (steps.front().model == "iMac20,1" && cpu_->numberOfCores.value_or(0) >= 10) {
            steps.front() = {"iMac20,2", "26", "", true};
            reason = "Comet Lake 台式机, 10 核 (i9-10850K 及以上): Comet Lake 页面用 iMac20,2, "
                     "机型总表却说除 i9-10900K 外都用 iMac20,1, 两者不一致, 未经确认";
        }
        // Whiskey Lake-U is the guide's 15 W quad core: MacBookPro15,4.
        if (platform_ == PlanPlatform::CoffeeLake && form_ == PlanFormFactor::Ultrabook &&
            cpu_->codename.value_or("").starts_with("Whiskey Lake")) {
            steps.front().model = "MacBookPro15,4";
        }
        const SmbiosStepRow& first = steps.front();
        std::string firstReason = reason;
        if (!first.reason.empty()) {
            firstReason += "; " + std::string(first.reason);
        } else if (!first.last.empty() && planVersion(first.last) < planVersion(range_.last)) {
            firstReason += "; 该机型最后支持 macOS " + std::string(first.last);
        }
        plan_.smbios.push_back(
            {std::string(first.model), std::string(first.last), firstReason, first.unconfirmed});
        for (std::size_t i = 1; i < steps.size(); ++i) {
            const SmbiosStepRow& previous = steps[i - 1];
            if (previous.last.empty() || planVersion(previous.last) >= planVersion(range_.last)) {
                break;
            }
            std::string stepReason(steps[i].reason);
            if (!steps[i].last.empty() && planVersion(steps[i].last) < planVersion(range_.last) &&
                i + 1 == steps.size()) {
                stepReason += "; 该机型最后支持 macOS " + std::string(steps[i].last);
            }
            plan_.smbios.push_back({std::string(steps[i].model), std::string(steps[i].last),
                                    stepReason, steps[i].unconfirmed});
        }
    }

    const SmbiosRow* findRow(PlanGraphicsRole role) const {
        const SmbiosRow* fallback = nullptr;
        for (const SmbiosRow& row : smbiosTable()) {
            if (row.platform != platform_ || row.form != form_) {
                continue;
            }
            if (row.role == role) {
                return &row;
            }
            if (row.role == PlanGraphicsRole::Any && !fallback) {
                fallback = &row;
            }
        }
        return fallback;
    }

    // The model the fragment names: the one for the newest release the machine runs.
    // ---- Kexts ----

    void kexts() {
        auto& k = plan_.kexts;
        item(k, "Lilu", "", "其他 kext 的基础, 必需");
        item(k, "VirtualSMC", "", "模拟 Apple 的 SMC, 必需");
        std::string drivenNames;
        bool amdCardOnTahoe = false;
        for (const PlanGpu& gpu : gpus_) {
            if (driven(gpu)) {
                drivenNames += (drivenNames.empty() ? "" : ", ") + gpu.name;
                amdCardOnTahoe =
                    amdCardOnTahoe ||
                    (!gpu.integrated && gpu.device->manufacturer.value_or("") == "AMD" &&
                     reaches(range_, "26"));
            }
        }
        if (!drivenNames.empty()) {
            item(k, "WhateverGreen", drivenNames,
                 std::string("显卡补丁与输出修正") +
                     (amdCardOnTahoe ? "; macOS 26 上 WhateverGreen 对 AMD 显卡的接口补丁会崩溃, "
                                       "需去掉它并在 Kernel → Patch 手动加 AGDP 补丁"
                                     : ""));
        }
        if (snapshot_.audio) {
            for (const auto& [name, device] : *snapshot_.audio) {
                const PartJudgement judgement = judgeAudio(device);
                if (judgement.support == PartSupport::Community && judgement.driver == "AppleALC") {
                    item(k, "AppleALC", codecLabel(device),
                         "驱动 HD-Audio 声卡芯片" +
                             std::string(reaches(range_, "26")
                                             ? "; macOS 26 移除了 AppleHDA, 模拟音频只到 macOS 15"
                                             : "") +
                             (amd_ ? "; AMD 平台上麦克风很少能用" : ""));
                }
            }
        }
        if (cpu_ && !amd_) {
            item(k, "SMCProcessor", cpuName_, "Intel 处理器温度监控");
            item(k, "SMCSuperIO", "", "风扇转速监控");
        }
        if (platform_ == PlanPlatform::AmdZen) {
            item(k, "SMCAMDProcessor + AMDRyzenCPUPowerManagement", cpuName_,
                 "可选: AMD Zen 温度与电源管理 (实验性)");
        }
        if (laptop_) {
            item(k, "SMCBatteryManager", "", "笔记本电池 (模拟 AppleSmartBattery), 台式机不要用");
            item(k, "ECEnabler", "", "读取长于 8 位的 EC 字段, 电量显示不用再打电池补丁");
        }
        if (platform_ == PlanPlatform::AlderLake) {
            item(k, "CpuTopologyRebuild", cpuName_,
                 "可选: 大小核处理器的核心布局, 与 ProvideCurrentCpuInfo 一起使用");
        }
        if (platform_ == PlanPlatform::AlderLake || platform_ == PlanPlatform::RocketLake) {
            item(k, "CPUFriend (附频率配置)", cpuName_, "这一代处理器需要 CPUFriend 的频率配置");
        }
        if (amd_ && reaches(range_, "12.3") && !plan_.smbios.empty() &&
            (plan_.smbios.back().model == "MacPro7,1" ||
             plan_.smbios.back().model == "iMacPro1,1" ||
             plan_.smbios.back().model == "MacPro6,1")) {
            item(k, "AppleMCEReporterDisabler", cpuName_,
                 "AMD 处理器用 " + plan_.smbios.back().model + " 机型在 macOS 12.3 起需要");
        }
        networkKexts();
        bluetoothKexts();
        if (snapshot_.disk) {
            for (const DiskInfo& disk : *snapshot_.disk) {
                if (asciiLower(disk.busType.value_or("")) == "nvme" &&
                    judgeDisk(disk).support != PartSupport::None) {
                    item(k, "NVMeFix", disk.friendlyName.value_or(disk.model.value_or("NVMe 硬盘")),
                         "NVMe 硬盘的电源管理 (APST), 并绕过部分控制器的超时");
                }
            }
        }
        inputKexts();
        const std::string chipset = snapshot_.motherboard ? snapshot_.motherboard->chipset : "";
        if (chipset == "H370" || chipset == "B360" || chipset == "H310") {
            item(k, "XHCI-unsupported", chipset, chipset + " 芯片组的 USB 控制器需要");
        }
        item(k, "USBToolBox + UTBMap.kext", "",
             "安装后映射 USB 端口: macOS 每个控制器最多 15 个端口, 不要和 USBInjectAll 同用");
    }

    std::string codecLabel(const AudioDevice& device) const {
        const std::string label = audioCodecLabel(device);
        return label.substr(0, label.rfind(" ("));
    }

    void networkKexts() {
        if (!snapshot_.network) {
            return;
        }
        for (const auto& [name, adapter] : *snapshot_.network) {
            const PartJudgement judgement = judgeNetwork(adapter, name);
            if (judgement.support != PartSupport::Community || judgement.driver.empty()) {
                continue;
            }
            std::string reason = judgement.reason;
            if (judgement.driver == "AirportItlwm") {
                reason += "; 需要 Apple 安全启动 (SecureBootModel 不为 Disabled), 否则改用 itlwm + "
                          "HeliPort; 不支持隔空投送";
                if (reaches(range_, "14") && startsBefore(range_, "14.4")) {
                    reason += "; 14.0–14.3 有单独的 AirportItlwm 版本";
                }
            }
            item(plan_.kexts, judgement.driver, name, reason);
        }
    }

    void bluetoothKexts() {
        if (!snapshot_.bluetooth) {
            return;
        }
        for (const auto& [name, adapter] : *snapshot_.bluetooth) {
            const PartJudgement judgement = judgeBluetooth(adapter);
            if (judgement.support != PartSupport::Community) {
                continue;
            }
            if (judgement.driver != "IntelBluetoothFirmware") {
                item(plan_.kexts, judgement.driver, name, judgement.reason);
                continue;
            }
            item(plan_.kexts, "IntelBluetoothFirmware + IntelBTPatcher", name,
                 "Intel 蓝牙的固件与补丁");
            if (startsBefore(range_, "12")) {
                item(plan_.kexts, "IntelBluetoothInjector", name,
                     "macOS 10.13–11 用它 (12 起不要用)");
            }
            if (reaches(range_, "12")) {
                item(plan_.kexts, "BlueToolFixup", name,
                     "macOS 12 起 Intel 蓝牙需要 (来自 BrcmPatchRAM)");
                if (reaches(range_, "15")) {
                    item(plan_.nvram, "bluetoothExternalDongleFailed=00", name,
                         "BlueToolFixup 搭配 Intel 蓝牙需要这个 NVRAM 变量 (macOS 14 "
                         "及以前也可用启动参数 "
                         "-btlfxnvramcheck 代替); 所在的 GUID 资料没有写明, 未经确认",
                         true);
                    item(plan_.nvram,
                         "bluetoothInternalControllerInfo=0000000000000000000000000000", name,
                         "同上, 14 个零字节; 所在的 GUID 资料没有写明, 未经确认", true);
                } else {
                    item(plan_.bootArgs, "-btlfxnvramcheck", name,
                         "BlueToolFixup 搭配 Intel 蓝牙, 代替 NVRAM 变量 (macOS 14 及以前)");
                }
            }
            if (reaches(range_, "26")) {
                item(plan_.bootArgs, "-ibtcompatbeta", name, "macOS 26 上 Intel 蓝牙需要");
            }
        }
    }

    // The Input device map: PS/2 keyboards and pointing devices, I2C HID touchpads.
    void inputKexts() {
        if (!maps_.is_object() || !maps_.contains("Input") || !maps_["Input"].is_object()) {
            // A detection without the input devices (the window's detail tab): a laptop's
            // keyboard is most often PS/2, so say what it most likely needs.
            if (laptop_) {
                item(plan_.kexts, "VoodooPS2Controller", "",
                     "这次检测没有读取输入设备; 笔记本键盘多为 PS/2, 一般需要它; I2C 触摸板还需要 "
                     "VoodooI2C 与插件 (quelbo-report --plan 会检测输入设备)",
                     true);
            }
            return;
        }
        std::string ps2;
        std::string i2c;
        std::string i2cDevice;
        for (const auto& [name, device] : maps_["Input"].items()) {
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
            if (type == "PS/2") {
                ps2 += (ps2.empty() ? "" : ", ") + name;
            } else if (type.find("I2C") != std::string::npos) {
                i2c += (i2c.empty() ? "" : ", ") + name;
                i2cDevice = textAt("Device");
            }
        }
        if (!ps2.empty()) {
            item(plan_.kexts, "VoodooPS2Controller", ps2,
                 "PS/2 键盘、鼠标和触摸板 (笔记本键盘多为 PS/2)");
        }
        if (!i2c.empty()) {
            // The plug-in by the touchpad's maker: Synaptics through VoodooRMI, ALPS through
            // AlpsHID, the others (ELAN among them) as multitouch HID.
            const std::string maker = asciiLower(i2cDevice.substr(0, 4));
            const std::string plugin = maker == "syna"   ? "VoodooRMI"
                                       : maker == "alps" ? "AlpsHID"
                                                         : "VoodooI2CHID";
            item(plan_.kexts, "VoodooI2C + " + plugin,
                 i2c + (i2cDevice.empty() ? "" : " (" + i2cDevice + ")"),
                 "I2C 触摸板; 需要 SSDT-GPI0 或 SSDT-XOSI");
        }
    }

    bool hasI2cTouchpad() const {
        return std::any_of(plan_.kexts.begin(), plan_.kexts.end(),
                           [](const PlanItem& k) { return k.name.starts_with("VoodooI2C"); });
    }

    // ---- SSDTs ----

    void ssdts() {
        auto& s = plan_.ssdts;
        const std::string chipset = snapshot_.motherboard ? snapshot_.motherboard->chipset : "";
        const std::string board =
            snapshot_.motherboard
                ? asciiLower(snapshot_.motherboard->manufacturer + " " +
                             snapshot_.motherboard->product + " " + snapshot_.motherboard->model)
                : std::string();
        const bool skylakeOrNewer = platform_ >= PlanPlatform::Skylake;
        switch (platform_) {
        case PlanPlatform::SandyBridge:
        case PlanPlatform::IvyBridge:
        case PlanPlatform::HedtX79:
            item(s, "CPU-PM (ssdtPRGen 生成)", cpuName_,
                 "Sandy/Ivy Bridge 的处理器电源管理, 安装后生成");
            break;
        case PlanPlatform::AlderLake:
            item(s, "SSDT-PLUG-ALT", cpuName_,
                 "大小核处理器的核心在 ACPI 中是 Device 对象, 用 OpenCore 的 PLUG-ALT 开启 XCPM; "
                 "Dortania 没有覆盖这一代");
            break;
        case PlanPlatform::RocketLake:
            item(s, "SSDT-PLUG", cpuName_, "让 XCPM 管理处理器电源; 500 系列 Dortania 没有覆盖",
                 true);
            break;
        case PlanPlatform::AmdZen:
        case PlanPlatform::AmdFx:
        case PlanPlatform::Unknown:
            break;
        default:
            item(s, "SSDT-PLUG", cpuName_, "设置 plugin-type=1, 让 XCPM 管理处理器电源");
        }
        if (platform_ != PlanPlatform::Unknown) {
            const bool usbx = skylakeOrNewer || amd_ || platform_ == PlanPlatform::HedtX99;
            const std::string name =
                std::string("SSDT-EC") + (usbx ? "-USBX" : "") + (laptop_ ? "-LAPTOP" : "-DESKTOP");
            item(s, name, "",
                 std::string(laptop_ ? "笔记本版只添加假 EC, 真 EC 仍管电池与热键"
                                     : "台式机版关闭真 EC 并添加假 EC") +
                     (usbx ? "; USBX 提供 Skylake 及以后/AMD 需要的 USB 供电属性" : ""),
                 platform_ == PlanPlatform::AlderLake || platform_ == PlanPlatform::RocketLake);
        }
        // The real-time clock.
        const bool true300 = chipset == "B360" || chipset == "B365" || chipset == "H310" ||
                             chipset == "H370" || chipset == "Z390";
        if (platform_ == PlanPlatform::CoffeeLake && !laptop_) {
            if (true300) {
                item(s, "SSDT-AWAC", chipset,
                     chipset +
                         " 的 AWAC 时钟 macOS 不认, 恢复传统 RTC (没有传统 RTC 时用 SSDT-RTC0)");
                item(s, "SSDT-PMC", chipset, "真 300 系列芯片组需要它恢复原生 NVRAM");
            } else if (chipset == "Z370") {
                item(s, "SSDT-AWAC", chipset,
                     "部分 Z370 (较新 BIOS) 需要, 先检查 DSDT 有没有 AWAC 设备", true);
            }
        } else if ((platform_ == PlanPlatform::CometLake || platform_ == PlanPlatform::IceLake ||
                    platform_ == PlanPlatform::CoffeeLake)) {
            item(s, "SSDT-AWAC", chipset, "这一平台的 AWAC 时钟 macOS 不认, 恢复传统 RTC");
            if (platform_ == PlanPlatform::CoffeeLake && laptop_ &&
                modelGenerationDigit(*cpu_) == '9') {
                item(s, "SSDT-PMC", "", "9 代 Coffee Lake 笔记本需要它恢复原生 NVRAM");
            }
        } else if (platform_ == PlanPlatform::RocketLake || platform_ == PlanPlatform::AlderLake) {
            item(s, "SSDT-AWAC", chipset,
                 "500/600/700 系列 Dortania 没有覆盖; 若 DSDT 有 AWAC 设备则需要", true);
        } else if (platform_ == PlanPlatform::HedtX99 || platform_ == PlanPlatform::HedtX299) {
            item(s, "SSDT-RTC0-RANGE", chipset,
                 "HEDT 平台修正 RTC 端口范围 (与 SSDT-AWAC 冲突, 二选一)");
        }
        if (platform_ == PlanPlatform::HedtX79 || platform_ == PlanPlatform::HedtX99) {
            item(s, "SSDT-UNC", chipset,
                 "关闭不存在的 uncore 桥, 否则 macOS 11 起 IOPCIFamily 崩溃");
        }
        if (platform_ == PlanPlatform::CometLake && !laptop_ &&
            board.find("asus") != std::string::npos) {
            item(s, "SSDT-RHUB", "", "华硕 400 系列主板的 USB 根集线器 ACPI 有误, 需要重置");
        }
        if (platform_ == PlanPlatform::IceLake && (board.find("dell") != std::string::npos ||
                                                   board.find("lenovo") != std::string::npos)) {
            item(s, "SSDT-RHUB", "",
                 "Dell/联想 Ice Lake 笔记本的 USB 根集线器 ACPI 有误, 需要重置");
        }
        if (platform_ == PlanPlatform::AmdZen &&
            (board.find("b550") != std::string::npos || board.find("a520") != std::string::npos)) {
            item(s, "SSDT-CPUR", "", "B550/A520 主板需要修正处理器定义");
        }
        if (laptop_) {
            item(s, "SSDT-PNLF", "", "添加背光设备, 笔记本屏幕亮度调节");
            if (hasI2cTouchpad()) {
                item(s, "SSDT-GPI0 (或 SSDT-XOSI)", "",
                     "确保 GPI0 与 I2C 控制器开启, VoodooI2C 才能驱动触摸板 (SSDT-GPI0 需手工制作; "
                     "XOSI 需配合 _OSI → XOSI 的 ACPI 补丁)");
            }
            if (platform_ == PlanPlatform::Haswell || platform_ == PlanPlatform::Broadwell) {
                item(s, "SSDT-HPET (IRQ 修正)", "", "Haswell/Broadwell 笔记本的 IRQ 冲突修正");
            }
        }
        // Unsupported discrete cards beside a driven adapter.
        if (!gpus_.empty()) {
            const bool anyDriven = std::any_of(gpus_.begin(), gpus_.end(), driven);
            for (const PlanGpu& gpu : gpus_) {
                if (!anyDriven || gpu.integrated || gpu.judgement.support != PartSupport::None) {
                    continue;
                }
                const std::string where =
                    gpu.device->acpiPath ? " (" + *gpu.device->acpiPath + ")" : "";
                if (laptop_) {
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

    // ---- DeviceProperties ----

    void deviceProperties() {
        if (igpuDriven() && igpu_->device->pciPath) {
            igpuProperties();
        }
        if (snapshot_.audio) {
            for (const auto& [name, device] : *snapshot_.audio) {
                audioProperties(name, device);
            }
        }
    }

    void igpuProperties() {
        const IgpuPlatformRow* row = nullptr;
        for (const IgpuPlatformRow& candidate : igpuPlatformTable()) {
            if (candidate.platform == platform_) {
                row = &candidate;
            }
        }
        if (!row) {
            return;
        }
        const bool headless = !laptop_ && drivenCard_;
        PlanDevice device{*igpu_->device->pciPath, igpu_->name, {}, ""};
        std::string id;
        std::string alternative;
        std::string reason;
        if (laptop_) {
            id = std::string(row->laptop);
            reason = "笔记本核显 (" + igpu_->judgement.generation + ") 驱动内屏";
            for (const IgpuLaptopOverrideRow& override : igpuLaptopOverrides()) {
                if (override.platform == platform_ &&
                    igpu_->name.find(override.nameWord) != std::string::npos) {
                    id = std::string(override.platformId);
                    reason += "; " + std::string(override.reason);
                    break;
                }
            }
            if (platform_ == PlanPlatform::IvyBridge && panelLargerThan(1366, 768)) {
                id = std::string(row->laptopAlt);
                reason += "; 内屏 1600x900 及以上用 04006601";
            } else if (platform_ != PlanPlatform::IvyBridge) {
                alternative = std::string(row->laptopAlt);
            }
        } else if (headless) {
            id = std::string(row->headless);
            reason = "台式机核显无头模式: " + drivenCard_->name + " 负责显示, 核显只做硬件编解码";
        } else {
            id = std::string(row->drives);
            alternative = std::string(row->drivesAlt);
            reason = "台式机核显驱动显示器";
        }
        if (id.empty()) {
            plan_.quirks.push_back({"核显 platform-id", igpu_->name,
                                    "这一代核显在这种用法下的 platform-id 指南没有给出, 未经确认",
                                    true});
            return;
        }
        device.properties.push_back({std::string(row->key), id, reason});
        if (!alternative.empty() && alternative != id) {
            device.alternatives = std::string(row->key) + " 黑屏时改试 " + alternative;
        }
        const std::string deviceId = igpu_->device->deviceId.value_or("");
        for (const IgpuSpoofRow& spoof : igpuSpoofTable()) {
            if (spoof.deviceId != deviceId || (spoof.where == 1 && laptop_) ||
                (spoof.where == 2 && !laptop_) || (spoof.role == 1 && headless) ||
                (spoof.role == 2 && !headless)) {
                continue;
            }
            if (spoof.spoof.empty()) {
                plan_.quirks.push_back(
                    {"核显 device-id", igpu_->name, std::string(spoof.reason), true});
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
        if (laptop_ && platform_ == PlanPlatform::Haswell) {
            device.properties.push_back(
                {"framebuffer-cursormem", "00009000", "Haswell 笔记本核显需要"});
        }
        plan_.deviceProperties.push_back(std::move(device));
    }

    bool panelLargerThan(int width, int height) const {
        if (!snapshot_.monitor) {
            return false;
        }
        for (const auto& [name, monitor] : *snapshot_.monitor) {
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

    void audioProperties(const std::string& name, const AudioDevice& device) {
        if (judgeAudio(device).support != PartSupport::Community || !device.pciPath) {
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
            PlanDevice plan{*device.pciPath, name + " (" + std::string(row.codec) + ")", {}, ""};
            plan.properties.push_back(
                {"layout-id", littleEndian32(static_cast<unsigned>(number.value)),
                 std::string(row.codec) + " 的第一个 AppleALC 布局 " + first +
                     "; 不工作时依次试其他布局 (一次一个; 也可用启动参数 alcid=<布局>)"});
            if (comma != std::string::npos) {
                plan.alternatives =
                    "其他布局依次尝试: " + std::string(trimWhitespace(layouts.substr(comma + 1)));
            }
            plan_.deviceProperties.push_back(std::move(plan));
            return;
        }
    }

    // ---- Boot arguments and quirks ----

    void bootArgsAndQuirks() {
        auto& b = plan_.bootArgs;
        auto& q = plan_.quirks;
        for (const PlanGpu& gpu : gpus_) {
            if (driven(gpu) && gpu.judgement.generation.starts_with("Navi")) {
                item(b, "agdpmod=pikera", gpu.name,
                     "Navi 显卡大多需要, 否则黑屏 (跳过 board-id 检查)");
                break;
            }
        }
        const bool anyDriven = std::any_of(gpus_.begin(), gpus_.end(), driven);
        for (const PlanGpu& gpu : gpus_) {
            if (anyDriven && !gpu.integrated && gpu.judgement.support == PartSupport::None) {
                item(b, "-wegnoegpu", gpu.name,
                     laptop_ ? "在 macOS 中隐藏没有驱动的独立显卡 (SSDT-dGPU-Off 负责断电)"
                             : "在 macOS 中隐藏没有驱动的独立显卡");
                break;
            }
        }
        if (platform_ == PlanPlatform::IceLake && igpuDriven()) {
            item(b, "-igfxcdc -igfxdvmt", igpu_->name,
                 "Ice Lake 核显推荐 (显示核心频率与 DVMT 修正)");
        }
        // T2 models need their own Secure Boot model off for updates from 14.4 on.
        const std::string model = fragmentModel();
        const bool t2 = model.starts_with("iMacPro1,1") || model.starts_with("MacBookPro15,") ||
                        model.starts_with("MacBookPro16,") || model == "Macmini8,1" ||
                        model.starts_with("MacBookAir8,") || model == "MacBookAir9,1" ||
                        model == "MacPro7,1" || model.starts_with("iMac20,");
        if (t2 && reaches(range_, "14.4")) {
            item(b, "revpatch=sbvmm", model,
                 "T2 机型在 macOS 14.4–26 上的 OTA 更新 (需要 RestrictEvents)");
            item(plan_.kexts, "RestrictEvents", model,
                 "提供 revpatch=sbvmm, 让 T2 机型在 14.4 起能 OTA 更新");
            const bool itlwm =
                std::any_of(plan_.kexts.begin(), plan_.kexts.end(),
                            [](const PlanItem& kext) { return kext.name == "AirportItlwm"; });
            item(q, "Misc → Security → SecureBootModel = Disabled", model,
                 std::string("T2 机型在 macOS 14.4–26 上 OTA 更新需要") +
                     (itlwm ? "; 但 AirportItlwm 需要 Apple 安全启动: 用它时保留安全启动模型, "
                              "或改用 itlwm + HeliPort"
                            : ""));
        }
        // The processor.
        if (amd_) {
            item(q, "Kernel → Quirks → ProvideCurrentCpuInfo = YES", cpuName_,
                 "AMD 内核补丁需要它提供处理器频率信息, 否则无法启动");
            item(q, "Kernel → Quirks → DummyPowerManagement = YES", cpuName_,
                 "AMD 没有原生处理器电源管理");
            const long long cores = cpu_->numberOfCores.value_or(0);
            if (cores > 0 && cores < 256) {
                const std::string c = hexByte(static_cast<int>(cores));
                const std::string why =
                    "AMD_Vanilla 内核补丁 \"algrey - Force cpuid_cores_per_package\": "
                    "填入物理核心数 " +
                    std::to_string(cores) + " (十六进制 " + c + ")";
                item(q, "Kernel → Patch (10.13/10.14): B8000000 0000 → B8" + c + "0000 0000",
                     cpuName_, why);
                item(q, "Kernel → Patch (10.15/11): BA000000 0000 → BA" + c + "0000 0000", cpuName_,
                     why);
                item(q, "Kernel → Patch (12–13.2.1): BA000000 0090 → BA" + c + "0000 0090",
                     cpuName_, why);
                item(q, "Kernel → Patch (13.3 起): BA000000 00 → BA" + c + "0000 00", cpuName_,
                     why);
            } else {
                item(q, "Kernel → Patch: AMD_Vanilla", cpuName_,
                     "物理核心数未检测到, 请手动填入四个 cpuid_cores_per_package 补丁", true);
            }
            const std::string board = snapshot_.motherboard
                                          ? asciiLower(snapshot_.motherboard->product + " " +
                                                       snapshot_.motherboard->model)
                                          : std::string();
            if (board.find("b550") != std::string::npos ||
                board.find("a520") != std::string::npos ||
                board.find("x570") != std::string::npos) {
                item(q, "Booter → Quirks → SetupVirtualMap = NO", "",
                     "X570/B550/A520 主板上可能需要关闭");
            }
        } else if (platform_ == PlanPlatform::AlderLake) {
            item(q, "Kernel → Quirks → ProvideCurrentCpuInfo = YES", cpuName_,
                 "大小核处理器: 让内核看到它期望的核心布局 (10.14 起)");
        } else if (platform_ == PlanPlatform::RocketLake) {
            item(q, "Kernel → Emulate → Cpuid1Data = 55060A00000000000000000000000000", cpuName_,
                 "Rocket Lake 需要伪装为 Comet Lake 的 CPUID");
            item(q, "Kernel → Emulate → Cpuid1Mask = FFFFFFFF000000000000000000000000", cpuName_,
                 "同上");
        } else if (platform_ == PlanPlatform::CometLake && cpuJudgement_.driver == "伪装 CPUID") {
            item(q, "Kernel → Emulate → Cpuid1Data = EC060800000000000000000000000000", cpuName_,
                 "Comet Lake U62 (型号 0xA6) 需要伪装 CPUID");
            item(q, "Kernel → Emulate → Cpuid1Mask = FFFFFFFF000000000000000000000000", cpuName_,
                 "同上");
        } else if (platform_ == PlanPlatform::HedtX99) {
            const bool broadwell = cpu_->codename.value_or("").starts_with("Broadwell");
            item(q,
                 std::string("Kernel → Emulate → Cpuid1Data = ") +
                     (broadwell ? "D4060300000000000000000000000000"
                                : "C3060300000000000000000000000000"),
                 cpuName_, "X99 处理器需要伪装为客户端 Haswell/Broadwell (Mask FFFFFFFF 后补零)");
            item(q, "Kernel → Quirks → AppleXcpmExtraMsrs = YES", cpuName_, "X99 处理器需要");
        }
        const std::string chipset = snapshot_.motherboard ? snapshot_.motherboard->chipset : "";
        if (chipset == "Z390" || platform_ == PlanPlatform::CometLake ||
            platform_ == PlanPlatform::IceLake) {
            item(q, "Booter → Quirks → DevirtualiseMmio = YES, ProtectUefiServices = YES", "",
                 "Z390/Comet Lake/Ice Lake 平台的内存保护需要");
        }
        const std::string maker =
            snapshot_.system ? asciiLower(snapshot_.system->manufacturer) : "";
        if (maker.starts_with("hp") || maker.starts_with("hewlett")) {
            item(q, "Kernel → Quirks → LapicKernelPanic = YES", "", "HP 电脑需要");
        }
    }

    // ---- Firmware ----

    void firmware() {
        auto& f = plan_.firmware;
        PlanSilentLog silent;
        const std::optional<GpuDevice> reference =
            snapshot_.gpu ? choosePrimaryGpu(*snapshot_.gpu, silent) : std::nullopt;
        for (const FirmwareSettingState& state :
             judgeFirmwareSettings(snapshot_, reference ? &*reference : nullptr)) {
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
        if (!amd_) {
            const bool old =
                platform_ == PlanPlatform::SandyBridge || platform_ == PlanPlatform::IvyBridge;
            item(f, "关闭 CFG Lock", "",
                 std::string(
                     "Quelbo 无法检测它的状态: 必须关闭或打补丁, 否则无法启动; BIOS 中无法关闭时设 "
                     "Kernel → Quirks → ") +
                     (old ? "AppleCpuPmCfgLock = YES" : "AppleXcpmCfgLock = YES"));
            item(f, "关闭 VT-d", "", "或保持开启并设 Kernel → Quirks → DisableIoMapper = YES");
            item(f, "关闭 Intel SGX 与 Platform Trust, 开启 VT-x", "", "Intel 平台的通用设置");
        } else {
            item(f, "关闭 IOMMU", "", "AMD 平台的通用设置");
        }
        item(f, "关闭 Fast Boot, 开启 EHCI/XHCI Hand-off", "", "通用设置");
        item(f, "OS 类型选 Windows 8.1/10 UEFI", "", "部分主板叫 Other OS");
        if (igpuDriven()) {
            const std::string size =
                platform_ == PlanPlatform::IceLake ? "256MB"
                : (platform_ == PlanPlatform::SandyBridge || platform_ == PlanPlatform::IvyBridge)
                    ? "32MB"
                    : "64MB";
            item(f, "DVMT Pre-Allocated " + size + " 或以上", igpu_->name,
                 laptop_ || !drivenCard_
                     ? "核显驱动显示器需要; 无法设置时在核显属性加 "
                       "framebuffer-patch-enable=01000000, "
                       "framebuffer-stolenmem=00003001, framebuffer-fbmem=00009000"
                     : "核显无头模式不需要帧缓冲补丁");
        }
    }

public:
    std::string fragmentModel() const {
        for (auto step = plan_.smbios.rbegin(); step != plan_.smbios.rend(); ++step) {
            if (!step->model.empty()) {
                return step->model;
            }
        }
        return {};
    }

private:
    const SystemSnapshot& snapshot_;
    const MacosRange range_;
    const bool laptop_;
    const Json& maps_;
    const CpuInfo* cpu_ = nullptr;
    std::string cpuName_;
    PartJudgement cpuJudgement_;
    PlanPlatform platform_ = PlanPlatform::Unknown;
    PlanFormFactor form_ = PlanFormFactor::Desktop;
    bool amd_ = false;
    std::vector<PlanGpu> gpus_;
    const PlanGpu* drivenCard_ = nullptr;
    const PlanGpu* igpu_ = nullptr;
    ConfigPlan plan_;
};

// The model the fragment names: the one for the newest release the machine runs.
std::string modelForFragment(const ConfigPlan& plan) {
    for (auto step = plan.smbios.rbegin(); step != plan.smbios.rend(); ++step) {
        if (!step->model.empty()) {
            return step->model;
        }
    }
    return {};
}

std::string unavailableText(const Conclusion& conclusion) {
    std::string text = "没有配置建议: " + conclusion.headline + "。";
    // What would change the verdict: without graphics the conclusion's first action (a card to
    // buy, or that a laptop cannot change), for an unsupported machine the limiting parts, and
    // for an undetermined one the parts that could not be judged. The other actions do not
    // change it and stay in the conclusion.
    std::vector<std::string> change;
    switch (conclusion.verdict) {
    case ConclusionVerdict::NoGraphics:
        if (!conclusion.actions.empty()) {
            change.push_back(conclusion.actions.front().text);
        }
        break;
    case ConclusionVerdict::Unsupported:
        for (const ConclusionItem& item : conclusion.limits) {
            change.push_back(item.text);
        }
        break;
    case ConclusionVerdict::Undetermined:
    case ConclusionVerdict::Runs:
        for (const ConclusionItem& item : conclusion.unknowns) {
            change.push_back(item.text);
        }
        break;
    }
    text += conclusion.verdict == ConclusionVerdict::Undetermined ? "这些部件识别清楚后才能给出: "
                                                                  : "要改变这一点: ";
    if (change.empty()) {
        return text + "没有可做的改变";
    }
    for (std::size_t i = 0; i < change.size(); ++i) {
        text += (i == 0 ? "" : "; ") + change[i];
    }
    return text;
}

} // namespace

ConfigPlan planConfiguration(const SystemSnapshot& snapshot, const Conclusion& conclusion,
                             const Json& deviceMaps) {
    if (conclusion.verdict != ConclusionVerdict::Runs || !conclusion.range) {
        ConfigPlan plan;
        plan.unavailable = unavailableText(conclusion);
        return plan;
    }
    return PlanBuilder(snapshot, conclusion, deviceMaps).build();
}

std::vector<PlanSection> planSections(const ConfigPlan& plan) {
    return {
        {"Kexts", "驱动 (kext)", &plan.kexts},
        {"SSDTs", "ACPI (SSDT)", &plan.ssdts},
        {"BootArgs", "启动参数 (boot-args)", &plan.bootArgs},
        {"Quirks", "Quirks 与补丁", &plan.quirks},
        {"Firmware", "BIOS 设置", &plan.firmware},
        {"NVRAM", "NVRAM 变量", &plan.nvram},
    };
}

std::string configFragment(const ConfigPlan& plan) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                      "<plist version=\"1.0\">\n<dict>\n";
    const auto key = [&out](int depth, std::string_view name) {
        out += std::string(depth, '\t') + "<key>" + xmlEscaped(name) + "</key>\n";
    };
    const auto open = [&out](int depth) { out += std::string(depth, '\t') + "<dict>\n"; };
    const auto close = [&out](int depth) { out += std::string(depth, '\t') + "</dict>\n"; };
    if (plan.available) {
        key(1, "DeviceProperties");
        open(1);
        key(2, "Add");
        open(2);
        for (const PlanDevice& device : plan.deviceProperties) {
            key(3, device.path);
            open(3);
            for (const PlanProperty& property : device.properties) {
                key(4, property.key);
                out += "\t\t\t\t<data>" + base64Of(bytesOfHex(property.value)) + "</data>\n";
            }
            close(3);
        }
        close(2);
        close(1);
        std::string bootArgs;
        for (const PlanItem& arg : plan.bootArgs) {
            bootArgs += (bootArgs.empty() ? "" : " ") + arg.name;
        }
        key(1, "NVRAM");
        open(1);
        key(2, "Add");
        open(2);
        key(3, kNvramGuid);
        open(3);
        key(4, "boot-args");
        out += "\t\t\t\t<string>" + xmlEscaped(bootArgs) + "</string>\n";
        close(3);
        close(2);
        close(1);
        const std::string model = modelForFragment(plan);
        if (!model.empty()) {
            key(1, "PlatformInfo");
            open(1);
            key(2, "Generic");
            open(2);
            key(3, "SystemProductName");
            out += "\t\t\t<string>" + xmlEscaped(model) + "</string>\n";
            close(2);
            close(1);
        }
    }
    out += "</dict>\n</plist>\n";
    return out;
}

namespace {

std::string itemLine(const PlanItem& item) {
    std::string line = "  " + item.name;
    if (!item.part.empty()) {
        line += "  [" + item.part + "]";
    }
    if (!item.reason.empty()) {
        line += "  原因: " + item.reason;
    }
    if (item.unconfirmed && item.reason.find("未经确认") == std::string::npos) {
        line += " (未经确认)";
    }
    return line + "\n";
}

} // namespace

std::string planText(const ConfigPlan& plan) {
    if (!plan.available) {
        return plan.unavailable + "\n";
    }
    std::string out = "SMBIOS\n";
    for (std::size_t i = 0; i < plan.smbios.size(); ++i) {
        const SmbiosStep& step = plan.smbios[i];
        const std::string when =
            i == 0 ? "" : "macOS " + plan.smbios[i - 1].lastRelease + " 之后: ";
        out += itemLine({when + (step.model.empty() ? "机型未定" : step.model), "", step.reason,
                         step.unconfirmed});
    }
    const std::string model = modelForFragment(plan);
    if (plan.smbios.size() > 1 && !model.empty()) {
        const SmbiosStep& last = plan.smbios.back();
        out += "  配置片段使用 " + model +
               (last.model.empty() ? " (macOS " + plan.smbios[plan.smbios.size() - 2].lastRelease +
                                         " 之后的机型未定)\n"
                                   : " (这台电脑能运行的最新版本所用的机型)\n");
    }
    for (const PlanSection& section : planSections(plan)) {
        if (!section.items->empty()) {
            out += std::string(section.title) + "\n";
            for (const PlanItem& item : *section.items) {
                out += itemLine(item);
            }
        }
        // DeviceProperties stand after the ACPI tables, as in config.plist.
        if (std::string_view(section.key) == "SSDTs" && !plan.deviceProperties.empty()) {
            out += "DeviceProperties\n";
            for (const PlanDevice& device : plan.deviceProperties) {
                out += "  " + device.path + "  [" + device.part + "]\n";
                for (const PlanProperty& property : device.properties) {
                    out += "    " + property.key + " = " + property.value +
                           " (data)  原因: " + property.reason + "\n";
                }
                if (!device.alternatives.empty()) {
                    out += "    " + device.alternatives + "\n";
                }
            }
        }
    }
    return out;
}

Json planJson(const ConfigPlan& plan) {
    Json json = Json::object();
    json["Available"] = plan.available;
    if (!plan.available) {
        json["Reason"] = plan.unavailable;
        return json;
    }
    const auto itemJson = [](const PlanItem& item) {
        return Json{{"Name", item.name},
                    {"Part", item.part},
                    {"Reason", item.reason},
                    {"Unconfirmed", item.unconfirmed}};
    };
    Json smbios = Json::array();
    for (const SmbiosStep& step : plan.smbios) {
        smbios.push_back(Json{{"Model", step.model},
                              {"LastRelease", step.lastRelease},
                              {"Reason", step.reason},
                              {"Unconfirmed", step.unconfirmed}});
    }
    json["SMBIOS"] = std::move(smbios);
    json["SystemProductName"] = modelForFragment(plan);
    Json devices = Json::array();
    for (const PlanDevice& device : plan.deviceProperties) {
        Json properties = Json::array();
        for (const PlanProperty& property : device.properties) {
            properties.push_back(
                Json{{"Key", property.key}, {"Data", property.value}, {"Reason", property.reason}});
        }
        devices.push_back(Json{{"Path", device.path},
                               {"Part", device.part},
                               {"Properties", std::move(properties)},
                               {"Alternatives", device.alternatives}});
    }
    for (const PlanSection& section : planSections(plan)) {
        Json items = Json::array();
        for (const PlanItem& item : *section.items) {
            items.push_back(itemJson(item));
        }
        json[section.key] = std::move(items);
        if (std::string_view(section.key) == "SSDTs") {
            json["DeviceProperties"] = devices;
        }
    }
    return json;
}

} // namespace quelbo
