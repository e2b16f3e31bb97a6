#pragma once
#include <QString>
#include <cstdint>

// The state the main module shares with every subsystem. Each struct is reached through its
// one accessor; a window reads it to show it and calls operations to change it.

namespace kaq {

// The bout clock and the period it counts.
struct ClockState {
    std::int64_t TimeLeftMs = 180000;  // below 1: run out
    bool ClockHalted = true;
    bool TimeExpired = false;          // set when the clock reaches 0; ends the loop's inner pass
    bool BoutOver = false;             // time ran out and the bout has a result
    bool PriorityMinute = false;
    int CurrentPeriod = 1;
    int PeriodCount = 1;
    std::int64_t SampleClock = 0;      // half-milliseconds of the scoring box's sample clock
};

// The scores, priority and the bout-over flasher of the bout on the board.
struct BoutState {
    int ScoreLeft = 0;
    int ScoreRight = 0;
    int Priority = 0;                  // -1 left, 0 none, 1 right
    int Weapon = 0;                    // 0 foil, 1 epee, 2 sabre
    bool NextFlasherOn = false;        // the Reset/Next button flashes: the bout is complete
};

// What kind of bout the board runs.
struct CompetitionState {
    int CompetitionMode = 0;           // 0 single bout, 1 pool, 2 DE, 3 team
    int BoutType = 1;                  // 1 single .. 8 DE youth 10
    int TeamBout = 0;                  // current bout of a team match, 1..9 (10 finished)
    bool TeamRelay = false;            // the team format is the relay to 45
};

// The main module's own bookkeeping.
struct MainState {
    bool StartingUp = false;
    bool NetworkStarted = false;
    int ReportSeq = 0;
    bool TaskbarShown = true;
    QString OSVersionName;
    int OSMajorVersion = 0;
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
