#include "core/competition_sheets.h"

#include "core/bout_engine.h"
#include "core/double_strip.h"
#include "core/kaq_state.h"
#include "core/settings_windows.h"
#include "core/status_store.h"

namespace kaq {

BoutFormat CompetitionSheets::BoutFormatInUse(const FormatOptions&, int periodCount) {
    // The operator chooses any number of periods for a single bout, youth 10 among them.
    const bool periods = periodCount > 1;
    return {BoutType::SingleBout,
            periods,
            {.HalfTimeBreak = true,
             .RestBetweenPeriods = periods,
             .AutoEnd = true,
             .PeriodKeys = {true, true, true},
             .ChoosingOnePeriod = OnePeriodChoice::OnePeriod,
             .YouthTenOption = true}};
}

bool CompetitionSheets::SetUpRestoredSheet(const StatusFileContent&) {
    MainModule().RestoringStatus = false;
    return false;
}

void CompetitionSheets::SetCompetitionMode(CompetitionMode mode) {
    Competition().CompetitionMode = mode;
}

void CompetitionSheets::ClearAll() {
    Competition() = CompetitionState{};
    // A relay number belongs to a team match: the first relay while the team format is chosen, none
    // otherwise. The remotes read it beside the periods.
    if (Settings().Format().Kind == FormatKind::Team) Competition().TeamBout = 1;
    CompetitionData() = CompetitionFiles{};
    DoubleStripLink().Close();
    Engine().RaiseBoutChange({BoutPart::Flags, BoutPart::Clock, BoutPart::PCards, BoutPart::Progress, BoutPart::Names});
}

void CompetitionSheets::ClearFencerList() {
    for (FencerRecord& f : Competition().Fencers) EmptyFencerSlot(f);
}

void CompetitionSheets::ClearResults() {
    CompetitionData().Pool.BoutResults = {};
    CompetitionData().DE.DE8Bouts = {};
    CompetitionData().DE.DE16Bouts = {};
}

}  // namespace kaq
