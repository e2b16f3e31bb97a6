#pragma once
#include "core/competition_sheets.h"
#include "core/vocabulary.h"

// One competition mode's sheet (pool, DE, team) as the competition sheets' dispatcher reaches it.
// Each sheet registers itself for its mode; the dispatcher forwards to the sheet of the mode in
// use, and a mode with no sheet gets these defaults: nothing shown, nothing to complete.
class QWidget;

namespace kaq {
struct StatusRecord;
}

namespace kaq::competition {

class ModeSheet {
public:
    virtual ~ModeSheet() = default;

    // Its windows made hidden at start-up, and destroyed at the end.
    virtual void Preload() {}
    virtual void Unload() {}
    // A new competition of this mode: a pool of `size` fencers, a DE table of 8 or 16, a team
    // match (size unused).
    virtual void SetUpNew(int /*size*/) {}
    // After a competition status was restored: set up from the restored tables; it clears
    // RestoringStatus once activated. The default has nothing to activate and clears it at once.
    virtual void SetUpRestored();
    virtual void Show() {}
    virtual void Hide() {}
    virtual bool Visible() { return false; }
    // The sheet's window, null when none.
    virtual QWidget* Form() { return nullptr; }
    // Records the finished bout, shows the next one and clears the board for it.
    virtual void CompleteBout() {}
    // What a reset of a finished bout completes in this mode (the board is un-flipped then).
    virtual void AnswerBoutReset() {}
    // The skip key; the default only lets go of the keys.
    virtual void SkipBout();
    virtual UpNextTexts UpNext() { return {}; }
    // The bouts still to fence, as the network remotes show it.
    virtual int BoutsToGo() { return 0; }
    virtual void ShowCorrectedName(int /*fencer*/) {}
    // The status record's fields this sheet owns.
    virtual void CaptureStatus(StatusRecord& /*status*/) {}
    virtual void RestoreStatus(const StatusRecord& /*status*/) {}
    // Clear All: the sheet and its competition emptied.
    virtual void Clear() {}
    // A new competitor list: the results this mode keeps zeroed (the tables themselves stay).
    virtual void ClearResults() {}
};

// The team match's sheet adds the relay order and the substitutions.
class TeamSheet : public ModeSheet {
public:
    // The relay order, from CustomTeamOrder.kaq or the usual order.
    virtual void LoadTeamOrder() {}
    virtual void SubstituteTeamA() {}
    virtual void SubstituteTeamB() {}
    virtual bool TeamASubstituted() { return false; }
    virtual bool TeamBSubstituted() { return false; }
};

// `sheet` answers for `mode` from now on (nullptr: none does). It must outlive its use. The order
// of registration and of the dispatcher's installation does not matter.
void RegisterModeSheet(CompetitionMode mode, ModeSheet* sheet);
// Registers the team's sheet for the team mode and for the team-only operations.
void RegisterTeamSheet(TeamSheet* sheet);
// The sheet registered for `mode`, null when none.
ModeSheet* SheetFor(CompetitionMode mode);
TeamSheet* RegisteredTeamSheet();

}  // namespace kaq::competition
