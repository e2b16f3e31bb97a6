#pragma once
#include <cstdint>
#include <functional>
#include <optional>

#include "core/vocabulary.h"

// The priority draw: RunPriority opens the draw window and keeps polling until it has decided.
// The window's buttons pick a side, draw one at random with a four-second flicker, or cancel;
// its two timers (the 100 ms flicker and the decision) run on GetMsTimer and are served by the
// wait loop, so the draw is exercised without a window and without waiting in real time.
namespace kaq::engine {

inline constexpr unsigned kDrawBorderIdle = 0xC0C0C0;       // light grey
inline constexpr unsigned kDrawBorderHighlight = 0xFF0000;  // blue
inline constexpr std::int64_t kFlickerIntervalMs = 100;
inline constexpr std::int64_t kRandomDecisionMs = 4000;
inline constexpr std::int64_t kPickDecisionMs = 500;

struct PriorityDrawState {
    bool Visible = false;                   // frmPriority is shown
    std::optional<Side> PendingSide;        // what the decision will give
    unsigned LeftBorder = kDrawBorderIdle;  // shpLeftBorder, shpRightBorder
    unsigned RightBorder = kDrawBorderIdle;
    bool FlickerOn = false;  // Timer1
    std::int64_t NextFlickerMs = 0;
    bool DecisionOn = false;  // Timer2
    std::int64_t DecisionDueMs = 0;
};

PriorityDrawState& PriorityDraw();

// A uniform number in [0, 1) for the random draw; a fresh, clock-seeded generator by default.
void SetPriorityRandomSource(std::function<double()> source);
// Back to the default source.
void ResetPriorityRandomSource();

// Opens the draw and waits (polling input, the box and the clock) until Priority is set or the
// draw was cancelled. Nothing once the bout is over, and in a team relay before the ninth bout.
void RunPriority();

// The window's activation: the board loses the input, no side pending, borders idle.
void ActivatePriorityWindow();
// The buttons (a click and Enter act alike except for cancel).
void PriorityPickLeft();
void PriorityPickRight();
void PriorityRandom();
void PriorityCancelClick();
void PriorityCancelEnter();
// Runs the flicker ticks and the decision that are due on GetMsTimer.
void ServePriorityTimers();
// The decision: Priority from the pending side, the window gone, the board given back.
void DecidePriority();

// Draw state back to rest (start-up, new bout and tests); hides the window.
void ResetPriorityDraw();

}  // namespace kaq::engine
