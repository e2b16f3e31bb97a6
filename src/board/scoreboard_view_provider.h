#pragma once
#include "engine/scoreboard_view.h"

// The scoreboard as the engine's view of the bout: each redraw goes to the scoreboard in use,
// and nothing is drawn before one is made.
namespace kaq::board {

class ScoreboardViewProvider final : public engine::ScoreboardView {
public:
    void ShowWeapon(Weapon weapon) override;
    int SelectedPeriodOption() override;

    void ShowLamps() override;
    void ShowScoringDisarmed(bool visible) override;
    void ShowContactIndicator(engine::ContactIndicator which, bool visible) override;
    void ShowSpeaker(bool muted) override;
    void ShowLinkColour(engine::LinkColour colour, bool alsoAbout) override;

    void ShowTitle(const QString& title) override;
    bool ScoreboardFocused() override;
    bool ScoreboardNarrow() override;
};

// The configuration button's colour for a link state (0x00BBGGRR).
unsigned LinkColourBgr(engine::LinkColour colour);

}  // namespace kaq::board
