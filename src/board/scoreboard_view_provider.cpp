/*
 * Passes the engine's requests to the board in use and answers its questions about that board. A
 * request either runs on the Scoreboard that OnCurrentBoard hands over or goes on to the board
 * procedure of the same name. Values to show come as arguments or are read from engine::BoutView()
 * and engine::Bout(), and nothing is kept here between calls. Before a board is made, the
 * OnCurrentBoard requests do nothing and the questions answer 0 or false.
 */
#include "board/scoreboard_view_provider.h"

#include <QTimer>

#include "board/board_procedures.h"
#include "board/board_widgets.h"
#include "board/colour.h"
#include "board/scoreboard.h"
#include "core/kaq_state.h"
#include "core/settings_windows.h"
#include "engine/bout_data.h"
#include "engine/bout_view.h"
#include "platform/window_place.h"

namespace kaq::board {
namespace {

// The halves are places on the screen, so LtBell lights the bell on the left of the screen even on
// a flipped board, where the right fencer is shown there.
ShapeWidget* ContactShape(const Scoreboard& b, engine::ContactIndicator which) {
    switch (which) {
    case engine::ContactIndicator::LtStrip: return b.LeftHalf().Strip;
    case engine::ContactIndicator::LtBell: return b.LeftHalf().Bell;
    case engine::ContactIndicator::RtStrip: return b.RightHalf().Strip;
    case engine::ContactIndicator::RtBell: return b.RightHalf().Bell;
    }
    // Reached only by a value outside the four cases. ShowContactIndicator uses the result without
    // a null check, so a new indicator needs its own case above.
    return nullptr;
}

}  // namespace

unsigned LinkColourBgr(engine::LinkColour colour) {
    switch (colour) {
    case engine::LinkColour::Red: return kRed;
    case engine::LinkColour::Green: return kGreen;
    // In 0x00BBGGRR order the highest of the three colour bytes is blue, so 0xFF0000 is pure blue
    // here and not red.
    case engine::LinkColour::Blue: return 0xFF0000;
    case engine::LinkColour::Black: return kBlack;
    }
    return kBlack;
}

// The engine has already composed the texts and the colour, which are only copied here. The
// caption of Command(3) goes along in the same call, so the button and the digits change together.
void ScoreboardViewProvider::ShowClock() {
    OnCurrentBoard([](Scoreboard& b) {
        const auto& v = engine::BoutView();
        b.ShowClock(v.MinsText, v.ColonText, v.SecsText, v.DigitColour);
        b.CommandButton(3)->setText(v.StartCaption);
    });
}

void ScoreboardViewProvider::ShowShotClock() {
    // The namespace must be written out: inside this method the bare name finds the method itself,
    // which would call itself without end. The same holds for the other methods that forward to a
    // procedure of their own name.
    board::ShowShotClock();
}

void ScoreboardViewProvider::ShowScores() {
    OnCurrentBoard([](Scoreboard& b) { b.ShowScores(); });
}

void ScoreboardViewProvider::ShowCards() {
    OnCurrentBoard([](Scoreboard& b) { b.ShowCards(); });
}

void ScoreboardViewProvider::ShowPriorityMarks() {
    OnCurrentBoard([](Scoreboard& b) { b.ShowPriorityMarks(); });
}

void ScoreboardViewProvider::ShowPCardIndicators() {
    board::ShowPCardIndicators();
}

void ScoreboardViewProvider::ShowNextFlasher() {
    OnCurrentBoard([](Scoreboard& b) {
        b.CommandButton(4)->setText(engine::BoutView().ResetCaption);
        QTimer* flasher = b.NextFlasherTimer();
        if (engine::Bout().NextFlasherOn) {
            // Starting a running QTimer begins its interval afresh, so redraws that come faster
            // than the interval would keep it from ever firing.
            if (!flasher->isActive()) flasher->start();
            return;
        }
        flasher->stop();
        // The flasher may stop in the middle of a flash, so the resting colour is set after the
        // stop. While it runs, the early return above leaves the colour alone.
        b.CommandButton(4)->SetBackColour(engine::BoutView().NextButtonColour);
    });
}

void ScoreboardViewProvider::ShowPeriodOptions() {
    board::ShowPeriodOptions();
}

void ScoreboardViewProvider::ShowWeapon(Weapon weapon) {
    OnCurrentBoard([weapon](Scoreboard& b) { b.ShowWeapon(weapon); });
}

void ScoreboardViewProvider::ShowFencers(int right, int left) {
    board::ShowFencers(right, left);
}

void ScoreboardViewProvider::ShowRestoredFormat(const QString& format, bool matchCounters) {
    OnCurrentBoard([&format, matchCounters](Scoreboard& b) {
        b.FormatLabel()->setText(format);
        b.NonCombatButton()->setEnabled(engine::BoutView().NonCombatEnabled);
        b.LeftHalf().Match->setVisible(matchCounters);
        b.RightHalf().Match->setVisible(matchCounters);
    });
}

void ScoreboardViewProvider::ShowSidesExchanged() {
    board::ShowSidesExchanged();
}

void ScoreboardViewProvider::ShowBoutFormat() {
    board::ShowBoutFormat();
}

void ScoreboardViewProvider::ShowMatchCounters(bool shown) {
    OnCurrentBoard([shown](Scoreboard& b) { board::ShowMatchCounters(b, shown); });
}

void ScoreboardViewProvider::ShowPLabels(bool shown) {
    OnCurrentBoard([shown](Scoreboard& b) { board::ShowPLabels(b, shown); });
}

// Gives the period as 1 to 3, one above its array index: with PeriodOptions()[2] checked the
// answer is 3. It stays 0 when no option is checked.
int ScoreboardViewProvider::SelectedPeriodOption() {
    int selected = 0;
    OnCurrentBoard([&selected](Scoreboard& b) {
        for (int i = 1; i <= 3; ++i)
            if (b.PeriodOptions()[i - 1]->isChecked()) selected = i;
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
    OnCurrentBoard([which, visible](Scoreboard& b) { ContactShape(b, which)->setVisible(visible); });
}

void ScoreboardViewProvider::ShowSpeaker(bool muted) {
    OnCurrentBoard([muted](Scoreboard& b) { b.ShowSpeaker(muted); });
}

void ScoreboardViewProvider::ShowLinkColour(engine::LinkColour colour, bool alsoAbout) {
    OnCurrentBoard([colour](Scoreboard& b) { b.ShowLinkColour(LinkColourBgr(colour)); });
    // Stands outside OnCurrentBoard, so the about colour is set even while there is no board.
    if (alsoAbout) Settings().ShowAboutColour(LinkColourBgr(colour));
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
    // A width of 799 is narrow and 800 is not; with no board the answer is false.
    return b && b->width() < 800;
}

void ScoreboardViewProvider::PointAtStartButton() {
    OnCurrentBoard([](Scoreboard& b) {
        b.ShowHighlight(3);
        platform::PointerOnto(b.CommandButton(3));
    });
}

void ScoreboardViewProvider::OpenUpNextFrame() {
    board::OpenUpNextFrame();
}

void ScoreboardViewProvider::HideUpNextFrame() {
    board::HideUpNextFrame();
}

// The timer itself is the record of the opening, as CrawlTimer is for the crawl below, so stopping
// either timer also changes the answer given to the engine.
bool ScoreboardViewProvider::UpNextOpening() {
    Scoreboard* b = CurrentBoard();
    return b && b->OpenUpNextTimer()->isActive();
}

bool ScoreboardViewProvider::CrawlRunning() {
    Scoreboard* b = CurrentBoard();
    return b && b->CrawlTimer()->isActive();
}

}  // namespace kaq::board
