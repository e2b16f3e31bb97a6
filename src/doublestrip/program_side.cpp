#include "doublestrip/program_side.h"

#include "board/board_procedures.h"
#include "core/competition_sheets.h"
#include "core/kaq_state.h"
#include "core/message_box.h"
#include "core/status_store.h"
#include "core/tournament_link.h"
#include "doublestrip/pool_result.h"
#include "engine/bout_actions.h"
#include "engine/bout_data.h"
#include "engine/sounds.h"
#include "engine/time_defaults.h"
#include "pool/pool_progress.h"
#include "competition/mode_sheet.h"
#include "pool/pool_mode_sheet.h"
#include "settings/competition_format.h"

namespace kaq::doublestrip {

pool::PoolSheet* ProgramSide::Sheet() {
    auto* sheet = dynamic_cast<pool::PoolModeSheet*>(competition::SheetFor(CompetitionMode::Pool));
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
    return {pool::Order(), pool::BoutTotal(), pool::Counts().CurrentPoolBout, pool::PoolBoutsToGo()};
}

TableauFacts ProgramSide::Tableau() const {
    // The tableaux are not part of this program yet: nothing of theirs is handed out.
    TableauFacts none;
    none.TableSize = 0;
    return none;
}

bool ProgramSide::RecordResult(const PartnerResult& result) {
    pool::PoolSheet* sheet = Sheet();
    if (result.TableSize != 0 || Mode() != CompetitionMode::Pool || !sheet) return false;
    return RecordPoolResult(*sheet, result, result.MasterWaiting).MasterResumed;
}

void ProgramSide::BoutHandedOut() {
    if (pool::PoolSheet* sheet = Sheet(); sheet && Mode() == CompetitionMode::Pool) sheet->ShowNextBouts();
}

void ProgramSide::BoutReturned(bool masterWaiting) {
    pool::PoolSheet* sheet = Sheet();
    if (!sheet || Mode() != CompetitionMode::Pool) return;
    if (masterWaiting) {
        // The bout the master waited for is its own again.
        const pool::OrderTable& order = pool::Order();
        for (int i = 0; i < pool::BoutTotal(); ++i) {
            if (order[i][0] > 0 && order[i][1] > 0) {
                pool::Counts().CurrentPoolBout = i + 1;
                board::ShowFencers(order[i][0], order[i][1]);
                break;
            }
        }
    }
    sheet->ShowNextBouts();
}

void ProgramSide::SetUpPartnerBout(const PartnerBout& bout) {
    Sheets().ClearFencerList();
    Competition().Fencers[0] = bout.Right;
    Competition().Fencers[1] = bout.Left;
    engine::SetWeapon(bout.BoutWeapon);
    for (settings::FormatOption option : bout.Format.Options) settings::TheFormat().Select(option);
    if (bout.Format.Mode) Competition().CompetitionMode = *bout.Format.Mode;
    if (bout.Format.Periods) engine::SelectPeriodOption(*bout.Format.Periods);
    engine::SetPeriods();
    Competition().FencerCount = 2;
    if (Competition().CompetitionMode == CompetitionMode::Pool) {
        pool::Counts().PoolSize = 2;
        pool::Counts().PoolBoutTotal = pool::Counts().PoolBoutsToGo = 1;
        Sheets().SetUpPool(2);
    } else if (Competition().CompetitionMode == CompetitionMode::DirectElimination) {
        pool::Counts().DETableSize = 8;
        pool::Counts().DE8BoutNumber = 8;
        Sheets().SetUpDETable(8);
    }
    engine::SetBoutFormat();
}

std::optional<std::pair<ResultSide, ResultSide>> ProgramSide::ServedResult() const {
    if (Mode() != CompetitionMode::Pool) return std::nullopt;
    const PoolBoutRecord& b = CompetitionData().Pool.BoutResults[1];
    // Fencer 1 is the master's right fencer, on whichever side this strip fenced him.
    const bool oneRight = b.RightFencer != 2;
    const auto side = [&](int n, bool right) {
        const FencerRecord f = Fencer(n);
        return ResultSide{f.DisplayName,   f.LastName,      f.FirstName,  f.MiddleName,
                          right ? b.RightScore : b.LeftScore, f.BlackCard != 0, f.Withdrawn != 0,
                          (right ? b.RightWon : b.LeftWon) != 0};
    };
    return std::pair{side(1, oneRight), side(2, !oneRight)};
}

void ProgramSide::ClearCompetition() {
    Sheets().ClearAll();
}

void ProgramSide::HideSheets() {
    Sheets().HideSheets();
}

void ProgramSide::PlaySound(int slot) {
    engine::PlaySlotSound(slot);
}

void ProgramSide::Notice(const QString& text) {
    ShowToast(text, true, 0, QStringLiteral("Double Strip"));
}

}  // namespace kaq::doublestrip
