#pragma once
#include "engine/scoreboard_view.h"

// The scoreboard as the engine's view of the bout: each redraw goes to the scoreboard in use,
// and nothing is drawn before one is made.
namespace kaq::board {

class ScoreboardViewProvider final : public engine::ScoreboardView {
public:
    void ShowClock() override;
    void ShowShotClock() override;
    void ShowScores() override;
    void ShowCards() override;
    void ShowPriorityMarks() override;
    void ShowPCardIndicators() override;
    void ShowNextFlasher() override;
    void ShowPeriodOptions() override;
    void ShowWeapon(Weapon weapon) override;
    void ShowFencers(int right, int left) override;
    void ShowRestoredFormat(const QString& format, bool matchCounters) override;
    void ShowSidesExchanged() override;
    void ShowBoutFormat() override;
    void ShowMatchCounters(bool shown) override;
    void ShowPLabels(bool shown) override;
    int SelectedPeriodOption() override;

    void ShowLamps() override;
    void ShowScoringDisarmed(bool visible) override;
    void ShowContactIndicator(engine::ContactIndicator which, bool visible) override;
    void ShowSpeaker(bool muted) override;
    void ShowLinkColour(engine::LinkColour colour, bool alsoAbout) override;

    void ShowTitle(const QString& title) override;
    bool ScoreboardFocused() override;
    bool ScoreboardNarrow() override;
    void PointAtStartButton() override;

    void OpenUpNextFrame() override;
    void HideUpNextFrame() override;
    bool UpNextOpening() override;
    bool CrawlRunning() override;
};

// The configuration button's colour for a link state (0x00BBGGRR).
unsigned LinkColourBgr(engine::LinkColour colour);

}  // namespace kaq::board
