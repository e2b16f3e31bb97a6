#pragma once
#include <QString>
#include <cstdint>
#include <functional>

// What the key poll, the command dispatcher and the remote window ask of the rest of the
// program. The bout operations default to the engine's own; the windows of subsystems that
// come later (configuration, competition sheets, key pad, break windows, remote receivers)
// default to nothing until their owners assign them at start-up. Tests replace entries to see
// what a command asked for.
namespace kaq::input {

struct InputHooks {
    // --- bout operations (default: the engine's) ---
    std::function<void()> AddTouchLeft;
    std::function<void()> AddTouchRight;
    std::function<void()> RemoveTouchLeft;
    std::function<void()> RemoveTouchRight;
    std::function<void()> NextCardLeft;
    std::function<void()> NextCardRight;
    std::function<void()> StartStopClock;
    std::function<void()> ToggleMute;
    std::function<void()> NextWeapon;
    std::function<void()> SetPeriods;
    std::function<void()> ToggleNonCombativity;
    std::function<void()> ResetBout;
    std::function<void()> RunPriority;
    std::function<void()> StepMinutes;
    std::function<void()> StepSeconds;
    std::function<void()> AddTenSeconds;
    std::function<void()> ResetClock;
    std::function<void()> ShowRestPeriod;
    std::function<void()> UpdateClock;
    std::function<void(int slot, int level)> SetVolume;
    std::function<void(int slot)> PlaySound;       // the sound of a sound slot
    std::function<int()> SoundCount;               // default: 12
    std::function<void()> ShowPCardIndicators;
    std::function<void()> ShowShotClock;           // redraw of the P-clock text and band

    // --- the scoreboard ---
    std::function<void()> FlipSides;               // default: the board's own flip
    // Selects optPeriods1..3 on the board.
    std::function<void(int number)> SelectPeriodOption;

    // --- main-module windows and reports (default: core's) ---
    std::function<void(bool show)> ShowTaskbar;
    std::function<void(int mode)> ShowConfirm;
    std::function<void()> ToggleDiagnostics;
    std::function<void(const QString& text, const QString& caption)> ShowToast;
    // The self-closing "No Fencers" message; waits (polling) until it is answered.
    std::function<void(const QString& text, const QString& title)> ShowAutoOkMessage;

    // --- windows of the engine's other half (default: the engine's) ---
    std::function<void()> ShowTimeLeft;            // frmTimeLeft, the time editor
    std::function<void()> Show5Mins;               // frm5Mins
    std::function<void()> Show10Mins;              // frm10Mins
};

InputHooks& Hooks();

// Every entry back to its default (start-up and tests).
void ResetInputHooks();

}  // namespace kaq::input
