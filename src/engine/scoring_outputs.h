#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/scoreboard_view.h"

// What the touch pipeline (sample decoding, touch decision, lamp timers, repeater outputs) asks
// of the rest of the program. Each entry stands for one operation or one live setting owned by
// another part; the owner assigns it at start-up. Until then every action does nothing and every
// query gives the neutral answer noted beside it, so the pipeline runs and is tested alone.

namespace kaq::engine {

// The ten connection lines of the diagnostics view, in the order they are drawn.
enum class DiagLine { LtoS, RtoS, LtoLA, RtoLA, LtoLC, RtoLC, LtoRA, RtoRA, LtoRC, RtoRC };

struct ScoringOutputs {
    // --- scoring box and weapon ---
    // True while the scoring box is open. The transport only hands over samples of an open box,
    // so the neutral answer is true.
    std::function<bool()> ScoringBoxOpen;
    // Advances Bout().Weapon one step of the cycle foil, épée, sabre and redraws it; may refuse
    // while the board has no control.
    std::function<void()> NextWeapon;

    // --- diagnostics view and indicators ---
    std::function<bool()> DiagnosticsVisible;                   // neutral: false
    std::function<void(DiagLine, bool closed)> DrawDiagnosticLine;
    std::function<void()> ResetDiagnosticLights;                // terminal labels back in front
    std::function<void(ContactIndicator, bool visible)> ShowContactIndicator;
    // Redraw the lamp pictures, name colours and SBC/blocking shapes from Lamps().
    std::function<void()> ShowLamps;
    std::function<void(bool visible)> ShowScoringDisarmed;     // lblScoringDisarmed

    // --- clock ---
    // Automatic halt after a lamp change: halts a running bout clock whether or not a dialog is
    // up (unlike the operator's start/stop) and marks the P-clock at the time left.
    std::function<void()> HaltClock;
    std::function<void()> ShowRestPeriod;                       // the one-minute rest break
    std::function<bool()> PClockRunOut;                         // neutral: false
    std::function<bool()> Best2of3Selected;                     // settings "Best 2 of 3"; neutral: false

    // --- sounds ---
    std::function<void(int slot)> PlaySound;
    std::function<void(int slot)> StopSound;
    std::function<bool()> SoundOn;                              // neutral: true
    std::function<bool()> AutoMuteTicked;                       // "Auto Mute"; neutral: false
    std::function<bool()> LimitHitSounds;                       // "Limit hit sounds to 2 Seconds maximum"; neutral: false
    std::function<void()> StartHitSoundTimer;                   // the 2 s timer that stops slot 1

    // --- scores ---
    std::function<void()> AddTouchLeft;
    std::function<void()> AddTouchRight;
    std::function<bool()> AutoEpeeScoringOn;                    // neutral: false
    // The touch limit of the bout on the board; neutral: DefaultTouchLimit().
    std::function<int()> TouchLimit;

    // --- network remotes, video replay, tournament link ---
    std::function<void(int type, int param)> SendNetRemote;
    std::function<void(int type)> SendReplayData;
    std::function<bool()> CyranoOn;                             // neutral: false
    std::function<void(char kind)> SendCyranoInfo;
    std::function<void(const std::string& text)> ResendCyrano; // the unanswered message, again

    // --- lamp repeaters ---
    std::function<bool()> LptRepeaterOn;                        // "Use LPT Repeater Port (Hex)"; neutral: false
    std::function<void(std::uint8_t value)> WriteLptByte;       // one write to the parallel port
    std::function<void(const std::string& lights)> WriteRelayRepeaters;
};

ScoringOutputs& Outputs();

// Every entry back to its neutral behaviour (start-up and tests).
void ResetScoringOutputs();

// The touch limit by Competition().BoutType: single 99, pool 5, DE in 3 periods 15, DE in 2
// periods and youth DE 10, best of 3 5, team relay 5 x TeamBout, nine-bout team 5.
int DefaultTouchLimit();

}  // namespace kaq::engine
