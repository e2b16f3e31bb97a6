#include "board/register_scoreboard.h"

#include "board/board_procedures.h"
#include "board/board_widgets.h"
#include "board/colour.h"
#include "board/scoreboard.h"
#include "core/services.h"
#include "engine/engine_hooks.h"
#include "engine/scoring_outputs.h"
#include "platform/window_place.h"

namespace kaq::board {
namespace {

QString gLayoutName;

unsigned LinkBgr(engine::LinkColour colour) {
    switch (colour) {
    case engine::LinkColour::Red: return kRed;
    case engine::LinkColour::Green: return kGreen;
    case engine::LinkColour::Blue: return 0xFF0000;
    case engine::LinkColour::Black: return kBlack;
    }
    return kBlack;
}

template <typename Fn>
void OnBoard(Fn fn) {
    if (Scoreboard* b = CurrentBoard()) fn(*b);
}

}  // namespace


void RegisterScoreboard(const QString& layoutName) {
    gLayoutName = FindLayout(layoutName) ? layoutName : QString("DERIZ1920x1080");
    auto& services = Registered();
    services.ChooseRez = [] {
        Scoreboard* board = CurrentBoard();
        if (!board) {
            board = CreateScoreboard(gLayoutName);
            SetCurrentBoard(board);
        }
        // Centred in the desktop work area at the layout's own size.
        const QRect area = platform::WorkArea();
        board->move(area.left() + (area.width() - board->width()) / 2,
                    area.top() + (area.height() - board->height()) / 2);
        board->show();
    };
    services.ScoreboardForm = []() -> QWidget* { return CurrentBoard(); };
    services.UpdatePeriodDisplay = [] { UpdatePeriodDisplay(); };
    services.FocusCommandSlider = [] { OnBoard([](Scoreboard& b) { b.FocusCommandSelector(); }); };
    services.SetCommandSlider = [](int v) { OnBoard([v](Scoreboard& b) { b.SetCommandSelector(v); }); };

    auto& hooks = engine::Hooks();
    hooks.ShowSpeaker = [](bool muted) { OnBoard([muted](Scoreboard& b) { b.ShowSpeaker(muted); }); };
    hooks.ShowLinkColour = [](engine::LinkColour c, bool) {
        OnBoard([c](Scoreboard& b) { b.ShowLinkColour(LinkBgr(c)); });
    };
    hooks.ScoreboardFocused = [] {
        Scoreboard* b = CurrentBoard();
        return b && b->ScoreboardFocused();
    };
    hooks.ShowTitle = [](const QString& title) { OnBoard([&title](Scoreboard& b) { b.setWindowTitle(title); }); };
    hooks.ScoreboardNarrow = [] {
        Scoreboard* b = CurrentBoard();
        return b && b->width() < 800;
    };
    hooks.ShowWeapon = [](int weapon) { OnBoard([weapon](Scoreboard& b) { b.ShowWeapon(weapon); }); };
    hooks.SelectedPeriodOption = [] {
        int selected = 0;
        OnBoard([&selected](Scoreboard& b) {
            for (int i = 1; i <= 3; ++i)
                if (b.Option(QString("optPeriods%1").arg(i))->isChecked()) selected = i;
        });
        return selected;
    };

    auto& outputs = engine::Outputs();
    outputs.ShowLamps = [] { OnBoard([](Scoreboard& b) { b.ShowLamps(); }); };
    outputs.ShowScoringDisarmed = [](bool v) { OnBoard([v](Scoreboard& b) { b.ShowScoringDisarmed(v); }); };
    outputs.ShowContactIndicator = [](engine::ContactIndicator which, bool visible) {
        OnBoard([which, visible](Scoreboard& b) {
            const char* name = which == engine::ContactIndicator::LtStrip  ? "shpLtStrip"
                               : which == engine::ContactIndicator::LtBell ? "shpLtBell"
                               : which == engine::ContactIndicator::RtStrip ? "shpRtStrip"
                                                                            : "shpRtBell";
            b.Shape(name)->setVisible(visible);
        });
    };
}

}  // namespace kaq::board
