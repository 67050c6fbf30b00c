#include "knowledge/configuration/config_fragment.h"

#include "knowledge/configuration/plist.h"

#include <stdexcept>
#include <string_view>

namespace quelbo {
namespace {

// The GUID of Apple's boot variables, boot-args among them.
constexpr std::string_view kNvramGuid = "7C436110-AB2A-4BBB-A880-FE41995C9F82";

// A value that is no hexadecimal data pastes as empty data rather than failing the fragment.
PlistData dataOrEmpty(std::string_view hex) {
    try {
        return plistDataOfHex(hex);
    } catch (const std::invalid_argument&) {
        return {};
    }
}

} // namespace

std::string configFragment(const ConfigPlan& plan) {
    PlistDict root;
    if (plan.available) {
        PlistDict devices;
        for (const PlanDevice& device : plan.deviceProperties) {
            PlistDict properties;
            for (const PlanProperty& property : device.properties) {
                properties.emplace_back(property.key, dataOrEmpty(property.value));
            }
            devices.emplace_back(device.path, std::move(properties));
        }
        root.emplace_back("DeviceProperties", PlistDict{{"Add", std::move(devices)}});
        std::string bootArgs;
        for (const PlanItem& arg : plan.bootArgs) {
            bootArgs += (bootArgs.empty() ? "" : " ") + arg.name;
        }
        root.emplace_back(
            "NVRAM",
            PlistDict{{"Add", PlistDict{{std::string(kNvramGuid),
                                         PlistDict{{"boot-args", std::move(bootArgs)}}}}}});
        const std::string model = modelForFragment(plan);
        if (!model.empty()) {
            root.emplace_back("PlatformInfo",
                              PlistDict{{"Generic", PlistDict{{"SystemProductName", model}}}});
        }
    }
    return plistXml(root);
}

} // namespace quelbo
