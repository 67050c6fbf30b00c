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

std::string modelForFragment(const ConfigPlan& plan) {
    for (auto step = plan.smbios.rbegin(); step != plan.smbios.rend(); ++step) {
        if (!step->model.empty()) {
            return step->model;
        }
    }
    return {};
}

ConfigPlan planConfiguration(const SystemSnapshot& snapshot, const PartJudgements& parts,
                             const Conclusion& conclusion, const Json& deviceMaps) {
    ConfigPlan plan;
    if (conclusion.verdict != ConclusionVerdict::Runs || !conclusion.range) {
        plan.unavailable = unavailableText(conclusion);
        return plan;
    }
    const PlanMachine machine(snapshot, parts, *conclusion.range, deviceMaps);
    plan.available = true;
    planSmbios(machine, plan);
    planKexts(machine, plan);
    planSsdts(machine, plan);
    planDeviceProperties(machine, plan);
    planBootArgsAndQuirks(machine, plan);
    planFirmware(machine, plan);
    return plan;
}

std::vector<PlanSection> planSections(const ConfigPlan& plan) {
    return {
        {"Kexts", "驱动 (kext)", &plan.kexts},
        {"SSDTs", "ACPI (SSDT)", &plan.ssdts},
        {"BootArgs", "启动参数 (boot-args)", &plan.bootArgs},
        {"Quirks", "Quirks 与补丁", &plan.quirks},
        {"Firmware", "BIOS 设置", &plan.firmware},
        {"NVRAM", "NVRAM 变量", &plan.nvram},
    };
}

Json planJson(const ConfigPlan& plan) {
    Json json = Json::object();
    json["Available"] = plan.available;
    if (!plan.available) {
        json["Reason"] = plan.unavailable;
        return json;
    }
    const auto itemJson = [](const PlanItem& item) {
        return Json{{"Name", item.name},
                    {"Part", item.part},
                    {"Reason", item.reason},
                    {"Unconfirmed", item.unconfirmed}};
    };
    Json smbios = Json::array();
    for (const SmbiosStep& step : plan.smbios) {
        smbios.push_back(Json{{"Model", step.model},
                              {"LastRelease", step.lastRelease},
                              {"Reason", step.reason},
                              {"Unconfirmed", step.unconfirmed}});
    }
    json["SMBIOS"] = std::move(smbios);
    json["SystemProductName"] = modelForFragment(plan);
    Json devices = Json::array();
    for (const PlanDevice& device : plan.deviceProperties) {
        Json properties = Json::array();
        for (const PlanProperty& property : device.properties) {
            properties.push_back(
                Json{{"Key", property.key}, {"Data", property.value}, {"Reason", property.reason}});
        }
        devices.push_back(Json{{"Path", device.path},
                               {"Part", device.part},
                               {"Properties", std::move(properties)},
                               {"Alternatives", device.alternatives}});
    }
    for (const PlanSection& section : planSections(plan)) {
        Json items = Json::array();
        for (const PlanItem& item : *section.items) {
            items.push_back(itemJson(item));
        }
        json[section.key] = std::move(items);
        if (std::string_view(section.key) == "SSDTs") {
            json["DeviceProperties"] = devices;
        }
    }
    return json;
}

} // namespace quelbo
