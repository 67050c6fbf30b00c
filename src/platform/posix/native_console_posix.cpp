/*
 * Turns arbitrary console bytes into well-formed UTF-8: the loop walks the input from the front,
 * copies each sequence that validSequenceLength accepts and puts U+FFFD in place of each byte it
 * cannot use.
 */
#include "platform/native_console.h"

#include <cstdint>

namespace quelbo::native {

namespace {

// Length of the well-formed UTF-8 sequence at the start of s, or 0 when it is malformed
// (overlong forms, surrogates and code points above U+10FFFF count as malformed).
std::size_t validSequenceLength(std::string_view s) {
    // Reads the first byte unchecked, so s must not be empty; the caller's loop condition sees to
    // that.
    const auto b0 = static_cast<std::uint8_t>(s[0]);
    if (b0 < 0x80) {
        return 1;
    }
    std::size_t len = 0;
    std::uint8_t lo = 0x80, hi = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3;
        // The lead byte narrows only the second byte's range: E0 80 would be overlong, ED A0 a
        // surrogate.
        if (b0 == 0xE0)
            lo = 0xA0;
        if (b0 == 0xED)
            hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4;
        if (b0 == 0xF0)
            lo = 0x90;
        if (b0 == 0xF4)
            hi = 0x8F;
    } else {
        return 0;
    }
    if (s.size() < len) {
        return 0;
    }
    for (std::size_t i = 1; i < len; ++i) {
        const auto b = static_cast<std::uint8_t>(s[i]);
        const std::uint8_t min = (i == 1) ? lo : 0x80;
        const std::uint8_t max = (i == 1) ? hi : 0xBF;
        if (b < min || b > max) {
            return 0;
        }
    }
    return len;
}

} // namespace

std::string consoleBytesToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    while (!bytes.empty()) {
        const std::size_t len = validSequenceLength(bytes);
        if (len == 0) {
            out.append("\xEF\xBF\xBD");
            // Dropping a single byte lets decoding resume at the very next one: E2 82 41 gives two
            // U+FFFD and then "A".
            bytes.remove_prefix(1);
        } else {
            out.append(bytes.substr(0, len));
            bytes.remove_prefix(len);
        }
    }
    return out;
}

} // namespace quelbo::native
