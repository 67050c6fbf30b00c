// The platform probes (BIOS, CPU, Motherboard, OperatingSystem, Memory, Disk) over any output of
// their scripts. The first byte chooses the probe and the pass; the sections answer the scripts
// in the order of kNeedles. Only the Motherboard probe may fail (on a PCSystemType that is no
// number); every result must have its category's JSON type and be writable as JSON.

#include "support/fuzz_support.h"

#include "backends/windows/platform_probes.h"

namespace {

using namespace quelbo;

const std::vector<std::string> kNeedles = {
    "Win32_BIOS",           "Win32_Processor",       "Win32_BaseBoard",
    "Win32_ComputerSystem", "Win32_OperatingSystem", "Win32_PhysicalMemory",
    "Get-PhysicalDisk",
};

// A processor with the basic leaves of an Intel Core part: enough for the feature list to be
// read on the detailed pass.
class FixedCpuid final : public CpuidSource {
public:
    CpuidRegisters cpuid(std::uint32_t leaf, std::uint32_t) const override {
        switch (leaf) {
        case 0:
            return {0x16, 0x756E6547, 0x6C65746E, 0x49656E69};
        case 1:
            return {0x000906EA, 0, 0x7FFAFBBF, 0xBFEBFBFF};
        case 7:
            return {0, 0x029C67AF, 0, 0};
        default:
            return {0, 0, 0, 0};
        }
    }
};

fuzz::PassRigs* rigs = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::initialise();
    rigs = new fuzz::PassRigs(kNeedles);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto [choice, rest] = fuzz::choose(data, size, 12);
    WindowsProbe& probe = rigs->fresh(choice % 2 != 0, rest);
    static const FixedCpuid cpuid;

    bool wantsList = false;
    fuzz::Outcome<Json> outcome;
    switch (choice / 2) {
    case 0:
        outcome = fuzz::drive(queryBios(probe));
        break;
    case 1:
        outcome = fuzz::drive(queryProcessors(probe, cpuid));
        wantsList = true;
        break;
    case 2:
        outcome = fuzz::drive(queryMotherboard(probe));
        if (outcome.error) {
            return 0;
        }
        break;
    case 3:
        outcome = fuzz::drive(queryOperatingSystem(probe));
        break;
    case 4:
        outcome = fuzz::drive(queryMemory(probe));
        wantsList = true;
        break;
    default:
        outcome = fuzz::drive(queryDisks(probe));
        wantsList = true;
        break;
    }
    if (outcome.error) {
        fuzz::fail("a platform probe failed", fuzz::errorText(outcome.error));
    }
    const Json& value = *outcome.value;
    if (wantsList ? !value.is_array() : !value.is_object()) {
        fuzz::fail("a platform probe gave the wrong JSON type", value.dump());
    }
    fuzz::requireSerialisable(value, "platform probe result");
    return 0;
}
