// The status file status.kaq: read alone and written again, then restored by the start-up.
#include <QByteArray>

#include "core/status_record.h"
#include "restore_path.h"

// The windows the restore brings up load their fonts once: fontconfig keeps them for the life of
// the process (as tests/lsan.supp says for the tests).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The input read where it lies: no copy, and no terminating NUL past its end to hide an overread.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    auto content = kaq::DecodeStatusFile(bytes);
    const bool readable = content.has_value();
    if (content) {
        // An accepted file must read the same after writing it again (the writer always puts
        // 1 in the marker).
        content->Record.Marker = 1;
        const auto again = kaq::DecodeStatusFile(kaq::EncodeStatusFile(*content));
        if (!again) __builtin_trap();
        if (kaq::EncodeStatusRecord(again->Record) != kaq::EncodeStatusRecord(content->Record)) __builtin_trap();
    }

    const QByteArray file(bytes.constData(), bytes.size());
    kaq::fuzz::RestoreAtStartUp({{QStringLiteral("status.kaq"), file}});
    // With no copy kept beside it, a refused status stays as it was: nothing stored is lost.
    if (!readable) kaq::fuzz::ExpectRefused(QStringLiteral("status.kaq"), file, true);
    return 0;
}
