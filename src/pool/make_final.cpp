/*
 * Closes a pool, takes back its last bout or empties it, all on competition state shared with the
 * board and the links. MakeFinal gets the results out first, then takes the pool down and may pass
 * the ranked fencers to SeedDirectElimination; its order matters because later steps clear what
 * earlier ones read. Back loads the undo state but keeps what the partner strip has fenced.
 * MakeFinal and Back save the status once their changes are in place, while ClearPool leaves
 * saving to its caller.
 */
#include <algorithm>
#include <array>
#include <vector>

#include "board/board_procedures.h"
#include "competition/strip_competition.h"
#include "core/board_window.h"
#include "core/competition_sheets.h"
#include "core/data_folder.h"
#include "core/double_strip.h"
#include "core/flush_keys.h"
#include "core/hand_back.h"
#include "core/kaq_state.h"
#include "core/status_store.h"
#include "core/tournament_link.h"
#include "engine/bout_change_table.h"
#include "engine/status_files.h"
#include "engine/time_defaults.h"
#include "engine/undo_scoresheet.h"
#include "pool/partner_result.h"
#include "pool/pool_results.h"
#include "pool/pool_sheet.h"
#include "sheets/back_keeps_partner_results.h"
#include "sheets/results_file.h"
#include "sheets/scoreboard_calls.h"

// The end of a pool (its results file, the archive of its status, the DE seeded from its
// places), Back to the bout before the last, and clearing the pool away.
namespace kaq::pool {

// The source of the fencer list decides the file name, the format and the ids together: "FT" gives
// XML with the tournament's ids, anything else CSV without them. The PoolResults value points into
// the shared tables instead of copying them, so it must not outlive this call.
bool PoolSheet::WritePoolResults(const QDateTime& now, QString* file, QString* error) const {
    const bool fencingTime = competition::Counts().FencerListSource == QLatin1String("FT");
    PoolResults pool;
    pool.BoutResults = &CompetitionData().Pool.BoutResults;
    pool.Fencers = &Competition().Fencers;
    pool.PoolSize = competition::Counts().PoolSize;
    pool.PoolBoutTotal = competition::Counts().PoolBoutTotal;
    if (fencingTime) {
        pool.TournamentId = Link().TournamentId();
        pool.EventId = Link().EventId();
        pool.PoolId = Link().MatchId();
    }
    return sheets::WriteResultsFile(PoolResultsFileName(engine::Defaults().StripName, now, fencingTime),
                                    fencingTime ? PoolResultsXml(pool) : PoolResultsCsv(pool), file, error);
}

bool PoolSheet::MakeFinal(const QDateTime& now) {
    DoubleStrip& ds = DoubleStripLink();
    // Read once for the whole call: it decides where the results go and, further down, that no DE
    // is seeded on this strip.
    const bool serving = ds.Serving();
    // The results go out first: when they cannot, the pool stays as it is.
    if (serving) {
        ds.ReportResult();
    } else {
        QString file;
        QString error;
        if (!WritePoolResults(now, &file, &error)) {
            FlushKeys();
            Ask(QStringLiteral("The pool results could not be written to %1 (%2). The pool stays open.")
                    .arg(file, error),
                QString(), QStringLiteral(" "), QStringLiteral("Make Final"));
            return false;
        }
        // Has to run while the pool's state is still in place, before the mode, counts and status
        // files are reset below.
        sheets::ArchiveStatus(QStringLiteral("PoolData"), now);
    }

    auto& competition = Competition();
    board::ShowFencers(0, 0);
    sheets::ShowResetCaption(QStringLiteral("Reset"));
    competition.CompetitionMode = CompetitionMode::SingleBout;
    // Copied before the shared count is set to 0, since the seeding below still needs it.
    const int fencerCount = competition.FencerCount;
    competition.FencerCount = 0;
    Hide();
    FlushKeys();
    sheets::FreePeriodOptions();
    model_.DoneEnabled = true;
    model_.FinalizeEnabled = false;
    DeleteFileAnyCase(DataFolderPath(), kUndoFile);
    DeleteFileAnyCase(DataFolderPath(), kBoutStatusFile);
    // Clearing is allowed only now that the results have been written or reported.
    ClearBoutResults();

    const bool seeding = fencerCount > 0 && model_.PoolToDEChecked && !serving;
    if (seeding) SeedDirectElimination(fencerCount);

    competition::Counts().PoolBoutTotal = 0;
    BoardFocus().Flags.SheetOpen = false;
    StartMainAppTimer();
    Hide();
    if (Link().On()) Link().EndAssignment();
    Board().SetCommandSlider(4);
    engine::RaiseBoutChange({BoutPart::Progress});
    // When a DE is seeded, SeedDirectElimination makes this call itself, with true.
    if (!model_.PoolToDEChecked) ds.CompetitionFinished(false);
    // The archived status leaves none behind: a restart now must find this board and its strip.
    engine::SaveStatus(QStringLiteral("status"));
    Mirror();
    return true;
}

// Fills the fencer table from slot 0 in ranking order. Withdrawn and nameless fencers leave no
// gap: if the third in the ranking has withdrawn, the fourth becomes seed 3. Up to eight seeds
// make a tableau of 8, and nine or more one of 16.
void PoolSheet::SeedDirectElimination(int fencerCount) {
    FencerTable fencers = Competition().Fencers;
    int seeded = 0;
    for (const FencerRecord& ranked : Competition().RankedFencers) {
        if (ranked.Withdrawn != 0 || ranked.DisplayName.isEmpty()) continue;
        FencerRecord& slot = fencers[seeded++];
        slot = ranked;
        slot.Withdrawn = 0;
        slot.BlackCard = 0;
    }
    // The table began as a copy of the pool's, so slots past the last seed still hold pool
    // fencers; with seven seeds, slots 7 to 15 are emptied.
    for (int i = seeded; i < kMaxPoolSize; ++i) EmptyFencerSlot(fencers[i]);
    FormatOptions format = Settings().Format();
    format.Kind = FormatKind::DirectElimination;
    format.De = DeFormat::ThreePeriods;
    // The tableau is this pool's: counts left by an earlier DE (a tableau of 16 before a tableau
    // of 8) must not make it read that DE's cleared bouts.
    competition::PutCompetitionOnStrip({.Mode = CompetitionMode::DirectElimination,
                                        .Fencers = fencers,
                                        .FencerCount = fencerCount,
                                        .Counts = {.DETableSize = seeded > 8 ? 16 : 8, .DEFencerCount = seeded},
                                        .Format = format,
                                        .Board = competition::BoardStep::BoutFormat,
                                        .SetUpSheet = true});
    Sheets().EntryRowsFromFencers(seeded);
    DoubleStripLink().CompetitionFinished(true);
}

// The previous bout goes too, because Back uses it to recognise the bout it takes back.
void PoolSheet::ClearBoutResults() {
    CompetitionData().Pool.BoutResults = {};
    Progress().PrevBoutFencers = {};
    Progress().PrevBoutScores = {};
}

namespace {

// The pool's fenced rows, each as a partner strip's result.
std::vector<sheets::PartnerBoutResult> FencedRows() {
    std::vector<sheets::PartnerBoutResult> fenced;
    for (int row = 0; row < BoutTotal(); ++row) {
        // A decided row holds -1 in place of its fencers, so their numbers have to come from the
        // result record.
        if (Order()[row][kRight] != -1) continue;
        // Results are indexed by bout number, not by row: row 4 reads entry 5.
        const PoolBoutRecord& b = CompetitionData().Pool.BoutResults[static_cast<std::size_t>(row + 1)];
        fenced.push_back(
            {0, row + 1, b.RightFencer, b.LeftFencer, b.RightScore, b.LeftScore, b.RightWon != 0, b.LeftWon != 0});
    }
    return fenced;
}

}  // namespace

// Takes back the last bout of this strip, telling the tournament link before the undo state is
// loaded. Without the protocol the link gets the current bout's zero-based row, and nothing at all
// when the current bout lies outside 1 to the total, as it does once every bout is fenced.
void PoolSheet::Back() {
    engine::UndoScoresheet().UndoPending = true;
    if (Link().On()) {
        if (Link().ProtocolOn())
            Link().StepBack();
        else if (competition::Counts().CurrentPoolBout >= 1 &&
                 competition::Counts().CurrentPoolBout <= competition::Counts().PoolBoutTotal)
            Link().SyncToMatch(competition::Counts().CurrentPoolBout - 1);
    }
    // Back takes back this strip's own bout only, the one it recorded last (the previous bout).
    const std::array<int, 2> own = Progress().PrevBoutFencers;
    // The callbacks list the fenced bouts, pick out the one being taken back and record a partner
    // result again. The previous pair was copied beforehand and is captured by value, so the test
    // does not depend on what the load puts into the progress.
    sheets::LoadUndoKeepingPartnerResults(
        FencedRows, [own](const sheets::PartnerBoutResult& r) { return r.Right == own[0] && r.Left == own[1]; },
        [this](const sheets::PartnerBoutResult& r) { RecordPartnerResult(*this, r, false); });
    // Saved after the partner's results are recorded again, so the status file includes them.
    engine::SaveStatus(QStringLiteral("status"));
    ColorPoolSheet();
    engine::RaiseBoutChange({BoutPart::Progress});
    BoardFocus().Flags.SheetOpen = false;
    StartMainAppTimer();
    Board().SetCommandSlider(4);
    engine::StartUndoScoresheetTimer();
}

// The pool's state is spread over the order table, the counts, the progress and the sheet's model,
// and all of them are reset together so that no index or current bout refers to a pool that is
// gone.
void PoolSheet::ClearPool() {
    ClearPoolSheet();
    CompetitionData().Pool.PoolBoutOrder = {};
    PoolProgress& p = Progress();
    competition::Counts().CurrentPoolBout = 0;
    competition::Counts().BoutListIndex = 0;
    p.SkippedListIndex = 0;
    p.SkippedListShown = false;
    p.PoolBoutsDone = 0;
    // The stored indexes are 0 while the lists are empty; ChooseBout's range check turns such a
    // choice into a no-op.
    model_.ToGo = {};
    model_.Skipped = {};
    model_.PrevBout.clear();
    model_.PrevScore.clear();
    board::ShowFencers(0, 0);
    sheets::ShowResetCaption(QStringLiteral("Reset"));
    sheets::FreePeriodOptions();
    ClearBoutResults();
    competition::Counts().PoolSize = 0;
    competition::Counts().PoolBoutTotal = 0;
    // With this source the next pool's results are written as CSV unless the source is set to "FT"
    // again.
    competition::Counts().FencerListSource = QStringLiteral("KAQ");
    Mirror();
}

}  // namespace kaq::pool
