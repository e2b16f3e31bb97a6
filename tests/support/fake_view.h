/*
 * Stands in for the scoreboard and the windows around a bout, so engine code can run with nothing
 * on screen. Each logged call adds one line of text to a CallLog that the test owns, and two fakes
 * given the same log leave their entries in one sequence, so order across them can be checked.
 * Questions are answered from public fields and leave no entry, and neither does RedrawPause2of3.
 */
#pragma once
#include <string>

#include "core/kaq_state.h"
#include "engine/bout_windows.h"
#include "engine/scoreboard_view.h"
#include "support/call_log.h"

namespace kaq::test {

// The engine's view of the bout without a scoreboard: each redraw is written into `log` by name
// ("ShowScores", "ShowWeapon 2", "ShowContactIndicator LtBell on"), and the questions get the
// answers the test sets.
class FakeView final : public engine::ScoreboardView {
public:
    // Holds the log by reference, so the log must outlive this view.
    explicit FakeView(CallLog& log) : log_(log) {}

    // Read afresh at each question, so a test may change these between calls; no Show, Open or
    // Hide call alters them.
    bool focused = true;
    bool narrow = false;
    int selectedPeriod = 0;
    bool upNextOpening = false;
    bool crawlRunning = false;

    void ShowClock() override { Log("ShowClock"); }
    void ShowShotClock() override { Log("ShowShotClock"); }
    void ShowScores() override { Log("ShowScores"); }
    void ShowCards() override { Log("ShowCards"); }
    void ShowPriorityMarks() override { Log("ShowPriorityMarks"); }
    void ShowPCardIndicators() override { Log("ShowPCardIndicators"); }
    void ShowNextFlasher() override { Log("ShowNextFlasher"); }
    void ShowPeriodOptions() override { Log("ShowPeriodOptions"); }
    // Logged as the enumerator's number, so a reordered Weapon changes the expected text.
    void ShowWeapon(Weapon weapon) override { Log("ShowWeapon " + std::to_string(static_cast<int>(weapon))); }
    // Right comes first: ShowFencers(3, 5) logs "ShowFencers 3 5".
    void ShowFencers(int right, int left) override {
        Log("ShowFencers " + std::to_string(right) + " " + std::to_string(left));
    }
    // The suffix appears only when the counters are on; without them the entry ends after the
    // format.
    void ShowRestoredFormat(const QString& format, bool matchCounters) override {
        Log("ShowRestoredFormat " + format.toStdString() + (matchCounters ? " matches" : ""));
    }
    void ShowSidesExchanged() override { Log("ShowSidesExchanged"); }
    void ShowBoutFormat() override { Log("ShowBoutFormat"); }
    void ShowMatchCounters(bool shown) override { Log(shown ? "ShowMatchCounters on" : "ShowMatchCounters off"); }
    void ShowPLabels(bool shown) override { Log(shown ? "ShowPLabels on" : "ShowPLabels off"); }
    int SelectedPeriodOption() override { return selectedPeriod; }

    void ShowLamps() override { Log("ShowLamps"); }
    void ShowScoringDisarmed(bool visible) override {
        Log(visible ? "ShowScoringDisarmed on" : "ShowScoringDisarmed off");
    }
    void ShowContactIndicator(engine::ContactIndicator which, bool visible) override {
        // Indexed by the enumerator's value with no range check, so the names must keep the order
        // of ContactIndicator and grow with it.
        static const char* const kNames[] = {"LtStrip", "LtBell", "RtStrip", "RtBell"};
        Log(std::string("ShowContactIndicator ") + kNames[static_cast<int>(which)] + (visible ? " on" : " off"));
    }
    // The flag is the muted state, so false logs "on".
    void ShowSpeaker(bool muted) override { Log(muted ? "ShowSpeaker muted" : "ShowSpeaker on"); }
    void ShowLinkColour(engine::LinkColour colour, bool alsoAbout) override {
        // Same rule as the contact names: one entry for each LinkColour, in the enum's order.
        static const char* const kNames[] = {"Red", "Green", "Blue", "Black"};
        Log(std::string("ShowLinkColour ") + kNames[static_cast<int>(colour)] + (alsoAbout ? " about" : ""));
    }

    void ShowTitle(const QString& title) override { Log("ShowTitle " + title.toStdString()); }
    bool ScoreboardFocused() override { return focused; }
    bool ScoreboardNarrow() override { return narrow; }
    void PointAtStartButton() override { Log("PointAtStartButton"); }

    // Only logs: UpNextOpening keeps answering from upNextOpening until the test sets it.
    void OpenUpNextFrame() override { Log("OpenUpNextFrame"); }
    void HideUpNextFrame() override { Log("HideUpNextFrame"); }
    bool UpNextOpening() override { return upNextOpening; }
    bool CrawlRunning() override { return crawlRunning; }

private:
    void Log(std::string s) { log_.push_back(std::move(s)); }
    CallLog& log_;
};

// The board's windows around the bout, none of them built: each opening is written into `log`
// ("ShowBreak Rest", "ShowPause2of3", ...).
class FakeBoutWindows final : public engine::BoutWindows {
public:
    explicit FakeBoutWindows(CallLog& log) : log_(log) {}

    void ShowTimeEditor() override { Log("ShowTimeEditor"); }
    void ShowBreak(engine::BreakKind kind) override {
        // Follows the order of BreakKind; a new kind needs its name here, or the lookup reads past
        // the end.
        static const char* const kNames[] = {"Rest", "FiveMinutes", "TenMinutes", "AutoReset"};
        Log(std::string("ShowBreak ") + kNames[static_cast<int>(kind)]);
    }
    void ShowPause2of3() override { Log("ShowPause2of3"); }
    void RedrawPause2of3() override {}
    void HidePause2of3() override { Log("HidePause2of3"); }
    void HideTimeEditor() override { Log("HideTimeEditor"); }
    void ShowPriorityWindow() override { Log("ShowPriorityWindow"); }
    void HidePriorityWindow() override { Log("HidePriorityWindow"); }

private:
    void Log(std::string s) { log_.push_back(std::move(s)); }
    CallLog& log_;
};

}  // namespace kaq::test
