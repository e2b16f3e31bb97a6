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

void TieScoreChoose(std::optional<Side> priority) {
    if (priority) {
        Bout().Priority = priority;
        gAnswer = priority == Side::Left ? TieScoreAnswer::Left : TieScoreAnswer::Right;
    } else {
        gAnswer = TieScoreAnswer::Cancelled;
    }
    // Touches count again whatever the answer.
    SetScoringDisarmed(false);
}

TieScoreAnswer LastTieScoreAnswer() {
    return gAnswer;
}

}  // namespace kaq::engine
