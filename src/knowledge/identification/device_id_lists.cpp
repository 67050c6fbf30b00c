#include "knowledge/identification/device_id_lists.h"

#include <unordered_map>
#include <unordered_set>

namespace quelbo {

namespace {
using IdSet = std::unordered_set<std::string_view>;
IdSet setOf(std::span<const std::string_view> ids) {
    return IdSet(ids.begin(), ids.end());
}
} // namespace

bool isBluetoothId(std::string_view deviceId) {
    static const IdSet ids = setOf(bluetoothIdList());
    return ids.contains(deviceId);
}

bool isCardReaderId(std::string_view deviceId) {
    static const IdSet ids = setOf(cardReaderIdList());
    return ids.contains(deviceId);
}

bool isNetworkId(std::string_view deviceId) {
    static const IdSet ids = setOf(networkIdList());
    return ids.contains(deviceId);
}

std::optional<std::string_view> chipsetNameOf(std::string_view deviceId) {
    static const auto names = [] {
        std::unordered_map<std::string_view, std::string_view> map;
        for (const ChipsetRow& row : chipsetTable()) {
            map.emplace(row.deviceId, row.name);
        }
        return map;
    }();
    const auto found = names.find(deviceId);
    if (found == names.end()) {
        return std::nullopt;
    }
    return found->second;
}

} // namespace quelbo
