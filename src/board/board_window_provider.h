#pragma once

#include "core/board_window.h"

// The scoreboard window as the main module and the engine reach it (Board()): making the layout
// of the run, the command selector and the parking button, the period display, the 10-minute
// break and the best-of-3 pause as the hand-back sees them, and the board's timers at shutdown.
namespace kaq::board {

class BoardWindowProvider final : public BoardWindow {
public:
    // The one scoreboard of the run: on the first call the named layout (an unknown name gives
    // DERIZ1920x1080), centred in the work area at its own size; later calls return it.
    QWidget* CreateScoreboard(const QString& layoutName) override;
    QWidget* Scoreboard() override;
    void UpdatePeriodDisplay() override;
    void FocusCommandSlider() override;
    void SetCommandSlider(int value) override;
    void FocusNothing() override;
    bool RaiseTenMinuteBreak() override;
    bool Pause2of3Visible() override;
    void StopBoardTimers() override;
};

// Installs the program's board window. Called once from main.
void InstallBoardWindowProvider();

}  // namespace kaq::board
