#include "engine/touch_decision.h"

#include <array>
#include <utility>

#include "core/kaq_state.h"
#include "core/ms_timer.h"
#include "core/operator_input.h"
#include "engine/bout_change_table.h"
#include "engine/bout_data.h"
#include "engine/box_transport.h"
#include "engine/lamp_timers.h"
#include "engine/sample_processing.h"
#include "engine/scoreboard_view.h"
#include "engine/sounds.h"
#include "engine/time_defaults.h"
#include "engine/weapon_timings.h"

namespace kaq::engine {
namespace {

constexpr int kHitSlot = 1;
constexpr int kSBCSlot = 9;

// One fencer's view of the lamp flags, so the left and right rules are written once.
struct FencerLamps {
    bool& valid;
    bool& offTarget;
    bool& sbc;
    OneShotTimer& sbcHold;
    int hitSoundCode;  // network-remote event after this fencer's hit sound
};

FencerLamps LeftSide() {
    return {Lamps().LampLeftValid, Lamps().LampLeftOffTarget, Lamps().LampLeftSBC, LampTimers().SBCLeftHold,
            net_event::HitSoundLeft};
}
FencerLamps RightSide() {
    return {Lamps().LampRightValid, Lamps().LampRightOffTarget, Lamps().LampRightSBC, LampTimers().SBCRightHold,
            net_event::HitSoundRight};
}

// A report's sounds and lamp redraw, held until its lamp byte and replay record are out. One
// report lights at most both fencers' first touches and breaks both sabre circuits.
struct HeldTouchEffects {
    std::array<int, 4> Sounds{};
    int SoundCount = 0;
    bool RedrawLamps = false;
};
HeldTouchEffects gHeld;

void PlayTouchSound(int slot) {
    if (gHeld.SoundCount == static_cast<int>(gHeld.Sounds.size())) {
        PlaySlotSound(slot);  // never dropped
        return;
    }
    gHeld.Sounds[gHeld.SoundCount++] = slot;
}

void RedrawLamps() {
    gHeld.RedrawLamps = true;
}

void SendLamps(int event = net_event::Other) {
    RaiseBoutChange({{BoutPart::Lamps}, event});
}

void LightFirstTouch(const FencerLamps& side, bool& lamp, bool withSound) {
    Lamps().FirstTouchSample = Clock().SampleClock;
    lamp = true;
    LampTimers().LampReset.Request();
    if (withSound) {
        PlayTouchSound(kHitSlot);
        // "Limit hit sounds to 2 Seconds maximum": the hit-sound timer stops it.
        if (TimeDefaults().LimitHitSounds) LampTimers().HitSoundLimit.Request();
        SendLamps(side.hitSoundCode);
    } else {
        SendLamps();
    }
    RedrawLamps();
}

// A touch of the other fencer while a lamp shows: lit only within the lockout, and then the
// lamp reset waits longer by the gap.
void LightSecondTouch(bool& lamp, Weapon weapon, int lockoutMs) {
    const std::int64_t now = Clock().SampleClock;
    // Épée and sabre fix the gap at the first check of the action; foil measures it anew.
    if (weapon == Weapon::Foil || Lamps().TouchGapSamples == 0) {
        Lamps().TouchGapSamples = now - Lamps().FirstTouchSample;
        Lamps().LastTouchSample = now;
    }
    if (Lamps().TouchGapSamples > 2 * static_cast<std::int64_t>(lockoutMs)) return;  // locked out
    OneShotTimer& reset = LampTimers().LampReset;
    reset.DueMs += Lamps().TouchGapSamples / 2;
    lamp = true;
    reset.Request();
    SendLamps();
    RedrawLamps();
}

void LightTouch(const FencerLamps& side, bool& lamp, Weapon weapon, int lockoutMs, bool firstWithSound) {
    if (!Lamps().TouchShowing)
        LightFirstTouch(side, lamp, firstWithSound);
    else
        LightSecondTouch(lamp, weapon, lockoutMs);
}

void FoilTouch(const FencerLamps& side, std::int64_t run, std::int64_t net) {
    const WeaponTimings& t = Timings();
    if (run < 2 * static_cast<std::int64_t>(t.FoilHitMs) || side.valid) return;
    const SoundModuleState& sound = SoundModule();
    // A touch right after a lamp reset is most likely the same action held on: silence it.
    if (sound.AutoMuteTicked && GetMsTimer() < LampTimers().Rearm.DueMs + 200) Lamps().AutoMuted = true;
    if (side.offTarget) return;  // one lamp per fencer per action
    bool& lamp = net >= 0 ? side.valid : side.offTarget;
    LightTouch(side, lamp, Weapon::Foil, t.FoilLockoutMs, sound.SoundOn && !Lamps().AutoMuted);
}

void EpeeTouch(const FencerLamps& side, std::int64_t run) {
    const WeaponTimings& t = Timings();
    if (run < 2 * static_cast<std::int64_t>(t.EpeeHitMs) || side.valid) return;
    if (!Lamps().TouchShowing) {
        LightFirstTouch(side, side.valid, SoundModule().SoundOn && !Lamps().AutoMuted);
        Lamps().TouchWhileRunning = !Clock().ClockHalted;
    } else {
        LightSecondTouch(side.valid, Weapon::Epee, t.EpeeLockoutMs);
    }
}

void SabreTouch(const FencerLamps& side, std::int64_t run) {
    const WeaponTimings& t = Timings();
    if (run < 2 * static_cast<std::int64_t>(t.SabreHitMs) || side.valid || Samples().WhipOverActive) return;
    LightTouch(side, side.valid, Weapon::Sabre, t.SabreLockoutMs, SoundModule().SoundOn);
}

void SabreCircuit(const FencerLamps& side, std::int64_t brokenRun) {
    if (brokenRun <= 3 || side.sbcHold.On) return;
    const SoundModuleState& sound = SoundModule();
    side.sbcHold.Request();
    side.sbc = true;
    RedrawLamps();
    // A new break within 100 ms of the previous hold's end is the same fault: keep it quiet.
    if (sound.AutoMuteTicked && GetMsTimer() < side.sbcHold.DueMs + 100) Lamps().AutoMuted = true;
    if (Lamps().AutoMuted) {
        SendLamps();
    } else {
        if (sound.SoundOn) PlayTouchSound(kSBCSlot);
        SendLamps(net_event::SbcLamp);
    }
}

void BlockingSide(std::int64_t run, bool& lamp, OneShotTimer& hold) {
    if (run <= 100 || Bout().Weapon == Weapon::Epee || hold.On) return;
    hold.Request();
    lamp = true;
    RedrawLamps();
    SendLamps();
}
}  // namespace

int LampMaskOf(const LampState& l) {
    int mask = 0;
    if (l.LampLeftValid) mask |= 1;
    if (l.LampLeftOffTarget || l.LampLeftSBC) mask |= 2;
    if (l.LampRightOffTarget || l.LampRightSBC) mask |= 4;
    if (l.LampRightValid) mask |= 8;
    if (l.LampLeftBlocking) mask |= 16;
    if (l.LampRightBlocking) mask |= 32;
    return mask;
}

std::uint8_t NetRemoteLampBits(const LampState& l) {
    std::uint8_t bits = 0;
    if (l.LampLeftValid) bits |= 1;
    if (l.LampLeftOffTarget) bits |= 2;
    if (l.LampRightOffTarget) bits |= 4;
    if (l.LampRightValid) bits |= 8;
    if (l.LampLeftBlocking) bits |= 16;
    if (l.LampRightBlocking) bits |= 32;
    if (l.LampLeftSBC) bits |= 64;
    if (l.LampRightSBC) bits |= 128;
    return bits;
}

LampView ViewOfLamps(const LampState& l) {
    auto picture = [](bool valid, bool offTarget) {
        return valid ? LampPicture::Touch : offTarget ? LampPicture::OffTarget : LampPicture::NoTouch;
    };
    LampView v;
    v.Left = picture(l.LampLeftValid, l.LampLeftOffTarget);
    v.Right = picture(l.LampRightValid, l.LampRightOffTarget);
    v.LeftNameColour = v.Left == LampPicture::NoTouch ? kNameUnlitColour : kNameLitColour;
    v.RightNameColour = v.Right == LampPicture::NoTouch ? kNameUnlitColour : kNameLitColour;
    v.LeftSBCFill = l.LampLeftSBC ? kSBCLitFill : kSBCUnlitFill;
    v.RightSBCFill = l.LampRightSBC ? kSBCLitFill : kSBCUnlitFill;
    v.LeftBlockingFill = l.LampLeftBlocking ? kBlockingLitFill : kBlockingUnlitFill;
    v.RightBlockingFill = l.LampRightBlocking ? kBlockingLitFill : kBlockingUnlitFill;
    return v;
}

void RegisterTouch(Weapon weapon, std::int64_t leftRun, std::int64_t rightRun, std::int64_t third,
                   std::int64_t fourth) {
    if (Lamps().ScoringDisarmed || !BoxLink().ScoringBoxOpen) return;
    // Fixed for the whole call: two fencers reaching their threshold in the same sample are
    // both first touches.
    Lamps().TouchShowing =
        Lamps().LampLeftValid || Lamps().LampRightValid || Lamps().LampLeftOffTarget || Lamps().LampRightOffTarget;
    if (Lamps().AutoMuted && weapon != Weapon::Epee && leftRun == 0 && rightRun == 0) Lamps().AutoMuted = false;

    switch (weapon) {
    case Weapon::Foil:
        FoilTouch(LeftSide(), leftRun, third);
        FoilTouch(RightSide(), rightRun, fourth);
        break;
    case Weapon::Epee:
        EpeeTouch(LeftSide(), leftRun);
        EpeeTouch(RightSide(), rightRun);
        break;
    case Weapon::Sabre:
        SabreTouch(LeftSide(), leftRun);
        SabreTouch(RightSide(), rightRun);
        SabreCircuit(LeftSide(), third);
        SabreCircuit(RightSide(), fourth);
        break;
    }
}

void HoldTouchOutputs() {
    Input().HoldNetRemote();
}

void SendHeldTouchOutputs() {
    Input().SendHeldNetRemote();
    for (int i = 0; i < gHeld.SoundCount; ++i) PlaySlotSound(gHeld.Sounds[i]);
    gHeld.SoundCount = 0;
    if (std::exchange(gHeld.RedrawLamps, false)) View().ShowLamps();
}

void ShowBlocking(std::int64_t leftBlockingRun, std::int64_t rightBlockingRun) {
    SoftTimers& t = LampTimers();
    BlockingSide(leftBlockingRun, Lamps().LampLeftBlocking, t.BlockingLeftHold);
    BlockingSide(rightBlockingRun, Lamps().LampRightBlocking, t.BlockingRightHold);
}

}  // namespace kaq::engine
