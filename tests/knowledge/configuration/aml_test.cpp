#include "knowledge/configuration/aml.h"

#include <gtest/gtest.h>

#include <numeric>
#include <stdexcept>
#include <string>

namespace quelbo {
namespace {

std::string hex(const aml::Bytes& bytes) {
    std::string out;
    for (const std::uint8_t byte : bytes) {
        out += "0123456789ABCDEF"[byte >> 4];
        out += "0123456789ABCDEF"[byte & 0xF];
        out += ' ';
    }
    if (!out.empty()) {
        out.pop_back();
    }
    return out;
}

// The encodings against the bytes the ACPI compiler writes for the same terms.
TEST(AmlTest, EncodesTermsAsTheCompilerDoes) {
    const struct {
        const char* what;
        aml::Bytes bytes;
        const char* expected;
    } cases[] = {
        {"a short name is padded", aml::name("EC"), "45 43 5F 5F"},
        {"two segments", aml::name("\\_SB.CPU0"), "5C 2E 5F 53 42 5F 43 50 55 30"},
        {"three segments", aml::name("\\_SB.PCI0.LPCB"),
         "5C 2F 03 5F 53 42 5F 50 43 49 30 4C 50 43 42"},
        {"zero and one", aml::join({aml::integer(0), aml::integer(1)}), "00 01"},
        {"byte, word, dword",
         aml::join({aml::integer(0x0F), aml::integer(0x13EC), aml::integer(0x00160000)}),
         "0A 0F 0B EC 13 0C 00 00 16 00"},
        {"string", aml::string("Darwin"), "0D 44 61 72 77 69 6E 00"},
        {"EISA ID of the EC", aml::eisaId("PNP0C09"), "0C 41 D0 0C 09"},
        {"EISA ID of PNLF", aml::eisaId("APP0002"), "0C 06 10 00 02"},
        {"one-byte buffer", aml::buffer({0x03}), "11 03 01 03"},
        {"plugin-type package", aml::package({aml::string("plugin-type"), aml::integer(1)}),
         "12 10 02 0D 70 6C 75 67 69 6E 2D 74 79 70 65 00 01"},
        {"an external integer", aml::external("\\STAS", aml::ObjectType::Integer),
         "15 5C 53 54 41 53 01 00"},
        {"the Darwin-only _STA", aml::statusMethod(0x0F, 0x00),
         "14 1B 5F 53 54 41 00 A0 10 5F 4F 53 49 0D 44 61 72 77 69 6E 00 A4 0A 0F A1 03 A4 00"},
        {"the AWAC scope",
         aml::scope("_SB",
                    aml::ifThen(aml::darwin(), aml::store(aml::integer(1), aml::name("STAS")))),
         "10 19 5F 53 42 5F A0 13 5F 4F 53 49 0D 44 61 72 77 69 6E 00 70 01 53 54 41 53"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hex(c.bytes), c.expected) << c.what;
    }
}

// A package length grows by a byte past 63 and past 4095 bytes, and counts itself.
TEST(AmlTest, PackageLengthsCountThemselvesAcrossTheirSizes) {
    const struct {
        std::size_t body;
        const char* lead;
    } cases[] = {{62, "3F"}, {63, "41 04"}, {4093, "4F FF"}, {4094, "81 00 01"}};
    for (const auto& c : cases) {
        // A scope's body: its name (4 bytes) and filler.
        const aml::Bytes scope = aml::scope("ABCD", aml::Bytes(c.body - 4, 0xA3));
        const std::size_t leadSize = std::string(c.lead).size() / 3 + 1;
        EXPECT_EQ(hex(aml::Bytes(scope.begin() + 1, scope.begin() + 1 + leadSize)), c.lead)
            << c.body;
        EXPECT_EQ(scope.size(), 1 + leadSize + c.body) << c.body;
    }
}

TEST(AmlTest, WritesAHeaderWithLengthAndChecksum) {
    const aml::Bytes table = aml::ssdt("CpuPlug", 0x3000, aml::name("\\PMPM"));
    ASSERT_EQ(table.size(), 36u + 5u);
    EXPECT_EQ(hex({table.begin(), table.begin() + 10}).substr(0, 11), "53 53 44 54");
    EXPECT_EQ(table[4], 41);
    EXPECT_EQ(table[8], 2);
    EXPECT_EQ(hex({table.begin() + 16, table.begin() + 24}), "43 70 75 50 6C 75 67 00");
    EXPECT_EQ(std::accumulate(table.begin(), table.end(), 0u) % 256, 0u);
}

TEST(AmlTest, RefusesWhatAcpiCannotHold) {
    for (const char* bad :
         {"", "\\_SB.", "\\_SB.PCI0.TOOLONG", "\\_SB.1ABC", "\\_SB.pci0", "\\_SB.PC I"}) {
        EXPECT_FALSE(aml::validName(bad)) << bad;
        EXPECT_THROW(aml::name(bad), std::invalid_argument) << bad;
    }
    EXPECT_THROW(aml::eisaId("ACPI000E"), std::invalid_argument);
    EXPECT_THROW(aml::string("中文"), std::invalid_argument);
    EXPECT_THROW(aml::ssdt("TooLongId", 0, {}), std::invalid_argument);
}

} // namespace
} // namespace quelbo
