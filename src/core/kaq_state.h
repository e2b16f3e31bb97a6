#pragma once
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

#include "core/bout_change.h"
#include "core/vocabulary.h"

// The state the main module shares with every subsystem, and the records of the bout that the
// status files store. Each struct is reached through its one accessor; a window reads it to show
// it and calls operations to change it. The bout itself is the engine's (engine/bout_data.h).

namespace kaq {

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
    QString ScoreLeftText = QStringLiteral("0");
    QString ScoreRightText = QStringLiteral("0");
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
    bool operator==(const FencerRecord&) const = default;
};

// The most a team match's count of bouts reaches: 10 once the match is over, 11 once its sheet came
// up again over a board still at its end (it then offers Make Final instead of coming up).
inline constexpr int kMostTeamBout = 11;

// What kind of bout the board runs.
struct CompetitionState {
    kaq::CompetitionMode CompetitionMode = kaq::CompetitionMode::SingleBout;
    kaq::BoutType BoutType = kaq::BoutType::SingleBout;
    int TeamBout = 0;        // current bout of a team match, 1..9 (10 finished, at most kMostTeamBout)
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
    // The loop: a stop asked for, the bound a poll asked on the next wait, and how many waits for
    // an answer run inside one another.
    bool StopRequested = false;
    std::optional<int> AskedWithinMs;
    int PollWaitDepth = 0;
    ChangeSender ChangesBy = ChangeSender::Strip;  // who makes the bout's changes now
    bool BackdropKept = false;  // "Black Background": the black backdrop stays behind the board
    bool ToastShowing = false;
    QString AveragePollText;  // the loop's average pass time, as the About window shows it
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
    DialogFlags Flags;
};

CompetitionState& Competition();
MainState& MainModule();
BoardActiveState& BoardFocus();

}  // namespace kaq
