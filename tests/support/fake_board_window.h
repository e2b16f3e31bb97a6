/*
 * Records the commands given to a board window as text in a log the test owns, while plain
 * questions return a public field and leave no entry. Fakes built on the same log interleave their
 * entries, so a test can check the order of calls across interfaces.
 */
#pragma once
#include <string>

#include "core/board_window.h"
#include "support/call_log.h"

class QWidget;

namespace kaq::test {

// The scoreboard window as a log of what it was asked ("Board.SetCommandSlider 4"); the
// questions answer from the members.
class FakeBoardWindow : public BoardWindow {
public:
    explicit FakeBoardWindow(CallLog& log) : log_(log) {}

    // Builds nothing: the caller gets `scoreboard`, which is null until the test sets it and is
    // never deleted here.
    QWidget* CreateScoreboard(const QString& layoutName) override {
        Log("CreateScoreboard " + layoutName.toStdString());
        return scoreboard;
    }
    QWidget* Scoreboard() override { return scoreboard; }
    void UpdatePeriodDisplay() override { Log("UpdatePeriodDisplay"); }
    void FocusCommandSlider() override { Log("FocusCommandSlider"); }
    void SetCommandSlider(int value) override { Log("SetCommandSlider " + std::to_string(value)); }
    void FocusNothing() override { Log("FocusNothing"); }
    void ShowTaskbar(bool show) override { Log(show ? "ShowTaskbar on" : "ShowTaskbar off"); }
    bool RaiseTenMinuteBreak() override {
        Log("RaiseTenMinuteBreak");
        return tenMinuteBreakUp;
    }
    bool Pause2of3Visible() override { return pause2of3Visible; }
    void StopBoardTimers() override { Log("StopBoardTimers"); }
    void UnloadWindows() override { Log("UnloadWindows"); }

    QWidget* scoreboard = nullptr;
    bool tenMinuteBreakUp = false;
    bool pause2of3Visible = false;

protected:
    void Log(const std::string& call) { log_.push_back("Board." + call); }

private:
    // A reference, so the log must outlive this fake.
    CallLog& log_;
};

}  // namespace kaq::test
