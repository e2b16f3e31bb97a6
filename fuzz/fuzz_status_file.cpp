#include <QByteArray>

#include "core/status_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The input read where it lies: no copy, and no terminating NUL past its end to hide an overread.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (auto content = kaq::DecodeStatusFile(bytes)) {
        // An accepted file must read the same after writing it again (the writer always puts
        // 1 in the marker).
        content->Record.Marker = 1;
        const auto again = kaq::DecodeStatusFile(kaq::EncodeStatusFile(*content));
        if (!again) __builtin_trap();
        if (kaq::EncodeStatusRecord(again->Record) != kaq::EncodeStatusRecord(content->Record)) __builtin_trap();
    }
    return 0;
}
