#pragma once
#include <cstdint>

// Decoding of the scoring box's line samples (one every 0.5 ms) into contact runs per weapon,
// weapon selection from the box's codes, and the per-report lamp outputs.
//
// Sample bits, port A (left fencer) / port B (right fencer):
//   bit 0 LtoS / RtoS, bit 1 LtoLA / RtoLA, bit 2 LtoLC / RtoLC, bit 3 LtoRA / RtoRA,
//   bit 4 LtoRC / RtoRC, bit 5 weapon-code bit and blocking term; bits 6 and 7 are ignored.

namespace kaq::engine {

// Counters and flags carried from one sample (and one report) to the next.
struct SampleState {
    std::int32_t WeaponCodeA = 0;  // the last 32 values of bit A5, newest in bit 0
    std::int32_t WeaponCodeB = 0;
    int DiagLastPortA = 0;  // port values last drawn on the diagnostics view
    int DiagLastPortB = 0;

    bool FoilLeftPressed = false;
    bool FoilRightPressed = false;
    std::int64_t FoilLeftRun = 0;
    std::int64_t FoilRightRun = 0;
    std::int64_t FoilLeftNet = 0;  // valid minus off-target samples of the current press
    std::int64_t FoilRightNet = 0;
    std::int64_t EpeeLeftRun = 0;
    std::int64_t EpeeRightRun = 0;
    std::int64_t SabreLeftRun = 0;
    std::int64_t SabreRightRun = 0;
    std::int64_t SBCLeftRun = 0;
    std::int64_t SBCRightRun = 0;
    std::int64_t BlockingLeftRun = 0;
    std::int64_t BlockingRightRun = 0;

    bool BladeContact = false;           // sabre blade contact in the latest sample
    bool PrevBladeContact = false;       // ... and in the one before
    bool BladeContactOn = false;         // a blade-contact episode runs
    std::int64_t BladeContactStart = 0;  // SampleClock when it began
    int BladeContactBreaks = 0;
    bool WhipOverActive = false;  // sabre touches are not registered

    // The contact indicators as last shown (LtStrip, LtBell, RtStrip, RtBell).
    bool Indicators[4] = {false, false, false, false};

    int LastLightsMask = 0;  // the lamp mask's lights part (1, 2, 4, 8) after the previous report
};

// Samples(), the bout's sample state, is in bout_data.h.

// The weapon-selection codes the box sends on bit 5 (newest bit in bit 0).
constexpr std::int32_t kFoilCodes[2] = {static_cast<std::int32_t>(0x88882202u), static_cast<std::int32_t>(0x8E0701C7u)};
constexpr std::int32_t kEpeeCodes[2] = {static_cast<std::int32_t>(0x88882200u), static_cast<std::int32_t>(0x8E00E1C7u)};
constexpr std::int32_t kSabreCodes[2] = {static_cast<std::int32_t>(0x88882208u),
                                         static_cast<std::int32_t>(0x8E3801C7u)};

// Processes one report's samples in order: portA[i] and portB[i] form sample i, sampleCount
// samples in all. Each sample advances Clock().SampleClock by one, may select the weapon,
// updates the runs and lets the touch decision light lamps. After the last sample the lamp
// outputs are brought up to date and a running clock is halted when the touch lamps changed.
// A report of 0 samples still does that. Does nothing while the box is not open.
// Returns false, changing nothing, for a malformed call (negative count, or a null array with
// samples to read).
// The transport calls this once per report, before the clock tick (UpdateClock, which serves the
// lamp timers first).
bool ProcessSamples(const std::uint8_t* portA, const std::uint8_t* portB, int sampleCount);

}  // namespace kaq::engine
