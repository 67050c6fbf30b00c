#pragma once

#include "platform/cpuid.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace quelbo {

// A processor's CPUID answers recorded in a text file, replayed in place of the processor the
// program runs on, so that a recorded machine shows its own processor. One leaf per line: leaf,
// subleaf, EAX, EBX, ECX and EDX as hexadecimal numbers separated by blanks; empty lines and
// lines starting with "#" are left out.
class RecordedCpuid final : public CpuidSource {
public:
    // Fails with std::invalid_argument naming the line when a line is not six hexadecimal
    // numbers of 32 bits or repeats a leaf and subleaf.
    static RecordedCpuid parse(std::string_view text);
    // Fails with std::runtime_error when the file cannot be read, otherwise as parse().
    static RecordedCpuid readFile(const std::filesystem::path& path);

    // The recorded registers. A leaf the recording lacks fails with std::out_of_range rather
    // than inventing values: a processor's answer to it is not known.
    CpuidRegisters cpuid(std::uint32_t leaf, std::uint32_t subleaf = 0) const override;

private:
    std::map<std::pair<std::uint32_t, std::uint32_t>, CpuidRegisters> leaves_;
};

} // namespace quelbo
