#pragma once
#include <QString>
#include <cstdint>

#include "engine/p_clock.h"

// The bout clock: the count-down of the period on the scoring box's sample clock, its display,
// start and halt, reset, time-up, the non-combativity clock (P-clock) with its display bands,
// and the two interruptions the tick detects from the score (the half-time break and the end
// of a best-of-3 match).
namespace kaq::engine {

// The up-next panel opens in the last minute of a competition bout and closes again while
// both scores stay below the bout's threshold with more than a minute to go. Only pool bouts
// and the two team formats have the panel.
constexpr std::int64_t kUpNextMs = 60000;
bool UpNextApplies();
bool UpNextShouldClose();

// The three clock captions (lblMins, lblColon, lblSecs).
struct ClockCaptions {
    QString Mins;
    QString Colon;
    QString Secs;
    bool operator==(const ClockCaptions&) const = default;
};

// The minutes form (whole minutes, ":", two-digit seconds) from 10 s up or when the time has
// expired; below 10 s the seconds form: seconds, ".", then tenths, or two-digit hundredths when
// `hundredths` (the clock is halted).
ClockCaptions ClockCaptionsFor(std::int64_t timeLeftMs, bool timeExpired, bool hundredths);
// Minutes, ":", two-digit seconds (the tournament link's stopwatch text).
QString MinutesSecondsText(std::int64_t timeLeftMs);
// The P-clock time to go in seconds, at least two digits before the point: "45.3", "05.0".
QString ShotClockTenthsText(std::int64_t toGoMs);
// The same rounded to hundredths: 45326 ms gives "45.33".
QString ShotClockHundredthsText(std::int64_t toGoMs);

// The clock tick, once per poll: lamp timers, half-time break, best-of-3 match end, then (while
// running) the time left, up-next panel, P-clock, time-up, digits and their reports.
void UpdateClock();
// Sets TimeExpired from the time left; at 0 also TimeUpDecided (with a nested input poll so a
// command keyed at that moment acts at once). True when the time is up.
bool CheckTimeUp(std::int64_t msLeft);
// The operator's start/stop toggle; nothing while the board has no control. A start is refused
// while a lamp is lit or scoring is disarmed.
void StartStopClock();
// Halts a running clock whatever window is up: touches, time-up, the automatic P-card, the
// half-time break and the end of a best-of-3 match must stop the time even under a dialog.
void HaltRunningClock();
// The lamp-change halt of the sample processing: halts a running clock and restarts the P-clock.
void HaltClockForTouch();
// The operator's reset to the period length (60 s in the priority minute); only while halted
// and while the board has control.
void ResetClock();
// The same reset without the operator's conditions (the half-time break).
void ResetClockToPeriod();
// The break between periods (the half-time break, and the rest key late in a period): a running
// clock halts, the next period comes up, the time-expired sound plays, the clock is reset to the
// period and the rest minute opens, counted from zero. At most once a bout by the score.
void StartPeriodBreak();

// The P-clock display bands; `whiteText` for the normal band after a reset or restart.
void ApplyPClockBand(PClockBand band, bool whiteText = false);
// Draws the given captions, redrawing only when they differ from those shown.
void ShowClockCaptions(const ClockCaptions& captions);
// lblScoringDisarmed and the touch pipeline's flag together.
void SetScoringDisarmed(bool disarmed);

}  // namespace kaq::engine
