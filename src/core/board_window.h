#pragma once
#include <QString>

#include "core/provider.h"

class QWidget;

// What the main module asks of the scoreboard window, which is built after it. The board
// installs its own; the defaults are a program without a scoreboard.
namespace kaq {

class BoardWindow {
public:
    virtual ~BoardWindow() = default;

    // Creates the named layout (DERIZ640x480 .. DERIZ1920x1080T) as the scoreboard of this run
    // and returns it; the layout choice shows it. Null when there is no scoreboard.
    virtual QWidget* CreateScoreboard(const QString& /*layoutName*/) { return nullptr; }
    // The scoreboard of this run, null before it is made.
    virtual QWidget* Scoreboard() { return nullptr; }
    virtual void UpdatePeriodDisplay() {}
    virtual void FocusCommandSlider() {}  // sldCmdSel gets the focus
    virtual void SetCommandSlider(int /*value*/) {}
    virtual void FocusNothing() {}  // cmdNothing takes the focus
    // Full screen, or room for the desktop's panels.
    virtual void ShowTaskbar(bool /*show*/) {}
    // The hand-back tick: brings the 10-minute break window to the front (its cancel button
    // focused) when it is visible and says so; the board is then left inactive.
    virtual bool RaiseTenMinuteBreak() { return false; }
    // The best-of-3 pause is up (it counts as a sheet on top of the board).
    virtual bool Pause2of3Visible() { return false; }

    // --- shutdown ---
    virtual void StopBoardTimers() {}  // flasher, announcement, crawl, up-next
    virtual void UnloadWindows() {}    // priority, rest and scoreboard windows
};

inline BoardWindow& Board() {
    return Provider<BoardWindow>::Get();
}

}  // namespace kaq
