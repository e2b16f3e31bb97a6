#include "board/scoreboard_view_provider.h"

#include "board/board_widgets.h"
#include "board/colour.h"
#include "board/scoreboard.h"

namespace kaq::board {

unsigned LinkColourBgr(engine::LinkColour colour) {
    switch (colour) {
    case engine::LinkColour::Red: return kRed;
    case engine::LinkColour::Green: return kGreen;
    case engine::LinkColour::Blue: return 0xFF0000;
    case engine::LinkColour::Black: return kBlack;
    }
    return kBlack;
}

void ScoreboardViewProvider::ShowWeapon(Weapon weapon) {
    OnCurrentBoard([weapon](Scoreboard& b) { b.ShowWeapon(static_cast<int>(weapon)); });
}

int ScoreboardViewProvider::SelectedPeriodOption() {
    int selected = 0;
    OnCurrentBoard([&selected](Scoreboard& b) {
        for (int i = 1; i <= 3; ++i)
            if (b.Option(QString("optPeriods%1").arg(i))->isChecked()) selected = i;
    });
    return selected;
}

void ScoreboardViewProvider::ShowLamps() {
    OnCurrentBoard([](Scoreboard& b) { b.ShowLamps(); });
}

void ScoreboardViewProvider::ShowScoringDisarmed(bool visible) {
    OnCurrentBoard([visible](Scoreboard& b) { b.ShowScoringDisarmed(visible); });
}

void ScoreboardViewProvider::ShowContactIndicator(engine::ContactIndicator which, bool visible) {
    static const char* const kShapes[] = {"shpLtStrip", "shpLtBell", "shpRtStrip", "shpRtBell"};
    OnCurrentBoard([which, visible](Scoreboard& b) { b.Shape(kShapes[static_cast<int>(which)])->setVisible(visible); });
}

void ScoreboardViewProvider::ShowSpeaker(bool muted) {
    OnCurrentBoard([muted](Scoreboard& b) { b.ShowSpeaker(muted); });
}

void ScoreboardViewProvider::ShowLinkColour(engine::LinkColour colour, bool) {
    OnCurrentBoard([colour](Scoreboard& b) { b.ShowLinkColour(LinkColourBgr(colour)); });
}

void ScoreboardViewProvider::ShowTitle(const QString& title) {
    OnCurrentBoard([&title](Scoreboard& b) { b.setWindowTitle(title); });
}

bool ScoreboardViewProvider::ScoreboardFocused() {
    Scoreboard* b = CurrentBoard();
    return b && b->ScoreboardFocused();
}

bool ScoreboardViewProvider::ScoreboardNarrow() {
    Scoreboard* b = CurrentBoard();
    return b && b->width() < 800;
}

}  // namespace kaq::board
