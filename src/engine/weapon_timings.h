#pragma once

namespace kaq::engine {

// The live weapon timings in whole milliseconds; the touch logic compares runs of samples
// (two per millisecond) with twice these values. Set only when the time defaults are applied.
struct WeaponTimings {
    int FoilHitMs = 14;
    int FoilLockoutMs = 301;
    int EpeeHitMs = 5;
    int EpeeLockoutMs = 45;
    int SabreHitMs = 1;
    int SabreLockoutMs = 171;
    int WhipOverFromMs = 4;
    int WhipOverTillMs = 15;
};

// Timings(), the bout's weapon timings, is in bout_data.h.

}  // namespace kaq::engine
