/*
 * Picks the bout format a competition mode plays by, handing each mode to the code that owns its
 * rules.
 */
#include "support/mode_bout_formats.h"

#include "core/kaq_state.h"
#include "elimination/de_mode_sheet.h"
#include "elimination/team_mode_sheet.h"
#include "pool/pool_mode_sheet.h"

namespace kaq::test {

BoutFormat ModeBoutFormat(CompetitionMode mode, const FormatOptions& format, int periodCount) {
    switch (mode) {
    // The only mode here that uses periodCount; the others ignore it.
    case CompetitionMode::SingleBout: return CompetitionSheets{}.BoutFormatInUse(format, periodCount);
    case CompetitionMode::Pool: return pool::PoolBoutFormat();
    case CompetitionMode::DirectElimination: return elimination::DeBoutFormat(format);
    case CompetitionMode::Team: return elimination::TeamBoutFormat(format);
    }
    // Reached only by a value outside the four modes.
    return {};
}

// Reads the mode at each call, so set it first.
BoutFormat BoutFormatOfModeInUse(const FormatOptions& format, int periodCount) {
    return ModeBoutFormat(Competition().CompetitionMode, format, periodCount);
}

}  // namespace kaq::test
