#include "link/apply_competition.h"

#include <QFile>

#include "board/board_procedures.h"
#include "competition/competition_state.h"
#include "competition/mode_sheet.h"
#include "core/competition_sheets.h"
#include "core/data_folder.h"
#include "core/kaq_state.h"
#include "core/message_box.h"
#include "core/status_store.h"
#include "elimination/de_bracket.h"
#include "elimination/team_mode_sheet.h"
#include "engine/bout_actions.h"
#include "engine/bout_setters.h"
#include "engine/start_up.h"
#include "engine/status_files.h"
#include "pool/pool_mode_sheet.h"
#include "pool/pool_progress.h"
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

// The team match goes onto its sheet: the sides team A fences on, the relay order and the relays
// already fenced, the relay the tournament software assigned (which the sheet's activation shows)
// and the team scores in their boxes. A relay bout added to a match running keeps its records.
void ApplyTeamMatch(const NewCompetition& n) {
    auto* sheet = competition::Registered<elimination::TeamModeSheet>();
    elimination::TeamMatch* match = sheet ? &sheet->Match() : nullptr;
    if (match && n.TeamSidesSwapped && match->Model().FrameALeft != *n.TeamSidesSwapped) match->SwitchTeamSides();
    if (n.ClearFirst)
        CompetitionData().Team = n.Team;
    else
        CompetitionData().Team.RelayOrder = n.Team.RelayOrder;
    Competition().TeamBout = n.TeamBout;
    engine::SetPeriods();
    if (match) match->State().AssignedTeamBout = n.TeamBout;
    Sheets().SetUpTeamMatch();
    if (match) {
        if (n.TeamAScore) match->ScoreTextChanged(elimination::Team::A, QString::number(*n.TeamAScore));
        if (n.TeamBScore) match->ScoreTextChanged(elimination::Team::B, QString::number(*n.TeamBScore));
    }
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
    CompetitionState& c = Competition();
    if (n.Effect == ImportEffect::TeamMode) {
        c.CompetitionMode = CompetitionMode::Team;
        return;
    }
    if (n.ClearFirst && !MainModule().RestoringStatus) Sheets().ClearAll();
    if (n.Effect == ImportEffect::ClearOnly) {
        c.CompetitionMode = CompetitionMode::SingleBout;
        // A pool the software reports as over keeps its number of fencers; one with no bout
        // left to fence has none.
        c.FencerCount = n.FencerCount;
        engine::SetBoutFormat();
        return;
    }

    competition::CompetitionCounts& p = competition::Counts();
    c.Fencers = n.Fencers;
    c.FencerCount = n.FencerCount;
    c.CompetitionMode = n.Mode;
    if (n.CyranoMatches) CompetitionData().CyranoMatches = *n.CyranoMatches;
    ApplyStrip(n.Strip);
    FormatOptions format = Settings().Format();
    if (n.Mode == CompetitionMode::Pool) {
        format.Kind = FormatKind::Pool;
        Settings().SetFormat(format);
        CompetitionData().Pool.BoutResults = n.BoutResults;
        CompetitionData().Pool.PoolBoutOrder = n.Order;
        pool::Progress().ImportedOrder = n.OrderLines;
        pool::Progress().PoolBoutsDone = n.PoolBoutsDone;
        p.PoolSize = n.FencerCount;
        p.PoolBoutTotal = n.PoolBoutTotal;
        p.FencerListSource = QStringLiteral("FT");
        engine::SetPeriods();
        if (n.SetUpSheet) {
            Sheets().SetUpPool(n.FencerCount);
            // The bouts fenced before the import go onto the sheet's grid and into its counts.
            auto* sheet = competition::Registered<pool::PoolModeSheet>();
            if (sheet && n.PoolBoutsDone > 0) sheet->Sheet().FillPoolSheetFromBouts();
        }
    } else if (n.Mode == CompetitionMode::DirectElimination) {
        format.Kind = FormatKind::DirectElimination;
        if (n.DEFormat) format.De = *n.DEFormat;
        Settings().SetFormat(format);
        DEBoutRecord& final = CompetitionData().DE.DE8Bouts[kDEFinal];
        if (n.DEBout.RightScore)
            final.Fields[elimination::RightScore] = static_cast<std::int16_t>(*n.DEBout.RightScore);
        if (n.DEBout.LeftScore) final.Fields[elimination::LeftScore] = static_cast<std::int16_t>(*n.DEBout.LeftScore);
        final.Fields[elimination::RightWon] = n.DEBout.RightWon ? -1 : 0;
        final.Fields[elimination::LeftWon] = n.DEBout.LeftWon ? -1 : 0;
        p.DETableSize = 8;
        p.DE8BoutNumber = 1;
        p.DE16BoutNumber = 0;
        engine::SetPeriods();
        Sheets().SetUpDETable(8);
    } else if (n.Mode == CompetitionMode::Team) {
        format.Kind = FormatKind::Team;
        Settings().SetFormat(format);
        ApplyTeamMatch(n);
    }
    ApplyBout(n);
    RemoveOldState();
    engine::SaveStatus(QStringLiteral("status"));
    // The status kept aside before this save is of the competition just replaced.
    KeepStatusAsItsOwnCopy();
    ShowNotices(n.Notices, QStringLiteral("Assignment"));
}

}  // namespace kaq::link
