#include "knowledge/advice/config_plan.h"

#include "knowledge/advice/plan_machine.h"

#include <string>
#include <vector>

namespace quelbo {
namespace {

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

// The plan is built section by section (plan_*.cpp) over one view of the machine (PlanMachine);
// a later section may read what an earlier one planned.
ConfigPlan planConfiguration(const SystemSnapshot& snapshot, const PartJudgements& parts,
                             const Conclusion& conclusion, const Json& deviceMaps) {
    ConfigPlan plan;
    if (conclusion.verdict != ConclusionVerdict::Runs || !conclusion.range) {
        plan.unavailable = unavailableText(conclusion);
        return plan;
    }
    const PlanMachine machine(snapshot, parts, *conclusion.range, deviceMaps);
    plan.available = true;
    plan.target = {
        .platform = machine.platform,
        .form = machine.form,
        .laptop = machine.laptop,
        .amd = machine.amd,
        .cores = static_cast<int>(machine.cpu ? machine.cpu->numberOfCores.value_or(0) : 0),
        .threads =
            static_cast<int>(machine.cpu ? machine.cpu->numberOfLogicalProcessors.value_or(0) : 0),
        .firstRelease = conclusion.range->first};
    planSmbios(machine, plan);
    planKexts(machine, plan);
    planSsdts(machine, plan);
    planDeviceProperties(machine, plan);
    planBootArgsAndQuirks(machine, plan);
    planFirmware(machine, plan);
    return plan;
}

} // namespace quelbo
