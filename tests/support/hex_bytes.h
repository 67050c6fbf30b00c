#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quelbo::test {

// The bytes of an EDID written as hexadecimal text, with or without the commas and blanks of
// its other text forms; an odd last digit is ignored.
inline std::vector<std::uint8_t> hexBytes(std::string text) {
    std::erase(text, ',');
    std::erase(text, ' ');
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

} // namespace quelbo::test
