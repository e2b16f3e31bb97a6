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
    void SetUpRestored() override;
    void Show() override;
    void Hide() override;
    bool Visible() override;
    QWidget* Form() override;
    void CompleteBout() override;
    void MoveBoardOn() override;
    void AnswerBoutReset(competition::LinkAtReset link) override;
    void SkipBout() override;
    UpNextTexts UpNext() override;
    int BoutsToGo() override;
    void ShowCorrectedName(int fencer) override;
    void CaptureStatus(StatusRecord& status) override;
    void RestoreStatus(const StatusRecord& status) override;
    void Clear() override;

    void LoadTeamOrder() override;
    // A reserve is in for one bout on that team's side.
    bool TeamASubstituted() const;
    bool TeamBSubstituted() const;

private:
    sheets::MessagePrompter prompter_;
    TeamMatch match_;
    QPointer<TeamSheetWindow> window_;
};

// Registers the team match's sheet for the team mode (the program does this once at start-up).
void RegisterTeamModeSheet();

}  // namespace kaq::elimination
