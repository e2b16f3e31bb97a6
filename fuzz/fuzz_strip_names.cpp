#include <QByteArray>
#include <algorithm>

#include "core/settings_files.h"
#include "core/status_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QStringList names = kaq::ParseStripNames(bytes);
    for (const QString& name : names)
        if (name.isEmpty()) __builtin_trap();
    // The number text looks the name up in the list: asked for every name, a long list would cost
    // its length squared. The first names and the last stand for the rest (a mutation puts any
    // form of name among the first).
    const qsizetype asked = std::min<qsizetype>(names.size(), 32);
    for (qsizetype i = 0; i < asked; ++i)
        if (kaq::StripNumberTextFor(names[i], names).isEmpty()) __builtin_trap();
    if (!names.isEmpty() && kaq::StripNumberTextFor(names.last(), names).isEmpty()) __builtin_trap();
    return 0;
}
