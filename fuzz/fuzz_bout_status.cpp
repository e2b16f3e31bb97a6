// The crash-recovery snapshot BoutStatus.kaq: read alone, then taken in by the start-up's restore
// over a saved DE final.
#include <QByteArray>

#include "core/file_check.h"
#include "core/status_record.h"
#include "restore_path.h"

// The windows the restore brings up load their fonts once: fontconfig keeps them for the life of
// the process (as tests/lsan.supp says for the tests).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n";
}

namespace {

// A DE final of two fencers, saved with its bout on the board.
kaq::StatusFileContent Final() {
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
    return c;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto copy = kaq::DecodeCrashCopy(bytes);
    // What was accepted must write back to the bytes it was read from, the save it names included;
    // the check that follows them is this version's, which an earlier version's copy lacks.
    if (copy) {
        QByteArray again;
        kaq::EncodeCrashCopy(*copy, again);
        if (!bytes.startsWith(again.chopped(kaq::kFileCheckBytes))) __builtin_trap();
    }

    static const kaq::StatusFileContent final = Final();
    static const QByteArray saved = kaq::EncodeStatusFile(final);
    kaq::fuzz::RestoreAtStartUp({{QStringLiteral("status.kaq"), saved}, {QStringLiteral("BoutStatus.kaq"), bytes}});
    // A copy that names another status save than the final's is dropped: the final was saved after
    // it. Of the others, one that does not read, or holds no board of the final, is refused.
    static const QString finalSave = kaq::StatusSaveName(saved);
    const bool dropped = copy && copy->Follows && *copy->Follows != finalSave;
    if (!copy || (!dropped && !kaq::BoutStatusFault(copy->Record, final.Record).isEmpty()))
        kaq::fuzz::ExpectRefused(QStringLiteral("BoutStatus.kaq"), bytes, false);
    return 0;
}
