/*
 * Tries an import out in memory: its tables are laid into a status file's content, encoded and
 * decoded again, and an import the decoder rejects is turned into one of no effect, with a toast.
 */
#include "link/import_tables_check.h"

#include "elimination/de_bracket.h"
#include "elimination/imported_tables.h"
#include "engine/time_defaults.h"

namespace kaq::link {

void RefuseTablesNoSaveWrites(NewCompetition& n) {
    // Imports of another effect pass through unchecked and unchanged.
    if (n.Effect != ImportEffect::Replace) return;
    // The status the strip saves once the import is in place, as far as the import fills it.
    StatusFileContent c;
    c.Record.CompetitionMode = n.Mode;
    c.Record.FencerCount = static_cast<std::int16_t>(n.FencerCount);
    c.Record.PoolMaxScore = static_cast<std::int16_t>(engine::Parameters().PoolMaxScore);
    c.Record.TeamBout = static_cast<std::int16_t>(n.TeamBout);
    c.Fencers = n.Fencers;
    // In any other mode these pool fields keep their defaults.
    if (n.Mode == CompetitionMode::Pool) {
        c.Record.PoolSize = static_cast<std::int16_t>(n.FencerCount);
        c.Record.PoolBoutTotal = static_cast<std::int16_t>(n.PoolBoutTotal);
        c.Pool.BoutResults = n.BoutResults;
        c.Pool.PoolBoutOrder = n.Order;
    }
    DEBoutRecord& final = c.DE.DE8Bouts[elimination::kImportedFinal];
    // A missing score is not written: the record keeps its default there.
    if (n.DEBout.RightScore) elimination::Set(final, elimination::RightScore, *n.DEBout.RightScore);
    if (n.DEBout.LeftScore) elimination::Set(final, elimination::LeftScore, *n.DEBout.LeftScore);
    // The record holds the flag as a number: -1 for a win, 0 for none.
    elimination::Set(final, elimination::RightWon, n.DEBout.RightWon ? -1 : 0);
    elimination::Set(final, elimination::LeftWon, n.DEBout.LeftWon ? -1 : 0);
    c.Team = n.Team;
    QString why;
    // Content that decodes leaves `n` untouched; otherwise `why` brings the decoder's reason into
    // the toast.
    if (DecodeStatusFile(EncodeStatusFile(c), &why)) return;
    n.Effect = ImportEffect::Nothing;
    n.ToastText = QStringLiteral("The assignment was not taken: %1.").arg(why);
    n.ToastCaption = QStringLiteral("Assignment");
}

}  // namespace kaq::link
