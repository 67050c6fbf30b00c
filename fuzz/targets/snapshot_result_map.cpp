// SystemSnapshot decoding from a detection result map. The only way to refuse a map is
// DecodeError; a decoded snapshot must encode to text and decode again to itself (the second
// round, since the first drops the monitors' raw EDID texts by design).

#include "support/fuzz_support.h"

#include "model/records.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    quelbo::fuzz::initialise();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quelbo;
    const std::optional<Json> map = fuzz::parseJson(data, size);
    if (!map) {
        return 0;
    }
    SystemSnapshot snapshot;
    try {
        snapshot = SystemSnapshot::fromJson(*map);
    } catch (const DecodeError&) {
        return 0;
    } catch (const std::exception& error) {
        fuzz::fail("SystemSnapshot::fromJson threw something other than DecodeError", error.what());
    }
    try {
        const SystemSnapshot once =
            SystemSnapshot::fromJson(Json::parse(toCompactJson(snapshot.toJson())));
        const SystemSnapshot twice =
            SystemSnapshot::fromJson(Json::parse(toCompactJson(once.toJson())));
        if (!(once == twice)) {
            fuzz::fail("a snapshot does not survive its own JSON text",
                       toCompactJson(once.toJson()));
        }
        (void)toReportJson(twice.toJson());
    } catch (const std::exception& error) {
        fuzz::fail("a decoded snapshot does not encode and decode again", error.what());
    }
    return 0;
}
