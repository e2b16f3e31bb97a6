/*
 * Checks how lamp state becomes a light byte, how that byte becomes the text for the USB
 * repeaters, and when each output is written. UpdateRepeaterLights remembers what it last sent, so
 * the order of calls within a test matters: the parallel port is written again regardless, while
 * the USB repeaters and the tournament link wait for a change.
 */
#include "engine/bout_data.h"
#include "engine/repeater_output.h"
#include "touch_test_support.h"

namespace kaq::engine::test {
namespace {

class RepeaterOutputTest : public TouchPipelineTest {};

// Test-side flags to be combined with |, not the bits of the light byte: LV is 1 here but yields
// 16 there. MUTED is no lamp; it silences the horn.
enum Lamp : unsigned { LV = 1, LOT = 2, LSBC = 4, LB = 8, RV = 16, ROT = 32, RSBC = 64, RB = 128, MUTED = 256 };

// Starts from a default LampState, so a flag absent from m is switched off and assigning the
// result replaces the whole state.
LampState LampsOf(unsigned m) {
    LampState l;
    l.LampLeftValid = m & LV;
    l.LampLeftOffTarget = m & LOT;
    l.LampLeftSBC = m & LSBC;
    l.LampLeftBlocking = m & LB;
    l.LampRightValid = m & RV;
    l.LampRightOffTarget = m & ROT;
    l.LampRightSBC = m & RSBC;
    l.LampRightBlocking = m & RB;
    l.AutoMuted = m & MUTED;
    return l;
}

// Valid and off-target lamps add the horn, 2, if sound is on and not muted. Left off-target and
// left SBC share the value 32, so RV | LOT gives 128 + 32 + 2 = 162. The horn alone turns the last
// letter from W to 2.
TEST_F(RepeaterOutputTest, ByteAndTextForLampCombinations) {
    struct Case {
        unsigned lamps;
        bool soundOn;
        int byte;
        const char* text;
    };
    const Case cases[] = {
        {0, true, 0, "4321IUYTREW"},
        {LV, true, 18, "432QIUY5RE2"},
        {LV, false, 16, "432QIUY5REW"},
        {LV | MUTED, true, 16, "432QIUY5REW"},
        {ROT | LSBC, true, 98, "RE21I76TRE2"},  // the off-target lamp sounds the horn
        {ROT | LSBC, false, 96, "RE21I76TREW"},
        {LSBC, true, 32, "R321IU6TREW"},  // SBC alone: no horn
        {LB, true, 4, "4321IUYTR3W"},
        {RB, true, 8, "4321IUYT4EW"},
        {RV | LOT, true, 128 + 32 + 2, "R3W18U6TRE2"},
        {LV | RV | LB | RB, true, 16 + 128 + 4 + 8 + 2, "43WQ8UY5432"},
    };
    for (const Case& c : cases) {
        const std::uint8_t b = BuildLptLightByte(LampsOf(c.lamps), c.soundOn);
        EXPECT_EQ(b, c.byte) << c.lamps;
        // The text is built from the byte alone, so whatever the byte merges looks the same on the
        // repeaters.
        EXPECT_EQ(BuildRepeaterLightString(b), c.text) << c.lamps;
    }
}

TEST_F(RepeaterOutputTest, ParallelPortOnEveryCallUsbOnlyOnChange) {
    for (bool lpt : {true, false}) {
        SetUp();
        lptOn = lpt;
        Lamps() = LampsOf(LV);
        UpdateRepeaterLights();
        UpdateRepeaterLights();
        // Both calls carry the same byte, and the port gets it each time; the USB text goes out
        // once.
        EXPECT_EQ(Count("Lpt 18"), lpt ? 8 : 0);
        EXPECT_EQ(Count("Relay 432QIUY5RE2"), 1);
        EXPECT_EQ(Repeaters().LptLightByte, 18);

        Lamps() = LampsOf(0);
        UpdateRepeaterLights();
        EXPECT_EQ(Count("Relay 4321IUYTREW"), 1);
    }
}

// An all-dark byte is 0, yet the first call must not take it for unchanged, or the repeaters would
// keep whatever they showed before.
TEST_F(RepeaterOutputTest, FirstCallWritesTheUsbRepeatersEvenWithNoLamp) {
    UpdateRepeaterLights();
    EXPECT_EQ(Count("Relay 4321IUYTREW"), 1);
}

TEST_F(RepeaterOutputTest, TournamentLinkHearsOnlyOfTouchAndSBCLampChanges) {
    struct Step {
        unsigned lamps;
        bool informed;
    };
    const Step steps[] = {
        {LB, false},                     // blocking only: bits 7..4 unchanged
        {LB | RV, true},   {RV, false},  // blocking went out
        {RV | LSBC, true}, {RV | LSBC, false}, {0, true},
    };
    cyranoOn = true;
    // Steps build on each other with no SetUp between them, as each is judged against the lamps of
    // the one before. RV after LB | RV goes from 134 to 130, which leaves the upper four bits
    // alone.
    for (const Step& s : steps) {
        calls.clear();
        Lamps() = LampsOf(s.lamps);
        UpdateRepeaterLights();
        EXPECT_EQ(Count("Cyrano F"), s.informed ? 1 : 0) << s.lamps;
    }
    cyranoOn = false;
    calls.clear();
    Lamps() = LampsOf(LV);
    UpdateRepeaterLights();
    EXPECT_EQ(Count("Cyrano F"), 0);
}

// The lamps stay the same and only the horn bit drops, 18 to 16. That must count as a change, or
// the repeaters would go on sounding.
TEST_F(RepeaterOutputTest, HornFollowsSoundSwitchedOffBetweenCalls) {
    Lamps() = LampsOf(LV);
    UpdateRepeaterLights();
    soundOn = false;
    UpdateRepeaterLights();
    EXPECT_EQ(Count("Relay 432QIUY5RE2"), 1);
    EXPECT_EQ(Count("Relay 432QIUY5REW"), 1);
}

}  // namespace
}  // namespace kaq::engine::test
