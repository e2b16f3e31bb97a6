#include <QByteArray>

#include "core/status_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The input read where it lies: no copy, and no terminating NUL past its end to hide an overread.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (const auto content = kaq::DecodeCompetitionDataFile(bytes)) {
        const auto again = kaq::DecodeCompetitionDataFile(kaq::EncodeCompetitionDataFile(*content));
        if (!again) __builtin_trap();
    }
    return 0;
}
