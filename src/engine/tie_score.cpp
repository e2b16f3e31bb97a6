#include "engine/tie_score.h"

#include "core/kaq_state.h"
#include "engine/bout_clock.h"

namespace kaq::engine {
namespace {

TieScoreAnswer gAnswer = TieScoreAnswer::None;

}  // namespace

void TieScoreOpened() {
    gAnswer = TieScoreAnswer::None;
    BoardFocus().flags.PriorityDialogOpen = true;
    BoardFocus().BoardActive = false;
}

void TieScoreChoose(int priority) {
    if (priority == -1 || priority == 1) {
        Bout().Priority = priority;
        gAnswer = priority == -1 ? TieScoreAnswer::Left : TieScoreAnswer::Right;
    } else {
        gAnswer = TieScoreAnswer::Cancelled;
    }
    // Touches count again whatever the answer.
    SetScoringDisarmed(false);
}

TieScoreAnswer LastTieScoreAnswer() { return gAnswer; }

}  // namespace kaq::engine
