#include "core/kaq_state.h"

namespace kaq {
namespace {
ClockState gClock;
BoutState gBout;
CompetitionState gCompetition;
MainState gMain;
BoardActiveState gBoardFocus;
}  // namespace

ClockState& Clock() {
    return gClock;
}
BoutState& Bout() {
    return gBout;
}
CompetitionState& Competition() {
    return gCompetition;
}
MainState& MainModule() {
    return gMain;
}
BoardActiveState& BoardFocus() {
    return gBoardFocus;
}

void ResetSharedState() {
    gClock = {};
    gBout = {};
    gCompetition = {};
    gMain = {};
    gBoardFocus = {};
}

}  // namespace kaq
