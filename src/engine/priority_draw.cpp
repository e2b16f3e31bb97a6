#include "engine/priority_draw.h"

#include <QRandomGenerator>
#include <utility>

#include "core/board_active.h"
#include "core/board_window.h"
#include "core/flush_keys.h"
#include "core/kaq_state.h"
#include "core/main_loop.h"
#include "core/ms_timer.h"
#include "core/operator_input.h"
#include "core/reset_all.h"
#include "engine/bout_change_table.h"
#include "engine/bout_clock.h"
#include "engine/bout_data.h"
#include "engine/bout_view.h"
#include "engine/bout_windows.h"
#include "engine/scoreboard_view.h"
#include "engine/touch_decision.h"

namespace kaq::engine {
namespace {

PriorityDrawState gDraw;

double SystemRandom() {
    // A fresh generator seeded from the system for every draw.
    return QRandomGenerator::securelySeeded().generateDouble();
}

std::function<double()> gRandom = SystemRandom;
bool gRandomIsSystem = true;  // gRandom is SystemRandom

void BordersIdle() {
    gDraw.LeftBorder = kDrawBorderIdle;
    gDraw.RightBorder = kDrawBorderIdle;
}

void Highlight(Side side) {
    gDraw.LeftBorder = side == Side::Left ? kDrawBorderHighlight : kDrawBorderIdle;
    gDraw.RightBorder = side == Side::Right ? kDrawBorderHighlight : kDrawBorderIdle;
}

void StartDecision(std::int64_t intervalMs) {
    gDraw.DecisionOn = true;
    gDraw.DecisionDueMs = GetMsTimer() + intervalMs;
}

void MarksFor(std::optional<Side> priority) {
    auto& view = BoutView();
    view.PriorityLeftColour =
        priority == Side::Left ? kPriorityHolder : (priority == Side::Right ? kPriorityOther : kDarkGrey);
    view.PriorityRightColour =
        priority == Side::Right ? kPriorityHolder : (priority == Side::Left ? kPriorityOther : kDarkGrey);
    View().ShowPriorityMarks();
}

void HideWindow() {
    gDraw.Visible = false;
    Windows().HidePriorityWindow();
}

void FlickerTick() {
    const Side next = gDraw.PendingSide == Side::Left ? Side::Right : Side::Left;
    gDraw.PendingSide = next;
    // The highlighted border is always the side the decision would give now, so the side last
    // shown in blue is the one that wins.
    Highlight(next);
}

}  // namespace

PriorityDrawState& PriorityDraw() {
    return gDraw;
}

void SetPriorityRandomSource(std::function<double()> source) {
    gRandomIsSystem = !source;
    gRandom = source ? std::move(source) : std::function<double()>(SystemRandom);
}

// Untraced: a reset (see core/reset_all.h). The source is set again only when a test changed it:
// making and dropping the function objects would count as coverage after every fuzz case.
KAQ_UNTRACED void ResetPriorityRandomSource() {
    if (!gRandomIsSystem) SetPriorityRandomSource({});
}

void ActivatePriorityWindow() {
    BoardFocus().Flags.PriorityDialogOpen = true;
    BoardFocus().BoardActive = false;
    Bout().Priority.reset();
    gDraw.PendingSide.reset();
    BordersIdle();
    MarksFor(std::nullopt);
}

void RunPriority() {
    const auto& comp = Competition();
    if (Clock().BoutOver) return;
    if (comp.BoutType == BoutType::TeamRelay && comp.TeamBout != 9) return;

    auto& bout = Bout();
    auto& flags = BoardFocus().Flags;
    bout.Priority.reset();
    RaiseBoutChange({BoutPart::Flags});
    flags.PriorityDialogOpen = true;

    bool shown = false;
    while (!bout.Priority && flags.PriorityDialogOpen) {
        // Scoring armed again before the window comes, then the decision and its flicker: the
        // polls find these, no event brings them.
        if (!shown || gDraw.DecisionOn) PollSoon();
        PollOnce();
        ServePriorityTimers();
        // The window comes once scoring is armed again after the time-up wait.
        if (!shown && !bout.Priority && flags.PriorityDialogOpen && !Lamps().ScoringDisarmed) {
            shown = true;
            ActivatePriorityWindow();
            gDraw.Visible = true;
            Windows().ShowPriorityWindow();
        }
    }
}

void PriorityPickLeft() {
    gDraw.PendingSide = Side::Left;
    Highlight(Side::Left);
    StartDecision(kPickDecisionMs);
}

void PriorityPickRight() {
    gDraw.PendingSide = Side::Right;
    Highlight(Side::Right);
    StartDecision(kPickDecisionMs);
}

void PriorityRandom() {
    const double r = gRandom();
    gDraw.PendingSide = static_cast<int>(2 * r) == 0 ? Side::Left : Side::Right;
    StartDecision(kRandomDecisionMs);
    gDraw.FlickerOn = true;
    gDraw.NextFlickerMs = GetMsTimer() + kFlickerIntervalMs;
}

void PriorityCancelClick() {
    HideWindow();
    gDraw.PendingSide.reset();
    Bout().Priority.reset();
    auto& clock = Clock();
    clock.PriorityMinute = false;
    if (clock.TimeLeftMs < 1) clock.TimeLeftMs = 1;
    clock.TimeExpired = false;
    BordersIdle();
    StartDecision(kPickDecisionMs);
}

void PriorityCancelEnter() {
    BordersIdle();
    gDraw.PendingSide.reset();
    StartDecision(kPickDecisionMs);
}

void ServePriorityTimers() {
    const std::int64_t now = GetMsTimer();
    // Flicker ticks due up to now, or up to the decision when that comes first.
    const bool decisionDue = gDraw.DecisionOn && now >= gDraw.DecisionDueMs;
    const std::int64_t flickerUntil = decisionDue ? gDraw.DecisionDueMs : now;
    while (gDraw.FlickerOn && gDraw.NextFlickerMs <= flickerUntil) {
        FlickerTick();
        gDraw.NextFlickerMs += kFlickerIntervalMs;
    }
    if (decisionDue) DecidePriority();
}

void DecidePriority() {
    gDraw.FlickerOn = false;
    gDraw.DecisionOn = false;
    auto& bout = Bout();
    bout.Priority = gDraw.PendingSide;
    SetScoringDisarmed(false);
    HideWindow();
    BoardFocus().Flags.PriorityDialogOpen = false;
    MarksFor(bout.Priority);

    RaiseBoutChange({BoutPart::Scores});

    UpdateBoardActive();
    Board().SetCommandSlider(4);
    Input().PollInput();
    FlushKeys();
}

// Untraced: a reset (see core/reset_all.h).
KAQ_UNTRACED void ResetPriorityDraw() {
    const bool wasVisible = gDraw.Visible;
    MakeFresh(gDraw);
    if (wasVisible) Windows().HidePriorityWindow();
}

}  // namespace kaq::engine
