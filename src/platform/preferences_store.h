#pragma once

#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QSettings;

namespace quelbo {

// The per-user key-value store of texts that survives restarts. Reads come from an in-memory
// copy; writes update that copy at once and reach the disk in the background, unchecked.
class PreferencesStore {
public:
    virtual ~PreferencesStore() = default;

    // None when the key has no entry.
    virtual std::optional<std::string> get(std::string_view key) const = 0;
    virtual void set(std::string_view key, std::string text) = 0;
    virtual void remove(std::string_view key) = 0;
};

// The store on QSettings: the registry under HKEY_CURRENT_USER on Windows, an ini file in the
// user's configuration folder elsewhere. Until open() has succeeded it holds nothing: get
// yields none, set and remove do nothing.
class SettingsPreferencesStore final : public PreferencesStore {
public:
    // The user's store of this program.
    SettingsPreferencesStore();
    // An ini file at this path (tests, and anyone who wants the store elsewhere).
    explicit SettingsPreferencesStore(const QString& iniPath);
    ~SettingsPreferencesStore() override;

    // Loads every entry into memory. Throws std::runtime_error when the store cannot be read;
    // the store then stays closed.
    void open();
    bool isOpen() const { return open_; }

    std::optional<std::string> get(std::string_view key) const override;
    void set(std::string_view key, std::string text) override;
    void remove(std::string_view key) override;

private:
    std::unique_ptr<QSettings> settings_;
    std::map<std::string, std::string, std::less<>> entries_;
    bool open_ = false;
};

} // namespace quelbo
