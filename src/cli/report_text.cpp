#include "cli/report_text.h"

#include "knowledge/audio_rules.h"
#include "knowledge/compat_rules.h"
#include "knowledge/gpu_identifier.h"
#include "knowledge/network_rules.h"

#include <initializer_list>
#include <optional>
#include <string_view>

namespace quelbo {

namespace {

enum class Colour { Normal, Blue, Red, Green };

constexpr std::string_view kGap = "  ";
// Said in words as well as in red, so that the verdict survives output without colours.
constexpr std::string_view kUnsupported = "(macOS 不支持)";

class TextWriter {
public:
    explicit TextWriter(bool colour) : colour_(colour) {}

    void title(std::string_view text) { text_.append(paint(text, Colour::Blue)).push_back('\n'); }

    // One indented line of parts separated by two blanks; empty parts are left out.
    void line(std::initializer_list<std::string> parts, Colour colour = Colour::Normal) {
        std::string joined;
        for (const std::string& part : parts) {
            if (part.empty()) {
                continue;
            }
            if (!joined.empty()) {
                joined.append(kGap);
            }
            joined.append(part);
        }
        text_.append(kGap).append(paint(joined, colour)).push_back('\n');
    }

    std::string paint(std::string_view text, Colour colour) const {
        if (!colour_ || colour == Colour::Normal || text.empty()) {
            return std::string(text);
        }
        const char* code = colour == Colour::Blue  ? "\x1b[34m"
                           : colour == Colour::Red ? "\x1b[31m"
                                                   : "\x1b[32m";
        return code + std::string(text) + "\x1b[0m";
    }

    std::string text() && { return std::move(text_); }

private:
    bool colour_;
    std::string text_;
};

std::string orEmpty(const std::optional<std::string>& text) {
    return text.value_or("");
}

std::string labelled(std::string_view label, const std::optional<std::string>& text) {
    return text && !text->empty() ? std::string(label) + *text : std::string();
}

// The line of a device's paths, with whichever of the two it has; none when it has neither.
void writePaths(TextWriter& out, const std::optional<std::string>& acpiPath,
                const std::optional<std::string>& pciPath, Colour colour = Colour::Normal) {
    std::string acpi = labelled("ACPI Path: ", acpiPath);
    std::string pci = labelled("PCI Path: ", pciPath);
    if (!acpi.empty() || !pci.empty()) {
        out.line({std::move(acpi), std::move(pci)}, colour);
    }
}

// The block of a category the detection did not deliver, or that is empty. True when there is
// nothing more to write.
template <typename Container>
bool writeMissingOrEmpty(TextWriter& out, std::string_view title,
                         const std::optional<Container>& value) {
    out.title(title);
    if (!value) {
        out.line({"(未获取)"});
        return true;
    }
    if (value->empty()) {
        out.line({"(无)"});
        return true;
    }
    return false;
}

void writeCpus(TextWriter& out, const std::optional<CpuList>& cpus) {
    if (writeMissingOrEmpty(out, "CPU", cpus)) {
        return;
    }
    for (const CpuInfo& cpu : *cpus) {
        const std::string threads =
            cpu.numberOfLogicalProcessors ? std::to_string(*cpu.numberOfLogicalProcessors) : "";
        out.line({orEmpty(cpu.name), orEmpty(cpu.codename),
                  cpuCoreCount(cpu) + "核心" + threads + "线程"});
    }
    const CpuInfo& first = cpus->front();
    if (first.simdFeatures) {
        out.line({"指令集:  " + *first.simdFeatures,
                  std::string("虚拟化:  ") +
                      (first.virtualizationFirmwareEnabled ? "已启用" : "已关闭")});
    }
}

void writeMotherboard(TextWriter& out, const std::optional<MotherboardInfo>& board) {
    out.title("主板");
    if (!board) {
        out.line({"(未获取)"});
        return;
    }
    std::string brand = "品牌: " + boardBrand(*board);
    if (const auto localName = boardBrandLocalName(*board); localName && !localName->empty()) {
        brand += " (" + *localName + ")";
    }
    out.line({brand, board->product.empty() ? "" : "型号: " + board->product,
              "芯片组: " + board->chipset, labelled("平台: ", board->platform)});
}

void writeMonitors(TextWriter& out, const std::optional<MonitorList>& monitors) {
    if (writeMissingOrEmpty(out, "显示器", monitors)) {
        return;
    }
    for (const auto& [name, monitor] : *monitors) {
        std::string resolution = "分辨率: " + orEmpty(monitor.resolution);
        if (monitor.currentRefreshRate) {
            resolution += " @ " + *monitor.currentRefreshRate + " Hz";
        }
        if (monitor.size) {
            resolution += " (" + *monitor.size + "英寸)";
        }
        out.line({"型号: " + name, "接口类型: " + orEmpty(monitor.connectorType), resolution});
        // A monitor whose adapter or EDID could not be told gets no empty labels.
        const std::string gpu = labelled("连接显卡: ", monitor.connectedGpu);
        const std::string edid = monitor.edid ? labelled("EDID:  ", monitor.edid->strEdid) : "";
        if (!gpu.empty() || !edid.empty()) {
            out.line({gpu, edid});
        }
    }
}

void writeMemory(TextWriter& out, const std::optional<MemoryList>& memory) {
    if (writeMissingOrEmpty(out, "内存", memory)) {
        return;
    }
    for (const MemoryModule& module : *memory) {
        const std::string speed =
            module.configuredClockSpeed ? std::to_string(*module.configuredClockSpeed) : "";
        out.line({std::to_string(memoryCapacityGb(module)) + "G", memoryTypeName(module),
                  speed + "MHz", orEmpty(module.manufacturer), orEmpty(module.deviceLocator)});
    }
}

void writeDisks(TextWriter& out, const std::optional<DiskList>& disks) {
    if (writeMissingOrEmpty(out, "硬盘", disks)) {
        return;
    }
    for (const DiskInfo& disk : *disks) {
        const Colour colour = isDiskSupported(disk) ? Colour::Normal : Colour::Red;
        const bool ahci = needsAhciMode(disk);
        const std::string bus = "接口：" + orEmpty(disk.busType) + (ahci ? "(需开启AHCI)" : "");
        // The interface part keeps its own colour when it alone is the problem.
        const std::string details = out.paint(
            orEmpty(disk.friendlyName) + std::string(kGap) + "类型: " + orEmpty(disk.mediaType) +
                std::string(kGap) + "可用: " + formatDiskSize(disk.size),
            colour);
        out.line({details, out.paint(bus, ahci ? Colour::Red : colour),
                  colour == Colour::Red ? out.paint(kUnsupported, Colour::Red) : ""});
    }
}

template <typename Device>
void writeDevicesWithPaths(TextWriter& out, std::string_view title,
                           const std::optional<KeyedMap<Device>>& devices,
                           std::string_view idLabel) {
    if (writeMissingOrEmpty(out, title, devices)) {
        return;
    }
    for (const auto& [name, device] : *devices) {
        out.line({name, std::string(idLabel) + orEmpty(device.deviceId)});
        writePaths(out, device.acpiPath, device.pciPath);
    }
}

void writeGpus(TextWriter& out, const std::optional<GpuList>& gpus) {
    if (writeMissingOrEmpty(out, "显卡", gpus)) {
        return;
    }
    for (const auto& [name, gpu] : *gpus) {
        const Colour colour = isGpuSupported(gpu) ? Colour::Normal : Colour::Red;
        out.line({name, "设备ID: " + orEmpty(gpu.deviceId), "核心代号: " + orEmpty(gpu.codename),
                  orEmpty(gpu.deviceType), isGpuSupported(gpu) ? "" : std::string(kUnsupported)},
                 colour);
        writePaths(out, gpu.acpiPath, gpu.pciPath, colour);
    }
}

void writeNetwork(TextWriter& out, const std::optional<NetworkList>& adapters) {
    if (writeMissingOrEmpty(out, "网卡", adapters)) {
        return;
    }
    for (const auto& [name, adapter] : *adapters) {
        const NetWorkType driver = networkDriverOf(adapter);
        out.line({name, "设备ID: " + orEmpty(adapter.deviceId), networkKindLabel(adapter, name),
                  driver == NetWorkType::nil
                      ? ""
                      : out.paint(std::string(netWorkTypeName(driver)), Colour::Green)});
        writePaths(out, adapter.acpiPath, adapter.pciPath);
    }
}

void writeAudio(TextWriter& out, const std::optional<AudioList>& devices) {
    if (writeMissingOrEmpty(out, "声卡", devices)) {
        return;
    }
    for (const auto& [name, device] : *devices) {
        out.line({name, "设备ID: " + orEmpty(device.deviceId), "型号: " + audioCodecLabel(device)});
        writePaths(out, device.acpiPath, device.pciPath);
    }
}

void writeBluetooth(TextWriter& out, const std::optional<BluetoothList>& adapters) {
    if (writeMissingOrEmpty(out, "蓝牙", adapters)) {
        return;
    }
    for (const auto& [name, adapter] : *adapters) {
        out.line({name, bluetoothVendorLabel(adapter), "设备ID: " + orEmpty(adapter.deviceId)});
        writePaths(out, adapter.acpiPath, adapter.pciPath);
    }
}

std::optional<std::string> textAt(const Json& device, const char* key) {
    const auto found = device.find(key);
    return found != device.end() && found->is_string()
               ? std::optional<std::string>(found->get<std::string>())
               : std::nullopt;
}

// The block of a device map that the snapshot does not keep (input, biometric, SD card and
// system devices): one line per device with its bus, IDs and input type, and its paths.
void writeDeviceMap(TextWriter& out, std::string_view title, const Json& deviceMaps,
                    const char* category) {
    out.title(title);
    const auto found = deviceMaps.find(category);
    if (found == deviceMaps.end() || !found->is_object()) {
        out.line({"(未获取)"});
        return;
    }
    if (found->empty()) {
        out.line({"(无)"});
        return;
    }
    for (const auto& [name, device] : found->items()) {
        if (!device.is_object()) {
            out.line({name});
            continue;
        }
        std::string deviceId = labelled("设备ID: ", textAt(device, "Device ID"));
        out.line(
            {name, labelled("总线: ", textAt(device, "Bus Type")),
             deviceId.empty() ? labelled("设备: ", textAt(device, "Device")) : std::move(deviceId),
             labelled("类型: ", textAt(device, "Device Type"))});
        writePaths(out, textAt(device, "ACPI Path"), textAt(device, "PCI Path"));
    }
}

void writeFirmwareSettings(TextWriter& out, const SystemSnapshot& snapshot,
                           DiagnosticLog& diagnostics) {
    out.title("当前BIOS设置");
    const std::optional<GpuDevice> referenceGpu =
        snapshot.gpu ? choosePrimaryGpu(*snapshot.gpu, diagnostics) : std::nullopt;
    const std::vector<FirmwareSettingState> states =
        judgeFirmwareSettings(snapshot, referenceGpu ? &*referenceGpu : nullptr);
    std::string line;
    for (const FirmwareSettingState& state : states) {
        std::string_view label;
        switch (state.setting) {
        case FirmwareSetting::SecureBoot:
            label = "安全启动: ";
            break;
        case FirmwareSetting::Csm:
            label = "CSM: ";
            break;
        case FirmwareSetting::ResizableBar:
            label = "Resizable BAR:  ";
            break;
        case FirmwareSetting::Above4GDecoding:
            label = "Above 4G Decoding:  ";
            break;
        case FirmwareSetting::Ahci:
            label = "AHCI: ";
            break;
        }
        if (!line.empty()) {
            line.append(kGap);
        }
        std::string text = std::string(label) + (state.isOn ? "已开启" : "已关闭");
        if (!state.isAsItShouldBe()) {
            text += state.shouldBeOn() ? "(需开启)" : "(需关闭)";
        }
        line.append(out.paint(text, state.isAsItShouldBe() ? Colour::Blue : Colour::Red));
    }
    out.line({line.empty() ? "(未获取)" : line});
}

} // namespace

std::string formatSnapshotText(const SystemSnapshot& snapshot, bool colour,
                               DiagnosticLog& diagnostics, const Json& deviceMaps) {
    TextWriter out(colour);
    writeCpus(out, snapshot.cpu);
    writeMotherboard(out, snapshot.motherboard);
    writeMonitors(out, snapshot.monitor);
    writeMemory(out, snapshot.memory);
    writeDisks(out, snapshot.disk);
    writeDevicesWithPaths(out, "存储控制器", snapshot.diskController, "设备ID: ");
    writeGpus(out, snapshot.gpu);
    writeNetwork(out, snapshot.network);
    writeAudio(out, snapshot.audio);
    writeBluetooth(out, snapshot.bluetooth);
    writeDevicesWithPaths(out, "USB", snapshot.usb, "设备ID: ");
    writeDeviceMap(out, "输入设备", deviceMaps, "Input");
    writeDeviceMap(out, "生物识别设备", deviceMaps, "Biometric");
    writeDeviceMap(out, "SD读卡器", deviceMaps, "SDCard");

    out.title("操作系统");
    if (snapshot.operatingSystem) {
        const OperatingSystemInfo& os = *snapshot.operatingSystem;
        out.line({orEmpty(os.caption), orEmpty(os.osArchitecture),
                  labelled("版本号: ", os.buildNumber), labelled("计算机名: ", os.csName)});
    } else {
        out.line({"(未获取)"});
    }

    out.title("系统");
    if (snapshot.system) {
        const ComputerSystemInfo& system = *snapshot.system;
        // Read from the System device map, the record normally holds no texts at all.
        if (system.manufacturer.empty() && system.model.empty() && system.name.empty()) {
            out.line({"(无)"});
        } else {
            out.line({system.manufacturer, system.model, system.name});
        }
    } else {
        out.line({"(未获取)"});
    }

    out.title("BIOS");
    if (snapshot.bios) {
        out.line({snapshot.bios->manufacturer, snapshot.bios->name,
                  snapshot.bios->version.empty() ? "" : "版本: " + snapshot.bios->version});
    } else {
        out.line({"(未获取)"});
    }

    out.title("系统设备");
    if (snapshot.hpet) {
        out.line({snapshot.hpet->name, "ACPI Path: " + snapshot.hpet->acpiPath});
    } else {
        out.line({"(未获取)"});
    }

    writeDeviceMap(out, "全部系统设备", deviceMaps, "System");

    writeFirmwareSettings(out, snapshot, diagnostics);
    return std::move(out).text();
}

} // namespace quelbo
