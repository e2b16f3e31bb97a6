/*
 * Keeps the P-clock as a mark on the countdown of the bout clock: moving the mark restarts or
 * reverts it, and UpdateClock then refreshes the elapsed time from which the remainder is read.
 * The remainder selects a band, and reaching the expired band can halt the bout and give a P-card
 * through ToggleNonCombativity.
 */
#include "engine/p_clock.h"

#include "core/kaq_state.h"
#include "core/message_box.h"
#include "engine/bout_change_table.h"
#include "engine/bout_clock.h"
#include "engine/bout_data.h"
#include "engine/bout_view.h"
#include "engine/non_combativity.h"
#include "engine/scoreboard_view.h"
#include "engine/sounds.h"
#include "engine/time_defaults.h"

namespace kaq::engine {
namespace {

// All conditions are tested before the halt, so the bout is not stopped when no card would follow.
void GiveRunOutPCard(bool hadTimeLeft) {
    if (!TimeDefaults().PCardAutoHalt || !hadTimeLeft || !PCardsApply() || Bout().PCardUndoPending) return;
    HaltRunningClock();
    PlaySlotSound(kTimeExpiredSound);
    ToggleNonCombativity();
}

void SendClockAndPCards() {
    RaiseBoutChange({BoutPart::Clock, BoutPart::PCards});
}

// Both reverts: the new mark, the notice, the tick's redraw, the P-time left and its band.
void RevertPClockTo(std::int64_t mark) {
    // Read before the mark moves, since UpdateClock replaces the elapsed time. A P-clock already
    // run out therefore gives no automatic card here.
    const bool hadTimeLeft = PClockRemainingMs() > 0;
    Clock().PClockMarkMs = mark;
    ShowToast("P-Card clock reverted to previous value", true, 0, "P-Card Shot Clock Reverted");
    UpdateClock();
    const std::int64_t remaining = PClockRemainingMs();
    BoutView().ShotClockText = ShotClockTenthsText(remaining);
    View().ShowShotClock();
    if (FollowPClockBand(remaining, hadTimeLeft)) SendClockAndPCards();
}

// The row of the halt before the latest; null with fewer than two halts since the reset.
const std::array<std::int32_t, 3>* PreviousHalt() {
    const auto& history = Clock().HaltHistory;
    const int n = history[0][0];
    // Row 0 holds the number of halts and the rows from 1 hold the halts, so with n = 3 the latest
    // is row 3 and the one before is row 2.
    return n < 2 ? nullptr : &history[n - 1];
}

}  // namespace

PClockBand PClockBandFor(std::int64_t remainingMs) {
    if (remainingMs > kPClockWarningMs) return PClockBand::Normal;
    if (remainingMs >= 1) return PClockBand::Warning;
    return PClockBand::Expired;
}

bool SwitchPClockBand(PClockBand band) {
    auto& clock = Clock();
    const int state = static_cast<int>(band);
    if (clock.PClockState == state) return false;
    // PClockState stays unchanged on this refusal, so a later call can still show the band once
    // the button is enabled.
    if (band != PClockBand::Normal && !BoutView().NonCombatEnabled) return false;
    ApplyPClockBand(band);
    clock.PClockState = state;
    return true;
}

bool FollowPClockBand(std::int64_t remainingMs, bool hadTimeLeft) {
    const PClockBand band = PClockBandFor(remainingMs);
    if (band == PClockBand::Expired) GiveRunOutPCard(hadTimeLeft);
    return SwitchPClockBand(band);
}

std::int64_t PClockRemainingMs() {
    return Parameters().PCardMs - Clock().PClockElapsedMs;
}

void RestartPClock() {
    auto& clock = Clock();
    clock.PClockMarkMs = clock.TimeLeftMs;
    UpdateClock();
    // Applied directly, not through SwitchPClockBand, which would skip the display when the state
    // is already normal.
    ApplyPClockBand(PClockBand::Normal);
    clock.PClockState = 0;
    SendClockAndPCards();
}

void ResetPClock() {
    ShowToast("P-Card clock reset to " + QString::number(Parameters().PCardMs / 1000), true, 0,
              "P-Card Shot Clock Reset");
    RestartPClock();
}

void RevertPClockToPreviousMark() {
    if (const auto* halt = PreviousHalt()) RevertPClockTo((*halt)[1]);
}

void RevertPClockToPreviousElapsed() {
    // Keeps the P-time used, not the old mark: a halt at 150000 with mark 180000 had used 30000,
    // so with 120000 left now the new mark is 150000.
    if (const auto* halt = PreviousHalt()) RevertPClockTo(Clock().TimeLeftMs + (std::int64_t((*halt)[1]) - (*halt)[0]));
}

}  // namespace kaq::engine
