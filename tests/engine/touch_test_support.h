#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/kaq_state.h"
#include "engine/lamp_timers.h"
#include "engine/sample_processing.h"
#include "engine/scoring_outputs.h"
#include "engine/touch_decision.h"
#include "engine/weapon_timings.h"
#include "support/fake_ms_clock.h"

namespace kaq::engine::test {

// Line values of one fencer's port (see sample_processing.h for the bits).
namespace line {
constexpr std::uint8_t S = 0x01, LA = 0x02, LC = 0x04, RA = 0x08, RC = 0x10, Bit5 = 0x20;
}

// Weapon at rest: foil points not pressed (own circuit closed), épée open, sabre circuits whole.
constexpr std::uint8_t kFoilIdleA = line::LC, kFoilIdleB = line::RC;
constexpr std::uint8_t kFoilLeftValid = line::RA, kFoilLeftOff = 0;
constexpr std::uint8_t kFoilRightValid = line::LA, kFoilRightOff = 0;
constexpr std::uint8_t kEpeeLeftHit = line::LA, kEpeeRightHit = line::RA;
constexpr std::uint8_t kSabreIdleA = line::LC, kSabreIdleB = line::RC;
constexpr std::uint8_t kSabreLeftHit = line::LC | line::RA, kSabreRightHit = line::RC | line::LA;

// Builds the two sample arrays of a report, run by run.
struct Trace {
    std::vector<std::uint8_t> a, b;
    Trace& Add(std::uint8_t pa, std::uint8_t pb, int count) {
        a.insert(a.end(), count, pa);
        b.insert(b.end(), count, pb);
        return *this;
    }
    // Overwrites port A (or B) from sample `from` for `count` samples, growing with `fill`.
    Trace& SetA(int from, int count, std::uint8_t v, std::uint8_t fillA, std::uint8_t fillB) {
        Grow(from + count, fillA, fillB);
        std::fill_n(a.begin() + from, count, v);
        return *this;
    }
    Trace& SetB(int from, int count, std::uint8_t v, std::uint8_t fillA, std::uint8_t fillB) {
        Grow(from + count, fillA, fillB);
        std::fill_n(b.begin() + from, count, v);
        return *this;
    }
    void Grow(int n, std::uint8_t fillA, std::uint8_t fillB) {
        if (static_cast<int>(a.size()) < n) Add(fillA, fillB, n - static_cast<int>(a.size()));
    }
    bool Feed() const { return ProcessSamples(a.data(), b.data(), static_cast<int>(a.size())); }
    // One report per sample, calling `after` with the sample's index after each.
    template <typename F>
    void FeedEach(F after) const {
        for (std::size_t i = 0; i < a.size(); ++i) {
            ProcessSamples(&a[i], &b[i], 1);
            after(static_cast<int>(i));
        }
    }
};

// Fresh pipeline state, FIE timings, a hand-driven millisecond clock and hooks that record
// what the pipeline asked of the rest of the program.
class TouchPipelineTest : public ::testing::Test {
protected:
    kaq::test::FakeMsClock clock{1'000'000};
    std::vector<std::string> calls;
    bool soundOn = true;
    bool autoMute = false;
    bool lptOn = false;
    bool cyranoOn = false;
    bool autoEpee = false;
    bool boxOpen = true;

    // Also called again inside a table loop to start each case afresh.
    void SetUp() override {
        calls.clear();
        ResetSharedState();
        ResetTouchPipeline();
        ResetScoringOutputs();
        Timings() = WeaponTimings{};
        ScoringOutputs& o = Outputs();
        o.ScoringBoxOpen = [this] { return boxOpen; };
        o.SoundOn = [this] { return soundOn; };
        o.AutoMuteTicked = [this] { return autoMute; };
        o.LptRepeaterOn = [this] { return lptOn; };
        o.CyranoOn = [this] { return cyranoOn; };
        o.AutoEpeeScoringOn = [this] { return autoEpee; };
        o.PlaySound = [this](int s) { Log("PlaySound " + std::to_string(s)); };
        o.StopSound = [this](int s) { Log("StopSound " + std::to_string(s)); };
        o.SendNetRemote = [this](int t, int p) { Log("NetRemote " + std::to_string(t) + " " + std::to_string(p)); };
        o.SendReplayData = [this](int t) { Log("Replay " + std::to_string(t)); };
        o.HaltClock = [this] { Log("HaltClock"); };
        o.WriteRelayRepeaters = [this](const std::string& s) { Log("Relay " + s); };
        o.WriteLptByte = [this](std::uint8_t v) { Log("Lpt " + std::to_string(v)); };
        o.SendCyranoInfo = [this](char k) { Log(std::string("Cyrano ") + k); };
        o.AddTouchLeft = [this] { Log("AddTouchLeft"); };
        o.AddTouchRight = [this] { Log("AddTouchRight"); };
        o.ShowRestPeriod = [this] { Log("ShowRestPeriod"); };
        o.NextWeapon = [this] {
            Log("NextWeapon");
            Bout().Weapon = (Bout().Weapon + 1) % 3;
        };
    }
    void TearDown() override {
        ResetScoringOutputs();
        ResetTouchPipeline();
        ResetSharedState();
    }

    void Log(std::string s) { calls.push_back(std::move(s)); }
    int Count(const std::string& s) const { return static_cast<int>(std::count(calls.begin(), calls.end(), s)); }
    int CountPrefix(const std::string& p) const {
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(p, 0) == 0; }));
    }
    void SetWeapon(int w) { Bout().Weapon = w; }
};

}  // namespace kaq::engine::test
