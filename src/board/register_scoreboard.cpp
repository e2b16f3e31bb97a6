#include "board/register_scoreboard.h"

#include <QTimer>

#include "board/board_procedures.h"
#include "board/board_widgets.h"
#include "board/scoreboard.h"
#include "board/scoreboard_view_provider.h"
#include "core/kaq_state.h"
#include "core/services.h"
#include "engine/bout_hooks.h"
#include "engine/bout_view.h"
#include "engine/box_transport.h"
#include "platform/window_place.h"

namespace kaq::board {
namespace {

// The one scoreboard of the run, centred in the work area at the layout's own size.
QWidget* MakeBoard(const QString& layoutName) {
    Scoreboard* board = CurrentBoard();
    if (!board) {
        board = CreateScoreboard(layoutName);
        if (!board) board = CreateScoreboard("DERIZ1920x1080");
        SetCurrentBoard(board);
        // The box link may have changed colour before the board existed: show where it stands.
        board->ShowLinkColour(LinkColourBgr(engine::BoxLink().ConfigColour));
        const QRect area = platform::WorkArea();
        board->move(area.left() + (area.width() - board->width()) / 2,
                    area.top() + (area.height() - board->height()) / 2);
    }
    return board;
}

void ShowClock(Scoreboard& b) {
    const auto& v = engine::BoutView();
    b.ShowClock(v.MinsText, v.ColonText, v.SecsText, v.DigitColour);
    b.Button("Command(3)")->setText(v.StartCaption);
}

void ShowShotClock(Scoreboard& b) {
    const auto& v = engine::BoutView();
    auto* shot = b.Label("txtShotClock");
    shot->setText(v.ShotClockText);
    shot->SetForeColour(v.ShotClockColour);
    shot->setVisible(v.ShotClockVisible);
    b.Shape("shpNonCombat")->SetBorderColour(v.NonCombatBorder);
    b.Image("imgLogo")->setVisible(v.LogoVisible);
    b.Button("cmdNonCombat")->setText(v.NonCombatCaption);
}

void ShowNextFlasher(Scoreboard& b) {
    QTimer* flasher = b.Timer("tmrNextFlasher");
    if (Bout().NextFlasherOn) {
        if (!flasher->isActive()) flasher->start();
        return;
    }
    flasher->stop();
    b.Button("Command(4)")->SetBackColour(engine::BoutView().NextButtonColour);
}

void ShowPeriodOptions(Scoreboard& b) {
    const auto& v = engine::BoutView();
    for (int i = 1; i <= 3; ++i) {
        BoardOption* option = b.Option(QString("optPeriods%1").arg(i));
        if (i == v.PeriodOption) option->setChecked(true);
        option->setEnabled(v.PeriodOptionsEnabled);
        option->SetForeColour(v.PeriodOptionColours[i - 1]);
    }
}

void PointAtStartButton(Scoreboard& b) {
    b.ShowHighlight(3);
    platform::PointerOnto(b.Button("Command(3)"));
}

}  // namespace

void RegisterScoreboard(const QString& layoutName) {
    auto& services = Registered();
    services.CreateScoreboard = [](const QString& name) { return MakeBoard(name); };
    if (!layoutName.isEmpty()) {
        services.ChooseRez = [layoutName] { MakeBoard(layoutName)->show(); };
    }
    services.ScoreboardForm = []() -> QWidget* { return CurrentBoard(); };
    services.UpdatePeriodDisplay = [] { UpdatePeriodDisplay(); };
    services.FocusCommandSlider = [] { OnCurrentBoard([](Scoreboard& b) { b.FocusCommandSelector(); }); };
    services.SetCommandSlider = [](int v) { OnCurrentBoard([v](Scoreboard& b) { b.SetCommandSelector(v); }); };
    // The parking button passes the focus straight on to the command selector.
    services.FocusNothing = [] { OnCurrentBoard([](Scoreboard& b) { b.Button("cmdNothing")->setFocus(Qt::OtherFocusReason); }); };
    services.StopBoardTimers = [] {
        OnCurrentBoard([](Scoreboard& b) {
            for (const char* t : {"tmrNextFlasher", "tmrBroadcastIP", "tmrCrawl", "tmrOpenUpNextFrame"})
                b.Timer(t)->stop();
        });
    };

    auto& bout = engine::BoutHooksRef();
    bout.FlipSides = [] { FlipSides(); };
    bout.FlipSidesRestoring = [] { FlipSides(true); };
    bout.ShowFencers = [](int right, int left) { ShowFencers(right, left); };
    bout.SetBoutFormat = [] { SetBoutFormat(); };
    bout.ShowRestoredFormat = [](const QString& format, bool matchCounters) {
        OnCurrentBoard([&format, matchCounters](Scoreboard& b) {
            b.Label("lblFormat")->setText(format);
            b.Button("cmdNonCombat")->setEnabled(engine::BoutView().NonCombatEnabled);
            b.Label("lblMatchLeft")->setVisible(matchCounters);
            b.Label("lblMatchRight")->setVisible(matchCounters);
        });
    };
    bout.ShowClock = [] { OnCurrentBoard(ShowClock); };
    bout.ShowShotClock = [] { OnCurrentBoard(ShowShotClock); };
    bout.ShowScores = [] { OnCurrentBoard([](Scoreboard& b) { b.ShowScores(); }); };
    bout.ShowCards = [] { OnCurrentBoard([](Scoreboard& b) { b.ShowCards(); }); };
    bout.ShowPriorityMarks = [] { OnCurrentBoard([](Scoreboard& b) { b.ShowPriorityMarks(); }); };
    bout.ShowNextFlasher = [] { OnCurrentBoard(ShowNextFlasher); };
    bout.ShowPeriodOptions = [] { OnCurrentBoard(ShowPeriodOptions); };
    bout.ShowPCardIndicators = [] { ShowPCardIndicators(); };
    bout.PointAtStartButton = [] { OnCurrentBoard(PointAtStartButton); };
    bout.OpenUpNextFrame = [] { OpenUpNextFrame(); };
    bout.HideUpNextFrame = [] { HideUpNextFrame(); };
    bout.UpNextOpening = [] {
        Scoreboard* b = CurrentBoard();
        return b && b->Timer("tmrOpenUpNextFrame")->isActive();
    };
    bout.CrawlRunning = [] {
        Scoreboard* b = CurrentBoard();
        return b && b->Timer("tmrCrawl")->isActive();
    };
}

}  // namespace kaq::board
