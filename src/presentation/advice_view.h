#pragma once

// What the whole-machine conclusion and the configuration plan show, decided once for every
// front end as the category views are (presenter.h): the window's 结论 and 配置建议 cards lay
// these lines out, `quelbo-report --text` prints the conclusion and `--plan` the plan. Texts are
// UTF-8 and final; nothing here knows of widgets or terminals.

#include "knowledge/advice/config_plan.h"
#include "knowledge/advice/machine_conclusion.h"
#include "presentation/presenter.h"

#include <string>
#include <vector>

namespace quelbo {

// One shown line, with the reason shown when the pointer rests on it (empty: none).
struct AdviceLine {
    // What the line is within its section: "Item", or "Alternatives" for the further values of a
    // device property. Front ends name the line's widget after its section's key and this.
    std::string key = "Item";
    std::string text = {};
    std::string reason = {};
    Tone tone = Tone::Normal;
};

// One section of lines under its title, only where it has lines.
struct AdviceSection {
    // "Limits", "Actions", "Drivers", "NotWorking", "Unknowns"; "Smbios", "Kexts", "SSDTs",
    // "DeviceProperties", "BootArgs", "Quirks", "Firmware", "NVRAM".
    std::string key;
    // "安装前必须处理:"; empty where the lines name the section themselves (the limiting parts
    // say "受限于").
    std::string title;
    std::vector<AdviceLine> lines;
};

struct ConclusionView {
    // The first line, in large type, coloured by conclusionTone.
    std::string headline;
    Tone tone = Tone::Normal;
    std::vector<AdviceSection> sections;
};

ConclusionView presentConclusion(const Conclusion& conclusion);

struct PlanView {
    // False where the conclusion gives no plan: then `unavailable` says why and what would
    // change that, and there are no sections.
    bool available = false;
    std::string unavailable;
    // SMBIOS first, then the plan's sections in config.plist's order, the device properties
    // after the ACPI tables. A choice the sources do not confirm says "(未经确认)" and is red.
    std::vector<AdviceSection> sections;
    // The config.plist fragment that "复制配置片段" copies (configFragment); empty without a
    // plan.
    std::string fragment;
};

PlanView presentPlan(const ConfigPlan& plan);

// The plan as text, one section per heading ("SMBIOS", "驱动 (kext)", ...), each line with its
// reason and the device properties grouped by device: what `quelbo-report --plan` prints.
std::string planText(const ConfigPlan& plan);

} // namespace quelbo
