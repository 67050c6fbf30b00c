#pragma once

// Audio codec rules: names the codec of an audio device and says whether macOS's audio support
// on PC hardware covers it. A pure function that never fails.

#include "model/records.h"

#include <span>
#include <string>
#include <string_view>

namespace quelbo {

// An HD-Audio codec by device identifier (VVVV-DDDD, upper-case hexadecimal) and its name.
struct CodecRow {
    std::string_view deviceId;
    std::string_view name;
};

// A codec maker by its four-digit vendor ID.
struct CodecVendorRow {
    std::string_view vendorId;
    std::string_view name;
};

std::span<const CodecVendorRow> codecVendors();
// Codecs known to work. Consulted before the unsupported table, which names some of them too.
std::span<const CodecRow> supportedCodecs();
// Codecs known not to work, with one catch-all row (device FFFF) per vendor.
std::span<const CodecRow> unsupportedCodecs();

// The codec's name followed by " (支持)" or " (不支持)"; for a codec in neither table the
// vendor's name and " Unknown"; "Unknown" when the vendor is not known or "Device ID" is
// missing or empty. Lookups are exact and case-sensitive.
std::string audioCodecLabel(const AudioDevice& device);

} // namespace quelbo
