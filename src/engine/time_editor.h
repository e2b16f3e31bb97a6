#pragma once
#include <QString>
#include <cstdint>
#include <functional>

#include "core/stored_clock.h"
#include "engine/bout_clock.h"

// The time editor behind frmTimeLeft: the bout clock's time left to the millisecond and the
// P-clock's time left, edited while the clock is halted, with a "+"/"-" repeat that speeds up
// the longer it is held, the halt history to take an earlier halt's times from, and keyed
// entry (KeyTimeEntry). Accept makes the edited times the bout's; Cancel changes nothing.
namespace kaq::engine {

inline constexpr std::int64_t kMaxEditMs = kLongestEditedClockMs;
inline constexpr std::int64_t kRepeatTickMs = 33;

// "M:SS.mmm" (two minute digits from ten minutes up).
QString EditorClockText(std::int64_t ms);
// Seconds with three decimals and at least two digits before the point: "05.000", "65.000".
QString EditorPClockText(std::int64_t ms);
// The repeat step in ms for a hold of `heldMs`: 1, then 10 past 999, 100 past 2999, 500 past 5000.
int StepForHold(std::int64_t heldMs);
// The scoreboard's clock captions after an accepted time: minutes ":" seconds from 10 s up,
// else seconds "." tenths, and hundredths under one second.
ClockCaptions AcceptedClockCaptions(std::int64_t ms);

class TimeEditor {
public:
    // A fresh editor from the live clock (the window is loaded anew for every opening).
    void Load();
    // The window is up: the repeat starts ticking, the board loses the input.
    void Activate(std::int64_t nowMs);
    bool IsOpen() const;

    std::int64_t EditTimeMs() const { return editMs_; }
    std::int64_t PClockLeftMs() const { return pClockMs_; }
    QString MainText() const { return EditorClockText(editMs_); }       // lblTimeLeft
    QString PClockText() const { return EditorPClockText(pClockMs_); }  // txtAdjShotClock
    QString ResetCaption() const;                                       // cmdreset_P_Clock
    int MainSliderMax() const { return mainSliderMax_; }
    int MainSliderValue() const;
    int PSliderMax() const;
    int PSliderValue() const;
    bool PrevHaltEnabled() const { return haltIndex_ > 1; }
    bool NextHaltEnabled() const { return haltIndex_ < HaltCount(); }
    int HaltIndex() const { return haltIndex_; }
    int StepMs() const { return stepMs_; }
    bool KeyInMainClock() const { return keyInMain_; }
    bool KeyInPClock() const { return keyInP_; }
    bool IncreaseHeld() const { return increaseHeld_; }
    bool DecreaseHeld() const { return decreaseHeld_; }

    // One pass of the editor: at most one repeat step per 33 ms while "+" or "-" is held.
    // Nothing while the keyboard entry is up. True when a value changed.
    bool Tick(std::int64_t nowMs);

    // "+" and "-" held with the mouse (left button).
    void PressIncrease(std::int64_t nowMs);
    void PressDecrease(std::int64_t nowMs);
    void ReleaseIncrease(std::int64_t nowMs);
    void ReleaseDecrease(std::int64_t nowMs);
    // Keys: every key-down starts the hold time, a key's auto-repeat included, so a key held
    // on the keyboard keeps the first step; "+", "=", "k" hold the increase, "-", "_", "m" the
    // decrease; releasing a key stops both (the window system's auto-repeat releases do not).
    void KeyDown(std::int64_t nowMs);
    void KeyPress(QChar ch);
    void KeyUp(bool autoRepeat);

    // The operator moved a slider (values in ms).
    void MainSliderMoved(int value);
    void PSliderMoved(int value);
    // A click on a slider takes the repeat back from a keyed-in target.
    void MainSliderClicked() { keyInMain_ = false; }
    void PSliderClicked() { keyInP_ = false; }

    // Halt history: shows an earlier or later halt's times. Only a preview until Accept.
    void PrevHalt();
    void NextHalt();
    // P-clock to its full length, or to what it was at the newest halt.
    void ResetPClock();
    void RevertPClock();

    // Keyed entry: the target is marked before the entry opens, so the value reaches the
    // button's own target; the repeat pauses until the entry closes.
    void BeginKeyIn(bool mainClock);
    void KeyedValue(std::int64_t ms);
    void EndKeyIn() { keyEntryOpen_ = false; }
    bool KeyEntryOpen() const { return keyEntryOpen_; }

    // The edited times become the bout's; the window closes.
    void Accept();
    void Cancel();

private:
    int HaltCount() const;
    void ShowHaltEntry();
    void Close();

    std::int64_t editMs_ = 0;    // the main clock shown in lblTimeLeft
    std::int64_t pClockMs_ = 0;  // the P-clock time left shown in txtAdjShotClock
    bool keyInMain_ = false;
    bool keyInP_ = false;
    bool keyEntryOpen_ = false;
    bool increaseHeld_ = false;
    bool decreaseHeld_ = false;
    std::int64_t pressTimeMs_ = 0;
    std::int64_t lastTickMs_ = 0;
    int stepMs_ = 1;
    int haltIndex_ = 0;
    int mainSliderMax_ = 0;
};

TimeEditor& TheTimeEditor();

// The keyboard entry behind frmTimeInput: up to six digits fill "M:SS.mmm" from the right,
// as on a calculator.
class KeyTimeEntry {
public:
    static constexpr int kMaxDigits = 6;
    static constexpr std::int64_t kDoneDelayMs = 250;

    void Begin() { digits_.clear(); }
    // A virtual-key code: main-keyboard digits 48..57 append (up to six), 8 (Backspace) takes
    // the last one back; every other key does nothing. True when the entry changed.
    bool KeyDown(int vk);
    const QString& Digits() const { return digits_; }
    QString Mins() const;  // txtMins, txtSecs, txtMils
    QString Secs() const;
    QString Mils() const;
    // Minutes x 60000 + seconds x 1000 + milliseconds; the seconds may pass 59.
    std::int64_t ValueMs() const;

private:
    QString Padded() const;
    QString digits_;
};

}  // namespace kaq::engine
