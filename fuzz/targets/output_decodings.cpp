// The three shared decodings of a PowerShell run. The first byte chooses the exit code (0 or 1)
// and the trimming; the rest is the standard output as the runner delivers it. Invalid JSON and
// JSON of the wrong shape may fail the decoding with a std::exception (the probes catch it);
// a result must be of the promised shape.

#include "support/fuzz_support.h"

#include "platform/native_console.h"
#include "backends/windows/powershell_runner.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    quelbo::fuzz::initialise();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quelbo;
    const auto [choice, rest] = fuzz::choose(data, size, 4);
    RunResult result;
    result.exitCode = (choice & 1) ? 1 : 0;
    result.standardOutput = native::consoleBytesToUtf8(rest);
    result.standardError = result.standardOutput;
    const Trim trim = (choice & 2) ? Trim::No : Trim::Yes;

    try {
        const std::vector<Json> list = decodeRecordList(result, trim, &fuzz::quietLog());
        if (result.exitCode != 0 && !list.empty()) {
            fuzz::fail("record list from a failed run");
        }
        for (const Json& element : list) {
            fuzz::requireSerialisable(element, "record list element");
        }
    } catch (const std::exception&) {
    }
    try {
        const Json record = decodeSingleRecord(result, "failed: ", fuzz::quietLog());
        if (!record.is_object()) {
            fuzz::fail("single record that is no object", record.dump());
        }
        if (result.exitCode != 0 && !record.empty()) {
            fuzz::fail("single record from a failed run");
        }
        fuzz::requireSerialisable(record, "single record");
    } catch (const std::exception&) {
    }
    try {
        const bool flag = decodeFlag(result);
        if (flag && result.exitCode != 0) {
            fuzz::fail("flag set by a failed run");
        }
    } catch (const std::exception& error) {
        fuzz::fail("decodeFlag threw", error.what());
    }
    return 0;
}
