/*
 * Changes the time left on the bout clock and starts rest breaks. The three step keys share Step,
 * which acts only on a halted clock, while SetClockTime also takes a running one and moves its
 * start mark. Both paths refresh the captions, raise the change and then run the bout-end test on
 * the new time.
 */
#include "engine/clock_steps.h"

#include <algorithm>
#include <cstdint>

#include "core/board_window.h"
#include "core/kaq_state.h"
#include "engine/bout_change_table.h"
#include "engine/bout_clock.h"
#include "engine/bout_data.h"
#include "engine/bout_end.h"
#include "engine/bout_windows.h"
#include "engine/box_transport.h"
#include "engine/status_files.h"
#include "platform/key_state.h"

namespace kaq::engine {
namespace {

constexpr int kBackspaceKey = 8;
constexpr std::int64_t kRestBreakWindowMs = 15000;
constexpr int kMaxHaltRow = 1023;

// Adds first, then takes a whole turn of the digit back. One second added at 2:59.4 gives 179400 +
// 1000 - 60000 = 120400 ms, which is 2:00.4, so the fraction of a second survives.
void Step(std::int64_t addMs, bool wraps, std::int64_t wrapMs, bool focusNothing) {
    auto& clock = Clock();
    if (!clock.ClockHalted) return;
    clock.TimeLeftMs += addMs;
    if (wraps) clock.TimeLeftMs -= wrapMs;
    clock.TimeLeftAtStartMs = clock.TimeLeftMs;
    clock.ClockMins = static_cast<int>(clock.TimeLeftMs / 1000 / 60);
    clock.ClockSecs = static_cast<int>((clock.TimeLeftMs / 1000) % 60);
    ShowClockCaptions(ClockCaptionsFor(clock.TimeLeftMs, clock.TimeExpired, false));

    RaiseBoutChange({BoutPart::Clock, BoutPart::PCards, BoutPart::Stopwatch});
    // Added time reopens a bout the main loop had declared over.
    clock.BoutOver = false;
    // Both flags are cleared before CheckBoutComplete, so that it judges the new time afresh, and
    // the snapshot is taken after its verdict.
    clock.TimeUpDecided = false;
    // A Backspace pressed before the step must not count as a new press for the key scan.
    platform::Keys().Query(kBackspaceKey);
    if (focusNothing) Board().FocusNothing();
    CheckBoutComplete();
    SnapshotBoutStatus();
}

}  // namespace

void StepMinutes() {
    const auto& clock = Clock();
    Step(60000, clock.ClockMins + 1 > 9, 600000, false);
}

void StepSeconds() {
    const auto& clock = Clock();
    Step(1000, clock.ClockSecs + 1 > 59, 60000, false);
}

void AddTenSeconds() {
    const auto& clock = Clock();
    Step(10000, clock.ClockSecs + 10 > 59, 60000, true);
}

void SetClockTime(std::int64_t timeLeftMs) {
    auto& clock = Clock();
    clock.TimeLeftMs = timeLeftMs;
    clock.TimeLeftAtStartMs = timeLeftMs;
    if (!clock.ClockHalted) {
        // The running count starts again here, from the time set.
        CatchUpSampleClock();
        // Two samples make a millisecond, so a sample clock of 240000 gives a start mark of 120000
        // ms.
        clock.ClockStartMs = clock.SampleClock / 2;
    }
    clock.ClockMins = static_cast<int>(timeLeftMs / 1000 / 60);
    clock.ClockSecs = static_cast<int>((timeLeftMs / 1000) % 60);
    ShowClockCaptions(ClockCaptionsFor(timeLeftMs, clock.TimeExpired, clock.ClockHalted));
    // A value given to the clock, as a step's: the tournament link tells it unless told already.
    RaiseBoutChange({BoutPart::Clock, BoutPart::Stopwatch});

    auto& history = clock.HaltHistory;
    // Cell [0][0] holds the number of the last row written, so entries begin at row 1. Once row
    // 1023 is reached, each new entry overwrites it.
    const int n = std::min(history[0][0] + 1, kMaxHaltRow);
    history[0][0] = n;
    history[n][0] = static_cast<std::int32_t>(timeLeftMs);
    history[n][1] = static_cast<std::int32_t>(clock.PClockMarkMs);

    CheckBoutComplete();
    // A time of zero leaves the expired flag as it was.
    if (timeLeftMs > 0) clock.TimeExpired = false;
}

void ShowRestPeriod() {
    BoardFocus().BoardActive = false;
    Windows().ShowBreak(BreakKind::Rest);
}

void RestBreak() {
    auto& clock = Clock();
    if (clock.ClockHalted) {
        // Set before the window is shown, because the countdown reads it on activation to skip the
        // head start.
        clock.RestFromZero = true;
        ShowRestPeriod();
        return;
    }
    // With 14999 ms left in period 1 of 3 the break starts; with exactly 15000 ms, in the last
    // period or in a one-period bout, the key does nothing.
    if (clock.TimeLeftMs >= kRestBreakWindowMs || clock.PeriodCount <= 1 || clock.CurrentPeriod == clock.PeriodCount)
        return;
    StartPeriodBreak();
}

}  // namespace kaq::engine
