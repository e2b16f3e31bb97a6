#include <QByteArray>

#include "core/status_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (const auto record = kaq::DecodeBoutStatus(bytes)) {
        // What was accepted must write back to the bytes it was read from.
        const QByteArray again = kaq::EncodeBoutStatus(*record);
        if (!bytes.startsWith(again)) __builtin_trap();
    }
    return 0;
}
