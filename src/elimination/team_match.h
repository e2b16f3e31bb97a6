#pragma once
#include <QDateTime>
#include <QObject>
#include <QString>
#include <array>

#include "core/competition_sheets.h"
#include "elimination/team_relay.h"
#include "sheets/prompter.h"

// A team match without its window: the members and reserves in their boxes, the relay order,
// the records of the nine relay bouts, the team scores, sides and numbering, substitutions,
// withdrawals and forfeits, the progression of the relay to 45, best 5 of 9 and all 9, and the
// sheet's commands (activation, score boxes, Done, Make Final, Skip Bout, Back). It works on the
// shared tables (CompetitionData().Team, Competition().Fencers and TeamBout) and on the bout of
// the engine; the window mirrors its model and forwards the operator's clicks, edits and keys.
namespace kaq::elimination {

using sheets::Prompter;

// The sheet's controls that the logic hands the focus to.
enum class TeamControl { None, Done, Finalize, ScoreA, ScoreB };

inline constexpr unsigned kTeamAColour = 0x8000;  // green
inline constexpr unsigned kTeamBColour = 0xC0;    // dark red

// What the window shows.
struct TeamSheetModel {
    std::array<QString, 4> NameA{"Fencer 1", "Fencer 2", "Fencer 3", "Fencer A"};
    std::array<QString, 4> NameB{"Fencer 4", "Fencer 5", "Fencer 6", "Fencer B"};
    QString TeamAUp, TeamBUp, TeamANext, TeamBNext;
    QString TeamAScore = QStringLiteral("0");
    QString TeamBScore = QStringLiteral("0");
    QString Round = QStringLiteral("1");
    QString RoundPair = QStringLiteral("  vs  ");
    int ListIndex = -1;
    bool FrameALeft = false;  // fraA_Team lies left of fraB_Team
    unsigned ScoreColourA = kTeamAColour;
    unsigned ScoreColourB = kTeamBColour;
    bool SubAEnabled = true, SubBEnabled = true;
    bool ReserveAVisible = true, ReserveBVisible = true;
    bool NoLimitSubs = true, NoLimitEnabled = true;
    bool SwitchSidesVisible = true;  // else "<< Switch Numbers >>" shows
    bool FinalizeEnabled = false, SkipEnabled = true, ListEnabled = true, UndoEnabled = true;
    QString FormatText;
    bool All9Visible = false;
    QString RefName, StartTime;
    bool Visible = false;
    // The control to be given the focus, and whether its text is selected; each request counts up.
    TeamControl Focus = TeamControl::Done;
    bool SelectFocusText = false;
    int FocusRequest = 0;
};

// The match state besides the shared tables.
struct TeamState {
    int ShownTeamBout = 0;
    int AssignedTeamBout = 0;
    bool TeamSidesSwapped = false;  // team A fences on the scoreboard's left
    bool TeamNumbersSwitched = false;
    int TeamAUp = 0, TeamBUp = 0;  // member numbers of the bout on the board
    int TeamAScore = 0, TeamBScore = 0;
    int TeamBoutsDecided = 0;
    bool TeamBoutFinished = false;
    bool TeamASubstituted = false, TeamBSubstituted = false;
    bool TeamAForfeited = false, TeamBForfeited = false;
    int ChosenBout = 0;  // best 5 of 9: the bout chosen from the list, 0 none
    int TeamMaxScore = 0;
};

class TeamSheetView {
public:
    virtual ~TeamSheetView() = default;
    virtual void Mirror() = 0;
    // Shown without waiting; the activation is the caller's.
    virtual void ShowSheet() = 0;
    virtual void HideSheet() = 0;
};

class TeamMatch {
public:
    explicit TeamMatch(Prompter& prompter);

    TeamSheetModel& Model() { return model_; }
    const TeamSheetModel& Model() const { return model_; }
    TeamState& State() { return state_; }
    const TeamState& State() const { return state_; }
    void AttachView(TeamSheetView* view);

    // --- set-up and the relay order ---
    // The relay order from CustomTeamOrder.kaq (a damaged file is refused with a notice) or the
    // built-in one, in the sides and numbering in force; the records and team scores cleared.
    void LoadTeamOrder();
    // The relay order as CustomTeamOrder.kaq (a damaged file is refused with a notice) or the
    // built-in one writes it: sides not swapped, numbers not switched.
    QStringList WrittenRelayOrder();
    // A new match on the competitors entered: the relay order afresh (unless the tournament
    // software set the match up), nothing shown, forfeited or chosen yet; then the set-up. A relay
    // the tournament software assigned (State().AssignedTeamBout) is shown by the activation.
    void NewMatch();
    // The members' names into their boxes, the board and the configuration locked to the team
    // match, the sheet shown and activated.
    void SetUpTeamMatch();
    // The assignment's referee and start time as the tournament software gave them.
    void ShowAssignment(const QString& referee, const QString& startTime);
    void SwitchTeamSides();
    void SwitchTeamNumbers();
    // After a status restore: the frames turned to the restored sides, then the set-up.
    void SetUpRestored();

    // --- the progression ---
    // Records the finished bout, chooses the next and shows it; `refreshOnly` redraws without
    // recording, moving on or saving.
    void ShowTeamRelayBout(bool refreshOnly = false);
    // Make Final opens past bout 10, else the sheet comes up (its activation runs on the next pass
    // of the event loop, once the bout reset has returned). Showing it changes nothing of the
    // link: the operator may look at it in the middle of a relay.
    void ShowSheetForRelay();
    // A relay bout ended: under the Cyrano protocol the tournament software names the next relay,
    // and the link waits for it.
    void WaitForNextRelay();
    // The sheet's activation: decides whether the bout on the board has ended and moves on.
    void Activate();

    // --- substitutions and withdrawals ---
    void Substitute(Team team);
    // The bout reset takes back a substitution made for the bout just fenced. While the sheet's
    // activation is still to come it waits for it, so the bout is recorded with the reserve who
    // fenced it and the substitution is undone before the next pair is chosen.
    void ReverseSubstitution(Team team);
    void CheckSubEnabled();
    void SetNoLimitSubs(bool checked);
    // A double-click on the team's current fencer: asks, then withdraws him or forfeits.
    void Withdraw(Team team);

    // --- the score boxes ---
    // The text of a score box changed, typed or written.
    void ScoreTextChanged(Team team, const QString& text);
    // Whether the focus may leave the box; when not, the operator is told the highest score.
    bool LeaveScore(Team team);

    // --- the commands ---
    bool Done();
    // Writes the results file (named by `now`), archives the status and ends the match. False
    // when the results could not be written: the operator is told and the match stays open.
    bool MakeFinal(const QDateTime& now);
    void SkipBout();
    void Back();
    // An entry of the relay list is chosen (best 5 of 9 and all 9).
    void ChooseBout(int index);
    // The "#" and Escape keys: Back while it can be used.
    void Escape();

    // --- the competition sheets' questions ---
    // Fencer `fencer` (a number) was renamed in the competitor entry: his box shows the new name.
    void ShowCorrectedName(int fencer);
    // The next relay bout, the team fencing on the left first; no followed-by line.
    UpNextLines UpNext() const;
    void CaptureStatus(StatusRecord& status) const;
    void RestoreStatus(const StatusRecord& status);
    // The team match is cleared away: numbering, sides and forfeits back to their start, the
    // relay order loaded afresh.
    void Clear();
    bool Visible() const { return model_.Visible; }
    void Hide();

    // The results file's text as the match now stands.
    QByteArray ResultsText() const;

private:
    // The steps of the activation, in its order.
    void ShowLinkOptions();
    void ShowMatchScores(bool nine);
    void DecideBoutFinished(bool nine);
    void TakeUpRelayBout();
    void EnableCommands(bool nine);
    void FocusScoreOverLimit(bool nine);
    void EndActivation();
    // The order CustomTeamOrder.kaq or the built-in one gives, in the sides and numbering in force.
    QStringList FreshRelayOrder();
    bool NineBouts() const;
    bool FenceAll9() const;
    QString BoxName(Team team, int member) const;
    void ShowPairOnBoard();
    void RecordFinishedBout();
    void ChooseCurrentBout(bool restoring);
    void ShowNextBoxes();
    void ShowEndOfMatch();
    void Recount();
    void SwapBoxes(Team team, int a, int b);
    void RefreshEntryRows();
    void RenumberPlaceholders();
    void Focus(TeamControl control, bool selectText = false);
    void Mirror();
    bool WriteResults(const QDateTime& now, QString* file, QString* error) const;

    Prompter& prompter_;
    TeamSheetView* view_ = nullptr;
    TeamSheetModel model_;
    TeamState state_;
    bool activationQueued_ = false;
    std::array<bool, 2> reversalPending_{};  // team A, team B
    QObject context_;                        // ends a queued activation with the match
};

}  // namespace kaq::elimination
