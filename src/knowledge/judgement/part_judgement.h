#pragma once

// One judgement per part of a PC: what macOS does with it, the releases it works with, the
// one-line reason and the driver it needs. The cards, the text report, the forum summary and
// the whole-machine conclusion all read these values, so that a part is judged once and alike
// everywhere. Pure functions of records and constant tables; none fails.

#include "knowledge/judgement/compat_rules.h"
#include "model/records.h"

#include <array>
#include <compare>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quelbo {

// A macOS release number ("10.12.6", "12.1", "26"), compared part by part; a missing part
// counts as 0, so "12" and "12.0" are the same release. Texts that are not dotted numbers
// read as 0.
struct MacosVersion {
    std::vector<int> parts;

    static MacosVersion parse(std::string_view text);
    std::string text() const;
    bool empty() const { return parts.empty(); }

    std::strong_ordering operator<=>(const MacosVersion& other) const;
    bool operator==(const MacosVersion& other) const { return (*this <=> other) == 0; }
};

// The releases a part works with. An empty first release means "as far back as anyone runs
// macOS on a PC": the sources name no first release that would matter.
struct MacosRange {
    std::string first; // "10.13"; may be empty
    std::string last;  // "26"
    // The sources confirm the part only up to `last`; newer releases are not confirmed.
    bool lastUnconfirmed = false;

    // "macOS 10.13–26", "macOS 26 及以前" without a first release, with " (更高版本未经确认)"
    // when the newer releases are not confirmed.
    std::string text() const;
    bool operator==(const MacosRange&) const = default;
};

// What macOS does with the part.
enum class PartSupport {
    Native,    // macOS's own driver
    Community, // a driver or kext of the macOS-on-PC community, named in `driver`
    Patched,   // runs once the bootloader patches or reconfigures it (a processor)
    None,      // no driver in any release
    Unknown,   // not judged: the part is not known, or its support is not settled
};

struct PartJudgement {
    PartSupport support = PartSupport::Unknown;
    // The releases it works with; none when it works with none, or when the sources set no
    // limit (wired adapters, disks) or it could not be judged.
    std::optional<MacosRange> range;
    // Why, in one line; empty only for a part that works without anything to say.
    std::string reason;
    // The community driver or kext ("AirportItlwm", "AppleALC"), or the patches it needs
    // ("内核补丁"); empty otherwise.
    std::string driver;
    // The generation the judgement rests on ("Haswell", "Navi 23"), for a processor or a
    // graphics adapter the tables know; empty otherwise.
    std::string generation = {};

    bool usable() const {
        return support == PartSupport::Native || support == PartSupport::Community ||
               support == PartSupport::Patched;
    }
    bool operator==(const PartJudgement&) const = default;
};

// One processor generation: the identification codenames it covers (matched at the start of
// the codename) and how macOS runs on it as it is.
struct CpuGenerationRow {
    std::string_view name;                     // "Haswell"
    std::array<std::string_view, 10> prefixes; // "Haswell-E", "Comet Lake-U"
    PartSupport support;
    std::string_view firstRelease; // may be empty: no first release that matters
    std::string_view lastRelease;  // empty for an unsupported or unjudged one
    bool lastUnconfirmed;
    std::string_view driver; // the patch it needs, for Patched
    std::string_view reason;
};

std::span<const CpuGenerationRow> cpuGenerationTable();

// The processor: by vendor, identified codename and the instruction sets detected (macOS 13
// and later need AVX2, 10.14 and later SSE4.2). `laptop` marks a mobile PC, on which AMD
// processors do not run macOS at all.
PartJudgement judgeCpu(const CpuInfo& cpu, bool laptop);

// A graphics adapter by its generation (gpuTableFacts): Native with the generation's range, None
// with the reason (a generation no release drives, or the list of known-bad adapters), Unknown
// with "未知型号" or "驱动情况未确认".
PartJudgement judgeGpu(const GpuDevice& gpu);

// The judgement as one GPU value, for callers that hold a single adapter: false when no release
// drives it (an adapter whose generation is not known, or that has no identifier, counts as
// supported); its reason when it does not suit, else empty; and gpuRangeText of it.
bool isGpuSupported(const GpuDevice& gpu);
std::string gpuUnsuitableReason(const GpuDevice& gpu);
std::string gpuMacosRange(const GpuDevice& gpu);

// The text of a GPU judgement where its macOS range is shown: the range ("macOS 10.13–13", en
// dash), "无原生驱动" for an adapter without a driver, "无法判断: <reason>" for one that could not
// be judged.
std::string gpuRangeText(const PartJudgement& judgement);

// How macOS runs on the processor, from its judgement, for example "原生支持, macOS 10.8.5–26",
// "需要内核补丁, macOS 10.13–26", "不支持" or "无法判断: 未知处理器". Shown without a colour.
std::string cpuSupportText(const PartJudgement& judgement);

// A network adapter: a wireless one by its ID in the Wi-Fi table, a wired one by the lists of
// the drivers that take it. `name` is its key in the Network map.
PartJudgement judgeNetwork(const NetworkDevice& adapter, std::string_view name);

// A Bluetooth adapter by its ID in the Bluetooth table; unknown otherwise.
PartJudgement judgeBluetooth(const BluetoothDevice& adapter);

// An HD-Audio codec: by the codec tables. Analog audio through AppleALC needs AppleHDA, which
// macOS 26 no longer has.
PartJudgement judgeAudio(const AudioDevice& device);

// A disk: an NVMe model on the list of known failures has no driver; a disk behind RAID or IDE
// mode is usable once the controller is switched to AHCI (see needsAhciMode).
PartJudgement judgeDisk(const DiskInfo& disk);

// The motherboard record names the PC a laptop ("Platform": "Laptop").
bool isLaptop(const SystemSnapshot& snapshot);

// The judgements of one category's parts by their keys in the snapshot, in its order.
struct KeyedJudgements {
    std::vector<std::pair<std::string, PartJudgement>> entries;

    // The judgement of the part of that key; an Unknown one for a key the category lacks.
    const PartJudgement& of(std::string_view name) const;
    bool operator==(const KeyedJudgements&) const = default;
};

// Every part of a snapshot judged once: what the cards, the conclusion and the plan all read.
// A category the snapshot lacks has no judgements.
struct PartJudgements {
    bool laptop = false;
    std::vector<PartJudgement> cpus; // one per processor, in the snapshot's order
    KeyedJudgements gpus;
    KeyedJudgements network;
    KeyedJudgements bluetooth;
    KeyedJudgements audio;
    std::vector<PartJudgement> disks; // one per disk, in the snapshot's order

    bool operator==(const PartJudgements&) const = default;
};

PartJudgements judgeParts(const SystemSnapshot& snapshot);

} // namespace quelbo
