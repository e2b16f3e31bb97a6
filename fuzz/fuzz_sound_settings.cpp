#include <QByteArray>

#include "core/settings_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (const auto settings = kaq::ParseSoundSettings(bytes)) {
        if (settings->SoundCount < 0 || settings->SoundCount > kaq::kSoundSlots) __builtin_trap();
        if (settings->VolumeLevel && (*settings->VolumeLevel < 0 || *settings->VolumeLevel > 10)) __builtin_trap();
        // The upgrade writes what it read; that file must read back as a counted file.
        const auto written = kaq::ParseSoundSettings(kaq::WriteSoundSettings(*settings));
        if (!written || written->Legacy) __builtin_trap();
    }
    return 0;
}
