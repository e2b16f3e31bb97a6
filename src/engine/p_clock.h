#pragma once
#include <cstdint>

// The non-combativity clock (P-clock) beside the bout clock: its display band, the automatic
// P-card when it runs out, and the ways of putting it back and restarting it.
namespace kaq::engine {

// The P-clock shows its warning band from 15 s of P-time left.
inline constexpr std::int64_t kPClockWarningMs = 15000;

enum class PClockBand { Normal = 0, Warning = 1, Expired = 2 };

// The band for `remainingMs` of P-time (PCardMs - PClockElapsedMs, not clamped): normal above
// 15 s, warning from 15 s down to 1 ms, expired below that.
PClockBand PClockBandFor(std::int64_t remainingMs);

// Shows `band` unless it is shown already; the warning and expired bands only while the P-card
// button is enabled. True when the band changed.
bool SwitchPClockBand(PClockBand band);

// Brings the P-clock display in line with `remainingMs`. Run out, with "Auto Halt" ticked, the
// automatic P-card comes first: a running clock halts, the time-expired sound plays and the
// P-card is given, once: only when the P-clock had time left before this step (`hadTimeLeft`),
// where P-cards are given at all, and not while a P-card is pending (giving again would take it
// back). True when the band changed; which remotes hear of it is the caller's.
bool FollowPClockBand(std::int64_t remainingMs, bool hadTimeLeft);

// PCardMs - PClockElapsedMs as the last clock tick worked it out.
std::int64_t PClockRemainingMs();

// The P-clock starts again from zero at the time left, its band normal (a touch against a
// red-carded opponent).
void RestartPClock();
// The operator's P-clock reset: the same, with a notice.
void ResetPClock();

// Two ways back to the P-clock of the halt before the latest, when at least two halts are
// recorded since the reset. Each shows a notice and the P-time left, and the band follows.
// After an automatic épée touch is taken back: the P-clock mark stored with that halt.
void RevertPClockToPreviousMark();
// The operator's revert: the fencing time the P-clock had at that halt, counted on from the
// time left now.
void RevertPClockToPreviousElapsed();

}  // namespace kaq::engine
