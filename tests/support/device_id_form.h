#pragma once

#include <string_view>

namespace quelbo::test {

// VVVV-DDDD in upper-case hexadecimal: the only form a table row can have, since the probes'
// identifiers are compared with it letter for letter.
inline bool isDeviceId(std::string_view id) {
    if (id.size() != 9 || id[4] != '-') {
        return false;
    }
    for (std::size_t i = 0; i < id.size(); ++i) {
        const char c = id[i];
        if (i != 4 && !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) {
            return false;
        }
    }
    return true;
}

} // namespace quelbo::test
