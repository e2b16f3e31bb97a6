/*
 * Passes the sheets' wishes for the scoreboard and the format options on to the engine and the
 * settings, keeping no state of its own.
 */
#include "sheets/scoreboard_calls.h"

#include "engine/bout_actions.h"
#include "engine/bout_setters.h"
#include "engine/bout_view.h"
#include "engine/scoreboard_view.h"
#include "settings/competition_format.h"

namespace kaq::sheets {

void ShowResetCaption(const QString& caption) {
    engine::SetResetCaption(caption);
}

void LockToPool() {
    settings::CompetitionFormat& format = settings::TheFormat();
    format.SetEnabled(settings::FormatOption::Pool, true);
    format.SetEnabled(settings::FormatOption::DE, false);
    format.SetEnabled(settings::FormatOption::Team, false);
    engine::EnablePeriodOptions(true, false, false);
    // Option 1 is the one left enabled above. SetPeriods takes no argument, so the choice is made
    // before it.
    engine::SelectPeriodOption(1);
    engine::SetPeriods();
}

void FreePeriodOptions() {
    engine::EnablePeriodOptions(true, true, true);
}

}  // namespace kaq::sheets
