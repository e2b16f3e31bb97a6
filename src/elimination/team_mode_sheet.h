#pragma once
#include <QPointer>

#include "competition/mode_sheet.h"
#include "elimination/team_match.h"
#include "elimination/team_sheet_window.h"

namespace kaq::elimination {

// The team match's sheet as the competition sheets' dispatcher reaches it: the match (its logic
// and its window) set up, shown, moved on by the bout reset (which takes back a one-bout
// substitution), skipped, saved, restored and cleared here, with the relay order.
class TeamModeSheet : public competition::TeamSheet {
public:
    TeamModeSheet();
    ~TeamModeSheet() override;

    TeamMatch& Match() { return match_; }
    TeamSheetWindow* Window() { return window_; }

    void Preload() override;
    void Unload() override;
    void SetUpNew() override;
    void TakeRestoredTables(const StatusFileContent& content) override;
    void SetUpRestored() override;
    bool Begun() override;
    BoutFormat BoutFormatUnder(const FormatOptions& format) override;
    void Show() override;
    // The sheet for the relay the tournament software has just put on the strip.
    void ShowSheetForLinkBout() override;
    // Between relays, until the last.
    void AnswerEndAcknowledged() override;
    // The match shows no tableau.
    void ShowAssignment(const QString& referee, const QString& startTime, const QString& tableau) override;
    void Hide() override;
    bool Visible() override;
    SheetWindows WindowsToRaise() override;
    void CompleteBout() override;
    void MoveBoardOn() override;
    void AnswerBoutReset(competition::LinkAtReset link) override;
    void SkipBout() override;
    UpNextLines UpNext() override;
    int BoutsToGo() override;
    void ShowCorrectedName(int fencer) override;
    // The match's score as the tournament software imported it, into team A's and B's boxes.
    void TakeImportedTeamScores(std::optional<int> teamA, std::optional<int> teamB) override;
    // The written relay order is read afresh: CustomTeamOrder.kaq's, or the usual one (the operator
    // is told when the file does not read).
    competition::RelaySides TeamRelaySides() override;
    // A reserve is in for one bout on that team's side.
    competition::TeamSubstitutions Substitutions() const override;
    // Match k of the link's list is relay k + 1, once its record has its number or a winner: team A
    // on the right unless the team sides are swapped.
    std::optional<competition::RecordedResult> ResultOf(const competition::RecordedTables& tables,
                                                        int match) const override;
    void CaptureStatus(StatusRecord& status) override;
    void RestoreStatus(const StatusRecord& status) override;
    void Clear() override;

    void LoadTeamOrder() override;

private:
    sheets::MessagePrompter prompter_;
    TeamMatch match_;
    QPointer<TeamSheetWindow> window_;
};

// The bout a team match fences under `format`.
BoutFormat TeamBoutFormat(const FormatOptions& format);

// Registers the team match's sheet for the team mode (the program does this once at start-up).
void RegisterTeamModeSheet();

}  // namespace kaq::elimination
