#pragma once
#include <QString>

namespace kaq::platform {

// The program's few registry values, kept in an INI file of the user's configuration
// folder under the application name "kaq2 - tv" (sections "Security" and "Settings").
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual QString Get(const QString& section, const QString& key, const QString& fallback = {}) = 0;
    virtual void Set(const QString& section, const QString& key, const QString& value) = 0;
    virtual void Remove(const QString& section, const QString& key) = 0;
};

SettingsStore& AppSettings();

}  // namespace kaq::platform
