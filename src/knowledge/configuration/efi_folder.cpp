#include "knowledge/configuration/efi_folder.h"

#include "knowledge/configuration/acpi_facts.h"
#include "knowledge/configuration/ssdt_writer.h"

namespace quelbo {

namespace {

std::vector<std::string> unconfirmedOf(const OpenCoreConfig& config, const SsdtSet& ssdts) {
    std::vector<std::string> unconfirmed = config.unconfirmed;
    for (const SsdtFile& table : ssdts.tables) {
        for (const std::string& note : table.unconfirmed) {
            unconfirmed.push_back(table.fileName + ": " + note);
        }
    }
    return unconfirmed;
}

std::string todoText(const ConfigPlan& plan, const OpenCoreConfig& config, const SsdtSet& ssdts) {
    std::string t;
    t += "Quelbo 写出的 OpenCore 1.0.7 EFI 文件夹: 还要做的事\r\n";
    t += "==============================================\r\n\r\n";
    t += "已写入: EFI/OC/config.plist";
    for (const SsdtFile& table : ssdts.tables) {
        t += ", EFI/OC/ACPI/" + table.fileName;
    }
    t += "\r\n没有下载任何文件; 下面的文件请从各自的发布页取得, 放到所写的位置。\r\n\r\n";

    t += "1. OpenCore 1.0.7 (acidanthera/OpenCorePkg 的 RELEASE 版 zip, X64 文件夹):\r\n";
    t += "   EFI/BOOT/BOOTx64.efi\r\n   EFI/OC/OpenCore.efi\r\n";
    for (const std::string& driver : config.drivers) {
        if (driver == "OpenRuntime.efi") {
            t += "   EFI/OC/Drivers/OpenRuntime.efi\r\n";
        }
    }
    t += "2. 驱动 (acidanthera/OcBinaryData 的 Drivers 文件夹):\r\n";
    for (const std::string& driver : config.drivers) {
        if (driver != "OpenRuntime.efi") {
            t += "   EFI/OC/Drivers/" + driver + "\r\n";
        }
    }
    t += "3. kext (放在 EFI/OC/Kexts/, 文件夹名必须完全一致; 删除 .dSYM 调试文件):\r\n";
    for (const KextEntry& kext : config.kexts) {
        const bool inner = kext.bundlePath.find("/Contents/PlugIns/") != std::string::npos;
        t += "   EFI/OC/Kexts/" + kext.bundlePath + "  来自 " + kext.project;
        if (inner) {
            t += " (随外层 kext 一起, 不要单独放)";
        }
        if (!kext.minKernel.empty() || !kext.maxKernel.empty()) {
            t += "  [内核 " + (kext.minKernel.empty() ? std::string("起") : kext.minKernel) +
                 " – " + (kext.maxKernel.empty() ? std::string("最新") : kext.maxKernel) + "]";
        }
        t += "\r\n";
    }
    t += "\r\n4. 序列号: PlatformInfo → Generic 的 SystemSerialNumber 与 MLB 还是占位值 "
         "(W00000000001, M0000000000000001)。\r\n"
         "   用 OpenCorePkg 的 macserial (Utilities 文件夹) 或 GenSMBIOS 生成: macserial --num 1 "
         "--model \"" +
         modelForFragment(plan) +
         "\" 输出 \"序列号 | MLB\", 分别填入 SystemSerialNumber 与 MLB。\r\n"
         "   到 Apple 的保修查询页核对序列号: 应该显示无法查询 (无效); "
         "不要用已被真机使用的序列号。\r\n"
         "   SystemUUID 已是新生成的随机值。\r\n";

    std::vector<std::string> manual = ssdts.manual;
    manual.insert(manual.end(), config.manual.begin(), config.manual.end());
    if (!manual.empty()) {
        t += "\r\n5. 需要手工完成:\r\n";
        for (const std::string& line : manual) {
            t += "   - " + line + "\r\n";
        }
    }
    const std::vector<std::string> unconfirmed = unconfirmedOf(config, ssdts);
    if (!unconfirmed.empty()) {
        t += "\r\n6. 未经确认, 请核对:\r\n";
        for (const std::string& line : unconfirmed) {
            t += "   - " + line + "\r\n";
        }
    }
    t += "\r\n7. 放好全部文件后, 用 OpenCorePkg 的 ocvalidate 检查 config.plist "
         "(Utilities/ocvalidate), 应当显示 \"No issues found\"。\r\n";
    return t;
}

} // namespace

EfiFolder composeEfiFolder(const Assessment& assessment, const SystemSnapshot& snapshot,
                           const Json& deviceMaps, const ConfigIdentity& identity) {
    EfiFolder folder;
    const ConfigPlan& plan = assessment.plan;
    if (!plan.available) {
        folder.unavailable = plan.unavailable;
        return folder;
    }
    if (plan.target.platform == PlanPlatform::Unknown) {
        folder.unavailable = "处理器的平台没有识别出来, 无法按平台写出配置";
        return folder;
    }
    const AcpiFacts facts = acpiFactsOf(snapshot, deviceMaps);
    const SsdtSet ssdts = writeSsdts(plan, facts);
    const OpenCoreConfig config =
        buildOpenCoreConfig(plan, snapshot, ssdts, withBuiltInEthernetRom(identity, snapshot));
    folder.available = true;
    folder.unconfirmed = unconfirmedOf(config, ssdts);
    folder.files.push_back({"EFI/OC/config.plist", plistXml(config.root)});
    for (const SsdtFile& table : ssdts.tables) {
        folder.files.push_back(
            {"EFI/OC/ACPI/" + table.fileName, std::string(table.bytes.begin(), table.bytes.end())});
    }
    folder.files.push_back({kEfiTodoFile, todoText(plan, config, ssdts)});
    return folder;
}

} // namespace quelbo
