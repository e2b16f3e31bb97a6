#include "doublestrip/program_side.h"

#include "board/board_procedures.h"
#include "competition/mode_sheet.h"
#include "competition/strip_competition.h"
#include "core/competition_sheets.h"
#include "core/hand_back.h"
#include "core/kaq_state.h"
#include "core/message_box.h"
#include "core/status_store.h"
#include "core/tournament_link.h"
#include "doublestrip/tableau_facts.h"
#include "elimination/de_mode_sheet.h"
#include "engine/bout_actions.h"
#include "engine/bout_data.h"
#include "engine/bout_end.h"
#include "engine/bout_reset.h"
#include "engine/bout_setters.h"
#include "engine/sounds.h"
#include "engine/status_files.h"
#include "engine/time_defaults.h"
#include "pool/partner_result.h"
#include "pool/pool_mode_sheet.h"
#include "pool/pool_progress.h"
#include "settings/competition_format.h"

namespace kaq::doublestrip {

pool::PoolSheet* ProgramSide::Sheet() {
    auto* sheet = competition::Registered<pool::PoolModeSheet>();
    return sheet ? &sheet->Sheet() : nullptr;
}

QString ProgramSide::StripName() const {
    // Strip names travel upper-cased.
    return engine::Defaults().StripName.trimmed().toUpper();
}

CompetitionMode ProgramSide::Mode() const {
    return Competition().CompetitionMode;
}

BoutType ProgramSide::CurrentBoutType() const {
    return Competition().BoutType;
}

Weapon ProgramSide::CurrentWeapon() const {
    return engine::Bout().Weapon;
}

bool ProgramSide::TournamentLinkOn() const {
    return Link().On();
}

FencerRecord ProgramSide::Fencer(int number) const {
    if (number < 1 || number > static_cast<int>(Competition().Fencers.size())) return {};
    return Competition().Fencers[static_cast<std::size_t>(number - 1)];
}

PoolFacts ProgramSide::Pool() const {
    return {pool::Order(), pool::BoutTotal(), competition::Counts().CurrentPoolBout, pool::PoolBoutsToGo()};
}

elimination::DeTableau* ProgramSide::Tableaux() {
    auto* sheet = competition::Registered<elimination::DeModeSheet>();
    return sheet ? &sheet->Tableau() : nullptr;
}

TableauFacts ProgramSide::Tableau() const {
    const elimination::DeTableau* tableau = Tableaux();
    if (!tableau || Mode() != CompetitionMode::DirectElimination) {
        TableauFacts none;
        none.TableSize = 0;
        return none;
    }
    return ReadTableau(*tableau);
}

int ProgramSide::TouchLimit() const {
    return engine::TouchLimit();
}

bool ProgramSide::BoardBoutBegun() const {
    return !engine::BoardBoutUntouched();
}

RecordOutcome ProgramSide::RecordResult(const PartnerResult& result) {
    if (result.TableSize != 0) {
        elimination::DeTableau* tableau = Tableaux();
        if (!tableau || Mode() != CompetitionMode::DirectElimination) return {};
        return {tableau->RecordPartnerResult(SheetResult(result)), false};
    }
    pool::PoolSheet* sheet = Sheet();
    if (Mode() != CompetitionMode::Pool || !sheet) return {};
    const pool::PartnerResultOutcome outcome =
        pool::RecordPartnerResult(*sheet, SheetResult(result), result.MasterWaiting);
    if (outcome.Recorded && Link().On()) {
        const DoneMessage& d = result.Done;
        Link().ReportPartnerResult(result.Bout,
                                   {d.Right.Withdrawn, d.Right.BlackCard, d.Left.Withdrawn, d.Left.BlackCard});
    }
    return {outcome.Recorded, outcome.MasterResumed};
}

void ProgramSide::BoutHandedOut() {
    if (pool::PoolSheet* sheet = Sheet(); sheet && Mode() == CompetitionMode::Pool) sheet->ShowNextBouts();
}

void ProgramSide::BoutReturned(bool masterWaiting) {
    if (Mode() == CompetitionMode::DirectElimination) {
        // A master that had nothing left but the partner's bout fences it now.
        if (elimination::DeTableau* tableau = Tableaux()) tableau->ResumeIfIdle();
        return;
    }
    pool::PoolSheet* sheet = Sheet();
    if (!sheet || Mode() != CompetitionMode::Pool) return;
    // The bout the master waited for is its own again.
    if (masterWaiting) pool::TakeUpFirstOpenBout(*sheet);
    sheet->ShowNextBouts();
}

void ProgramSide::SetUpPartnerBout(const PartnerBout& bout) {
    Sheets().ClearFencerList();
    FencerTable fencers = Competition().Fencers;
    fencers[0] = bout.Right;
    fencers[1] = bout.Left;
    engine::SetWeapon(bout.BoutWeapon, engine::WeaponChange::LoadingBout);
    competition::StripCompetition served{.Mode = bout.Format.Mode.value_or(Competition().CompetitionMode),
                                         .Fencers = fencers,
                                         .FencerCount = 2,
                                         .Format = settings::WithSelected(Settings().Format(), bout.Format.Options),
                                         .PeriodOption = bout.Format.Periods,
                                         .SetUpSheet = true};
    // A one-bout pool, or the final (bout 8 of the flow) of a tableau of 8.
    if (served.Mode == CompetitionMode::Pool)
        served.Counts = {.PoolSize = 2, .PoolBoutTotal = 1, .PoolBoutsToGo = 1};
    else if (served.Mode == CompetitionMode::DirectElimination)
        served.Counts = {.DETableSize = 8, .DE8BoutNumber = 8};
    else
        served.SetUpSheet = false;
    competition::PutCompetitionOnStrip(served);
    engine::SetBoutFormat();
    // The served bout starts at 0-0 on the served format's clock: a warm-up's touches, cards or
    // priority on this board must never enter its result.
    engine::LoadArrivingBout();
    // A restart after a crash finds the served bout with its fencers, not its score alone on a
    // strip that offers itself.
    engine::SaveStatus(QStringLiteral("status"));
}

std::optional<std::pair<ResultSide, ResultSide>> ProgramSide::ServedResult() const {
    // The bout served: pool bout 1, or the final (bout 7) of the tableau of 8.
    int rightFencer = 0, rightScore = 0, leftScore = 0;
    bool rightWon = false, leftWon = false;
    if (Mode() == CompetitionMode::Pool) {
        const PoolBoutRecord& b = CompetitionData().Pool.BoutResults[1];
        rightFencer = b.RightFencer;
        rightScore = b.RightScore;
        leftScore = b.LeftScore;
        rightWon = b.RightWon != 0;
        leftWon = b.LeftWon != 0;
    } else if (Mode() == CompetitionMode::DirectElimination) {
        using namespace elimination;
        const DEBoutRecord& b = CompetitionData().DE.DE8Bouts[7];
        if (!Decided(b)) return std::nullopt;
        rightFencer = Get(b, RightFencer);
        rightScore = Get(b, RightScore);
        leftScore = Get(b, LeftScore);
        rightWon = Get(b, RightWon) != 0;
        leftWon = Get(b, LeftWon) != 0;
    } else {
        return std::nullopt;
    }
    // Fencer 1 is the master's right fencer, on whichever side this strip fenced him.
    const bool oneRight = rightFencer != 2;
    const auto side = [&](int n, bool right) {
        const FencerRecord f = Fencer(n);
        return ResultSide{f.DisplayName,
                          f.LastName,
                          f.FirstName,
                          f.MiddleName,
                          right ? rightScore : leftScore,
                          f.BlackCard != 0,
                          f.Withdrawn != 0,
                          right ? rightWon : leftWon};
    };
    return std::pair{side(1, oneRight), side(2, !oneRight)};
}

void ProgramSide::ClearCompetition() {
    // A sheet that held the input goes with the competition: the board takes the keys back.
    const bool sheetUp = Sheets().AnySheetVisible();
    Sheets().ClearAll();
    engine::SaveStatus(QStringLiteral("status"));
    if (sheetUp) {
        BoardFocus().Flags.SheetOpen = false;
        StartMainAppTimer();
    }
}

void ProgramSide::KeepStatus() {
    engine::SaveStatus(QStringLiteral("status"));
}

void ProgramSide::PlaySound(int slot) {
    engine::PlaySlotSound(slot);
}

void ProgramSide::Notice(const QString& text) {
    // A notice of the double strip never takes a touch or a Next meant for the board.
    ShowToast(text, true, 0, QStringLiteral("Double Strip"), NoticeInput::LeavesKeyboard);
}

}  // namespace kaq::doublestrip
