#include "knowledge/network_rules.h"

#include "model/text.h"

#include <unordered_map>

namespace quelbo {
namespace {

// Identifier -> driver of the first list that holds it.
const std::unordered_map<std::string_view, NetWorkType>& driverIndex() {
    static const std::unordered_map<std::string_view, NetWorkType> index = [] {
        std::unordered_map<std::string_view, NetWorkType> map;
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

NetWorkType networkDriverOf(const NetworkDevice& adapter) {
    if (!adapter.deviceId) {
        return NetWorkType::nil;
    }
    const auto& index = driverIndex();
    const auto found = index.find(*adapter.deviceId);
    return found == index.end() ? NetWorkType::nil : found->second;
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
    return "有线网卡";
}

} // namespace quelbo
