#pragma once
#include <cstdint>

// The one-shot soft timers that put lamps out and re-arm scoring, served once per poll by the
// clock tick, and the lamp reset itself.

namespace kaq::engine {

// A one-shot timer on GetMsTimer. A request (On) is armed at the next serve; it expires at the
// first serve whose time is past the deadline, never in the serve that armed it.
struct OneShotTimer {
    bool On = false;       // requested; cleared at expiry
    bool Armed = false;    // running: DueMs is set
    bool Expired = false;  // set at expiry, cleared when armed
    std::int64_t DueMs = 0;
    std::int64_t IntervalMs = 0;

    // Sets On and asks the loop for the next pass, which arms it: no event need come first.
    void Request();
    // One serve at time now; true when the timer expired now and its action is due.
    bool Step(std::int64_t now);
    // Requested or running: a later serve has something to do.
    bool Pending() const { return On || Armed; }
};

struct SoftTimers {
    OneShotTimer LampReset{.IntervalMs = 3000};  // the automatic reset delay
    OneShotTimer Rearm{.IntervalMs = 100};
    OneShotTimer TimeExpWait{.IntervalMs = 5000};  // the time-expiration re-arm delay
    OneShotTimer BlockingLeftHold{.IntervalMs = 500};
    OneShotTimer BlockingRightHold{.IntervalMs = 500};
    OneShotTimer SBCLeftHold{.IntervalMs = 3000};
    OneShotTimer SBCRightHold{.IntervalMs = 3000};
    OneShotTimer HitSoundLimit{.IntervalMs = 2000};  // stops the hit sound (tmrHitSound)
};

// LampTimers(), the bout's timers, is in bout_data.h.

// Serves the timers in order: lamp reset, re-arm, time-expired wait, blocking holds (left, right),
// SBC holds (left, right), the hit-sound limit. Called as the first step of every clock tick, after
// the poll's samples were processed. While a timer waits, it asks the loop for the next pass without
// waiting for an event.
void CheckAutoReset();

// Puts the touch lamps out (SBC and blocking lamps are left to their holds). In épée, a touch
// made while the clock ran is first added to the score when automatic scoring is on
// (Parameters().AutoEpeeScoringOn).
void ResetLights();
// The same without the épée's automatic touch and without a word to the link (a bout arriving
// whole): the lamps go out, the repeaters follow.
void PutLampsOut();

// Whether an épée double touch may be scored now: not when both scores stand one below the
// bout's touch limit, and not in the priority minute. Asked at the moment of the award.
bool DoubleTouchCounts();

}  // namespace kaq::engine
