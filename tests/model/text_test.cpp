/*
 * Checks number reading at two levels: readUnsigned, which takes a base, a prefix rule and a
 * largest value and reports a value with a kind of error, and parseHex and parseDecimal, which
 * answer only with a number or nothing. The strict reader is driven by one table of text, format,
 * expected value and expected error; the lenient ones by single checks and by loops over texts
 * they must refuse. The tests keep no state, so rows can be added or moved freely.
 */
#include "model/text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string_view>

namespace quelbo {
namespace {

constexpr std::uint64_t kMax64 = std::numeric_limits<std::uint64_t>::max();
constexpr std::uint64_t kMax32 = std::numeric_limits<std::uint32_t>::max();

// The formats the callers use: bare digits (device path items), "0x" first (a BAR type) and a
// 32-bit device part (GPU identification).
constexpr NumberFormat kHex{16, false, kMax64};
constexpr NumberFormat kPrefixedHex{16, true, kMax64};
// The limit is on the value and not on the count of digits: 000FFFFFFFF has eleven digits and is
// read, while 100000000 has nine and is one past the largest value.
constexpr NumberFormat kHex32{16, false, kMax32};
constexpr NumberFormat kDecimal{10, false, kMax64};

TEST(ReadUnsigned, AcceptsOnlyTheDigitsOfItsFormat) {
    using E = NumberError;
    struct Case {
        std::string_view text;
        NumberFormat format;
        // Expected to be 0 in every row with an error, so a failed reading must not hand out the
        // digits it had gathered before the fault.
        std::uint64_t value;
        NumberError error;
    };
    // The limits are tested on both sides: 18446744073709551615 is the largest 64-bit value and is
    // read, one more is TooLarge. The last two rows lower the limit to 2^63 - 1, which shows that
    // it comes from the format and not from the width of the result type.
    const Case cases[] = {
        {"1c", kHex, 0x1c, E::None},
        {"A370", kHex, 0xa370, E::None},
        {"aBcDeF", kHex, 0xabcdef, E::None},
        {"0000000000000000000000001", kHex, 1, E::None}, // leading zeros are free
        {"FFFFFFFFFFFFFFFF", kHex, kMax64, E::None},
        {"10000000000000000", kHex, 0, E::TooLarge},
        {"", kHex, 0, E::Empty},
        {"1G00", kHex, 0, E::NotANumber},
        {"1_00", kHex, 0, E::NotANumber},
        {" 1", kHex, 0, E::NotANumber},
        {"+1", kHex, 0, E::NotANumber},
        {"0x1", kHex, 0, E::NotANumber},
        // The first fault from the left decides.
        {"1FFFFFFFFFFFFFFFFZ", kHex, 0, E::TooLarge},
        {"Z1FFFFFFFFFFFFFFFF", kHex, 0, E::NotANumber},

        {"0x1000000", kPrefixedHex, 0x1000000, E::None},
        {"0X00ff", kPrefixedHex, 0xff, E::None},
        {"1000000", kPrefixedHex, 0, E::MissingPrefix},
        {"-0x1", kPrefixedHex, 0, E::MissingPrefix},
        {"0x", kPrefixedHex, 0, E::Empty},
        {"0x0x1", kPrefixedHex, 0, E::NotANumber},
        {"0x1FFFFFFFFFFFFFFFF", kPrefixedHex, 0, E::TooLarge},

        {"FFFFFFFF", kHex32, kMax32, E::None},
        {"000FFFFFFFF", kHex32, kMax32, E::None},
        {"100000000", kHex32, 0, E::TooLarge},

        {"0", kDecimal, 0, E::None},
        {"18446744073709551615", kDecimal, kMax64, E::None},
        {"18446744073709551616", kDecimal, 0, E::TooLarge},
        {"1a", kDecimal, 0, E::NotANumber},
        {"9223372036854775808", {10, false, 9223372036854775807u}, 0, E::TooLarge},
        {"9223372036854775807", {10, false, 9223372036854775807u}, 9223372036854775807u, E::None},
    };
    for (const auto& c : cases) {
        const NumberReading reading = readUnsigned(c.text, c.format);
        EXPECT_EQ(reading.error, c.error) << c.text << " base " << c.format.base;
        EXPECT_EQ(reading.value, c.value) << c.text << " base " << c.format.base;
        // The value can't tell success from failure, since "0" is read as 0 without an error; ok()
        // therefore has to follow the error alone.
        EXPECT_EQ(reading.ok(), c.error == E::None) << c.text;
    }
}


// The readers of kernel and firmware numbers: white space around, "0x" optional for
// hexadecimal, a sign for decimal, and nothing beyond 64 bits.
TEST(ParseNumber, ReadsTheKernelsNumberForms) {
    EXPECT_EQ(parseHex(" 0x8086\n"), 0x8086u);
    EXPECT_EQ(parseHex("a370"), 0xA370u);
    EXPECT_EQ(parseHex("0XFFFFFFFFFFFFFFFF"), 0xFFFFFFFFFFFFFFFFu);
    // Here 10000000000000000 is 2^64, one past the largest value. "0x" has no digits left after
    // its prefix, and "1 2" shows that white space is dropped at the ends only.
    for (const char* text : {"", "0x", "x1", "0x-1", "-1", "1 2", "10000000000000000", "0x0x1"}) {
        EXPECT_EQ(parseHex(text), std::nullopt) << text;
    }
    EXPECT_EQ(parseDecimal("\t42 "), 42);
    EXPECT_EQ(parseDecimal("-7"), -7);
    EXPECT_EQ(parseDecimal("9223372036854775807"), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(parseDecimal("-9223372036854775808"), std::numeric_limits<std::int64_t>::min());
    // The limit depends on the sign: 9223372036854775808 is refused here, while the same digits
    // after a minus are the smallest 64-bit number and are read above.
    for (const char* text : {"", "-", "+1", "--1", "1a", "0x10", "9223372036854775808",
                             "-9223372036854775809"}) {
        EXPECT_EQ(parseDecimal(text), std::nullopt) << text;
    }
}

} // namespace
} // namespace quelbo
