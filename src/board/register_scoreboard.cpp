#include "board/register_scoreboard.h"

#include "board/board_procedures.h"
#include "board/scoreboard.h"
#include "board/scoreboard_view_provider.h"
#include "core/kaq_state.h"
#include "core/services.h"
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
    services.FocusNothing = [] { OnCurrentBoard([](Scoreboard& b) { b.FocusNothingButton(); }); };
    services.StopBoardTimers = [] { OnCurrentBoard([](Scoreboard& b) { b.StopTimers(); }); };
}

}  // namespace kaq::board
