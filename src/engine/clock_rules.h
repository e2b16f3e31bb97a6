#pragma once
#include "core/competition_sheets.h"

// The bout the mode in use fences, as its sheet answers it (a single bout's without one), under
// the configuration's format and the clock's periods as they stand now. Its clock rules are read
// at the moment each applies, so a format or a period count changed a moment before counts.
namespace kaq::engine {

BoutFormat BoutFormatInUse();
ClockRules ClockRulesInUse();

}  // namespace kaq::engine
