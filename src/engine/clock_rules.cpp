/*
 * Asks the competition sheets for the bout format on each call and keeps no copy.
 */
#include "engine/clock_rules.h"

#include "core/settings_windows.h"
#include "engine/bout_data.h"

namespace kaq::engine {

BoutFormat BoutFormatInUse() {
    return Sheets().BoutFormatInUse(Settings().Format(), Clock().PeriodCount);
}

ClockRules ClockRulesInUse() {
    return BoutFormatInUse().Clock;
}

}  // namespace kaq::engine
