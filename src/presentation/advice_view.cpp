#include "presentation/advice_view.h"

#include "knowledge/configuration/config_fragment.h"

#include <string_view>

namespace quelbo {

ConclusionView presentConclusion(const Conclusion& conclusion) {
    ConclusionView view{
        .headline = conclusion.headline, .tone = conclusionTone(conclusion), .sections = {}};
    for (const ConclusionSection& section : conclusionSections(conclusion)) {
        if (section.items->empty()) {
            continue;
        }
        // The limiting parts say "受限于" themselves; the other sections get their title.
        const bool titled = std::string_view(section.key) != "Limits";
        AdviceSection shown{.key = section.key,
                            .title = titled ? std::string(section.title) + ":" : std::string(),
                            .lines = {}};
        for (const ConclusionItem& item : *section.items) {
            shown.lines.push_back({.text = item.text, .reason = item.reason});
        }
        view.sections.push_back(std::move(shown));
    }
    return view;
}

namespace {

// The model of SMBIOS step i, after the release its previous model ends with:
// "macOS 15 之后: 机型未定".
std::string smbiosStepText(const ConfigPlan& plan, std::size_t i) {
    const SmbiosStep& step = plan.smbios[i];
    const std::string when = i == 0 ? "" : "macOS " + plan.smbios[i - 1].lastRelease + " 之后: ";
    return when + (step.model.empty() ? std::string("机型未定") : step.model);
}

// What to add and the part it is for: "AppleALC  [Realtek ALC897]".
std::string itemText(const PlanItem& item) {
    return item.name + (item.part.empty() ? "" : "  [" + item.part + "]");
}

// A line of the --plan text: what to add, its part, its reason, and "(未经确认)" where the
// sources do not confirm it and the reason does not already say so.
std::string itemLine(const PlanItem& item) {
    std::string line = "  " + itemText(item);
    if (!item.reason.empty()) {
        line += "  原因: " + item.reason;
    }
    if (item.unconfirmed && item.reason.find("未经确认") == std::string::npos) {
        line += " (未经确认)";
    }
    return line + "\n";
}

// A line of the plan: what to do, the part it is for, and "(未经确认)" in red where the sources
// do not confirm it.
AdviceLine planLine(const std::string& shown, const std::string& reason, bool unconfirmed) {
    return {.text = shown + (unconfirmed ? " (未经确认)" : ""),
            .reason = reason,
            .tone = unconfirmed ? Tone::Red : Tone::Normal};
}

} // namespace

PlanView presentPlan(const ConfigPlan& plan) {
    PlanView view{.available = plan.available,
                  .unavailable = plan.unavailable,
                  .sections = {},
                  .fragment = {}};
    if (!plan.available) {
        return view;
    }
    view.fragment = configFragment(plan);
    AdviceSection smbios{.key = "Smbios", .title = "SMBIOS:", .lines = {}};
    for (std::size_t i = 0; i < plan.smbios.size(); ++i) {
        smbios.lines.push_back(
            planLine(smbiosStepText(plan, i), plan.smbios[i].reason, plan.smbios[i].unconfirmed));
    }
    view.sections.push_back(std::move(smbios));
    for (const PlanSection& section : planSections(plan)) {
        if (!section.items->empty()) {
            AdviceSection shown{
                .key = section.key, .title = std::string(section.title) + ":", .lines = {}};
            for (const PlanItem& item : *section.items) {
                shown.lines.push_back(planLine(itemText(item), item.reason, item.unconfirmed));
            }
            view.sections.push_back(std::move(shown));
        }
        // DeviceProperties stand after the ACPI tables, as in config.plist.
        if (std::string_view(section.key) == "SSDTs" && !plan.deviceProperties.empty()) {
            AdviceSection properties{
                .key = "DeviceProperties", .title = "DeviceProperties:", .lines = {}};
            for (const PlanDevice& device : plan.deviceProperties) {
                for (const PlanProperty& property : device.properties) {
                    properties.lines.push_back(planLine(device.path + "  " + property.key + " = " +
                                                            property.value + "  [" + device.part +
                                                            "]",
                                                        property.reason, false));
                }
                if (!device.alternatives.empty()) {
                    properties.lines.push_back(
                        {.key = "Alternatives", .text = "  " + device.alternatives});
                }
            }
            view.sections.push_back(std::move(properties));
        }
    }
    return view;
}

std::string planText(const ConfigPlan& plan) {
    if (!plan.available) {
        return plan.unavailable + "\n";
    }
    std::string out = "SMBIOS\n";
    for (std::size_t i = 0; i < plan.smbios.size(); ++i) {
        out += itemLine(
            {smbiosStepText(plan, i), "", plan.smbios[i].reason, plan.smbios[i].unconfirmed});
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

} // namespace quelbo
