#include <QByteArray>

#include "core/settings_files.h"
#include "core/status_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QStringList names = kaq::ParseStripNames(bytes);
    for (const QString& name : names) {
        if (name.isEmpty()) __builtin_trap();
        if (!kaq::StripNumberTextFor(name, names).size()) __builtin_trap();
    }
    return 0;
}
