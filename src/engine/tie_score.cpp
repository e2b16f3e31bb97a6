/*
 * Carries the tie-score question from opening to answer: opening takes the input off the board,
 * choosing records the answer and re-arms scoring, and the answer stays in TheBout() for reading
 * afterwards.
 */
#include "engine/tie_score.h"

#include "core/kaq_state.h"
#include "engine/bout_clock.h"
#include "engine/bout_data.h"

namespace kaq::engine {
void TieScoreOpened() {
    // Cleared on opening, so the answer to an earlier tie cannot pass for this one.
    TheBout().TieAnswer = TieScoreAnswer::None;
    BoardFocus().Flags.PriorityDialogOpen = true;
    BoardFocus().BoardActive = false;
}

void TieScoreChoose(std::optional<Side> priority) {
    if (priority) {
        Bout().Priority = priority;
        TheBout().TieAnswer = priority == Side::Left ? TieScoreAnswer::Left : TieScoreAnswer::Right;
    } else {
        TheBout().TieAnswer = TieScoreAnswer::Cancelled;
    }
    // Touches count again whatever the answer.
    SetScoringDisarmed(false);
}

TieScoreAnswer LastTieScoreAnswer() {
    return TheBout().TieAnswer;
}

}  // namespace kaq::engine
