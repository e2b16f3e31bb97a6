#include <QByteArray>

#include "core/status_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (const auto content = kaq::DecodeCompetitionDataFile(bytes)) {
        const auto again = kaq::DecodeCompetitionDataFile(kaq::EncodeCompetitionDataFile(*content));
        if (!again) __builtin_trap();
    }
    return 0;
}
