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

}  // namespace kaq
