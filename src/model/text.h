#pragma once

// Small text helpers shared by the rules and probes. Windows texts compared here are ASCII
// identifiers and phrases, so case folding is ASCII only on purpose: other bytes of UTF-8
// names pass through unchanged.

#include <exception>
#include <string>
#include <string_view>

namespace quelbo {

constexpr bool isAsciiSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string asciiLower(std::string_view text);
std::string asciiUpper(std::string_view text);

// Text with leading and trailing white space removed.
std::string_view trimWhitespace(std::string_view text);

// The ordinary text of an error, as status texts and diagnostic lines show it.
std::string errorText(const std::exception_ptr& error);

} // namespace quelbo
