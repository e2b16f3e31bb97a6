/*
 * Holds the one set of competition counts, made on first use, and puts the settings, counts,
 * look-up lists, entry and file selectors back to a fresh start.
 */
#include "competition/competition_state.h"

#include "competition/fencer_entry.h"
#include "competition/file_selector.h"
#include "competition/lookup_lists.h"
#include "competition/quick_setup.h"
#include "core/reset_all.h"
#include "platform/untraced.h"
#include "settings/reset_all.h"

namespace kaq::competition {

CompetitionCounts& Counts() {
    static CompetitionCounts counts;
    return counts;
}

KAQ_UNTRACED void ResetAll() {
    settings::ResetAll();
    MakeFresh(Counts());
    MakeFresh(Lookups());
    Entry().Reset();
    TheQuickSetup().Reset();
    DestroySelectors();
}

}  // namespace kaq::competition
