#pragma once
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

#include "core/kaq_state.h"
#include "core/vocabulary.h"

// The only way a folder after the engine changes the bout: each setter keeps the engine's rule
// for its part, redraws it once and, when it changes what the crash-recovery snapshot holds
// (scores, cards, priority, sides, clock, weapon, periods), writes the snapshot. The referee's
// own actions (touches, card and weapon keys, the clock) are in bout_actions.h and bout_clock.h.
namespace kaq::engine {

// How a weapon change is asked for.
enum class WeaponChange {
    // A key, a click or a remote's command: taken only while the board or a sheet has the
    // input; refused otherwise, and a refused change leaves the weapon as it was.
    Asked,
    // A whole bout arrives (the tournament link, a partner strip, a restored or recorded bout):
    // its weapon is taken whoever has the input.
    LoadingBout,
};

// Puts `weapon` on the board with all a weapon change does: the contact marks hidden, the
// automatic mute ended, the sound, the picture, the snapshot and the reports. Returns whether
// it was taken.
bool SetWeapon(Weapon weapon, WeaponChange how);

// The scores of the bout; a side not given keeps its score. Scores outside 0..99 are not taken.
// The replay feed hears the bout at once (SetPriority too), unless the live bout is set aside.
void SetScores(std::optional<int> left, std::optional<int> right);
// The matches won (or the team scores) shown beside the scores.
void SetMatchScores(int left, int right);
// The cards as a whole bout brings them (0 none, 1 yellow, 2 red; anything else is none), with
// their colours; a side not given keeps its card. No report goes out: the bout is arriving.
void SetCards(std::optional<int> left, std::optional<int> right);
// The P-card levels (0..4, clamped), drawn.
void SetPCards(int left, int right);
// The priority holder, none for nullopt, with its marks.
void SetPriority(std::optional<Side> holder);
// Scores, cards and priority change sides: a team match's sides switched.
void ExchangeSideValues();

// The clock from a stopwatch text "m:ss" (minutes 0..99, seconds 0..59): the time left, halted
// there, the P-clock restarted from it, the digits drawn and the new time sent to the replay
// feed and the network remotes. Returns false, changing nothing, for any other text and for a
// time past the longest clock the strip writes (LongestClockMs()).
bool SetClockFromText(const QString& stopwatch);
// The P-clock's mark: the time left when it last restarted.
void SetPClockMark(std::int64_t timeLeftMs);
// The period the bout is in, drawn.
void SetCurrentPeriod(int period);
// A bout after a finished one starts with no time-up decided.
void ForgetTimeUp();
// The clock taken as halted or running without starting or stopping it, as a staged board or
// a script of the tools has it.
void SetClockHalted(bool halted);
// The tools' staged boards: the time left, the P-clock's run and the periods, which the tool
// then draws itself.
void StageClock(std::int64_t timeLeftMs, std::int64_t pClockElapsedMs);
void StagePeriods(int current, int count);

// A second reset can no longer bring the first back.
void ForgetUnreset();
// The Reset/Next button's caption, drawn.
void SetResetCaption(const QString& caption);
// Which of the scoreboard's period options can be chosen, drawn.
void EnablePeriodOptions(bool one, bool two, bool three);

// A DE bout fenced as the best of 3: scores per match (left, right, priority holder).
using BestOf3Table = std::array<std::array<std::int16_t, 3>, 3>;
// A recorded DE bout put on the board again to be recorded anew: its scores, its best-of-3
// matches when it had them, and on a level score the winner as priority holder. Nothing is
// drawn: the recorded bouts pass through unseen and PutBoutBack draws the kept one.
struct RecordedBout {
    int Left = 0;
    int Right = 0;
    std::optional<BestOf3Table> BestOf3;
    std::optional<Side> Winner;
};
void LoadRecordedBout(const RecordedBout& bout);
// The best-of-3 matches of the bout just recorded are cleared.
void ClearBestOf3Scores();
// A restored DE's best-of-3 matches, as its status kept them (the crash copy follows the restore).
void RestoreBestOf3Scores(const BestOf3Table& scores);
// The next DE bout starts at its first match.
void StartAtFirstMatch();

// The bout on the board set aside while recorded bouts are put through it, and put back after.
// In between the crash-recovery snapshot keeps the bout set aside; PutBoutBack writes it again.
struct BoutAside {
    BoutStatusRecord Status;
    int PCardLeft = 0;
    int PCardRight = 0;
    int BestOf3Match = 1;
    int BestOf3WinsLeft = 0;
    int BestOf3WinsRight = 0;
    BestOf3Table BestOf3Scores{};
};
BoutAside SetBoutAside();
// The kept bout back on the board; with `bestOf3` its matches won are shown as match scores.
void PutBoutBack(const BoutAside& kept, bool bestOf3);

}  // namespace kaq::engine
