#include <QByteArray>

#include "core/settings_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto values = kaq::ParseStartUpDefaults(bytes);
    (void)values;
    // The port text of sounds.kaq and of the status record goes through the same reader.
    if (size <= 8) {
        const auto port = kaq::ParseHexPort(QString::fromLatin1(bytes));
        if (port && *port == 0) __builtin_trap();
    }
    return 0;
}
