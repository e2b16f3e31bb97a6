/*
 * Holds the shared state in three file-local objects handed out by reference, so callers all
 * change the same instance.
 */
#include "core/kaq_state.h"

namespace kaq {
namespace {
CompetitionState gCompetition;
MainState gMain;
BoardActiveState gBoardFocus;
}  // namespace

CompetitionState& Competition() {
    return gCompetition;
}
MainState& MainModule() {
    return gMain;
}
BoardActiveState& BoardFocus() {
    return gBoardFocus;
}

void EmptyFencerSlot(FencerRecord& fencer) {
    for (QString* text : {&fencer.LastName, &fencer.FirstName, &fencer.MiddleName, &fencer.DisplayName,
                          &fencer.CountryCode, &fencer.FlagName, &fencer.ClubName, &fencer.ClubAbbrev})
        text->clear();
    // The record's default 0 would read as a fencer still fencing, so emptying sets -1.
    fencer.Withdrawn = -1;
    fencer.BlackCard = 0;
}

}  // namespace kaq
