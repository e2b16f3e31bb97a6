/*
 * Drives the sample processing with made-up traces of the two ports and checks what it makes of
 * them. A Trace holds parallel samples for ports a and b; feeding it advances the sample clock,
 * the contact runs and the lamps, which the cases read through Samples(), Lamps(), Clock() and
 * Bout(). Outward effects such as sounds, relays and replay signals are recorded as strings in
 * calls, so order and number can be checked too. State carries over from one report to the next,
 * so loops over several cases call SetUp() again by hand.
 */
#include "core/about.h"
#include "core/diagnostics.h"
#include "engine/bout_data.h"
#include "engine/line_state.h"
#include "touch_test_support.h"

namespace kaq::engine::test {
namespace {

// Counts of zero or less return the value unchanged and counts of 32 or more give 0, the ranges
// where the built-in shift is undefined or would not give these results. Comparing as unsigned
// keeps bit 31 readable as part of the pattern instead of as a sign.
TEST(ShiftLeftTest, ShiftsThe32BitPattern) {
    struct Case {
        std::uint32_t value;
        int bits;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {1, 1, 2},
        {0x40000000u, 1, 0x80000000u},  // lands in the sign bit
        {0x80000001u, 1, 2},            // the old top bit is lost
        {0xFFFFFFFFu, 4, 0xFFFFFFF0u},
        {1, 31, 0x80000000u},
        {2, 31, 0},
        {5, 0, 5},
        {5, -3, 5},
        {5, 32, 0},
        {5, 100, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<std::uint32_t>(ShiftLeft(static_cast<std::int32_t>(c.value), c.bits)), c.expected)
            << std::hex << c.value << " << " << std::dec << c.bits;
    }
}

class SampleProcessingTest : public TouchPipelineTest {};

// The 32 bits of a code, oldest first, on bit 5 of one port.
Trace CodeTrace(std::uint32_t code, bool onPortA) {
    Trace t;
    for (int bit = 31; bit >= 0; --bit) {
        // Bit 31 goes first: 0x88882202 starts with a sample that has bit 5 set and ends with one
        // that has it clear, since its lowest bit is 0. The other port stays at 0 throughout.
        const std::uint8_t v = ((code >> bit) & 1) ? line::Bit5 : 0;
        t.Add(onPortA ? v : 0, onPortA ? 0 : v, 1);
    }
    return t;
}

// Runs 36 combinations: six codes, two ports and three starting weapons. The starting weapon may
// be the one the code selects, and the choice must then still be shown and sounded once.
TEST_F(SampleProcessingTest, WeaponCodesOnEitherPortSelectTheWeapon) {
    struct Case {
        std::uint32_t code;
        Weapon weapon;
    };
    const Case cases[] = {{0x88882202u, Weapon::Foil}, {0x8E0701C7u, Weapon::Foil},  {0x88882200u, Weapon::Epee},
                          {0x8E00E1C7u, Weapon::Epee}, {0x88882208u, Weapon::Sabre}, {0x8E3801C7u, Weapon::Sabre}};
    for (const Case& c : cases) {
        for (bool portA : {true, false}) {
            for (Weapon start : {Weapon::Foil, Weapon::Epee, Weapon::Sabre}) {
                // GoogleTest calls SetUp once per test, not per loop pass. Without this call the
                // code bits and recorded calls of the pass before would still be there, and the
                // counts of 0 and 1 below would fail.
                SetUp();
                SetWeapon(start);
                const Trace t = CodeTrace(c.code, portA);
                // One bit short of the code selects nothing.
                ASSERT_TRUE(ProcessSamples(t.a.data(), t.b.data(), 31));
                EXPECT_EQ(CountPrefix("ShowWeapon"), 0);
                // The 32nd sample arrives in a report of its own, so the code is recognised just
                // when the first 31 bits have been kept from the previous call.
                ASSERT_TRUE(ProcessSamples(t.a.data() + 31, t.b.data() + 31, 1));
                EXPECT_EQ(Bout().Weapon, c.weapon) << std::hex << c.code << " portA " << portA;
                // Chosen as with the weapon key: shown, with its sound.
                EXPECT_EQ(Count("ShowWeapon " + std::to_string(static_cast<int>(c.weapon))), 1);
                EXPECT_EQ(Count("PlaySound 7"), 1);
            }
        }
    }
}

// With the board inactive the weapon still changes, from sabre to épée, but no ShowWeapon call is
// recorded.
TEST_F(SampleProcessingTest, WeaponCodeTakesEffectWhenNextWeaponRefuses) {
    BoardFocus().BoardActive = false;  // a dialog holds the board
    SetWeapon(Weapon::Sabre);
    CodeTrace(0x88882200u, false).Feed();
    EXPECT_EQ(CountPrefix("ShowWeapon"), 0);
    EXPECT_EQ(Bout().Weapon, Weapon::Epee);
}

TEST_F(SampleProcessingTest, WeaponCodeSelectsFromTheSampleItArrivesIn) {
    // Foil code whose last sample is also a left épée contact: the foil rules judge that sample.
    SetWeapon(Weapon::Epee);
    Trace t = CodeTrace(0x88882202u, true);
    // The code ends in a 0 bit, so this last sample carries LA alone. Under the épée rules LA by
    // itself starts a run of 1; a run of 0 therefore shows that the weapon was switched before the
    // sample was judged.
    t.a.back() |= line::LA;
    t.Feed();
    EXPECT_EQ(Bout().Weapon, Weapon::Foil);
    EXPECT_EQ(Samples().EpeeLeftRun, 0);
}

TEST_F(SampleProcessingTest, EachSampleAdvancesTheSampleClock) {
    Clock().SampleClock = 1'999'999'999;  // no re-base: the clock is 64-bit
    Trace t;
    // Idle samples count as well: five of them take the clock from 1,999,999,999 to 2,000,000,004.
    t.Add(0, 0, 5);
    ASSERT_TRUE(t.Feed());
    EXPECT_EQ(Clock().SampleClock, 2'000'000'004);
}

// A null port or a negative count makes ProcessSamples return false before the sample clock moves
// or any call is made. With a count of 0 null ports are accepted, because there is nothing to
// read.
TEST_F(SampleProcessingTest, MalformedReportIsRefusedAndChangesNothing) {
    const std::uint8_t data[4] = {line::RA, line::RA, line::RA, line::RA};
    EXPECT_FALSE(ProcessSamples(nullptr, data, 4));
    EXPECT_FALSE(ProcessSamples(data, nullptr, 4));
    EXPECT_FALSE(ProcessSamples(data, data, -1));
    EXPECT_EQ(Clock().SampleClock, 0);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(ProcessSamples(nullptr, nullptr, 0));  // an empty report is fine
}

// A closed box is not an error: the report is accepted with true, but the clock, the runs and the
// lamps stay as they were. Twenty samples are ample, as ten of the same hit light the left lamp
// when the box is open.
TEST_F(SampleProcessingTest, ClosedBoxProcessesNothing) {
    SetWeapon(Weapon::Epee);
    boxOpen = false;
    Trace t;
    t.Add(kEpeeLeftHit, 0, 20);
    EXPECT_TRUE(t.Feed());
    EXPECT_EQ(Clock().SampleClock, 0);
    EXPECT_EQ(Samples().EpeeLeftRun, 0);
    EXPECT_FALSE(Lamps().LampLeftValid);
    EXPECT_TRUE(calls.empty());
}

// What one sample from rest makes of the lines, weapon by weapon. Foil: the press and the sign
// of its Net (+1 valid, -1 off target, 0 not pressed); épée and sabre: the hit runs.
TEST_F(SampleProcessingTest, ConditionsOfOneSamplePerWeapon) {
    using namespace line;
    struct Case {
        const char* what;
        Weapon weapon;
        std::uint8_t a, b;
        int left, right;  // foil Net sign, or épée/sabre hit run
        bool blockLeft, blockRight;
        // Broken-circuit runs default to 0, so just the sabre rows that expect one spell them out.
        int sbcLeft = 0, sbcRight = 0;
    };
    // Port a carries the left fencer's lines and port b the right's, with the L and R lines
    // swapped, so a row tests both sides at once. The two sabre rows with a single broken circuit
    // differ: there the blocked side's hit does not count, while the side with the missing circuit
    // gets an SBC run of 1. In foil, a closed own C line means not pressed, and an open one with
    // no lame contact counts as off target.
    const Case cases[] = {
        {"foil at rest", Weapon::Foil, LC, RC, 0, 0, false, false},
        {"foil on the lame", Weapon::Foil, RA, LA, 1, 1, false, false},
        {"foil off target", Weapon::Foil, 0, 0, -1, -1, false, false},
        {"foil on the strip", Weapon::Foil, S, S, 0, 0, false, false},
        {"foil on the guard", Weapon::Foil, RC, LC, 0, 0, false, false},
        {"foil lame and guard", Weapon::Foil, RA | RC, LA | LC, 1, 1, false, false},
        {"foil lame and strip", Weapon::Foil, RA | S, LA | S, 1, 1, false, false},
        {"foil blocking by LA", Weapon::Foil, LA | LC, RA | RC, 0, 0, true, true},
        {"foil blocking by bit 5", Weapon::Foil, Bit5 | LC, Bit5 | RC, 0, 0, true, true},
        {"foil bit 5 with RA", Weapon::Foil, Bit5 | LC | RA, Bit5 | RC | LA, 0, 0, false, false},
        {"foil bit 5, point pressed", Weapon::Foil, Bit5, Bit5, -1, -1, false, false},
        {"epee hit", Weapon::Epee, LA, RA, 1, 1, true, true},
        {"epee hit, own C line", Weapon::Epee, LA | LC, RA | RC, 1, 1, true, true},
        {"epee on the strip", Weapon::Epee, LA | S, RA | S, 0, 0, true, true},
        {"epee on the opponent's blade", Weapon::Epee, LA | RA, RA | LA, 0, 0, true, true},
        {"epee on the guard", Weapon::Epee, LA | RC, RA | LC, 0, 0, true, true},
        {"epee at rest", Weapon::Epee, 0, 0, 0, 0, false, false},
        {"sabre at rest", Weapon::Sabre, LC, RC, 0, 0, false, false},
        {"sabre hit", Weapon::Sabre, LC | RA, RC | LA, 1, 1, false, false},
        {"sabre hit with LA, circuits whole", Weapon::Sabre, LC | RA | LA, RC | LA | RA, 1, 1, true, true},
        {"sabre left hit with LA, right circuit broken", Weapon::Sabre, LC | RA | LA, 0, 0, 0, true, false, 0, 1},
        {"sabre right hit with RA, left circuit broken", Weapon::Sabre, 0, RC | LA | RA, 0, 0, false, true, 1, 0},
        {"sabre hit, other circuit broken", Weapon::Sabre, RA, LA, 1, 1, false, false, 1, 1},
    };
    for (const Case& c : cases) {
        SetUp();
        SetWeapon(c.weapon);
        Trace t;
        t.Add(c.a, c.b, 1);
        ASSERT_TRUE(t.Feed());
        const SampleState& s = Samples();
        // (net > 0) - (net < 0) yields 1, 0 or -1. An unpressed point gives 0 whatever its Net
        // holds, so a leftover Net cannot pass for a press.
        auto sign = [](bool pressed, std::int64_t net) { return pressed ? (net > 0) - (net < 0) : 0; };
        int left = 0, right = 0;
        switch (c.weapon) {
        case Weapon::Foil:
            left = sign(s.FoilLeftPressed, s.FoilLeftNet);
            right = sign(s.FoilRightPressed, s.FoilRightNet);
            // One sample from rest can give a run of at most 1, so the run must be 1 exactly when
            // the point was pressed.
            EXPECT_EQ(s.FoilLeftRun, left != 0 ? 1 : 0) << c.what;
            EXPECT_EQ(s.FoilRightRun, right != 0 ? 1 : 0) << c.what;
            break;
        case Weapon::Epee:
            left = int(s.EpeeLeftRun);
            right = int(s.EpeeRightRun);
            break;
        case Weapon::Sabre:
            left = int(s.SabreLeftRun);
            right = int(s.SabreRightRun);
            break;
        }
        EXPECT_EQ(left, c.left) << c.what;
        EXPECT_EQ(right, c.right) << c.what;
        EXPECT_EQ(s.BlockingLeftRun, c.blockLeft ? 1 : 0) << c.what;
        EXPECT_EQ(s.BlockingRightRun, c.blockRight ? 1 : 0) << c.what;
        EXPECT_EQ(s.SBCLeftRun, c.sbcLeft) << c.what;
        EXPECT_EQ(s.SBCRightRun, c.sbcRight) << c.what;
    }
}

TEST_F(SampleProcessingTest, FoilPointOnTheStripEndsThePress) {
    SetWeapon(Weapon::Foil);
    Trace t;
    // The single strip sample restarts the count: the run ends at 27, not 47. The lamp needs one
    // more sample, the 28th in a row, and would already be lit had the first 20 been kept.
    t.Add(kFoilLeftValid, kFoilIdleB, 20).Add(line::S, kFoilIdleB, 1).Add(kFoilLeftValid, kFoilIdleB, 27);
    t.Feed();
    EXPECT_EQ(Samples().FoilLeftRun, 27);
    EXPECT_FALSE(Lamps().LampLeftValid);
    // A separate report continues the run, so a press may be spread over several reports.
    Trace more;
    more.Add(kFoilLeftValid, kFoilIdleB, 1);
    more.Feed();
    EXPECT_TRUE(Lamps().LampLeftValid);
}

// The run counts both kinds of contact, 5 + 12 = 17, while Net adds one per valid sample and takes
// one off per off-target sample: 12 - 5 = 7.
TEST_F(SampleProcessingTest, FoilNetFollowsASlideFromOffTargetOntoTheLame) {
    SetWeapon(Weapon::Foil);
    Trace t;
    t.Add(kFoilLeftOff, kFoilIdleB, 5).Add(kFoilLeftValid, kFoilIdleB, 12);
    t.Feed();
    EXPECT_EQ(Samples().FoilLeftRun, 17);
    EXPECT_EQ(Samples().FoilLeftNet, 7);
}

TEST_F(SampleProcessingTest, EpeeContactIndicators) {
    SetWeapon(Weapon::Epee);
    // Picks the indicator calls out of all recorded ones and cuts off the 21 characters of the
    // prefix, leaving for example "LtBell on".
    auto shown = [this] {
        std::vector<std::string> indicators;
        for (const std::string& c : calls)
            if (c.rfind("ShowContactIndicator ", 0) == 0) indicators.push_back(c.substr(21));
        return indicators;
    };
    Trace t;
    t.Add(line::LA | line::RC, 0, 30);  // point pressed on the opponent's guard
    t.Feed();
    EXPECT_EQ(Samples().EpeeLeftRun, 0);
    EXPECT_FALSE(Lamps().LampLeftValid);
    EXPECT_EQ(shown(), std::vector<std::string>{"LtBell on"});  // shown once, not every sample

    // Moving from the guard to the strip switches the new indicator on before the old one off. The
    // calls are not cleared in between, so the second expectation repeats the first entry.
    Trace strip;
    strip.Add(line::LA | line::S, 0, 1);
    strip.Feed();
    EXPECT_EQ(shown(), (std::vector<std::string>{"LtBell on", "LtStrip on", "LtBell off"}));
}

TEST_F(SampleProcessingTest, SabreWhipOverWindowFollowsTheBladeContact) {
    SetWeapon(Weapon::Sabre);
    // Blade contact from sample t = 1 (sample clock 1), held 40 samples.
    Trace t;
    t.Add(kSabreIdleA | line::RC, kSabreIdleB | line::LC, 40);
    std::vector<std::int64_t> active;
    // The callback runs sample by sample and notes the sample clock whenever the window is open.
    t.FeedEach([&](int) {
        if (Samples().WhipOverActive) active.push_back(Clock().SampleClock);
    });
    // Must stop the test here, since front() and back() on an empty vector are undefined.
    ASSERT_FALSE(active.empty());
    EXPECT_EQ(active.front(), 1 + 9);
    EXPECT_EQ(active.back(), 1 + 29);
    // Clocks 10 to 30 inclusive are 21 samples, so this count also shows that the window has no
    // gap.
    EXPECT_EQ(active.size(), 21u);
}

TEST_F(SampleProcessingTest, TenBladeBreaksCloseTheWhipOverWindow) {
    SetWeapon(Weapon::Sabre);
    const std::uint8_t contactA = kSabreIdleA | line::RC, contactB = kSabreIdleB | line::LC;
    Trace t;
    // Each pass is one sample of contact and one apart, giving ten breaks in 20 samples. By clock
    // alone the window would be open, as it runs from 10 to 30 for a contact starting at 1.
    for (int i = 0; i < 10; ++i) t.Add(contactA, contactB, 1).Add(kSabreIdleA, kSabreIdleB, 1);
    t.Feed();  // sample clock 20: inside the window, but ten breaks
    EXPECT_EQ(Samples().BladeContactBreaks, 10);
    // Stays true although the last sample has the blades apart, so this flag does not mirror the
    // current sample.
    EXPECT_TRUE(Samples().BladeContactOn);
    EXPECT_FALSE(Samples().WhipOverActive);
}

TEST_F(SampleProcessingTest, SabreHitDuringWhipOverLightsOnlyAfterTheWindow) {
    struct Case {
        int hitStart;  // sample index where the right hit begins (contact starts at index 0)
        int hitLength;
        bool lit;
        std::int64_t litAt;  // sample clock when lit
    };
    // Sample index i is processed at clock i + 1. A hit from index 6 thus has its second sample at
    // clock 8, ahead of the window that opens at 10, while one from index 10 has it at clock 12,
    // inside.
    const Case cases[] = {
        {10, 9, false, 0},   // reaches 2 samples at clock 12, ends at 19: inside the window
        {6, 3, true, 8},     // reaches its run at clock 8, before the window opens
        {10, 25, true, 31},  // still held when the window closes (t + 29 = 30): lit on the next sample
    };
    for (const Case& c : cases) {
        SetUp();
        SetWeapon(Weapon::Sabre);
        Trace t;
        t.Add(kSabreIdleA | line::RC, kSabreIdleB | line::LC, 40);
        // Adds the hit to samples that already hold the blade contact. Start plus length must not
        // exceed the 40 samples added above; the longest case ends at index 34.
        for (int i = c.hitStart; i < c.hitStart + c.hitLength; ++i) t.b[i] |= line::LA;
        std::int64_t litAt = 0;
        t.FeedEach([&](int) {
            // Keeps the first lit clock; 0 stands for not lit yet, which is also what the unlit
            // case expects.
            if (Lamps().LampRightValid && litAt == 0) litAt = Clock().SampleClock;
        });
        EXPECT_EQ(Lamps().LampRightValid, c.lit) << c.hitStart;
        EXPECT_EQ(litAt, c.litAt) << c.hitStart;
    }
}

TEST_F(SampleProcessingTest, ReportEndDrivesRepeatersReplayAndClockOnlyOnChange) {
    SetWeapon(Weapon::Epee);
    // The clock must be running for the halt and its sound to be observable.
    Clock().ClockHalted = false;
    Trace hit;
    hit.Add(kEpeeLeftHit, 0, 10);
    hit.Feed();
    EXPECT_EQ(Lamps().LampMask, 1);
    EXPECT_EQ(Count("Relay 432QIUY5RE2"), 1);
    EXPECT_EQ(Count("Replay 1"), 1);
    EXPECT_TRUE(Clock().ClockHalted);
    EXPECT_EQ(Count("PlaySound 3"), 1);  // the clock-off sound of the halt

    calls.clear();
    Trace same;
    // The hit is held on and then released, yet the lamps do not change, so the second report may
    // not repeat a relay, replay or clock call.
    same.Add(kEpeeLeftHit, 0, 10).Add(0, 0, 10);
    same.Feed();
    EXPECT_TRUE(calls.empty());
}

TEST_F(SampleProcessingTest, TouchWithClockHaltedSendsReplayButDoesNotTouchTheClock) {
    SetWeapon(Weapon::Epee);
    Trace hit;
    hit.Add(0, kEpeeRightHit, 10);
    hit.Feed();
    EXPECT_EQ(Count("Replay 1"), 1);
    EXPECT_EQ(Count("PlaySound 3"), 0);
    // No halt is recorded either, since the clock was not running when the touch came.
    EXPECT_EQ(Clock().HaltHistory[0][0], 0);
}

// The blocking lamp sets its own bit, 16, in LampMask. That change is enough for one relay
// message, but without a touch neither the replay signal nor the clock may react.
TEST_F(SampleProcessingTest, BlockingLampAloneUpdatesRepeatersButNotReplayOrClock) {
    SetWeapon(Weapon::Foil);
    Clock().ClockHalted = false;
    Trace t;
    t.Add(kFoilIdleA | line::LA, kFoilIdleB, 101);
    t.Feed();
    EXPECT_TRUE(Lamps().LampLeftBlocking);
    EXPECT_EQ(Lamps().LampMask, 16);
    EXPECT_EQ(CountPrefix("Relay "), 1);
    EXPECT_EQ(Count("Replay 1"), 0);
    EXPECT_FALSE(Clock().ClockHalted);
}

TEST_F(SampleProcessingTest, DiagnosticsDrawnOnlyWhenVisibleAndChanged) {
    const char* const lines[] = {"LtoS",  "RtoS",  "LtoLA", "RtoLA", "LtoLC",
                                 "RtoLC", "LtoRA", "RtoRA", "LtoRC", "RtoRC"};
    // Collects the closed lines in the order of the array above, which is the order the expected
    // lists have to follow.
    auto closedLines = [&lines] {
        std::vector<std::string> closed;
        for (const char* l : lines)
            if (DiagnosticLineClosed(l)) closed.push_back(l);
        return closed;
    };
    Trace t;
    t.Add(line::LA | line::S, line::RC, 3);
    t.Feed();
    EXPECT_TRUE(closedLines().empty());  // the view is hidden

    ToggleDiagnostics();
    ASSERT_TRUE(DiagnosticsVisible());
    // Feeds the same port values as while the view was hidden. They must appear now, so samples
    // that arrived unseen may not count as already drawn.
    t.Feed();
    EXPECT_EQ(closedLines(), (std::vector<std::string>{"LtoS", "LtoLA", "RtoRC"}));

    // Drawn again only when the ports change: a line closed meanwhile stays as it is drawn.
    DrawDiagnosticLine("RtoS", true);
    t.Feed();
    EXPECT_TRUE(DiagnosticLineClosed("RtoS"));
    Trace other;
    other.Add(line::S, 0, 1);
    other.Feed();
    // The new port values cause a full redraw, which also opens the RtoS line that was closed by
    // hand.
    EXPECT_EQ(closedLines(), std::vector<std::string>{"LtoS"});
    // Takes down the windows this case brought up, so that later cases start without them.
    DestroyAboutWindows();
    DestroyDiagnosticsWindow();
}

}  // namespace
}  // namespace kaq::engine::test
