#include <QApplication>
#include <QByteArray>
#include <array>

#include "input/key_poll.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A table row may inject a key, which goes through the application's focus.
    static int argc = 1;
    static char name[] = "fuzz_remote_codes";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    auto& tables = kaq::input::RemoteCodes();
    tables = {};
    kaq::input::ReadRemoteCodes(bytes);
    tables.ScoringRemoteCodesLoaded = true;
    // Whatever the table holds, a look-up answers a key code or nothing.
    for (std::int16_t first : {17, 37, 65, 188}) {
        std::array<std::int16_t, kaq::input::kKeyBufferSize> keys{first, 65};
        for (int count = 1; count <= 2; ++count) {
            const int code = kaq::input::LookUpKeyCode(keys, count);
            if (code < 0 || code > 255) __builtin_trap();
        }
    }
    return 0;
}
