#pragma once
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

#include "core/kaq_state.h"
#include "core/vocabulary.h"
#include "engine/lamp_timers.h"
#include "engine/sample_processing.h"
#include "engine/touch_decision.h"
#include "engine/weapon_timings.h"

// The bout on this strip has one owner: everything a touch, a key or the clock changes lives in
// one BoutData. The accessors below and the modules' own (Lamps(), Samples(), LampTimers(),
// Timings() ...) are views of its parts.
namespace kaq::engine {

// The bout clock and the period it counts.
struct ClockState {
    std::int64_t TimeLeftMs = 180000;  // below 1: run out
    bool ClockHalted = true;
    bool TimeExpired = false;  // set when the clock reaches 0; ends the loop's inner pass
    bool BoutOver = false;     // time ran out and the bout has a result
    bool PriorityMinute = false;
    int CurrentPeriod = 1;
    int PeriodCount = 1;
    std::int64_t SampleClock = 0;  // half-milliseconds of the scoring box's sample clock

    std::int64_t TimeLeftAtStartMs = 180000;  // the current or next run counts down from here
    std::int64_t ClockStartMs = 0;            // SampleClock / 2 when the clock last started; 0 while halted
    int ClockResetSecs = 180;                 // seconds of the last reset
    int ClockMins = 3;                        // minutes and seconds last drawn
    int ClockSecs = 0;
    bool TimeUpDecided = false;  // at time-up: priority held or the scores differ
    bool HalfTimeBreakDone = false;
    bool RestFromZero = false;  // the next rest minute counts from zero
    QString LastClockText;      // clock and P-clock texts last sent to the network remotes
    QString LastShotClockText;

    // The non-combativity clock (P-clock): fencing time since the last touch or reset.
    std::int64_t PClockMarkMs = 180000;  // TimeLeftMs when the P-clock last restarted
    std::int64_t PClockElapsedMs = 0;
    int PClockState = 0;  // display band: 0 normal, 1 warning, 2 expired

    // Halts since the last reset: [0][0] the count n (at most 1023); rows 1..n the time left
    // and the P-clock mark at that halt.
    std::array<std::array<std::int32_t, 3>, 1025> HaltHistory{};
};

// The scores, priority and the bout-over flasher of the bout on the board.
struct BoutState {
    int ScoreLeft = 0;
    int ScoreRight = 0;
    std::optional<Side> Priority;  // the holder, if any
    kaq::Weapon Weapon = kaq::Weapon::Foil;
    bool NextFlasherOn = false;  // the Reset/Next button flashes: the bout is complete

    int CardLeft = 0;  // 0 none, 1 yellow, 2 red
    int CardRight = 0;
    int PCardLeft = 0;  // P-card level: 0 none, 1 yellow, 2 red, 3 second red, 4 black
    int PCardRight = 0;
    bool PCardUndoPending = false;  // the last P-card can still be undone
    PCardUndoRecord PCardUndo;
    bool SidesFlipped = false;      // the board shows the fencers swapped
    bool UnresetAvailable = false;  // a second reset in single-bout mode restores the first
    int MatchLeft = 0;              // matches won (or team scores) as shown
    int MatchRight = 0;
    // Recorded bouts pass through the board (SetBoutAside to PutBoutBack): the crash copy keeps
    // the bout set aside.
    bool SetAside = false;

    // A DE bout fenced as the best of 3 matches.
    int BestOf3Match = 1;  // current match, 1..3
    int BestOf3WinsLeft = 0;
    int BestOf3WinsRight = 0;
    bool BestOf3MatchEnded = false;  // the match is closed and the pause window is up
    bool BestOf3Decided = false;
    // Row m-1 for match m: left score, right score, priority holder; never flipped.
    std::array<std::array<std::int16_t, 3>, 3> BestOf3Scores{};
    BestOf3UndoRecord BestOf3Undo;
};

// The verdict on the last double touch in épée, kept so that judging the same lamp action again
// gives the same answer even after its awards changed the scores.
struct DoubleVerdict {
    bool Valid = false;
    bool Counts = false;
    std::int64_t Action = 0;  // FirstTouchSample of the lamp action judged
    int Left = 0;             // the scores the verdict's awards left
    int Right = 0;
};

// The referee's answer in the tie-score window.
enum class TieScoreAnswer { None, Left, Right, Cancelled };

struct BoutData {
    ClockState Clock;
    BoutState Score;
    LampState Lamps;
    SampleState Samples;
    SoftTimers Timers;
    WeaponTimings Timings;
    DoubleVerdict Double;
    TieScoreAnswer TieAnswer = TieScoreAnswer::None;
};

// Constant-initialised, so it is ready before any other static's constructor could reach it.
// clang before 15 cannot evaluate the standard library's string constructor at compile time: the
// fuzz builds, which use it, construct the bout before main instead.
#if defined(__clang__) && __clang_major__ < 15
#define KAQ_BOUT_CONSTINIT
#else
#define KAQ_BOUT_CONSTINIT constinit
#endif

namespace detail {
extern KAQ_BOUT_CONSTINIT BoutData gBout;
}  // namespace detail

// Inline: the sample path reaches the bout dozens of times per sample, 2,000 samples a second.
inline BoutData& TheBout() {
    return detail::gBout;
}
inline ClockState& Clock() {
    return detail::gBout.Clock;
}
inline BoutState& Bout() {
    return detail::gBout.Score;
}
inline LampState& Lamps() {
    return detail::gBout.Lamps;
}
inline SampleState& Samples() {
    return detail::gBout.Samples;
}
inline SoftTimers& LampTimers() {
    return detail::gBout.Timers;
}
inline WeaponTimings& Timings() {
    return detail::gBout.Timings;
}

}  // namespace kaq::engine
