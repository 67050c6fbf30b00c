/*
 * Turns the hardware records of a snapshot and the judgements made on them into categories of
 * entries, whose fields, notes and copyable paths already carry their final text and tone. Each
 * category function builds its view from one kind of record, with small helpers giving fields,
 * reasons and device paths a common form. presentSnapshot runs these functions in a fixed order,
 * hands them the matching judgements and puts an undelivered view where a record is absent.
 * Firmware settings and the conclusion's colour are worked out apart from that list. The keys of
 * fields and entries are what other code, such as the forum summary, searches by, while the labels
 * are only for reading.
 */
#include "presentation/presenter.h"

#include "knowledge/identification/gpu_identifier.h"
#include "knowledge/judgement/audio_rules.h"
#include "knowledge/judgement/macos_support.h"
#include "knowledge/judgement/network_rules.h"
#include "model/record_keys.h"

#include <utility>

namespace quelbo {

namespace {

// After this a missing text and an empty one can no longer be told apart. The forum summary relies
// on the empty value to skip a field, so no placeholder such as "unknown" may be put in here.
std::string orEmpty(const std::optional<std::string>& text) {
    return text.value_or("");
}

// Leaves the optional and attached flags at their defaults; a caller that needs one sets it on the
// result before adding the field to an entry.
Field field(std::string key, std::string label, std::string value, Tone tone = Tone::Normal) {
    return Field{
        .key = std::move(key), .label = std::move(label), .value = std::move(value), .tone = tone};
}

// The value is not checked, so a field with an empty value is still returned. The flag only marks
// the field, and whoever lays out the view decides what to do with it.
Field optionalField(std::string key, std::string label, std::string value) {
    Field result = field(std::move(key), std::move(label), std::move(value));
    result.optional = true;
    return result;
}

// Support gives the normal tone, not green. Green is kept for a driver that exists and for the
// conclusion that the machine runs macOS.
Tone verdictTone(bool supported) {
    return supported ? Tone::Normal : Tone::Red;
}

// The note that gives a part's reason; none for an empty reason.
void addReason(Entry& entry, std::string reason, Tone tone) {
    // Callers pass their reason on without testing it, and the GPU view even passes an empty one
    // on purpose. Without this check such an entry would show the reason label with nothing after
    // it.
    if (!reason.empty()) {
        entry.notes.push_back(field("Reason", std::string(kReasonLabel), std::move(reason), tone));
    }
}

// Where a wired adapter's driver stands, a wireless adapter or its Bluetooth shows its support:
// green when a driver exists, red when none does, with the reason either way.
// A wireless adapter's or a Bluetooth adapter's judgement where a wired adapter's driver
// stands: its community driver, "原生驱动" or "不支持", and the reason.
void addJudgedDriver(Entry& entry, const PartJudgement& judgement) {
    // Whatever is not None counts as driven, Unknown included, which would then show in green.
    // That is why presentBluetooth filters out Unknown before it calls this.
    const bool driven = judgement.support != PartSupport::None;
    // Native support has a fixed text, None gives "不支持" in red, and the remaining values show the
    // driver's name from the judgement. A part that is neither Native nor None with the driver
    // "itlwm" thus gets a green "itlwm".
    entry.fields.push_back(field("Driver", "",
                                 judgement.support == PartSupport::Native ? "原生驱动"
                                 : driven                                 ? judgement.driver
                                                                          : "不支持",
                                 driven ? Tone::Green : Tone::Red));
    addReason(entry, judgement.reason, driven ? Tone::Normal : Tone::Red);
}

// The device paths of a part. Each is left out when the part has none, unless always is set;
// then a missing path gives an empty value, so that the card still offers a place to click.
std::vector<CopyValue> paths(const OptText& acpiPath, const OptText& pciPath, bool always,
                             Tone labelTone = Tone::Normal) {
    // The ACPI path comes before the PCI path. With always false, a part that has only a PCI path
    // gives one value; with always true, a part with neither gives two values with empty text. The
    // tone is meant for the label, so a red part can have red path labels too.
    std::vector<CopyValue> result;
    if (always || acpiPath) {
        result.push_back({"AcpiPath", "ACPI Path:", orEmpty(acpiPath), labelTone});
    }
    if (always || pciPath) {
        result.push_back({"PciPath", "PCI Path:", orEmpty(pciPath), labelTone});
    }
    return result;
}

// Keeps "not delivered" apart from "delivered but empty": a missing record gives delivered =
// false, while an empty list goes to present and comes back as a delivered view without entries.
// The title given here is used only in the first case. In the second the category function sets
// its own, so the two texts must be kept equal.
template <typename Container, typename Present>
CategoryView presentDelivered(std::string_view title, const std::optional<Container>& value,
                              Present present) {
    if (!value) {
        return CategoryView{.title = std::string(title), .delivered = false, .entries = {}};
    }
    return present(*value);
}

} // namespace

// Searches the fields, then the details, then the notes, and the first match wins; the copyable
// values are not searched. The pointer leads into this entry's own vectors, so it holds only while
// the entry lives and they are not changed. Callers must expect null, as the processor line of the
// forum summary does when it looks for "Simd".
const Field* Entry::field(std::string_view wanted) const {
    for (const std::vector<Field>* line : {&fields, &details, &notes}) {
        for (const Field& candidate : *line) {
            if (candidate.key == wanted) {
                return &candidate;
            }
        }
    }
    return nullptr;
}

CategoryView presentOperatingSystem(const OperatingSystemInfo& system,
                                    const MotherboardInfo* board) {
    Entry entry;
    // Without a board there is no platform field at all; with a board whose platform is unknown
    // the field is there but empty.
    if (board != nullptr) {
        entry.fields.push_back(field("Platform", "", orEmpty(board->platform)));
    }
    entry.fields.push_back(field("Caption", "", orEmpty(system.caption)));
    entry.fields.push_back(field("Architecture", "", orEmpty(system.osArchitecture)));
    entry.fields.push_back(optionalField("BuildNumber", "版本号: ", orEmpty(system.buildNumber)));
    entry.fields.push_back(optionalField("ComputerName", "计算机名: ", orEmpty(system.csName)));
    return {.title = "操作系统", .delivered = true, .entries = {std::move(entry)}};
}

// Judgements are matched to processors by position, so both must be in the same order. The view
// can hold one entry more than there are processors, because the instruction-set line is an entry
// of its own at the end; code that counts or indexes entries must allow for it.
CategoryView presentCpus(const CpuList& cpus, std::span<const PartJudgement> judgements) {
    CategoryView view{.title = "CPU", .delivered = true, .entries = {}};
    for (std::size_t i = 0; i < cpus.size(); ++i) {
        const CpuInfo& cpu = cpus[i];
        const std::string threads =
            cpu.numberOfLogicalProcessors ? std::to_string(*cpu.numberOfLogicalProcessors) : "";
        Entry entry;
        // With a core count of 8 and 16 logical processors the last field reads "8核心16线程".
        entry.fields = {field("Name", "", orEmpty(cpu.name)),
                        field("Codename", "", orEmpty(cpu.codename)),
                        field("Cores", "", cpuCoreCount(cpu) + "核心" + threads + "线程")};
        // Said without a colour: the whole-machine conclusion weighs the processor.
        const PartJudgement judgement = i < judgements.size() ? judgements[i] : PartJudgement{};
        // A span shorter than the list is allowed: the processors beyond its end get a default
        // judgement instead of a read out of bounds.
        entry.notes = {field("Range", "", cpuSupportText(judgement))};
        addReason(entry, judgement.reason, Tone::Normal);
        view.entries.push_back(std::move(entry));
    }
    // Only the detail tab reads the instruction-set extensions, and only of the first processor.
    if (!cpus.empty() && cpus.front().simdFeatures) {
        const CpuInfo& first = cpus.front();
        Entry entry;
        // This key tells the entry apart from a processor. The forum summary skips entries with
        // this key and moves their "Simd" field into the first processor's line; under another key
        // the entry would be printed as a further CPU.
        entry.key = "SimdLine";
        entry.fields = {
            field("Simd", "指令集:  ", *first.simdFeatures),
            field("Virtualization",
                  "虚拟化:  ", first.virtualizationFirmwareEnabled ? "已启用" : "已关闭"),
        };
        view.entries.push_back(std::move(entry));
    }
    return view;
}

CategoryView presentMotherboard(const MotherboardInfo& board) {
    Entry entry;
    entry.fields.push_back(field("Brand", "品牌: ", boardBrand(board)));
    // Both tests are needed, since a local name that is present but empty would otherwise show as
    // "()".
    if (const auto localName = boardBrandLocalName(board); localName && !localName->empty()) {
        Field local = field("BrandLocalName", "", "(" + *localName + ")");
        // The forum summary puts one blank instead of ", " before an attached field, so brand X
        // with the local name Y reads "品牌: X (Y)".
        local.attached = true;
        entry.fields.push_back(std::move(local));
    }
    if (!board.product.empty()) {
        entry.fields.push_back(field("Product", "型号: ", board.product));
    }
    entry.fields.push_back(field("Chipset", "芯片组: ", board.chipset));
    entry.fields.push_back(optionalField("Platform", "平台: ", orEmpty(board.platform)));
    return {.title = "主板", .delivered = true, .entries = {std::move(entry)}};
}

CategoryView presentMonitors(const MonitorList& monitors) {
    CategoryView view{.title = "显示器", .delivered = true, .entries = {}};
    for (const auto& [name, monitor] : monitors) {
        // The text grows by the parts that are known: "2560x1440" with a rate of "144" and a size
        // of "27" becomes "2560x1440 @ 144 Hz (27英寸)", and a missing rate or size drops its piece
        // together with the unit.
        std::string resolution = orEmpty(monitor.resolution);
        if (monitor.currentRefreshRate) {
            resolution += " @ " + *monitor.currentRefreshRate + " Hz";
        }
        if (monitor.size) {
            resolution += " (" + *monitor.size + "英寸)";
        }
        Entry entry;
        entry.fields = {field("Name", "型号: ", name),
                        field("Connector", "接口类型: ", orEmpty(monitor.connectorType)),
                        field("Resolution", "分辨率: ", std::move(resolution))};
        entry.details = {optionalField("Gpu", "连接显卡: ", orEmpty(monitor.connectedGpu))};
        // The EDID goes to the copyable values and not to the fields or details. The forum summary
        // builds its lines from those two alone, so this placement is what keeps the long text out
        // of a post.
        if (monitor.edid) {
            entry.copies.push_back({"Edid", "EDID:  ", orEmpty(monitor.edid->strEdid)});
        }
        view.entries.push_back(std::move(entry));
    }
    return view;
}

// Must give exactly one entry per module, in the order of the list: the forum summary walks
// modules and entries with the same index to add up capacities and group equal modules.
CategoryView presentMemory(const MemoryList& modules) {
    CategoryView view{.title = "内存", .delivered = true, .entries = {}};
    for (const MemoryModule& module : modules) {
        const std::string speed =
            module.configuredClockSpeed ? std::to_string(*module.configuredClockSpeed) : "";
        Entry entry;
        // The forum summary leaves out the field with the key "Locator" when it compares modules.
        // Under another key, two equal modules in different slots would no longer be counted as
        // one group.
        entry.fields = {field("Capacity", "", std::to_string(memoryCapacityGb(module)) + "G"),
                        field("Type", "", memoryTypeName(module)),
                        field("Speed", "", speed + "MHz"),
                        field("Manufacturer", "", orEmpty(module.manufacturer)),
                        field("Locator", "", orEmpty(module.deviceLocator))};
        view.entries.push_back(std::move(entry));
    }
    return view;
}

CategoryView presentDisks(const DiskList& disks) {
    CategoryView view{.title = "硬盘", .delivered = true, .entries = {}};
    for (const DiskInfo& disk : disks) {
        const bool supported = isDiskSupported(disk);
        // Colours the name, type and size, and also the interface unless AHCI is needed, which
        // turns that field red whatever the verdict is.
        const Tone tone = verdictTone(supported);
        // The interface is red on its own when it alone is the problem.
        const bool needsAhci = needsAhciMode(disk);
        Entry entry;
        entry.fields = {
            field("Name", "", orEmpty(disk.friendlyName), tone),
            field("MediaType", "类型: ", orEmpty(disk.mediaType), tone),
            field("Size", "可用: ", formatDiskSize(disk.size), tone),
            field("Interface", "接口：", orEmpty(disk.busType) + (needsAhci ? "(需开启AHCI)" : ""),
                  needsAhci ? Tone::Red : tone),
        };
        // The verdict follows isDiskSupported alone. A supported disk that needs AHCI keeps its
        // positive verdict and shows the problem only in the interface field and the reason.
        entry.verdict = Verdict{.supported = supported, .tone = tone};
        std::string reason = diskUnsuitableReason(disk);
        // The disk's own reason comes first and the interface's after it, with "; " between them
        // only when both exist. If both are empty, addReason adds no note.
        if (const std::string ahci = diskInterfaceReason(disk); !ahci.empty()) {
            reason += (reason.empty() ? "" : "; ") + ahci;
        }
        addReason(entry, std::move(reason), Tone::Red);
        view.entries.push_back(std::move(entry));
    }
    return view;
}

CategoryView presentStorageControllers(const StorageControllerList& controllers) {
    // The title is broken over two lines, and presentSnapshot repeats it exactly for the case
    // without a record.
    CategoryView view{.title = " 存储\n控制器", .delivered = true, .entries = {}};
    for (const auto& [name, controller] : controllers) {
        Entry entry;
        entry.fields = {field("Name", "", name),
                        field("DeviceId", "设备ID: ", orEmpty(controller.deviceId))};
        // Both paths are asked for even when missing, so each controller has two copyable values.
        entry.copies = paths(controller.acpiPath, controller.pciPath, true);
        view.entries.push_back(std::move(entry));
    }
    return view;
}

CategoryView presentGpus(const GpuList& gpus, const KeyedJudgements& judgements) {
    CategoryView view{.title = "显卡", .delivered = true, .entries = {}};
    for (const auto& [name, gpu] : gpus) {
        // Judgements are found by the adapter's name, so they must be keyed by the same names as
        // the list.
        const PartJudgement& judgement = judgements.of(name);
        // Only None makes a card unsupported. A card whose support is Unknown keeps the normal
        // tone and a positive verdict.
        const bool supported = judgement.support != PartSupport::None;
        const Tone tone = verdictTone(supported);
        Entry entry;
        entry.fields = {field("Name", "", name, tone),
                        field("DeviceId", "设备ID:  ", orEmpty(gpu.deviceId), tone),
                        field("Codename", "核心代号: ", orEmpty(gpu.codename), tone),
                        field("Type", "", orEmpty(gpu.deviceType), tone)};
        // Passing the tone on makes the path labels of an unsupported card red like its fields.
        entry.copies = paths(gpu.acpiPath, gpu.pciPath, false, tone);
        entry.verdict = Verdict{.supported = supported, .tone = tone};
        entry.notes = {field("Range", "", gpuRangeText(judgement), tone)};
        // The reason of a supported card is dropped on purpose; its range note above still says
        // what the judgement found.
        addReason(entry, supported ? std::string() : judgement.reason, Tone::Red);
        view.entries.push_back(std::move(entry));
    }
    return view;
}

CategoryView presentNetwork(const NetworkList& adapters, const KeyedJudgements& judgements) {
    CategoryView view{.title = "网卡", .delivered = true, .entries = {}};
    for (const auto& [name, adapter] : adapters) {
        Entry entry;
        entry.fields = {field("Name", "", name),
                        field("DeviceId", "设备ID: ", orEmpty(adapter.deviceId)),
                        field("Kind", "", networkKindLabel(adapter, name))};
        // A wireless adapter the Wi-Fi table knows shows its judgement; a wired one the card's
        // driver lists' name.
        if (wifiSupportOf(adapter)) {
            // Here even a negative judgement is shown, as a red "不支持". A wired adapter without a
            // known driver gets no driver field at all, so for it a missing field is the only
            // sign.
            addJudgedDriver(entry, judgements.of(name));
        } else if (const NetworkDriver driver = networkDriverOf(adapter);
                   driver != NetworkDriver::None) {
            entry.fields.push_back(
                field("Driver", "", std::string(networkDriverName(driver)), Tone::Green));
        }
        // Paths the adapter lacks are left out, unlike in the Bluetooth and storage controller
        // views.
        entry.copies = paths(adapter.acpiPath, adapter.pciPath, false);
        view.entries.push_back(std::move(entry));
    }
    return view;
}

CategoryView presentAudio(const AudioList& devices) {
    CategoryView view{.title = "声卡", .delivered = true, .entries = {}};
    for (const auto& [name, device] : devices) {
        Entry entry;
        // The codec label says in words whether macOS supports the codec; no colour.
        entry.fields = {field("Name", "", name),
                        field("DeviceId", "设备ID: ", orEmpty(device.deviceId)),
                        field("Codec", "型号: ", audioCodecLabel(device))};
        // No verdict is set for audio devices, so the forum summary adds no "macOS 支持" or "macOS
        // 不支持" to their lines; the codec label and this reason have to say it.
        addReason(entry, audioUnsuitableReason(device), Tone::Normal);
        entry.copies = paths(device.acpiPath, device.pciPath, false);
        view.entries.push_back(std::move(entry));
    }
    return view;
}

CategoryView presentBluetooth(const BluetoothList& adapters, const KeyedJudgements& judgements) {
    CategoryView view{.title = "蓝牙", .delivered = true, .entries = {}};
    for (const auto& [name, adapter] : adapters) {
        Entry entry;
        entry.fields.push_back(field("Name", "", name));
        // Most adapters' makers are known; an unknown one leaves no empty gap behind.
        if (std::string vendor = bluetoothVendorLabel(adapter); !vendor.empty()) {
            entry.fields.push_back(field("Vendor", "", std::move(vendor)));
        }
        entry.fields.push_back(field("DeviceId", "设备ID:  ", orEmpty(adapter.deviceId)));
        // The adapter's judgement, where the tables know it.
        if (const PartJudgement& judgement = judgements.of(name);
            judgement.support != PartSupport::Unknown) {
            addJudgedDriver(entry, judgement);
        }

        // Missing paths are kept as empty values, so every adapter has both.
        entry.copies = paths(adapter.acpiPath, adapter.pciPath, true);
        view.entries.push_back(std::move(entry));
    }
    return view;
}

CategoryView presentUsb(const UsbList& devices) {
    CategoryView view{.title = "USB", .delivered = true, .entries = {}};
    for (const auto& [name, device] : devices) {
        Entry entry;
        entry.fields = {field("Name", "", name),
                        field("DeviceId", "设备ID: ", orEmpty(device.deviceId))};
        entry.copies = paths(device.acpiPath, device.pciPath, false);
        view.entries.push_back(std::move(entry));
    }
    return view;
}

// Takes a single device rather than a list, and presentSnapshot passes it the hpet record. The
// view therefore has exactly one entry, with an ACPI path and no PCI path to copy.
CategoryView presentSystemDevices(const PnpDevice& timer) {
    Entry entry;
    entry.fields = {field("Name", "", timer.name)};
    entry.copies = {{"AcpiPath", "ACPI Path:", timer.acpiPath}};
    entry.copiesOnFirstLine = true;
    return {.title = "系统设备", .delivered = true, .entries = {std::move(entry)}};
}

// A record whose three texts are all empty gives a delivered view without entries, not an
// undelivered one. One filled text is enough for an entry, and the other fields then stay empty.
CategoryView presentComputerSystem(const ComputerSystemInfo& system) {
    CategoryView view{.title = "系统", .delivered = true, .entries = {}};
    // Read from the System device map, the record normally holds no texts at all.
    if (!system.manufacturer.empty() || !system.model.empty() || !system.name.empty()) {
        Entry entry;
        entry.fields = {field("Manufacturer", "", system.manufacturer),
                        field("Model", "", system.model), field("Name", "", system.name)};
        view.entries.push_back(std::move(entry));
    }
    return view;
}

CategoryView presentBios(const BiosInfo& bios) {
    Entry entry;
    entry.fields = {field("Manufacturer", "", bios.manufacturer), field("Name", "", bios.name),
                    optionalField("Version", "版本: ", bios.version)};
    return {.title = "BIOS", .delivered = true, .entries = {std::move(entry)}};
}

// Works on raw JSON instead of a typed record, so each shape is checked before it is read. A null
// pointer or a value that is not an object gives an undelivered view, while an empty object is
// delivered without entries.
CategoryView presentDeviceMap(std::string_view title, const Json* devices) {
    CategoryView view{.title = std::string(title), .delivered = true, .entries = {}};
    if (devices == nullptr || !devices->is_object()) {
        view.delivered = false;
        return view;
    }
    for (const auto& [name, device] : devices->items()) {
        Entry entry;
        entry.fields.push_back(field("Name", "", name));
        // A device whose value is not an object still gets its entry, with the name alone.
        if (device.is_object()) {
            entry.fields.push_back(
                optionalField("Bus", "总线: ", orEmpty(textOf(device, recordkey::kBusType))));
            // Buses without a vendor and device pair name the device instead.
            const std::string deviceId = orEmpty(textOf(device, recordkey::kDeviceId));
            // The key of the field changes along with its label: "DeviceId" where there is an ID,
            // otherwise "Device". Code that looks for one of them must be ready not to find it.
            entry.fields.push_back(
                deviceId.empty()
                    ? optionalField("Device", "设备: ", orEmpty(textOf(device, "Device")))
                    : optionalField("DeviceId", "设备ID: ", deviceId));
            entry.fields.push_back(
                optionalField("Type", "类型: ", orEmpty(textOf(device, recordkey::kDeviceType))));
            entry.copies = paths(textOf(device, recordkey::kAcpiPath),
                                 textOf(device, recordkey::kPciPath), false);
        }
        view.entries.push_back(std::move(entry));
    }
    return view;
}

std::vector<SettingView> presentFirmwareSettings(const SystemSnapshot& snapshot,
                                                 DiagnosticLog& diagnostics) {
    // The chosen card is held in this local so that the pointer given to judgeFirmwareSettings
    // stays valid during the call. The pointer is null when the snapshot has no GPU record or no
    // card was chosen. The choice may write to the diagnostics.
    const std::optional<GpuDevice> reference =
        snapshot.gpu ? choosePrimaryGpu(*snapshot.gpu, diagnostics) : std::nullopt;
    std::vector<SettingView> settings;
    for (const FirmwareSettingState& state :
         judgeFirmwareSettings(snapshot, reference ? &*reference : nullptr)) {
        // Resizable BAR and Above 4G Decoding are followed by two blanks.
        std::string label;
        // There is no default case, so a setting added to the enumeration without a case here
        // would show up with an empty label. Each label needs its colon, because the forum summary
        // takes the text before the first ':' as the setting's name.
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
        const bool asItShouldBe = state.isAsItShouldBe();
        // An empty advice means that nothing has to change, and the forum summary picks the
        // settings to list by that test alone. Secure Boot that is on but should be off gives
        // "已开启", "(需关闭)" and red, and the summary writes "安全启动(需关闭)". The same setting already off
        // gives "已关闭", no advice and blue.
        settings.push_back({.setting = state.setting,
                            .label = std::move(label),
                            .state = state.isOn ? "已开启" : "已关闭",
                            .advice = asItShouldBe         ? ""
                                      : state.shouldBeOn() ? "(需开启)"
                                                           : "(需关闭)",
                            .reason = firmwareSettingReason(state),
                            .tone = asItShouldBe ? Tone::Blue : Tone::Red});
    }
    return settings;
}

// A machine without usable graphics is as red as an unsupported one. Undetermined leaves the
// switch and gets the normal tone, so an open question looks neither good nor bad.
Tone conclusionTone(const Conclusion& conclusion) {
    switch (conclusion.verdict) {
    case ConclusionVerdict::Runs:
        return Tone::Green;
    case ConclusionVerdict::NoGraphics:
    case ConclusionVerdict::Unsupported:
        return Tone::Red;
    case ConclusionVerdict::Undetermined:
        break;
    }
    return Tone::Normal;
}

// The list has the same length and order for every snapshot, because absent records and device
// maps still get a view, marked as undelivered. Callers can tell from that mark what was not read.
std::vector<CategoryView> presentSnapshot(const SystemSnapshot& snapshot,
                                          const PartJudgements& judgements,
                                          const Json& deviceMaps) {
    // A category that is not in the maps is passed on as null, which presentDeviceMap turns into
    // an undelivered view. The pointer leads into deviceMaps and is used only during the call.
    const auto deviceMap = [&deviceMaps](std::string_view title, const char* category) {
        const auto found = deviceMaps.find(category);
        return presentDeviceMap(title, found == deviceMaps.end() ? nullptr : &*found);
    };
    std::vector<CategoryView> views;
    // presentDelivered calls its function with the record alone, so the categories that also need
    // judgements are wrapped in a lambda that adds them; the others are passed directly.
    views.push_back(presentDelivered("CPU", snapshot.cpu, [&judgements](const CpuList& cpus) {
        return presentCpus(cpus, judgements.cpus);
    }));
    views.push_back(presentDelivered("主板", snapshot.motherboard, presentMotherboard));
    views.push_back(presentDelivered("显示器", snapshot.monitor, presentMonitors));
    views.push_back(presentDelivered("内存", snapshot.memory, presentMemory));
    views.push_back(presentDelivered("硬盘", snapshot.disk, presentDisks));
    views.push_back(
        presentDelivered(" 存储\n控制器", snapshot.diskController, presentStorageControllers));
    views.push_back(presentDelivered("显卡", snapshot.gpu, [&judgements](const GpuList& gpus) {
        return presentGpus(gpus, judgements.gpus);
    }));
    views.push_back(
        presentDelivered("网卡", snapshot.network, [&judgements](const NetworkList& adapters) {
            return presentNetwork(adapters, judgements.network);
        }));
    views.push_back(presentDelivered("声卡", snapshot.audio, presentAudio));
    views.push_back(
        presentDelivered("蓝牙", snapshot.bluetooth, [&judgements](const BluetoothList& adapters) {
            return presentBluetooth(adapters, judgements.bluetooth);
        }));
    views.push_back(presentDelivered("USB", snapshot.usb, presentUsb));
    views.push_back(deviceMap("输入设备", "Input"));
    views.push_back(deviceMap("生物识别设备", "Biometric"));
    views.push_back(deviceMap("SD读卡器", "SDCard"));
    // The report shows the platform with the motherboard.
    views.push_back(
        presentDelivered("操作系统", snapshot.operatingSystem, [](const OperatingSystemInfo& os) {
            return presentOperatingSystem(os, nullptr);
        }));
    views.push_back(presentDelivered("系统", snapshot.system, presentComputerSystem));
    views.push_back(presentDelivered("BIOS", snapshot.bios, presentBios));
    // This view shows just the hpet record, while the one after it lists the whole "System" device
    // map, hence the two similar titles.
    views.push_back(presentDelivered("系统设备", snapshot.hpet, presentSystemDevices));
    views.push_back(deviceMap("全部系统设备", "System"));
    return views;
}

} // namespace quelbo
