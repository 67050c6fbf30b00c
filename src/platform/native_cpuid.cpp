/*
 * Runs CPUID through the intrinsic of the compiler in use. The preprocessor defines one of two
 * macros on x86 processors, or neither elsewhere, and that selects the body of NativeCpuid::cpuid;
 * with neither, every call throws.
 */
#include "platform/cpuid.h"

#include <stdexcept>

#if defined(_MSC_VER) && (defined(_M_X64) || defined(_M_IX86))
#include <intrin.h>
#define QUELBO_CPUID_MSVC 1
#elif (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
#include <cpuid.h>
#define QUELBO_CPUID_GNU 1
#endif

namespace quelbo {

CpuidRegisters NativeCpuid::cpuid(std::uint32_t leaf, std::uint32_t subleaf) const {
#if defined(QUELBO_CPUID_MSVC)
    int registers[4] = {};
    // Fills the array in the order EAX, EBX, ECX, EDX, which is the order of CpuidRegisters; the
    // casts below keep the bits unchanged.
    __cpuidex(registers, static_cast<int>(leaf), static_cast<int>(subleaf));
    return {static_cast<std::uint32_t>(registers[0]), static_cast<std::uint32_t>(registers[1]),
            static_cast<std::uint32_t>(registers[2]), static_cast<std::uint32_t>(registers[3])};
#elif defined(QUELBO_CPUID_GNU)
    // __cpuid_count, unlike __get_cpuid_count, does not refuse leaves above the highest one the
    // processor names: every leaf is executed as asked.
    unsigned int eax = 0;
    unsigned int ebx = 0;
    unsigned int ecx = 0;
    unsigned int edx = 0;
    // A macro that assigns to the variables themselves, hence no addresses are passed.
    __cpuid_count(leaf, subleaf, eax, ebx, ecx, edx);
    return {eax, ebx, ecx, edx};
#else
    (void)leaf;
    (void)subleaf;
    throw std::runtime_error("CPUID is not available on this processor architecture");
#endif
}

const CpuidSource& nativeCpuid() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const NativeCpuid source;
    return source;
}

} // namespace quelbo
