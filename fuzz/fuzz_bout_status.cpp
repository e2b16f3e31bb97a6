// The crash-recovery snapshot BoutStatus.kaq: read alone, then taken in by the start-up's restore
// over a saved DE final.
#include <QByteArray>

#include "core/status_record.h"
#include "restore_path.h"

// The windows the restore brings up load their fonts once: fontconfig keeps them for the life of
// the process (as tests/lsan.supp says for the tests).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n";
}

namespace {

// A DE final of two fencers, saved with its bout on the board.
QByteArray SavedFinal() {
    kaq::StatusFileContent c;
    c.Record.CompetitionMode = kaq::CompetitionMode::DirectElimination;
    c.Record.BoutType = kaq::BoutType::DeThreePeriods;
    c.Record.PeriodCount = 3;
    c.Record.DETableSize = 8;
    c.Record.DE8BoutNumber = 7;
    c.Record.FencerCount = 2;
    c.Record.ScoreLeftText = "4";
    c.Record.ScoreRightText = "2";
    for (int i = 0; i < 2; ++i) {
        c.Fencers[i].LastName = i == 0 ? "DOE" : "ROE";
        c.Fencers[i].DisplayName = c.Fencers[i].LastName;
    }
    return kaq::EncodeStatusFile(c);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto record = kaq::DecodeBoutStatus(bytes);
    // What was accepted must write back to the bytes it was read from.
    if (record && !bytes.startsWith(kaq::EncodeBoutStatus(*record))) __builtin_trap();

    static const QByteArray saved = SavedFinal();
    kaq::fuzz::RestoreAtStartUp({{QStringLiteral("status.kaq"), saved}, {QStringLiteral("BoutStatus.kaq"), bytes}});
    if (!record) kaq::fuzz::ExpectRefused(QStringLiteral("BoutStatus.kaq"), bytes, false);
    return 0;
}
