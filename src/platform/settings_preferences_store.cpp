/*
 * Keeps a QSettings store and an in-memory map of its texts side by side. open fills the map from
 * the store once, get reads the map alone, and set and remove pass each change to both. Calling
 * open again after a success does nothing, so later outside changes to the store are not picked
 * up.
 */
#include "platform/preferences_store.h"

#include <QSettings>

#include <stdexcept>

namespace quelbo {

SettingsPreferencesStore::SettingsPreferencesStore()
    : settings_(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                            QStringLiteral("Quelbo"), QStringLiteral("Quelbo"))) {}

SettingsPreferencesStore::SettingsPreferencesStore(const QString& iniPath)
    : settings_(std::make_unique<QSettings>(iniPath, QSettings::IniFormat)) {}

// QSettings writes what is still pending when it goes.
SettingsPreferencesStore::~SettingsPreferencesStore() = default;

void SettingsPreferencesStore::open() {
    if (open_) {
        return;
    }
    switch (settings_->status()) {
    case QSettings::NoError:
        break;
    case QSettings::AccessError:
        throw std::runtime_error("cannot read " + settings_->fileName().toStdString());
    case QSettings::FormatError:
        throw std::runtime_error("malformed " + settings_->fileName().toStdString());
    }
    // Filled aside and moved in last: if a conversion throws midway, entries_ stays empty and the
    // store closed.
    std::map<std::string, std::string, std::less<>> entries;
    for (const QString& key : settings_->allKeys()) {
        entries[key.toStdString()] = settings_->value(key).toString().toStdString();
    }
    entries_ = std::move(entries);
    open_ = true;
}

std::optional<std::string> SettingsPreferencesStore::get(std::string_view key) const {
    // Needs no check of open_, because the map is empty until open has succeeded.
    if (const auto it = entries_.find(key); it != entries_.end()) {
        return it->second;
    }
    return std::nullopt;
}

void SettingsPreferencesStore::set(std::string_view key, std::string text) {
    if (!open_) {
        return;
    }
    // QSettings keeps the change in memory and writes it from the event loop a moment later.
    settings_->setValue(QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())),
                        QString::fromStdString(text));
    // Comes after setValue because it moves text away.
    entries_.insert_or_assign(std::string(key), std::move(text));
}

void SettingsPreferencesStore::remove(std::string_view key) {
    if (!open_) {
        return;
    }
    settings_->remove(QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())));
    // Before C++23 erase takes no string_view key, so the entry is looked up first.
    if (const auto it = entries_.find(key); it != entries_.end()) {
        entries_.erase(it);
    }
}

} // namespace quelbo
