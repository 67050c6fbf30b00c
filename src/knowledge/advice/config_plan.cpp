#include "knowledge/advice/config_plan.h"

#include <string>
#include <vector>

namespace quelbo {

std::string modelForFragment(const ConfigPlan& plan) {
    for (auto step = plan.smbios.rbegin(); step != plan.smbios.rend(); ++step) {
        if (!step->model.empty()) {
            return step->model;
        }
    }
    return {};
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
