#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/kaq_state.h"
#include "engine/bout_data.h"
#include "engine/box_transport.h"
#include "engine/lamp_timers.h"
#include "engine/parallel_port.h"
#include "engine/repeater_output.h"
#include "engine/reset_all.h"
#include "engine/sample_processing.h"
#include "engine/sounds.h"
#include "engine/time_defaults.h"
#include "engine/touch_decision.h"
#include "engine/weapon_timings.h"
#include "platform/lamp_port.h"
#include "support/fake_competition_sheets.h"
#include "support/fake_ms_clock.h"
#include "support/mode_bout_formats.h"
#include "support/recording_neighbours.h"
#include "support/slot_sounds.h"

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

// The parallel port of the lamp repeater: each byte written goes into `log` ("Lpt 18").
class RecordingLampPort final : public platform::LampPort {
public:
    explicit RecordingLampPort(kaq::test::CallLog& log) : log_(log) {}
    void Write(std::uint16_t, std::uint8_t value) override { log_.push_back("Lpt " + std::to_string(value)); }
    std::vector<std::uint16_t> Addresses() override { return {}; }

private:
    kaq::test::CallLog& log_;
};

// Fresh pipeline state, FIE timings, a hand-driven millisecond clock, an open box, and every
// neighbour recording into `calls` what the pipeline asked of it: the view, the remotes, the
// tournament link, the sound slots and the repeater's parallel port.
class TouchPipelineTest : public ::testing::Test, protected kaq::test::RecordingNeighbours {
protected:
    kaq::test::FakeMsClock clock{1'000'000};
    kaq::test::SlotSounds sounds{calls};
    RecordingLampPort port{calls};
    kaq::test::FakeCompetitionSheets sheets{calls, kaq::test::BoutFormatOfModeInUse};
    ScopedProvider<CompetitionSheets> sheetsInstalled{&sheets};

    // The settings the pipeline reads, where they live.
    bool& soundOn = SoundModule().SoundOn;
    bool& autoMute = SoundModule().AutoMuteTicked;
    bool& lptOn = RepeaterPorts().UseLptRepeater;
    bool& cyranoOn = link.on;
    bool& autoEpee = Parameters().AutoEpeeScoringOn;
    bool& boxOpen = BoxLink().ScoringBoxOpen;

    // Also called again inside a table loop to start each case afresh.
    void SetUp() override {
        engine::ResetAll();
        settings.SetFormat(FormatOptions{});
        soundOn = true;
        autoMute = false;
        cyranoOn = false;
        boxOpen = true;
        SetLampPort(&port);
        calls.clear();
    }
    void TearDown() override {
        SetLampPort(nullptr);
        engine::ResetAll();
    }

    void Log(std::string s) { calls.push_back(std::move(s)); }
    int Count(const std::string& s) const { return static_cast<int>(std::count(calls.begin(), calls.end(), s)); }
    int CountPrefix(const std::string& p) const {
        return static_cast<int>(
            std::count_if(calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(p, 0) == 0; }));
    }
    void SetWeapon(Weapon w) { Bout().Weapon = w; }
};

}  // namespace kaq::engine::test
