#include "knowledge/judgement/network_rules.h"

#include "knowledge/judgement/macos_support.h"
#include "model/text.h"

#include <unordered_map>

namespace quelbo {
namespace {

// Identifier -> driver of the first list that holds it.
const std::unordered_map<std::string_view, NetworkDriver>& driverIndex() {
    static const std::unordered_map<std::string_view, NetworkDriver> index = [] {
        std::unordered_map<std::string_view, NetworkDriver> map;
        for (const auto& list : networkDriverIds()) {
            for (const auto id : list.deviceIds) {
                map.emplace(id, list.driver); // keeps an earlier list's entry
            }
        }
        return map;
    }();
    return index;
}

bool contains(std::string_view text, std::string_view word) {
    return text.find(word) != std::string_view::npos;
}

} // namespace

NetworkDriver networkDriverOf(const NetworkDevice& adapter) {
    if (!adapter.deviceId) {
        return NetworkDriver::None;
    }
    const auto& index = driverIndex();
    const auto found = index.find(*adapter.deviceId);
    return found == index.end() ? NetworkDriver::None : found->second;
}

bool isInDriverList(NetworkDriver driver, const NetworkDevice& adapter) {
    if (!adapter.deviceId) {
        return false;
    }
    for (const NetworkDriverList& list : networkDriverIds()) {
        if (list.driver == driver) {
            for (const std::string_view id : list.deviceIds) {
                if (id == *adapter.deviceId) {
                    return true;
                }
            }
        }
    }
    return false;
}

std::string networkKindLabel(const NetworkDevice& adapter, std::string_view name) {
    if (adapter.subClass) {
        if (*adapter.subClass == "0") {
            return "有线网卡";
        }
        if (*adapter.subClass == "128") {
            return "WiFi";
        }
        return "未知";
    }
    // The property query that gives the subclass is not run on the overview tab nor for USB
    // adapters, so the name has to tell.
    if (contains(name, "Wi-Fi") || contains(name, "802.11")) {
        return "WiFi";
    }
    const std::string lower = asciiLower(name);
    for (const std::string_view word : {"centrino", "advanced-n", "wlan", "wifi", "wireless"}) {
        if (contains(lower, word)) {
            return "WiFi";
        }
    }
    // A driverless card carries only the class name; its ID may still be a known Wi-Fi card.
    if (wifiSupportOf(adapter)) {
        return "WiFi";
    }
    return "有线网卡";
}

std::optional<std::string> networkSubClassOfIds(std::string_view ids) {
    constexpr std::string_view kMarker = "CC_02";
    for (auto at = ids.find(kMarker); at != std::string_view::npos;
         at = ids.find(kMarker, at + 1)) {
        // The marker starts an ID part: after "\\" or "&".
        if (at == 0 || (ids[at - 1] != '&' && ids[at - 1] != '\\')) {
            continue;
        }
        const std::string_view digits = ids.substr(at + kMarker.size(), 2);
        const NumberReading subClass = readUnsigned(digits, {.base = 16});
        if (digits.size() == 2 && subClass.ok()) {
            return std::to_string(subClass.value);
        }
    }
    return std::nullopt;
}

bool isClassOnlyNetworkName(std::string_view name) {
    // Chinese Windows gives the same class its Chinese name.
    const std::string bare = asciiLower(trimWhitespace(name));
    return bare == "network controller" || bare == "网络控制器";
}

} // namespace quelbo
