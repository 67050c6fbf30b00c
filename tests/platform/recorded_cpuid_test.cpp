/*
 * Checks a CPUID source that answers from recorded text instead of the processor. parse() takes
 * lines of six hexadecimal numbers, the leaf, the subleaf and four registers, and cpuid() finds a
 * record by leaf and subleaf together.
 */
#include "platform/recorded_cpuid.h"

#include <gtest/gtest.h>

#include <string>

namespace quelbo {
namespace {

TEST(RecordedCpuid, ReplaysTheRecordedLeavesAndRefusesOthers) {
    const RecordedCpuid recorded = RecordedCpuid::parse("# a comment\r\n"
                                                        "\n"
                                                        "0 0 20 756E6547 6C65746E 49656E69\r\n"
                                                        "  7 1 1 2 3 FFFFFFFF\n"
                                                        "80000001 0 0 0 121 2C100800");
    EXPECT_EQ(recorded.cpuid(0), (CpuidRegisters{0x20, 0x756E6547, 0x6C65746E, 0x49656E69}));
    EXPECT_EQ(recorded.cpuid(7, 1), (CpuidRegisters{1, 2, 3, 0xFFFFFFFF}));
    EXPECT_EQ(recorded.cpuid(0x80000001)[2], 0x121u);
    // Leaf 7 is recorded with subleaf 1 only. A call without a subleaf asks for subleaf 0, so it
    // throws and does not fall back to the other record.
    EXPECT_THROW(recorded.cpuid(7), std::out_of_range);
    EXPECT_THROW(recorded.cpuid(1), std::out_of_range);
}

TEST(RecordedCpuid, RejectsLinesThatAreNotSixNumbersAndRepeatedLeaves) {
    // 100000000 needs 33 bits and fits no register. The last text gives leaf 1, subleaf 0 twice
    // with different registers, and is refused so that neither line silently wins.
    for (const char* text :
         {"0 0 1 2 3", "0 0 1 2 3 4 5", "0 0 1 2 3 G", "0 0 1 2 3 100000000",
          "0 0 1 2 3 4 # no comment after the numbers", "1 0 1 2 3 4\n1 0 5 6 7 8"}) {
        EXPECT_THROW(RecordedCpuid::parse(text), std::invalid_argument) << text;
    }
    EXPECT_THROW(RecordedCpuid::readFile("/nonexistent/cpuid-leaves.txt"), std::runtime_error);
}

} // namespace
} // namespace quelbo
