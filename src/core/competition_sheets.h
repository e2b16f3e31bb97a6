#pragma once
#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "core/provider.h"
#include "core/settings_windows.h"
#include "core/vocabulary.h"

// What the rest of the program asks of the competition sheets and the bout flow (competitors,
// pool, direct elimination and team sheets), which are built after it. The competition's
// dispatcher provides it once and forwards to the sheet of the mode in use; the defaults are a
// strip fencing single bouts only.
class QWidget;

namespace kaq {

struct StatusRecord;
struct StatusFileContent;

// The lines the up-next panel crawls through, as the sheet in use composes them; a line it does
// not give stays as the panel last showed it.
struct UpNextLines {
    std::optional<QString> NextUp;
    std::optional<QString> FollowedBy;
};

// The sheet windows the board brings in front of itself after its own, in order: each that is
// up comes forward and, unless the keys stay on the board, takes them.
struct SheetWindows {
    std::vector<QWidget*> Windows;
    bool TakeKeys = true;
};

// What choosing one period does: one period, a best of three (in a DE "1" is a best of three),
// or nothing (a team's bouts are rounds, not periods).
enum class OnePeriodChoice { OnePeriod, BestOf3, Nothing };

// How the clock runs the bouts a mode fences. The engine, the board and the keys read these rules
// from the mode's answer and never ask which mode it is. A rule holds only where the answer says
// so: the defaults are a bout with none of them.
struct ClockRules {
    // A break at half time in the first period: at half the touches in sabre, at 5 in youth 10.
    bool HalfTimeBreak = false;
    // The minute's rest once a period's time has run out and the bout goes on.
    bool RestBetweenPeriods = false;
    // Fenced as the best of three matches: a match ends at 5, at its time with a winner or at the
    // first touch that decides its priority minute; the board counts the matches as its periods.
    bool BestOf3Matches = false;
    // Each bout is one round of a match: its time running out ends its regulation time whatever
    // the period count, the period does not move on, and the board shows the round, not periods.
    bool BoutIsOneRound = false;
    // The priority minute is fenced past the last period, which then shows as over; otherwise it
    // counts as the last period.
    bool PriorityMinutePastLastPeriod = false;
    // A finished bout starts the configuration's automatic end.
    bool AutoEnd = false;
    // The numbers of periods (1, 2, 3) that the period keys choose.
    std::array<bool, 3> PeriodKeys{};
    OnePeriodChoice ChoosingOnePeriod = OnePeriodChoice::Nothing;
    // The two-period option doubles as youth 10 and is captioned "Y" while that is chosen.
    bool YouthTenOption = false;

    friend bool operator==(const ClockRules&, const ClockRules&) = default;
};

// The kind of bout a mode fences under the configuration's format, whether its referee may give
// P-cards, and how its clock runs.
struct BoutFormat {
    BoutType Type = BoutType::SingleBout;
    bool PCards = false;
    ClockRules Clock;

    friend bool operator==(const BoutFormat&, const BoutFormat&) = default;
};

class CompetitionSheets {
public:
    virtual ~CompetitionSheets() = default;

    // --- windows ---
    // Loads the competitor, file-selector and sheet windows hidden at start-up.
    virtual void PreloadWindows() {}
    virtual void UnloadWindows() {}
    // A pool, DE or team sheet is up.
    virtual bool AnySheetVisible() { return false; }
    // The file-open window's file types step on: both, then competitor lists only, then
    // tournament files only, then both again.
    virtual void StepFileTypes() {}
    // The sheet of `mode` comes up (the DE's window is that of the table it has set up); nothing
    // comes up for a mode without a sheet, or with nothing set up to show.
    virtual void ShowSheet(CompetitionMode /*mode*/) {}
    // Hides every sheet (after an Undo).
    virtual void HideSheets() {}
    // The windows of the sheet in use that the board brings forward; none without a sheet.
    virtual SheetWindows WindowsToRaise() { return {}; }
    // Hides the pool and DE sheets; a team sheet that is up keeps the input and gets the focus:
    // true then.
    virtual bool HideSheetsButTeam() { return false; }
    // frmFencerDataInput, shown without waiting.
    virtual void ShowFencerEntry() {}
    // frmQuickSetup, shown without waiting.
    virtual void ShowQuickSetup() {}
    // The entry window's number list runs 1..16 again and its first `count` name rows show the
    // competitors' display names.
    virtual void EntryRowsFromFencers(int /*count*/) {}
    // After a competition status was read: the sheet of its mode takes its tables from `content`,
    // is set up from them and clears RestoringStatus when it is activated. True when the restored
    // bout goes back to the sides it was shown on. The default has no sheet to activate, so it
    // clears the flag at once.
    virtual bool SetUpRestoredSheet(const StatusFileContent& content);

    // --- the competitors ---
    // A competitor's name was corrected while the competition runs: the sheet in use shows it.
    virtual void ShowCorrectedName(int /*fencer*/) {}
    // The event-type buttons of the competitor entry and quick set-up windows take the board's
    // format caption.
    virtual void ShowChangeTypeCaption(const QString& /*caption*/) {}
    // The file list of a file selector has the focus: the remote's card keys then move in it.
    virtual bool FileListFocused() { return false; }

    // --- the saved status ---
    // Fields of the status record this subsystem owns: copied in when the status is saved and
    // applied when it is restored. Fields nobody owns keep the value they were loaded with.
    virtual void CaptureStatus(StatusRecord& /*status*/) {}
    virtual void RestoreStatus(const StatusRecord& /*status*/) {}

    // --- clearing and setting up a competition ---
    // The configuration chooses the mode alone (its option buttons, or none without fencers).
    // The default writes it; the competition's provider takes it through its own operation.
    virtual void SetCompetitionMode(CompetitionMode mode);
    // The whole competition cleared: the default empties Competition() and CompetitionData() (the
    // relay number 1 while the team format is chosen), tells the network remotes and closes the
    // double strip.
    virtual void ClearAll();
    // Every competitor's names, country and club emptied, the slot marked empty (withdrawn) and
    // no black card; what the tournament software sent stays.
    virtual void ClearFencerList();
    // The sheet of the mode on the strip set up new from the competition as it stands (its
    // fencers and counts); nothing for a mode without a sheet.
    virtual void SetUpNewSheet() {}

    // A new competitor list: every mode's results zeroed (the pool's and both DE tables) and the
    // team's relay order loaded afresh.
    virtual void ClearResults();

    // --- the bout flow ---
    // The bout the mode in use fences under `format`. The default is a single bout's, which has
    // P-cards and rests when it is fenced in more than one period.
    virtual BoutFormat BoutFormatInUse(const FormatOptions& format, int periodCount);
    // A reset of the finished bout (the board un-flipped): the tournament link hears that the
    // bout ended, and the sheet in use records what its mode completes then, shows the next bout
    // and clears the board for it.
    virtual void AnswerBoutReset() {}
    virtual void SkipBout() {}
    virtual UpNextLines UpNext() { return {}; }
    // The bouts still to fence in the sheet in use, as the network remotes show it; 0 without one.
    virtual int BoutsToGo() { return 0; }

    // --- the tournament link ---
    // The assignment's referee, start time and pool or tableau on the sheet of `mode` (a reply
    // may bring a pool and a tableau at once).
    virtual void ShowAssignment(CompetitionMode /*mode*/, const QString& /*referee*/, const QString& /*startTime*/,
                                const QString& /*tableau*/) {}
    // The tournament software has just named the bout on the board: a sheet that waits between
    // bouts (the team's) comes up for it at once.
    virtual void ShowSheetForLinkBout() {}
    // The tournament software acknowledged the end of the bout: a sheet that comes up between
    // bouts (the team's, before its last relay) comes up.
    virtual void AnswerEndAcknowledged() {}
};

inline CompetitionSheets& Sheets() {
    return Provider<CompetitionSheets>::Get();
}

}  // namespace kaq
