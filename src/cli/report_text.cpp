#include "cli/report_text.h"

#include "presentation/advice_view.h"
#include "presentation/presenter.h"

#include <string_view>
#include <vector>

namespace quelbo {

namespace {

constexpr std::string_view kGap = "  ";
// Said in words as well as in red, so that the verdict survives output without colours.
constexpr std::string_view kUnsupported = "(macOS 不支持)";

struct Part {
    std::string text;
    Tone tone = Tone::Normal;
    bool attached = false;
};

class TextWriter {
public:
    explicit TextWriter(bool colour) : colour_(colour) {}

    // A title stands on one line: the blanks and the line break that put a card's title on two
    // lines go.
    void title(std::string_view text) {
        std::string oneLine;
        for (const char c : text) {
            if (c != ' ' && c != '\n') {
                oneLine.push_back(c);
            }
        }
        text_.append(paint(oneLine, Tone::Blue)).push_back('\n');
    }

    // One indented line of parts separated by two blanks (one for an attached part); empty
    // parts are left out. Neighbouring parts of one tone are painted as one run.
    void line(const std::vector<Part>& parts) {
        std::string joined;
        std::string run;
        Tone runTone = Tone::Normal;
        for (const Part& part : parts) {
            if (part.text.empty()) {
                continue;
            }
            const std::string_view separator = part.attached ? " " : kGap;
            if (run.empty()) {
                if (!joined.empty()) {
                    joined.append(separator);
                }
            } else if (part.tone == runTone) {
                run.append(separator);
            } else {
                joined.append(paint(run, runTone)).append(separator);
                run.clear();
            }
            run.append(part.text);
            runTone = part.tone;
        }
        joined.append(paint(run, runTone));
        text_.append(kGap).append(joined).push_back('\n');
    }

    std::string paint(std::string_view text, Tone tone) const {
        if (!colour_ || tone == Tone::Normal || text.empty()) {
            return std::string(text);
        }
        const char* code = tone == Tone::Blue  ? "\x1b[34m"
                           : tone == Tone::Red ? "\x1b[31m"
                                               : "\x1b[32m";
        return code + std::string(text) + "\x1b[0m";
    }

    std::string text() && { return std::move(text_); }

private:
    bool colour_;
    std::string text_;
};

// The report has always written the device-ID label with one blank; the cards of GPUs and
// Bluetooth adapters write two.
Part fieldPart(const Field& field) {
    if (field.optional && field.value.empty()) {
        return {};
    }
    const std::string text = field.key == "DeviceId" ? "设备ID: " + field.value : field.text();
    return {.text = text, .tone = field.tone, .attached = field.attached};
}

// A value to copy, after its label and a blank unless the label ends in blanks already. A path
// on the second line is left out when empty, so that a part without paths gets no path line.
Part copyPart(const CopyValue& copy, bool keepEmpty) {
    if (copy.value.empty() && !keepEmpty) {
        return {};
    }
    const bool spaced = !copy.label.empty() && copy.label.back() == ' ';
    return {.text = copy.label + (spaced ? "" : " ") + copy.value, .tone = copy.labelTone};
}

void writeEntry(TextWriter& out, const Entry& entry) {
    std::vector<Part> first;
    for (const Field& field : entry.fields) {
        first.push_back(fieldPart(field));
    }
    if (entry.copiesOnFirstLine) {
        for (const CopyValue& copy : entry.copies) {
            first.push_back(copyPart(copy, true));
        }
    }
    if (entry.verdict && !entry.verdict->supported) {
        first.push_back({.text = std::string(kUnsupported), .tone = Tone::Red});
    }
    // The range and the reason follow the verdict on its line.
    for (const Field& note : entry.notes) {
        first.push_back(fieldPart(note));
    }
    out.line(first);

    std::vector<Part> second;
    for (const Field& field : entry.details) {
        second.push_back(fieldPart(field));
    }
    if (!entry.copiesOnFirstLine) {
        for (const CopyValue& copy : entry.copies) {
            second.push_back(copyPart(copy, false));
        }
    }
    // A part whose second line would be empty gets none.
    for (const Part& part : second) {
        if (!part.text.empty()) {
            out.line(second);
            break;
        }
    }
}

void writeCategory(TextWriter& out, const CategoryView& view) {
    out.title(view.title);
    if (!view.delivered) {
        out.line({{.text = "(未获取)"}});
        return;
    }
    if (view.entries.empty()) {
        out.line({{.text = "(无)"}});
        return;
    }
    for (const Entry& entry : view.entries) {
        writeEntry(out, entry);
    }
}

void writeFirmwareSettings(TextWriter& out, const SystemSnapshot& snapshot,
                           DiagnosticLog& diagnostics) {
    out.title("当前BIOS设置");
    const std::vector<SettingView> settings = presentFirmwareSettings(snapshot, diagnostics);
    std::string line;
    for (const SettingView& setting : settings) {
        if (!line.empty()) {
            line.append(kGap);
        }
        line.append(out.paint(setting.text() + setting.advice, setting.tone));
    }
    out.line({{.text = line.empty() ? "(未获取)" : line}});
    // Below the settings, one line per setting to change says which change applies.
    for (const SettingView& setting : settings) {
        if (!setting.reason.empty()) {
            out.line({{.text = std::string(kReasonLabel) + setting.reason, .tone = setting.tone}});
        }
    }
}

// The whole-machine answer first: the range or why there is none, the limiting parts, then each
// further section under its title.
void writeConclusion(TextWriter& out, const Conclusion& conclusion) {
    const ConclusionView view = presentConclusion(conclusion);
    out.title("结论");
    out.line({{.text = view.headline, .tone = view.tone}});
    for (const AdviceSection& section : view.sections) {
        const bool titled = !section.title.empty();
        if (titled) {
            out.line({{.text = section.title}});
        }
        for (const AdviceLine& item : section.lines) {
            out.line({{.text = (titled ? "  " : "") + item.text}});
        }
    }
}

} // namespace

std::string formatSnapshotText(const SystemSnapshot& snapshot, const Assessment& assessment,
                               bool colour, DiagnosticLog& diagnostics, const Json& deviceMaps) {
    TextWriter out(colour);
    writeConclusion(out, assessment.conclusion);
    for (const CategoryView& view : presentSnapshot(snapshot, assessment.parts, deviceMaps)) {
        writeCategory(out, view);
    }
    writeFirmwareSettings(out, snapshot, diagnostics);
    return std::move(out).text();
}

} // namespace quelbo
