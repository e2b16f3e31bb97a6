#include "core/competition_sheets.h"

#include "core/kaq_state.h"
#include "core/status_store.h"

namespace kaq {

void CompetitionSheets::ClearFencerList() {
    for (FencerRecord& fencer : Competition().Fencers) EmptyFencerSlot(fencer);
}

void CompetitionSheets::ClearAll() {
    Competition() = {};
    CompetitionData() = {};
}

void CompetitionSheets::SetUpSheet(CompetitionMode) {
    MainModule().RestoringStatus = false;
}

}  // namespace kaq
