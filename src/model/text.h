#pragma once

// Small text helpers shared by the rules and probes. Windows texts compared here are ASCII
// identifiers and phrases, so case folding is ASCII only on purpose: other bytes of UTF-8
// names pass through unchanged.

#include <cstdint>
#include <exception>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace quelbo {

constexpr bool isAsciiSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The value of one hexadecimal digit of either case, or -1 for any other character.
constexpr int hexDigitValue(char c) {
    return c >= '0' && c <= '9'   ? c - '0'
           : c >= 'A' && c <= 'F' ? c - 'A' + 10
           : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                  : -1;
}

std::string asciiLower(std::string_view text);
std::string asciiUpper(std::string_view text);

// Text with leading and trailing white space removed.
std::string_view trimWhitespace(std::string_view text);

// The rules of one reader of unsigned numbers. The callers differ in what they accept: device
// path items are bare hexadecimal or decimal digits, a BAR type is hexadecimal only after a
// "0x", and a GPU device part counts only up to 32 bits.
struct NumberFormat {
    // 10 or 16; hexadecimal digits may be of either case.
    unsigned base = 16;
    // The digits must follow "0x" or "0X" (hexadecimal only).
    bool hexPrefix = false;
    // A larger value is TooLarge.
    std::uint64_t maximum = std::numeric_limits<std::uint64_t>::max();
};

enum class NumberError {
    None,
    // hexPrefix is set and the text does not start with "0x" or "0X".
    MissingPrefix,
    // No digits (after the prefix).
    Empty,
    // A character that is no digit of the base, white space and signs included.
    NotANumber,
    TooLarge,
};

struct NumberReading {
    // 0 unless error is None.
    std::uint64_t value = 0;
    NumberError error = NumberError::None;

    bool ok() const { return error == NumberError::None; }
};

// Reads the whole text as one unsigned number in the format: digits only, no sign, no white
// space. Leading zeros are allowed and do not count toward the maximum. The first fault from
// the left decides the error.
NumberReading readUnsigned(std::string_view text, NumberFormat format);

// The number a kernel file or a firmware table writes in hexadecimal, with or without "0x", and
// surrounded by white space or not; nothing for anything else or beyond 64 bits.
std::optional<std::uint64_t> parseHex(std::string_view text);
// The same for a decimal number, which may start with "-"; nothing beyond the 64-bit range.
std::optional<std::int64_t> parseDecimal(std::string_view text);

// The ordinary text of an error, as status texts and diagnostic lines show it.
std::string errorText(const std::exception_ptr& error);

} // namespace quelbo
