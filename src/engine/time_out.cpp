#include "engine/time_out.h"

#include "core/kaq_state.h"
#include "engine/bout_change_table.h"
#include "engine/bout_clock.h"
#include "engine/bout_data.h"
#include "engine/bout_end.h"
#include "engine/clock_rules.h"
#include "engine/priority_draw.h"
#include "engine/repeater_output.h"
#include "engine/status_files.h"

namespace kaq::engine {

void BeginLoopPass() {
    if (Clock().BoutOver) return;
    if (Clock().TimeLeftMs < 1) ResetClock();
    SnapshotBoutStatus();
    UpdateRepeaterLights();
    RaiseWholeBoard();
}

void DecideTimeOut() {
    auto& clock = Clock();
    auto& bout = Bout();
    const auto& competition = Competition();

    const bool tied = bout.ScoreLeft == bout.ScoreRight;
    // While the Reset/Next button flashes the bout is known to be over; a best-of-3 match ends
    // by its own rules.
    if (!bout.NextFlasherOn && competition.BoutType != BoutType::DeBestOf3) CheckBoutComplete();

    const ClockRules rules = ClockRulesInUse();
    if (clock.CurrentPeriod <= clock.PeriodCount && !rules.BoutIsOneRound)
        return;  // the next pass starts the next period

    const bool relayBeforeNinth = rules.BoutIsOneRound && competition.TeamBout < 9 && competition.TeamRelay;
    if (!tied || bout.Priority || relayBeforeNinth) {
        clock.BoutOver = true;
        return;
    }
    clock.PriorityMinute = true;
    RaiseBoutChange({BoutPart::Flags});
    if (!rules.PriorityMinutePastLastPeriod) clock.CurrentPeriod = clock.PeriodCount;
    if (!bout.Priority) RunPriority();
}

}  // namespace kaq::engine
