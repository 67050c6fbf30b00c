// parseDeviceId and uniqueDeviceKey over any instance ID text. Instance IDs reach them from
// decoded JSON, so the input is taken as console output (valid UTF-8) first.

#include "support/fuzz_support.h"

#include "platform/native_console.h"
#include "backends/windows/device_id.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    quelbo::fuzz::initialise();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quelbo;
    const std::string id =
        native::consoleBytesToUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
    Json info;
    try {
        info = parseDeviceId(id);
    } catch (const std::exception& error) {
        fuzz::fail("parseDeviceId threw", error.what());
    }
    // contains() has to come first: operator[] on this non-const object would insert a null for a
    // missing key and so change the result under test.
    if (!info.is_object() || !info.contains("Bus Type") || !info["Bus Type"].is_string()) {
        fuzz::fail("parseDeviceId gave no \"Bus Type\" text", info.dump());
    }
    if (info.contains("Device ID") && info.contains("Device")) {
        fuzz::fail("parseDeviceId gave both \"Device ID\" and \"Device\"", info.dump());
    }
    for (const auto& [key, value] : info.items()) {
        if (!value.is_string()) {
            fuzz::fail("parseDeviceId gave a value that is no text", key);
        }
    }
    fuzz::requireSerialisable(info, "parseDeviceId result");

    // The same ID is asked for three times while the map grows from 0 to 2 entries. The first call
    // meets an empty map; the second and third meet the keys handed out before, which forces the
    // collision handling to run. Storing each key is what makes the next round a real test.
    Json map = Json::object();
    for (int i = 0; i < 3; ++i) {
        const std::string key = uniqueDeviceKey(id, map);
        if (map.contains(key)) {
            fuzz::fail("uniqueDeviceKey gave a key the map has", key);
        }
        map[key] = info;
    }
    return 0;
}
