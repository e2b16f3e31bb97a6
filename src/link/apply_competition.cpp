#include "link/apply_competition.h"

#include <QFile>

#include "board/board_procedures.h"
#include "competition/competition_state.h"
#include "competition/mode_sheet.h"
#include "competition/strip_competition.h"
#include "core/competition_sheets.h"
#include "core/data_folder.h"
#include "core/kaq_state.h"
#include "core/message_box.h"
#include "core/status_store.h"
#include "engine/bout_actions.h"
#include "engine/bout_setters.h"
#include "engine/start_up.h"
#include "engine/status_files.h"
#include "pool/imported_pool.h"
#include "settings/config_screen.h"
#include "settings/strip_numbering.h"

namespace kaq::link {
namespace {

void ApplyStrip(const QString& strip) {
    if (strip.trimmed().isEmpty()) return;
    settings::ConfigScreen& s = settings::TheConfigScreen();
    if (s.StripText() == strip) return;
    QString name = strip;
    const int number = settings::StripNameToNumber(name, engine::StartUpFiles().StripNames);
    s.CommitStrip(number > 1023 ? QString::number(number) : strip);
}

void ApplyBout(const NewCompetition& n) {
    if (n.BoutWeapon) {
        BoardFocus().Flags.SheetOpen = true;
        engine::SetWeapon(*n.BoutWeapon, engine::WeaponChange::LoadingBout);
    }
    if (n.Priority)
        engine::SetPriority(*n.Priority > 0   ? std::optional(Side::Right)
                            : *n.Priority < 0 ? std::optional(Side::Left)
                                              : std::nullopt);
    if (n.PClockMarkMs) engine::SetPClockMark(*n.PClockMarkMs);
    if (n.ScoreLeft || n.ScoreRight) engine::SetScores(n.ScoreLeft, n.ScoreRight);
}

// The team match's sheet after its set-up: the team scores in their boxes, and the two members to
// show on the board.
void ShowTeamMatch(const NewCompetition& n) {
    if (competition::ModeSheet* sheet = competition::SheetInUse())
        sheet->TakeImportedTeamScores(n.TeamAScore, n.TeamBScore);
    if (n.ShowPair) board::ShowFencers((*n.ShowPair)[0], (*n.ShowPair)[1]);
}

// The old competition's undo and bout snapshot go. Its status file is only replaced, never
// removed first: the set-up has saved the new competition in it already, and a strip stopped
// between a removal and the save would come back with no status at all.
void RemoveOldState() {
    for (const char* name : {"undo", "BoutStatus"}) QFile::remove(StateFilePath(QLatin1String(name)));
}

}  // namespace

void ShowNotices(const QStringList& notices, const QString& title) {
    if (notices.isEmpty()) return;
    ShowMessage(notices.join(QLatin1Char('\n')), QString(), QStringLiteral(" "), title);
}

void ApplyCompetition(const NewCompetition& n) {
    if (!n.ToastText.isEmpty()) ShowToast(n.ToastText, true, 0, n.ToastCaption);
    if (n.Effect == ImportEffect::Nothing) return;
    if (n.Effect == ImportEffect::TeamMode) {
        competition::SetCompetitionMode(CompetitionMode::Team);
        return;
    }
    if (n.ClearFirst && !MainModule().RestoringStatus) Sheets().ClearAll();
    if (n.Effect == ImportEffect::ClearOnly) {
        // A pool the software reports as over keeps its number of fencers; one with no bout
        // left to fence has none.
        competition::SetCompetitionMode(CompetitionMode::SingleBout, n.FencerCount);
        engine::SetBoutFormat();
        return;
    }

    ApplyStrip(n.Strip);
    competition::StripCompetition c{.Mode = n.Mode,
                                    .Fencers = n.Fencers,
                                    .FencerCount = n.FencerCount,
                                    .Format = Settings().Format(),
                                    .Matches = n.CyranoMatches};
    // An import is a new competition: its mode's sheet is set up new.
    c.SetUpSheet = true;
    std::function<void()> tables;
    if (n.Mode == CompetitionMode::Pool) {
        c.Format->Kind = FormatKind::Pool;
        c.Counts = {
            .PoolSize = n.FencerCount, .PoolBoutTotal = n.PoolBoutTotal, .FencerListSource = QStringLiteral("FT")};
        tables = [&n] { pool::TakeImportedPool(n.Order, n.BoutResults, n.OrderLines, n.PoolBoutsDone); };
    } else if (n.Mode == CompetitionMode::DirectElimination) {
        c.Format->Kind = FormatKind::DirectElimination;
        if (n.DEFormat) c.Format->De = *n.DEFormat;
        c.Counts = {.DETableSize = 8, .DE8BoutNumber = 1, .DE16BoutNumber = 0};
        c.ResultsAfterSetUp = [&n] {
            elimination::TakeImportedFinal(n.DEBout.RightScore, n.DEBout.LeftScore, n.DEBout.RightWon,
                                           n.DEBout.LeftWon);
        };
    } else if (n.Mode == CompetitionMode::Team) {
        c.Format->Kind = FormatKind::Team;
        tables = [&n] { elimination::TakeImportedTeamMatch(n.Team, n.ClearFirst, n.TeamBout, n.TeamSidesSwapped); };
    }
    competition::PutCompetitionOnStrip(c, tables);
    // The bouts fenced before the import go onto the sheet's grid and into its counts.
    if (n.Mode == CompetitionMode::Pool && n.PoolBoutsDone > 0)
        if (competition::ModeSheet* sheet = competition::SheetInUse()) sheet->FillFromFencedBouts();
    if (n.Mode == CompetitionMode::Team) ShowTeamMatch(n);
    ApplyBout(n);
    RemoveOldState();
    engine::SaveStatus(QStringLiteral("status"));
    ShowNotices(n.Notices, QStringLiteral("Assignment"));
}

}  // namespace kaq::link
