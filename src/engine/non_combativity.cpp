/*
 * Gives, takes back and steps the P-card levels kept in the shared bout state.
 * ToggleNonCombativity chooses between GivePCard and PCardUndo by the PCardUndoPending flag;
 * giving first stores scores, levels and clock values in one undo record, and undoing copies them
 * back. Manual stepping bypasses that record and moves only a level.
 */
#include "engine/non_combativity.h"

#include <algorithm>

#include "core/board_window.h"
#include "core/kaq_state.h"
#include "engine/bout_actions.h"
#include "engine/bout_change_table.h"
#include "engine/bout_data.h"
#include "engine/bout_end.h"
#include "engine/bout_view.h"
#include "engine/scoreboard_view.h"
#include "engine/status_files.h"
#include "engine/time_defaults.h"

namespace kaq::engine {
namespace {

// One level up, never past the black P-card.
int Raised(int level) {
    return std::min(level + 1, kMaxPCardLevel);
}

// Tested on the level just reached: 1 to 2 and 2 to 3 bring a touch, 0 to 1 and 3 to 4 do not. A
// further card at 4 stays at 4 and brings none.
bool CarriesPenaltyTouch(int level) {
    return level == 2 || level == 3;
}

void GivePCard() {
    auto& bout = Bout();
    const auto& clock = Clock();
    // The record must be filled before any level or touch changes, or the undo would restore the
    // state after the card.
    bout.PCardUndo =
        PCardUndoRecord{static_cast<std::int16_t>(bout.PCardLeft),   static_cast<std::int16_t>(bout.PCardRight),
                        static_cast<std::int16_t>(bout.ScoreLeft),   static_cast<std::int16_t>(bout.ScoreRight),
                        static_cast<std::int32_t>(clock.TimeLeftMs), static_cast<std::int32_t>(clock.PClockMarkMs)};
    bout.PCardUndoPending = true;
    BoutView().NonCombatCaption = "Undo P Card";
    View().ShowShotClock();

    const bool autoPoints = TimeDefaults().PCardAutoPoints;
    // The fencer behind gets the card and the opponent the touch: at 7-9 with the left on level 1,
    // the left goes to 2 and AddPenaltyTouchRight runs. On equal scores both sides go up, and each
    // touch depends on that side's own new level.
    if (bout.ScoreLeft < bout.ScoreRight) {
        bout.PCardLeft = Raised(bout.PCardLeft);
        if (autoPoints && CarriesPenaltyTouch(bout.PCardLeft)) AddPenaltyTouchRight();
    } else if (bout.ScoreLeft > bout.ScoreRight) {
        bout.PCardRight = Raised(bout.PCardRight);
        if (autoPoints && CarriesPenaltyTouch(bout.PCardRight)) AddPenaltyTouchLeft();
    } else {
        bout.PCardLeft = Raised(bout.PCardLeft);
        bout.PCardRight = Raised(bout.PCardRight);
        if (autoPoints && CarriesPenaltyTouch(bout.PCardLeft)) AddPenaltyTouchRight();
        if (autoPoints && CarriesPenaltyTouch(bout.PCardRight)) AddPenaltyTouchLeft();
    }
    View().ShowPCardIndicators();
}

void StepPCard(int& level) {
    if (!Clock().ClockHalted || !BoardFocus().BoardActive) return;
    // Wraps instead of stopping at the top: 3 goes to 4, and 4 goes to 0.
    level = level + 1 > kMaxPCardLevel ? 0 : level + 1;
    View().ShowPCardIndicators();
    SnapshotBoutStatus();
}

// `indicatorsRedrawn`: the redraw of the P-card indicators has sent the P-card message already.
void FinalSteps(bool indicatorsRedrawn) {
    View().PointAtStartButton();
    Board().SetCommandSlider(4);
    RaiseBoutChange(indicatorsRedrawn ? BoutChange{BoutPart::Clock} : BoutChange{BoutPart::Clock, BoutPart::PCards});
    Board().FocusNothing();
}

}  // namespace

bool PCardsApply() {
    const int periods = Clock().PeriodCount;
    return periods == 2 || periods == 3 || Competition().BoutType == BoutType::TeamRelay;
}

void PCardUndo() {
    auto& bout = Bout();
    auto& clock = Clock();
    if (!bout.PCardUndoPending) return;
    const PCardUndoRecord& undo = bout.PCardUndo;
    bout.ScoreLeft = undo.ScoreLeft;
    bout.ScoreRight = undo.ScoreRight;
    bout.PCardLeft = undo.PCardLeft;
    bout.PCardRight = undo.PCardRight;
    clock.PClockMarkMs = undo.PClockMarkMs;
    clock.TimeLeftMs = undo.TimeLeftMs;
    bout.PCardUndoPending = false;
    BoutView().NonCombatCaption = "P Card";
    // The bout clock counts down, so mark minus time left is the P-time used. If that had already
    // run out, the P-clock starts from zero instead of coming back expired: with PCardMs 60000,
    // mark 180000 and time left 120000 the mark becomes 120000, while a mark of 150000 is kept.
    if (clock.PClockMarkMs - clock.TimeLeftMs >= Parameters().PCardMs) clock.PClockMarkMs = clock.TimeLeftMs;

    View().ShowPCardIndicators();
    View().ShowScores();
    View().ShowShotClock();
    // The penalty touches went out to every output when given; taking them back must reach the
    // same outputs, or remotes, replay, the link and crash recovery keep the undone score.
    SnapshotBoutStatus();
    // Follows the restored scores, so the check does not see the withdrawn touches.
    CheckBoutComplete();
    RaiseBoutChange({{BoutPart::Scores}, net_event::TouchTakenBack});
}

void ToggleNonCombativity() {
    const bool apply = PCardsApply();
    if (apply) {
        if (Bout().PCardUndoPending) {
            PCardUndo();
        } else {
            GivePCard();
        }
    }
    // Giving and undoing both redraw the indicators, so whether P-cards apply also tells whether
    // that redraw took place.
    FinalSteps(apply);
}

void StepPCardLeft() {
    StepPCard(Bout().PCardLeft);
}
void StepPCardRight() {
    StepPCard(Bout().PCardRight);
}

}  // namespace kaq::engine
