#include "knowledge/judgement/audio_rules.h"

#include <unordered_map>

namespace quelbo {
namespace {

using NameIndex = std::unordered_map<std::string_view, std::string_view>;

template <typename Row> NameIndex indexRows(std::span<const Row> rows, std::string_view Row::*key) {
    NameIndex index;
    for (const Row& row : rows) {
        index.emplace(row.*key, row.name);
    }
    return index;
}

const NameIndex& supportedIndex() {
    static const NameIndex index = indexRows(supportedCodecs(), &CodecRow::deviceId);
    return index;
}

const NameIndex& unsupportedIndex() {
    static const NameIndex index = indexRows(unsupportedCodecs(), &CodecRow::deviceId);
    return index;
}

const NameIndex& vendorIndex() {
    static const NameIndex index = indexRows(codecVendors(), &CodecVendorRow::vendorId);
    return index;
}

} // namespace

std::string audioCodecLabel(const AudioDevice& device) {
    if (!device.deviceId || device.deviceId->empty()) {
        return "Unknown";
    }
    const std::string_view id = *device.deviceId;
    if (const auto found = supportedIndex().find(id); found != supportedIndex().end()) {
        return std::string(found->second) + " (支持)";
    }
    if (const auto found = unsupportedIndex().find(id); found != unsupportedIndex().end()) {
        return std::string(found->second) + " (不支持)";
    }
    // A codec in neither table: the maker is still worth naming, with no verdict.
    const std::string_view vendor = id.substr(0, id.find('-'));
    if (const auto found = vendorIndex().find(vendor); found != vendorIndex().end()) {
        return std::string(found->second) + " Unknown";
    }
    return "Unknown";
}

} // namespace quelbo
