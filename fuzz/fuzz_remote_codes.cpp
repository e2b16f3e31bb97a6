#include <QApplication>
#include <QByteArray>
#include <array>

#include "input/key_poll.h"
#include "platform/untraced.h"

// Back to an empty table, as `tables = {}` would, but each cell emptied by Qt itself: the
// assignment of the whole table traced a compare per cell.
KAQ_UNTRACED static void EmptyTables(kaq::input::RemoteCodeTables& tables) {
    for (auto& row : tables.ScoringRemoteCodes) {
        std::get<0>(row).clear();
        std::get<1>(row).clear();
    }
    tables.ScoringRemoteCodesLoaded = false;
    tables.ReplayRemoteCodesLoaded = false;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A table row may inject a key, which goes through the application's focus.
    static int argc = 1;
    static char name[] = "fuzz_remote_codes";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    auto& tables = kaq::input::RemoteCodes();
    EmptyTables(tables);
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
