/*
 * Passes calls made through the BoardWindow interface on to the current scoreboard and to the
 * break and pause windows. The provider holds no state of its own: each call looks up the board or
 * window it needs at that moment. CreateScoreboard has to run first, since it is what registers
 * the board that the other calls work on.
 */
#include "board/board_window_provider.h"

#include "board/board_procedures.h"
#include "board/break_window.h"
#include "board/engine_dialogs.h"
#include "board/pause2of3_window.h"
#include "board/scoreboard.h"
#include "board/scoreboard_view_provider.h"
#include "engine/bout_windows.h"
#include "engine/box_transport.h"
#include "platform/window_place.h"

namespace kaq::board {

QWidget* BoardWindowProvider::CreateScoreboard(const QString& layoutName) {
    board::Scoreboard* board = CurrentBoard();
    if (!board) {
        board = board::CreateScoreboard(layoutName);
        if (!board) board = board::CreateScoreboard("DERIZ1920x1080");
        // Once registered, the board is what CurrentBoard returns, so later calls skip the
        // creation, the link colour and the centring.
        SetCurrentBoard(board);
        // The box link may have changed colour before the board existed: show where it stands.
        board->ShowLinkColour(LinkColourBgr(engine::BoxLink().ConfigColour));
        const QRect area = platform::WorkArea();
        // Half of the spare room goes on each side: a board 1280 wide in a work area 1920 wide
        // starts 320 from its left edge.
        board->move(area.left() + (area.width() - board->width()) / 2,
                    area.top() + (area.height() - board->height()) / 2);
    }
    return board;
}

QWidget* BoardWindowProvider::Scoreboard() {
    return CurrentBoard();
}

void BoardWindowProvider::UpdatePeriodDisplay() {
    board::UpdatePeriodDisplay();
}

void BoardWindowProvider::FocusCommandSlider() {
    OnCurrentBoard([](board::Scoreboard& b) { b.FocusCommandSelector(); });
}

void BoardWindowProvider::SetCommandSlider(int value) {
    OnCurrentBoard([value](board::Scoreboard& b) { b.SetCommandSelector(value); });
}

void BoardWindowProvider::FocusNothing() {
    OnCurrentBoard([](board::Scoreboard& b) { b.FocusNothingButton(); });
}

bool BoardWindowProvider::RaiseTenMinuteBreak() {
    BreakWindow* ten = TheBreakWindow(static_cast<int>(engine::BreakKind::TenMinutes));
    if (!ten || !ten->isVisible()) return false;
    ten->BringForward();
    return true;
}

bool BoardWindowProvider::Pause2of3Visible() {
    const Pause2of3Window* pause = ThePause2of3Window();
    return pause && pause->isVisible();
}

void BoardWindowProvider::StopBoardTimers() {
    OnCurrentBoard([](board::Scoreboard& b) { b.StopTimers(); });
}

void InstallBoardWindowProvider() {
    // Static because Install is given its address, which must stay valid after this function
    // returns.
    static BoardWindowProvider provider;
    Provider<BoardWindow>::Install(&provider);
}

}  // namespace kaq::board
