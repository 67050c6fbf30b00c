// Loading a snapshot from the text of a preferences entry, as a start-up after an older or
// broken version finds it. Any refusal must be a std::exception (restoreOrDetect then detects
// afresh); a loaded snapshot stored and loaded again must stay the same.

#include "support/fuzz_support.h"

#include "detection/stored_snapshots.h"
#include "model/categories.h"
#include "platform/native_console.h"

#include <map>

namespace {

class MemoryStore final : public quelbo::PreferencesStore {
public:
    std::optional<std::string> get(std::string_view key) const override {
        const auto it = entries.find(std::string(key));
        return it == entries.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    void set(std::string_view key, std::string text) override {
        entries[std::string(key)] = std::move(text);
    }
    void remove(std::string_view key) override { entries.erase(std::string(key)); }

    std::map<std::string, std::string> entries;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    quelbo::fuzz::initialise();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quelbo;
    MemoryStore store;
    const std::string key(kDetailSnapshotKey);
    // The store holds texts, so what it gives back is valid UTF-8.
    store.entries[key] =
        native::consoleBytesToUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
    std::shared_ptr<const SystemSnapshot> loaded;
    try {
        loaded = loadStoredSnapshot(store, key);
    } catch (const std::exception&) {
        return 0;
    }
    if (!loaded) {
        return 0;
    }
    try {
        storeSnapshot(store, key, *loaded);
        const auto once = loadStoredSnapshot(store, key);
        storeSnapshot(store, key, *once);
        const auto twice = loadStoredSnapshot(store, key);
        if (!once || !twice || !(*once == *twice)) {
            fuzz::fail("a stored snapshot does not load back as itself", store.entries[key]);
        }
    } catch (const std::exception& error) {
        fuzz::fail("a loaded snapshot cannot be stored and loaded again", error.what());
    }
    return 0;
}
