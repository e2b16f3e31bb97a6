#include "board/scoreboard_view_provider.h"

#include <QTimer>

#include "board/board_procedures.h"
#include "board/board_widgets.h"
#include "board/colour.h"
#include "board/scoreboard.h"
#include "core/kaq_state.h"
#include "engine/bout_view.h"
#include "platform/window_place.h"

namespace kaq::board {
namespace {

bool TimerRunning(const char* name) {
    Scoreboard* b = CurrentBoard();
    return b && b->Timer(name)->isActive();
}

}  // namespace

unsigned LinkColourBgr(engine::LinkColour colour) {
    switch (colour) {
    case engine::LinkColour::Red: return kRed;
    case engine::LinkColour::Green: return kGreen;
    case engine::LinkColour::Blue: return 0xFF0000;
    case engine::LinkColour::Black: return kBlack;
    }
    return kBlack;
}

void ScoreboardViewProvider::ShowClock() {
    OnCurrentBoard([](Scoreboard& b) {
        const auto& v = engine::BoutView();
        b.ShowClock(v.MinsText, v.ColonText, v.SecsText, v.DigitColour);
        b.Button("Command(3)")->setText(v.StartCaption);
    });
}

void ScoreboardViewProvider::ShowShotClock() { board::ShowShotClock(); }

void ScoreboardViewProvider::ShowScores() {
    OnCurrentBoard([](Scoreboard& b) { b.ShowScores(); });
}

void ScoreboardViewProvider::ShowCards() {
    OnCurrentBoard([](Scoreboard& b) { b.ShowCards(); });
}

void ScoreboardViewProvider::ShowPriorityMarks() {
    OnCurrentBoard([](Scoreboard& b) { b.ShowPriorityMarks(); });
}

void ScoreboardViewProvider::ShowPCardIndicators() { board::ShowPCardIndicators(); }

void ScoreboardViewProvider::ShowNextFlasher() {
    OnCurrentBoard([](Scoreboard& b) {
        QTimer* flasher = b.Timer("tmrNextFlasher");
        if (Bout().NextFlasherOn) {
            if (!flasher->isActive()) flasher->start();
            return;
        }
        flasher->stop();
        b.Button("Command(4)")->SetBackColour(engine::BoutView().NextButtonColour);
    });
}

void ScoreboardViewProvider::ShowPeriodOptions() { board::ShowPeriodOptions(); }

void ScoreboardViewProvider::ShowWeapon(Weapon weapon) {
    OnCurrentBoard([weapon](Scoreboard& b) { b.ShowWeapon(static_cast<int>(weapon)); });
}

void ScoreboardViewProvider::ShowFencers(int right, int left) { board::ShowFencers(right, left); }

void ScoreboardViewProvider::ShowRestoredFormat(const QString& format, bool matchCounters) {
    OnCurrentBoard([&format, matchCounters](Scoreboard& b) {
        b.Label("lblFormat")->setText(format);
        b.Button("cmdNonCombat")->setEnabled(engine::BoutView().NonCombatEnabled);
        b.Label("lblMatchLeft")->setVisible(matchCounters);
        b.Label("lblMatchRight")->setVisible(matchCounters);
    });
}

void ScoreboardViewProvider::FlipSides(bool restoring) { board::FlipSides(restoring); }

void ScoreboardViewProvider::SetBoutFormat() { board::SetBoutFormat(); }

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

void ScoreboardViewProvider::PointAtStartButton() {
    OnCurrentBoard([](Scoreboard& b) {
        b.ShowHighlight(3);
        platform::PointerOnto(b.Button("Command(3)"));
    });
}

void ScoreboardViewProvider::OpenUpNextFrame() { board::OpenUpNextFrame(); }

void ScoreboardViewProvider::HideUpNextFrame() { board::HideUpNextFrame(); }

bool ScoreboardViewProvider::UpNextOpening() { return TimerRunning("tmrOpenUpNextFrame"); }

bool ScoreboardViewProvider::CrawlRunning() { return TimerRunning("tmrCrawl"); }

}  // namespace kaq::board
