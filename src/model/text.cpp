/*
 * Folds ASCII case, trims white space, reads numbers and turns exceptions into text. parseHex and
 * parseDecimal only trim and take off a prefix or sign; digits and range are checked in
 * readUnsigned, which both call with their own base and limit.
 */
#include "model/text.h"

namespace quelbo {

std::string asciiLower(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return result;
}

std::string asciiUpper(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return result;
}

// The result points into the caller's text, which must outlive it; a text of white space alone
// becomes empty.
std::string_view trimWhitespace(std::string_view text) {
    while (!text.empty() && isAsciiSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isAsciiSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

NumberReading readUnsigned(std::string_view text, NumberFormat format) {
    if (format.hexPrefix) {
        if (!text.starts_with("0x") && !text.starts_with("0X")) {
            return {0, NumberError::MissingPrefix};
        }
        text.remove_prefix(2);
    }
    if (text.empty()) {
        return {0, NumberError::Empty};
    }
    std::uint64_t value = 0;
    for (const char c : text) {
        // Starting at the base makes any character that none of the branches takes fail the check
        // below.
        unsigned digit = format.base;
        if (c >= '0' && c <= '9') {
            digit = static_cast<unsigned>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<unsigned>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            digit = static_cast<unsigned>(c - 'A' + 10);
        }
        // The first fault met from the left is the verdict.
        if (digit >= format.base) {
            return {0, NumberError::NotANumber};
        }
        // Tests the limit before multiplying, so nothing can wrap. With base 10, maximum 255 and
        // value 25, digit 6 gives (255 - 6) / 10 = 24 and is refused, while digit 5 gives 25 and
        // passes. The first comparison keeps the subtraction from going below zero.
        if (digit > format.maximum || value > (format.maximum - digit) / format.base) {
            return {0, NumberError::TooLarge};
        }
        value = value * format.base + digit;
    }
    return {value, NumberError::None};
}

std::optional<std::uint64_t> parseHex(std::string_view text) {
    text = trimWhitespace(text);
    // A bare "0x" keeps its prefix and then fails on the "x".
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
    }
    const NumberReading reading = readUnsigned(text, {.base = 16});
    return reading.ok() ? std::optional<std::uint64_t>(reading.value) : std::nullopt;
}

std::optional<std::int64_t> parseDecimal(std::string_view text) {
    text = trimWhitespace(text);
    // Only one sign is taken off; a second one, or a blank after it, fails as a digit.
    const bool negative = text.starts_with('-');
    if (negative) {
        text.remove_prefix(1);
    }
    // A negative number may be one larger in magnitude, because the signed range reaches one
    // further below zero than above.
    constexpr auto kLargest = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    const NumberReading reading =
        readUnsigned(text, {.base = 10, .maximum = negative ? kLargest + 1 : kLargest});
    if (!reading.ok()) {
        return std::nullopt;
    }
    if (negative) {
        // -(kLargest + 1) is the smallest value; it is formed without overflowing.
        return reading.value == kLargest + 1 ? std::numeric_limits<std::int64_t>::min()
                                             : -static_cast<std::int64_t>(reading.value);
    }
    return static_cast<std::int64_t>(reading.value);
}

// The exception can only be examined by throwing it again. `error` must hold one, as rethrowing a
// null pointer is not allowed.
std::string errorText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "未知错误";
    }
}

} // namespace quelbo
