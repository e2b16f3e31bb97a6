/*
 * Hands any bytes to the remote settings reader and traps unless the OnlyThisRemote value is
 * absent, 0 or 1 and every key lies from -1 to kAssignableItems - 1.
 */
#include <QByteArray>

#include "input/remote_window.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const kaq::input::RemoteSettingsFile file = kaq::input::ParseRemoteSettings(bytes);
    if (file.OnlyThisRemote && *file.OnlyThisRemote != 0 && *file.OnlyThisRemote != 1) __builtin_trap();
    for (int key : file.Keys)
        if (key < -1 || key >= kaq::input::kAssignableItems) __builtin_trap();
    return 0;
}
