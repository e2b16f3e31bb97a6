#include "competition/competition_state.h"

#include "competition/fencer_entry.h"
#include "competition/file_selector.h"
#include "competition/lookup_lists.h"
#include "settings/reset_all.h"

namespace kaq::competition {

CompetitionProgress& Progress() {
    static CompetitionProgress progress;
    return progress;
}

void ResetAll() {
    settings::ResetAll();
    Progress() = {};
    Lookups() = {};
    Entry().Reset();
    DestroySelectors();
}

}  // namespace kaq::competition
