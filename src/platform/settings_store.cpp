/*
 * Keeps text settings in the user's INI file, addressed as section/key. Each call works on a
 * QSettings of its own, and changes are synced before the call returns, so the next call reads
 * them from the file.
 */
#include "platform/settings_store.h"

#include <QSettings>

namespace kaq::platform {
namespace {

class QtSettingsStore final : public SettingsStore {
public:
    QString Get(const QString& section, const QString& key, const QString& fallback) override {
        return Open().value(section + "/" + key, fallback).toString();
    }
    void Set(const QString& section, const QString& key, const QString& value) override {
        auto s = Open();
        s.setValue(section + "/" + key, value);
        s.sync();
    }
    void Remove(const QString& section, const QString& key) override {
        auto s = Open();
        s.remove(section + "/" + key);
        s.sync();
    }

private:
    // Opened per call: the file is found afresh from the environment (tests move HOME).
    static QSettings Open() { return QSettings(QSettings::IniFormat, QSettings::UserScope, "KAQ", "kaq2 - tv"); }
};

}  // namespace

SettingsStore& AppSettings() {
    static QtSettingsStore store;
    return store;
}

}  // namespace kaq::platform
