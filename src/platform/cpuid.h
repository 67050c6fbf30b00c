#pragma once

#include <array>
#include <cstdint>

namespace quelbo {

// The four registers one CPUID execution leaves behind, indexed EAX = 0, EBX = 1, ECX = 2,
// EDX = 3.
using CpuidRegisters = std::array<std::uint32_t, 4>;

// Executes the CPUID instruction. An interface so that feature detection can be tested with
// register values of processors other than the one the tests run on.
class CpuidSource {
public:
    virtual ~CpuidSource() = default;

    // The registers for this leaf and subleaf. The leaf is passed to the processor as it is:
    // whether the processor supports it is not checked (an unsupported leaf gives whatever the
    // processor returns for it, on Intel the data of its highest basic leaf).
    virtual CpuidRegisters cpuid(std::uint32_t leaf, std::uint32_t subleaf = 0) const = 0;
};

// CPUID on the processor this code runs on, through the compiler's intrinsic. Fails with
// std::runtime_error when the program is built for a processor without the instruction.
class NativeCpuid final : public CpuidSource {
public:
    CpuidRegisters cpuid(std::uint32_t leaf, std::uint32_t subleaf = 0) const override;
};

// The process-wide native CPUID source; it has no state.
const CpuidSource& nativeCpuid();

} // namespace quelbo
