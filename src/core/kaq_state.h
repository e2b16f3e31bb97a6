#pragma once
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

#include "core/vocabulary.h"

// The state the main module shares with every subsystem. Each struct is reached through its
// one accessor; a window reads it to show it and calls operations to change it.

namespace kaq {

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
    QString CyranoTimeSent;     // clock text ("m:ss") last reported to the tournament link

    // The non-combativity clock (P-clock): fencing time since the last touch or reset.
    std::int64_t PClockMarkMs = 180000;  // TimeLeftMs when the P-clock last restarted
    std::int64_t PClockElapsedMs = 0;
    int PClockState = 0;  // display band: 0 normal, 1 warning, 2 expired

    // Halts since the last reset: [0][0] the count n (at most 1023); rows 1..n the time left
    // and the P-clock mark at that halt.
    std::array<std::array<std::int32_t, 3>, 1025> HaltHistory{};
};

// The state before the last P-card, so that it can be undone.
struct PCardUndoRecord {
    std::int16_t PCardLeft = 0;
    std::int16_t PCardRight = 0;
    std::int16_t ScoreLeft = 0;
    std::int16_t ScoreRight = 0;
    std::int32_t TimeLeftMs = 0;
    std::int32_t PClockMarkMs = 0;
};

// The board at the end of the last closed best-of-3 match, in the orientation shown.
struct BestOf3UndoRecord {
    std::int16_t ScoreLeft = 0;
    std::int16_t ScoreRight = 0;
    std::int32_t TimeLeftMs = 0;
    std::int16_t Priority = 0;
    std::int16_t CardLeft = 0;
    std::int16_t CardRight = 0;
    std::int16_t BestOf3WinsLeft = 0;
    std::int16_t BestOf3WinsRight = 0;
    std::int16_t BestOf3Match = 0;
    bool PriorityMinute = false;
};

// The crash-recovery snapshot of the running bout, left and right as displayed.
struct BoutStatusRecord {
    std::int16_t PeriodCount = 1;
    std::int16_t CurrentPeriod = 1;
    bool BoutOver = false;
    bool PriorityMinute = false;
    QString ScoreLeftText = "0";
    QString ScoreRightText = "0";
    std::int16_t CardLeft = 0;
    std::int16_t CardRight = 0;
    bool PriorityRight = false;
    bool PriorityLeft = false;
    std::int32_t TimeLeftMs = 180000;
    std::int32_t TimeLeftAtStartMs = 180000;
    kaq::Weapon Weapon = kaq::Weapon::Foil;
    bool SidesFlipped = false;
    std::int16_t PClockState = 0;
    std::int32_t PClockMarkMs = 180000;
    std::int16_t PCardRight = 0;  // the snapshot leaves both P-card levels 0
    std::int16_t PCardLeft = 0;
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

// One competitor as the scoreboard shows it; fencer number n (1..16) is entry n - 1.
struct FencerRecord {
    QString LastName;
    QString FirstName;
    QString MiddleName;
    QString DisplayName;
    QString CountryCode;
    QString FlagName;  // flag picture file, extension included
    QString ClubName;
    QString ClubAbbrev;  // base name of the club logo picture
    // Kept as the tournament software sent them and saved with the status.
    QString FTText1;
    QString FTText2;
    std::int16_t Withdrawn = 0;  // -1 withdrawn (or an empty slot), 0 fencing
    std::int16_t BlackCard = 0;  // -1 only when removed by a black card
    QString FTFencerID;
    std::int16_t FTFlag = 0;
};

// What kind of bout the board runs.
struct CompetitionState {
    kaq::CompetitionMode CompetitionMode = kaq::CompetitionMode::SingleBout;
    kaq::BoutType BoutType = kaq::BoutType::SingleBout;
    int TeamBout = 0;        // current bout of a team match, 1..9 (10 finished)
    bool TeamRelay = false;  // the team format is the relay to 45
    int FencerCount = 0;     // fencers of the competition
    std::array<FencerRecord, 16> Fencers{};
    // The pool's place order: entry i is a copy of the fencer placed i + 1 (empty slots last).
    std::array<FencerRecord, 16> RankedFencers{};
};

// Empties one slot as every clearing does: names, country, flag and club gone, Withdrawn -1 (an
// empty slot), BlackCard 0. The fields the tournament software sent stay with the slot.
void EmptyFencerSlot(FencerRecord& fencer);

// The main module's own bookkeeping.
struct MainState {
    bool StartingUp = false;
    bool NetworkStarted = false;
    bool TaskbarShown = true;
    QString OSVersionName;
    int OSMajorVersion = 0;
    bool RestoringStatus = false;  // the sheets and board are being refilled from a saved state
};

// The dialog-open flags that take the operator's input away from the scoreboard.
struct DialogFlags {
    bool SheetOpen = false;
    bool SoundSettingsOpen = false;
    bool TimeDefaultsOpen = false;
    bool AboutOpen = false;
    bool ScoreSheetMode = false;
    bool TimeDialogOpen = false;
    bool PriorityDialogOpen = false;
    bool RemoteSettingsOpen = false;
    bool ConfirmOpen = false;
    bool MessageOpen = false;
};

struct BoardActiveState {
    bool BoardActive = true;
    DialogFlags flags;
};

ClockState& Clock();
BoutState& Bout();
CompetitionState& Competition();
MainState& MainModule();
BoardActiveState& BoardFocus();

// Back to the values of a fresh start (tests).
void ResetSharedState();

}  // namespace kaq
