#include <QByteArray>

#include "core/settings_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const kaq::FtpDefaultsFile f = kaq::ParseFtpDefaults(bytes);
    for (const auto& flag : {f.UseLAN, f.UseFTP, f.DeleteOldFile, f.TightMatch, f.LooseMatch})
        if (flag && *flag != 0 && *flag != 1) __builtin_trap();
    // Whatever was read is saved again whole: every box as read (missing ones off) and all
    // four texts, so reading the saved file never shifts an item into the wrong field.
    const kaq::FtpDefaultsFile back = kaq::ParseFtpDefaults(kaq::WriteFtpDefaults(f));
    const std::optional<int> before[] = {f.UseLAN, f.UseFTP, f.DeleteOldFile, f.TightMatch, f.LooseMatch};
    const std::optional<int> after[] = {back.UseLAN, back.UseFTP, back.DeleteOldFile, back.TightMatch, back.LooseMatch};
    for (int i = 0; i < 5; ++i)
        if (after[i] != before[i].value_or(0)) __builtin_trap();
    if (!back.LocalLAN || !back.WebFTP || !back.FtpUser || !back.FtpPassword) __builtin_trap();
    return 0;
}
