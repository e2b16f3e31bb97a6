/*
 * Tracks which time windows are open, one bit each, and mirrors whether at least one is open into
 * the board's TimeDialogOpen flag. Marking and opening are separate steps: the Open functions only
 * ask Windows() to show a window, and set no mark themselves.
 */
#include "engine/time_dialogs.h"

#include <bitset>

#include "core/kaq_state.h"
#include "engine/bout_data.h"
#include "platform/untraced.h"

namespace kaq::engine {
namespace {

// Must match the number of TimeDialog enumerators, since a position past the end makes the
// bitset's set and test throw.
constexpr std::size_t kDialogs = 6;
std::bitset<kDialogs> gOpen;

void ShowBreakTakingTheBoard(BreakKind kind) {
    BoardFocus().BoardActive = false;
    Windows().ShowBreak(kind);
}

}  // namespace

void MarkTimeDialogOpen(TimeDialog dialog, bool open) {
    gOpen.set(static_cast<std::size_t>(dialog), open);
    BoardFocus().Flags.TimeDialogOpen = gOpen.any();
}

bool TimeDialogIsOpen(TimeDialog dialog) {
    return gOpen.test(static_cast<std::size_t>(dialog));
}

bool AnyTimeDialogOpen() {
    return gOpen.any();
}

// Untraced: a reset (see core/reset_all.h).
KAQ_UNTRACED void ResetTimeDialogs() {
    gOpen.reset();
    BoardFocus().Flags.TimeDialogOpen = false;
}

void OpenTimeEditor() {
    if (!Clock().ClockHalted) return;
    Windows().ShowTimeEditor();
}

void OpenRestMinute() {
    Clock().RestFromZero = true;
    ShowBreakTakingTheBoard(BreakKind::Rest);
}

void OpenFiveMinuteBreak() {
    ShowBreakTakingTheBoard(BreakKind::FiveMinutes);
}

void OpenTenMinuteBreak() {
    ShowBreakTakingTheBoard(BreakKind::TenMinutes);
}

// Leaves BoardActive as it is, unlike the three breaks above.
void OpenAutoReset() {
    Windows().ShowBreak(BreakKind::AutoReset);
}

}  // namespace kaq::engine
