#include "presentation/forum_summary.h"

#include "knowledge/advice/machine_conclusion.h"
#include "knowledge/judgement/part_judgement.h"
#include "model/redaction.h"
#include "presentation/presenter.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quelbo {

namespace {

constexpr std::string_view kSupported = "macOS 支持";
constexpr std::string_view kUnsupported = "macOS 不支持";

// A field as one text of a line: its label and value, the label's colon followed by one blank
// (the cards align some labels with two). Empty values say nothing and give the empty text.
std::string fieldText(const Field& field) {
    // Windows pads some names with blanks (an AMD processor's, a memory part number).
    std::string_view value = field.value;
    value.remove_prefix(std::min(value.find_first_not_of(' '), value.size()));
    value = value.substr(0, value.find_last_not_of(' ') + 1);
    if (value.empty()) {
        return {};
    }
    std::string label = field.label;
    while (label.ends_with("  ")) {
        label.pop_back();
    }
    return label + std::string(value);
}

// The part's label, ": ", then the texts joined by ", " (an attached text by one blank).
std::string line(std::string_view label, const std::vector<Field>& fields,
                 std::initializer_list<std::string_view> leftOut = {},
                 std::optional<Verdict> verdict = std::nullopt) {
    std::string joined;
    for (const Field& field : fields) {
        if (std::find(leftOut.begin(), leftOut.end(), field.key) != leftOut.end()) {
            continue;
        }
        const std::string text = fieldText(field);
        if (text.empty()) {
            continue;
        }
        if (!joined.empty()) {
            joined.append(field.attached ? " " : ", ");
        }
        joined.append(text);
    }
    if (verdict) {
        joined.append(joined.empty() ? "" : ", ")
            .append(verdict->supported ? kSupported : kUnsupported);
    }
    return std::string(label) + ": " + joined + "\n";
}

// One line per entry of the view, the instruction-set line of the processor joined to the line
// of the first processor.
void addEntries(std::string& out, std::string_view label, const CategoryView& view,
                std::initializer_list<std::string_view> leftOut = {}) {
    for (const Entry& entry : view.entries) {
        std::vector<Field> fields = entry.fields;
        fields.insert(fields.end(), entry.details.begin(), entry.details.end());
        out += line(label, fields, leftOut, entry.verdict);
    }
}

void addCpus(std::string& out, const CpuList& cpus, const PartJudgements& judgements) {
    const CategoryView view = presentCpus(cpus, judgements.cpus);
    std::vector<Field> simd;
    for (const Entry& entry : view.entries) {
        if (entry.key == "SimdLine") {
            if (const Field* field = entry.field("Simd")) {
                simd.push_back(*field);
            }
        }
    }
    bool first = true;
    for (const Entry& entry : view.entries) {
        if (entry.key == "SimdLine") {
            continue;
        }
        std::vector<Field> fields = entry.fields;
        if (first) {
            fields.insert(fields.end(), simd.begin(), simd.end());
            first = false;
        }
        out += line("CPU", fields);
    }
}

// Equal modules are counted once ("2 × 16G DDR4 3600MHz Kingston"); the slots say nothing
// about the hardware.
void addMemory(std::string& out, const MemoryList& memory) {
    if (memory.empty()) {
        return;
    }
    std::vector<std::pair<std::string, int>> groups;
    std::int64_t total = 0;
    const CategoryView view = presentMemory(memory);
    for (std::size_t i = 0; i < memory.size() && i < view.entries.size(); ++i) {
        total += memoryCapacityGb(memory[i]);
        std::string text;
        for (const Field& field : view.entries[i].fields) {
            if (field.key != "Locator" && !field.value.empty()) {
                text += (text.empty() ? "" : " ") + field.text();
            }
        }
        auto found = std::find_if(groups.begin(), groups.end(),
                                  [&](const auto& group) { return group.first == text; });
        if (found == groups.end()) {
            groups.emplace_back(std::move(text), 1);
        } else {
            ++found->second;
        }
    }
    std::string modules;
    for (const auto& [text, count] : groups) {
        modules += (modules.empty() ? "" : " + ") + std::to_string(count) + " × " + text;
    }
    out += "内存: " + std::to_string(total) + "G, " + modules + "\n";
}

void addFirmwareChanges(std::string& out, const SystemSnapshot& snapshot,
                        DiagnosticLog& diagnostics) {
    std::string changes;
    for (const SettingView& setting : presentFirmwareSettings(snapshot, diagnostics)) {
        if (setting.advice.empty()) {
            continue;
        }
        std::string_view name = setting.label;
        name = name.substr(0, name.find(':'));
        changes += (changes.empty() ? "" : ", ") + std::string(name) + setting.advice;
    }
    out += "BIOS需修改: " + (changes.empty() ? std::string("无") : changes) + "\n";
}

} // namespace

std::string forumSummary(const SystemSnapshot& original, const Assessment& assessment,
                         DiagnosticLog& diagnostics) {
    // Whatever the lines below come to show, nothing the redaction list names can reach them.
    const SystemSnapshot snapshot = SystemSnapshot::fromJson(redactReport(original.toJson()));
    std::string out = "【Quelbo 硬件摘要】\n";
    // The answer first: what the machine can run and the parts that limit it.
    const Conclusion& conclusion = assessment.conclusion;
    out += "结论: " + conclusion.headline + "\n";
    for (const ConclusionItem& item : conclusion.limits) {
        out += item.text + "\n";
    }
    if (snapshot.cpu) {
        addCpus(out, *snapshot.cpu, assessment.parts);
    }
    if (snapshot.motherboard) {
        addEntries(out, "主板", presentMotherboard(*snapshot.motherboard));
    }
    if (snapshot.memory) {
        addMemory(out, *snapshot.memory);
    }
    if (snapshot.disk) {
        addEntries(out, "硬盘", presentDisks(*snapshot.disk));
    }
    if (snapshot.gpu) {
        addEntries(out, "显卡", presentGpus(*snapshot.gpu, assessment.parts.gpus));
    }
    if (snapshot.network) {
        addEntries(out, "网卡", presentNetwork(*snapshot.network, assessment.parts.network));
    }
    if (snapshot.audio) {
        addEntries(out, "声卡", presentAudio(*snapshot.audio));
    }
    if (snapshot.monitor) {
        addEntries(out, "显示器", presentMonitors(*snapshot.monitor));
    }
    addFirmwareChanges(out, snapshot, diagnostics);
    return out;
}

} // namespace quelbo
