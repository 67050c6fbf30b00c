#include "platform/cpuid.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <string>

namespace quelbo {
namespace {

// "key : value" fields of the first processor in /proc/cpuinfo.
std::map<std::string, std::string> firstProcessorFields() {
    std::map<std::string, std::string> fields;
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    while (std::getline(cpuinfo, line) && !line.empty()) {
        const auto colon = line.find(':');
        if (colon == std::string::npos) {
            continue;
        }
        std::string key = line.substr(0, colon);
        key.erase(key.find_last_not_of(" \t") + 1);
        const auto valueStart = line.find_first_not_of(' ', colon + 1);
        fields[key] = valueStart == std::string::npos ? "" : line.substr(valueStart);
    }
    return fields;
}

class NativeCpuidTest : public ::testing::Test {
protected:
    void SetUp() override {
#if !defined(__x86_64__) && !defined(__i386__)
        GTEST_SKIP() << "not an x86 processor";
#endif
        fields = firstProcessorFields();
        if (!fields.contains("vendor_id") || !fields.contains("cpu family")) {
            GTEST_SKIP() << "no /proc/cpuinfo with processor identification here";
        }
    }

    std::map<std::string, std::string> fields;
};

// Leaf 0 spells the vendor in EBX, EDX, ECX: the registers come back in their places.
TEST_F(NativeCpuidTest, ReportsTheVendorOfThisProcessor) {
    const CpuidRegisters leaf0 = nativeCpuid().cpuid(0);
    char vendor[13] = {};
    std::memcpy(vendor, &leaf0[1], 4);
    std::memcpy(vendor + 4, &leaf0[3], 4);
    std::memcpy(vendor + 8, &leaf0[2], 4);
    EXPECT_EQ(std::string(vendor), fields["vendor_id"]);
}

// Leaf 1 EAX holds the signature that Windows shows as "Family f Model m Stepping s".
TEST_F(NativeCpuidTest, ReportsTheSignatureOfThisProcessor) {
    const std::uint32_t eax = nativeCpuid().cpuid(1)[0];
    const std::uint32_t baseFamily = (eax >> 8) & 0xF;
    const std::uint32_t family = baseFamily + (baseFamily == 0xF ? (eax >> 20) & 0xFF : 0);
    std::uint32_t model = (eax >> 4) & 0xF;
    if (baseFamily == 0x6 || baseFamily == 0xF) {
        model |= ((eax >> 16) & 0xF) << 4;
    }
    EXPECT_EQ(std::to_string(family), fields["cpu family"]);
    EXPECT_EQ(std::to_string(model), fields["model"]);
    EXPECT_EQ(std::to_string(eax & 0xF), fields["stepping"]);
}

// Leaf 0xB echoes the subleaf in the low byte of ECX, which shows the subleaf reaches the
// processor.
TEST_F(NativeCpuidTest, PassesTheSubleaf) {
    if (nativeCpuid().cpuid(0)[0] < 0xB || nativeCpuid().cpuid(0xB, 0)[1] == 0) {
        GTEST_SKIP() << "this processor has no topology leaf";
    }
    EXPECT_EQ(nativeCpuid().cpuid(0xB, 0)[2] & 0xFF, 0u);
    EXPECT_EQ(nativeCpuid().cpuid(0xB, 1)[2] & 0xFF, 1u);
}

} // namespace
} // namespace quelbo
