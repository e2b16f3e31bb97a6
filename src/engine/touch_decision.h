#pragma once
#include <cstdint>

#include "core/vocabulary.h"

// The touch decision: from the run lengths of the weapon's contact conditions, sample by sample,
// which lamps light. Lamps go out through the lamp timers (lamp_timers.h).

namespace kaq::engine {

// The lamps of the bout and the state of the current action.
struct LampState {
    bool LampLeftValid = false;
    bool LampRightValid = false;
    bool LampLeftOffTarget = false;  // foil white lamp
    bool LampRightOffTarget = false;
    bool LampLeftSBC = false;  // sabre: own circuit broken
    bool LampRightSBC = false;
    bool LampLeftBlocking = false;
    bool LampRightBlocking = false;

    bool TouchShowing = false;       // a valid or off-target lamp is lit; the clock will not start
    bool AutoMuted = false;          // Auto Mute silenced the touch sounds (also the horn)
    bool TouchWhileRunning = false;  // the first épée touch of the action came while the clock ran
    bool ScoringDisarmed = false;    // no touch is registered (lamp reset, re-arm, time-up)
    bool PeriodTimeUp = false;       // the period ran out and the time-expired wait has not ended
    bool AutoScoredTouch = false;    // a touch was added automatically at a lamp reset

    // Sample-clock times of the current action; 0 when no action runs.
    std::int64_t FirstTouchSample = 0;
    std::int64_t LastTouchSample = 0;
    std::int64_t TouchGapSamples = 0;

    int LampMask = 0;  // lamp mask after the previous report (see LampMaskOf)
};

// Lamps(), the bout's lamps, is in bout_data.h.

// Lamp mask: 1 left valid, 2 left off-target or SBC, 4 right off-target or SBC, 8 right valid,
// 16 left blocking, 32 right blocking.
int LampMaskOf(const LampState& lamps);

// Lamp bits of the network-remote lamp message: 1 left valid, 2 left off-target, 4 right
// off-target, 8 right valid, 16/32 left/right blocking, 64/128 left/right SBC.
std::uint8_t NetRemoteLampBits(const LampState& lamps);

// What the scoreboard shows for the lamps.
enum class LampPicture { NoTouch, Touch, OffTarget };
struct LampView {
    LampPicture Left = LampPicture::NoTouch;
    LampPicture Right = LampPicture::NoTouch;
    unsigned LeftNameColour = 0;  // black while the side's touch lamp is lit, else grey
    unsigned RightNameColour = 0;
    unsigned LeftSBCFill = 0;
    unsigned RightSBCFill = 0;
    unsigned LeftBlockingFill = 0;
    unsigned RightBlockingFill = 0;
};
constexpr unsigned kNameLitColour = 0x000000;
constexpr unsigned kNameUnlitColour = 0xA0A0A0;
constexpr unsigned kSBCLitFill = 0xFFFFFF;
constexpr unsigned kSBCUnlitFill = 0x404040;
constexpr unsigned kBlockingLitFill = 0xC0C0;
constexpr unsigned kBlockingUnlitFill = 0x4040;
LampView ViewOfLamps(const LampState& lamps);

// Called once per sample with the runs of the current weapon's hit conditions. third/fourth:
// foil the left/right Net (valid minus off-target samples of the current press), sabre the
// left/right circuit-broken runs, épée 0.
void RegisterTouch(Weapon weapon, std::int64_t leftRun, std::int64_t rightRun, std::int64_t third, std::int64_t fourth);

// While a report is decided what it tells the network remotes, the sounds of its touches and
// the redraw of the lamps are held: its lamp byte and replay record go first. Then the remotes
// get the report's messages (the clock's halt for its touch among them) as one write each, the
// sounds play and the lamps are redrawn.
void HoldTouchOutputs();
void SendHeldTouchOutputs();

// Lights a blocking lamp once its run passes 100 samples (50 ms); never in épée. Not gated by
// ScoringDisarmed.
void ShowBlocking(std::int64_t leftBlockingRun, std::int64_t rightBlockingRun);

}  // namespace kaq::engine
