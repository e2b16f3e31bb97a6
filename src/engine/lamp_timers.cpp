#include "engine/lamp_timers.h"
#include "engine/bout_change_table.h"
#include "engine/bout_data.h"
#include "engine/weapon_timings.h"

#include <algorithm>
#include <iterator>

#include "core/kaq_state.h"
#include "core/main_loop.h"
#include "core/ms_timer.h"
#include "engine/bout_actions.h"
#include "engine/clock_rules.h"
#include "engine/clock_steps.h"
#include "engine/repeater_output.h"
#include "engine/scoreboard_view.h"
#include "engine/sounds.h"
#include "engine/time_defaults.h"
#include "engine/touch_decision.h"

namespace kaq::engine {
namespace {

void EndTimeExpiredWait() {
    LampState& lamps = Lamps();
    lamps.ScoringDisarmed = false;
    View().ShowScoringDisarmed(false);
    lamps.PeriodTimeUp = false;

    const ClockState& clock = Clock();
    const bool pClockRunOut = clock.PClockElapsedMs >= Parameters().PCardMs;
    if (ClockRulesInUse().RestBetweenPeriods && !clock.PriorityMinute && !clock.BoutOver && !pClockRunOut)
        ShowRestPeriod();
    RaiseBoutChange({BoutPart::Clock});
}

void EndBlockingHold(bool& lamp) {
    lamp = false;
    View().ShowLamps();
    RaiseBoutChange({BoutPart::Lamps});
}

void EndSBCHold(bool& lamp) {
    StopSlotSound(kSaberBCSound);
    lamp = false;
    View().ShowLamps();
    RaiseBoutChange({{BoutPart::Lamps}, net_event::LampsCleared});
}
}  // namespace

void OneShotTimer::Request() {
    On = true;
    PollSoon();
}

bool OneShotTimer::Step(std::int64_t now) {
    if (On && !Armed) {
        DueMs = now + IntervalMs;
        Armed = true;
        Expired = false;
        return false;  // never expires in the serve that armed it
    }
    if (!Armed) return false;
    if (now > DueMs) {
        Expired = true;
        On = false;
    }
    if (!Expired) return false;
    Armed = false;
    return true;
}

void CheckAutoReset() {
    const std::int64_t now = GetMsTimer();
    SoftTimers& t = LampTimers();
    LampState& lamps = Lamps();

    if (t.LampReset.Step(now)) {
        lamps.ScoringDisarmed = true;
        ResetLights();
        t.Rearm.Request();
    }
    if (t.Rearm.Step(now)) {
        // A time-up wait requested but not yet armed must keep scoring disarmed too, or touches
        // after the end of the period would count.
        if (!t.TimeExpWait.On && !t.TimeExpWait.Armed) lamps.ScoringDisarmed = false;
    }
    if (t.TimeExpWait.Step(now)) EndTimeExpiredWait();
    if (t.BlockingLeftHold.Step(now)) EndBlockingHold(lamps.LampLeftBlocking);
    if (t.BlockingRightHold.Step(now)) EndBlockingHold(lamps.LampRightBlocking);
    if (t.SBCLeftHold.Step(now)) EndSBCHold(lamps.LampLeftSBC);
    if (t.SBCRightHold.Step(now)) EndSBCHold(lamps.LampRightSBC);
    if (t.HitSoundLimit.Step(now)) StopSlotSound(kHitSound);

    // Only the polls serve these timers: while one waits, the loop must come back without an event.
    const OneShotTimer* all[] = {&t.LampReset,         &t.Rearm,       &t.TimeExpWait,  &t.BlockingLeftHold,
                                 &t.BlockingRightHold, &t.SBCLeftHold, &t.SBCRightHold, &t.HitSoundLimit};
    const auto pending = [](const OneShotTimer* timer) { return timer->Pending(); };
    if (std::any_of(std::begin(all), std::end(all), pending)) PollSoon();
}

bool DoubleTouchCounts() {
    // A single bout has no touch limit of its own; it is fenced to five touches a period, so
    // the double is judged against that.
    const int limit = Competition().BoutType == BoutType::SingleBout ? 5 * Clock().PeriodCount : TouchLimit();
    const BoutState& bout = Bout();
    if (bout.ScoreLeft == limit - 1 && bout.ScoreRight == limit - 1) return false;
    return !Clock().PriorityMinute;
}

void PutLampsOut() {
    LampState& lamps = Lamps();
    lamps.LampLeftValid = false;
    lamps.LampRightValid = false;
    lamps.LampLeftOffTarget = false;
    lamps.LampRightOffTarget = false;
    lamps.TouchShowing = false;
    lamps.FirstTouchSample = 0;
    lamps.LastTouchSample = 0;
    lamps.TouchGapSamples = 0;
    lamps.LampMask = 0;
    lamps.TouchWhileRunning = false;

    StopSlotSound(kHitSound);
    StopSlotSound(kClockOnSound);
    View().ShowLamps();
    UpdateRepeaterLights();
}

void ResetLights() {
    LampState& lamps = Lamps();

    // Épée automatic scoring: the award operations judge a double with DoubleTouchCounts(),
    // while both lamps are still lit.
    if (Bout().Weapon == Weapon::Epee && lamps.TouchWhileRunning) {
        const bool autoScoring = Parameters().AutoEpeeScoringOn;
        if (lamps.LampLeftValid && autoScoring) {
            AddTouchLeft();
            lamps.AutoScoredTouch = true;
        }
        if (lamps.LampRightValid && autoScoring) {
            AddTouchRight();
            lamps.AutoScoredTouch = true;
        }
    }

    PutLampsOut();
    RaiseBoutChange({{BoutPart::Lamps, BoutPart::Report}, net_event::LampsCleared});
}

}  // namespace kaq::engine
