#pragma once

// What each category of a snapshot shows, decided once for every front end: the window's cards
// draw it with widgets, `quelbo-report --text` prints it. Texts are UTF-8 and final (labels
// carry their own colons and blanks); colours are roles that each front end maps to its own
// colours. Nothing here knows of widgets or terminals.

#include "knowledge/advice/machine_conclusion.h"
#include "knowledge/judgement/compat_rules.h"
#include "knowledge/judgement/part_judgement.h"
#include "model/json.h"
#include "model/records.h"
#include "platform/diagnostics.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quelbo {

// The colour role of a text: blue for titles and settings as they should be, red for parts
// macOS cannot use and settings to change, green for a network adapter's macOS driver (a
// Bluetooth adapter's too).
enum class Tone { Normal, Blue, Red, Green };

// One text of an entry: a label and the value it names, shown together ("设备ID: 8086-A370").
struct Field {
    // What the text shows ("Name", "DeviceId"), the same in every category; front ends name
    // their widgets after it and pick texts by it.
    std::string key;
    std::string label;
    std::string value;
    Tone tone = Tone::Normal;
    // Joined to the text before it with one blank instead of a gap (a brand's Chinese name).
    bool attached = false;
    // An extra that a part may not have: the text report leaves the whole text out when the
    // value is empty, where the card still shows its label.
    bool optional = false;

    std::string text() const { return label + value; }
};

// A value the user copies: a device path or EDID. The label stands apart from the value, which
// is clickable in the window.
struct CopyValue {
    std::string key; // "AcpiPath", "PciPath", "Edid"
    std::string label;
    std::string value;
    Tone labelTone = Tone::Normal;
};

// The judgement of a part for macOS. Categories without rules for their parts have none.
struct Verdict {
    bool supported = true;
    // The tone of the entry's texts.
    Tone tone = Tone::Normal;
};

// One part of a category (or one line of it, like the processor's instruction sets).
struct Entry {
    // The kind of entry within its category: "Entry", or "SimdLine" for the processor's extra
    // line. Front ends name an entry's widget after it.
    std::string key = "Entry";
    // The first line, left to right.
    std::vector<Field> fields;
    // The second line: texts, then the values to copy. A part without them has one line.
    std::vector<Field> details;
    std::vector<CopyValue> copies;
    // The values to copy stand on the first line, after the fields (the event timer).
    bool copiesOnFirstLine = false;
    std::optional<Verdict> verdict;
    // What the entry says about macOS after its verdict, each a short line: "Range", the macOS
    // releases that drive a GPU ("macOS 10.13–13", "无原生驱动", "无法判断: 未知型号") or how
    // macOS runs on a processor; "Reason", why a part or one of its texts is red, why an audio
    // codec is not supported, or what a wireless adapter's support rests on. Only parts with
    // something to say have them. Computed from the records each time, never stored.
    std::vector<Field> notes;

    // The field or note of that key, or null.
    const Field* field(std::string_view key) const;
};

// What a category shows: its title and its entries in the snapshot's order.
struct CategoryView {
    // May hold blanks and a line break that the card's title uses to stand on two lines.
    std::string title;
    // False when the detection did not deliver the category.
    bool delivered = true;
    std::vector<Entry> entries;
};

// The label before every reason, of a part ("Reason" notes) or of a firmware setting.
inline constexpr std::string_view kReasonLabel = "原因: ";

// One firmware setting as the BIOS settings panel and the report show it.
struct SettingView {
    FirmwareSetting setting;
    std::string label; // "安全启动: "
    std::string state; // "已开启" or "已关闭"
    // What the user has to do, "(需开启)" or "(需关闭)"; empty when the setting is as it should be.
    std::string advice;
    // The one-line reason of a setting to change ("需在 BIOS 中关闭安全启动"), without the label;
    // empty otherwise.
    std::string reason;
    Tone tone = Tone::Blue;

    std::string text() const { return label + state; }
};

// The platform comes first when there is a motherboard record; the build number and the
// computer name are extras the card does not show.
CategoryView presentOperatingSystem(const OperatingSystemInfo& system,
                                    const MotherboardInfo* board);
// Each processor with its judgement (PartJudgements::cpus, in the list's order).
CategoryView presentCpus(const CpuList& cpus, std::span<const PartJudgement> judgements);
// The platform is an extra the card shows in the operating-system line instead.
CategoryView presentMotherboard(const MotherboardInfo& board);
CategoryView presentMonitors(const MonitorList& monitors);
CategoryView presentMemory(const MemoryList& modules);
CategoryView presentDisks(const DiskList& disks);
CategoryView presentStorageControllers(const StorageControllerList& controllers);
// Each adapter with its judgement by its key (PartJudgements::gpus).
CategoryView presentGpus(const GpuList& gpus, const KeyedJudgements& judgements);
// Each adapter with its judgement by its key (PartJudgements::network), shown for the wireless
// ones; a wired one shows the name of the driver list that holds it.
CategoryView presentNetwork(const NetworkList& adapters, const KeyedJudgements& judgements);
CategoryView presentAudio(const AudioList& devices);
// Each adapter with its judgement by its key (PartJudgements::bluetooth).
CategoryView presentBluetooth(const BluetoothList& adapters, const KeyedJudgements& judgements);
CategoryView presentUsb(const UsbList& devices);
// The event timer device (the snapshot's HPET entry).
CategoryView presentSystemDevices(const PnpDevice& timer);
// No entry when the record holds no texts.
CategoryView presentComputerSystem(const ComputerSystemInfo& system);
CategoryView presentBios(const BiosInfo& bios);
// A device map that the snapshot does not keep (HardwareInfoService::deviceMaps): one entry per
// device with its bus, IDs, input type and paths. Not delivered when devices is not an object.
CategoryView presentDeviceMap(std::string_view title, const Json* devices);

// The settings in their fixed order, each only when its input is known. Choosing the reference
// GPU may write a diagnostic line to the log.
std::vector<SettingView> presentFirmwareSettings(const SystemSnapshot& snapshot,
                                                 DiagnosticLog& diagnostics);

// The colour of the conclusion's first line: green when the machine runs a range of releases,
// red when it runs none, normal when that could not be judged.
Tone conclusionTone(const Conclusion& conclusion);

// Every category of the snapshot in the report's order, those the detection did not deliver
// marked so, with the device maps (Input, Biometric, SDCard, System) the snapshot does not keep.
// `judgements` are the snapshot's own (its assessment's).
std::vector<CategoryView> presentSnapshot(const SystemSnapshot& snapshot,
                                          const PartJudgements& judgements, const Json& deviceMaps);

} // namespace quelbo
