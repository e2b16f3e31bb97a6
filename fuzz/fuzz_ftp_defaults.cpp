#include <QByteArray>

#include "core/settings_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const kaq::FtpDefaultsFile f = kaq::ParseFtpDefaults(bytes);
    for (const auto& flag : {f.UseLAN, f.UseFTP, f.DeleteOldFile, f.TightMatch, f.LooseMatch})
        if (flag && *flag != 0 && *flag != 1) __builtin_trap();
    return 0;
}
