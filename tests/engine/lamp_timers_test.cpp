/*
 * Drives the lamp timers through CheckAutoReset and checks what goes out, what gets scored and
 * when scoring is armed again. Time moves when a test sets the fake clock, and a timer request is
 * first armed by the next serve, so its delay counts from that serve and not from the touch. Lamp
 * reset leads to a short re-arm wait, while time-up has a longer wait of its own; both control the
 * shared ScoringDisarmed flag, so their overlap is tested too. ResetLights and DoubleTouchCounts
 * are also called directly, on lamp and score state written by hand.
 */
#include "engine/bout_data.h"
#include "engine/repeater_output.h"
#include "touch_test_support.h"

namespace kaq::engine::test {
namespace {

class LampTimersTest : public TouchPipelineTest {
protected:
    // Feeds ten contact samples and one idle sample, so the lamp is lit and the contact released
    // on return. The ASSERT ends this helper alone; the calling test runs on after a failure.
    void LeftEpeeTouch() {
        SetWeapon(Weapon::Epee);
        Trace t;
        t.Add(kEpeeLeftHit, 0, 10).Add(0, 0, 1);
        t.Feed();
        ASSERT_TRUE(Lamps().LampLeftValid);
    }
    // Takes an absolute time, not a step, and runs one serve at it. A deadline passed between two
    // calls is noticed at the later one.
    void ServeAt(std::int64_t ms) {
        clock.Set(ms);
        CheckAutoReset();
    }
};

// The deadline itself is still too early: armed at 1000 with a 100 ms interval, the timer is due
// at 1100 and fires at 1101. Firing clears both On and Armed, so a new request is needed to start
// it again.
TEST(OneShotTimerTest, ArmsAtTheNextServeAndExpiresPastTheDeadline) {
    OneShotTimer t{.IntervalMs = 100};
    EXPECT_FALSE(t.Step(1000));  // not requested
    t.On = true;
    EXPECT_FALSE(t.Step(1000));  // armed: due 1100
    EXPECT_TRUE(t.Armed);
    t.On = true;  // a request while armed changes nothing
    EXPECT_FALSE(t.Step(1100));
    EXPECT_EQ(t.DueMs, 1100);
    EXPECT_TRUE(t.Step(1101));
    EXPECT_FALSE(t.On);
    EXPECT_FALSE(t.Armed);
    EXPECT_FALSE(t.Step(5000));  // one shot
}

TEST_F(LampTimersTest, LampsGoOutAfterTheResetDelayAndScoringRearms100msLater) {
    LeftEpeeTouch();
    const std::int64_t T = clock.nowMs();
    // Only arms the lamp reset, due at T + 3000. Without this serve the next one would do the
    // arming and every later time would shift.
    ServeAt(T);
    ServeAt(T + 3000);
    EXPECT_TRUE(Lamps().LampLeftValid);
    ServeAt(T + 3001);
    EXPECT_FALSE(Lamps().LampLeftValid);
    EXPECT_TRUE(Lamps().ScoringDisarmed);
    // The serve that puts the lamps out also arms the re-arm wait: T + 3001 + 100 = T + 3101, so
    // it expires at T + 3102.
    EXPECT_EQ(LampTimers().Rearm.DueMs, T + 3101);

    // A contact still held during the re-arm lights nothing.
    Trace held;
    // Twenty samples are twice what LeftEpeeTouch needs to light the lamp, so it is the disarmed
    // state that keeps it dark.
    held.Add(kEpeeLeftHit, 0, 20);
    held.Feed();
    EXPECT_FALSE(Lamps().LampLeftValid);

    ServeAt(T + 3101);
    EXPECT_TRUE(Lamps().ScoringDisarmed);
    ServeAt(T + 3102);
    EXPECT_FALSE(Lamps().ScoringDisarmed);
    Trace next;
    // Continues the held contact with no release in between, which is why a single sample is
    // expected to be enough.
    next.Add(kEpeeLeftHit, 0, 1);
    next.Feed();
    EXPECT_TRUE(Lamps().LampLeftValid);  // lights again on the next sample
}

// The second touch falls before the first serve, so the one reset covers both lamps and is due
// 3000 ms after that serve, with nothing added for the 30 ms between the touches.
TEST_F(LampTimersTest, BothLampsBeforeTheArmingTickAddNoGap) {
    SetWeapon(Weapon::Epee);
    Trace t;
    t.Add(kEpeeLeftHit, 0, 60).Add(kEpeeLeftHit, kEpeeRightHit, 10);  // 30 ms apart
    t.Feed();
    ASSERT_TRUE(Lamps().LampRightValid);
    ServeAt(clock.nowMs());
    EXPECT_EQ(LampTimers().LampReset.DueMs, clock.nowMs() + 3000);
}

TEST_F(LampTimersTest, ResetLightsPutsTheTouchLampsOutAndTellsEveryone) {
    SetWeapon(Weapon::Sabre);
    cyranoOn = true;
    Lamps().LampLeftValid = true;
    Lamps().LampRightOffTarget = true;
    Lamps().LampLeftSBC = true;
    Lamps().LampRightBlocking = true;
    Lamps().TouchShowing = true;
    Lamps().FirstTouchSample = 50;
    // Mask and repeaters are brought into line with the hand-set lamps first. The log is then
    // cleared, so the calls counted below come from ResetLights alone.
    Lamps().LampMask = LampMaskOf(Lamps());
    UpdateRepeaterLights();
    calls.clear();

    ResetLights();
    EXPECT_FALSE(Lamps().LampLeftValid);
    EXPECT_FALSE(Lamps().LampRightOffTarget);
    EXPECT_FALSE(Lamps().TouchShowing);
    EXPECT_EQ(Lamps().FirstTouchSample, 0);
    EXPECT_EQ(Lamps().LampMask, 0);
    EXPECT_TRUE(Lamps().LampLeftSBC);        // left to its hold
    EXPECT_TRUE(Lamps().LampRightBlocking);  // likewise
    EXPECT_EQ(Count("StopSound 1"), 1);
    EXPECT_EQ(Count("StopSound 2"), 1);
    // Left SBC gives 32 and right blocking 8 in the light byte. The first turns 4 into R and Y
    // into 6, the second turns R into 4.
    EXPECT_EQ(Count("Relay R321IU6T4EW"), 1);  // only the SBC and blocking lamps stay
    EXPECT_EQ(Count("Cyrano F"), 2);           // lamp change, then the reset itself
    // The reset's own notice: the remotes see the lamps cleared, then the link reports the bout.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[calls.size() - 2], "NetRemote 3 254");
    EXPECT_EQ(calls.back(), "Cyrano F");
    EXPECT_EQ(Bout().ScoreLeft, 0);  // not épée
}

// A touch is scored when three things hold: the weapon is épée, automatic scoring is on, and the
// clock was running at the touch. Each of the last three cases breaks one of them.
TEST_F(LampTimersTest, EpeeTouchesMadeWhileTheClockRanAreScoredAtTheReset) {
    struct Case {
        Weapon weapon;
        bool autoOn;
        bool running;
        bool left, right;
        int scoreLeft, scoreRight;
    };
    const Case cases[] = {
        {Weapon::Epee, true, true, true, false, 1, 0},  {Weapon::Epee, true, true, true, true, 1, 1},
        {Weapon::Epee, true, false, true, true, 0, 0},  // clock halted: never scored
        {Weapon::Epee, false, true, true, false, 0, 0}, {Weapon::Foil, true, true, true, false, 0, 0},
    };
    for (const Case& c : cases) {
        // Called by hand because the framework runs it once per test, not once per case; scores
        // would otherwise carry over.
        SetUp();
        autoEpee = c.autoOn;
        SetWeapon(c.weapon);
        Lamps().LampLeftValid = c.left;
        Lamps().LampRightValid = c.right;
        Lamps().TouchWhileRunning = c.running;
        ResetLights();
        EXPECT_EQ(Bout().ScoreLeft, c.scoreLeft);
        EXPECT_EQ(Bout().ScoreRight, c.scoreRight);
        // AutoScoredTouch records that this reset changed the score, so it stays false where
        // neither side gained a point.
        EXPECT_EQ(Lamps().AutoScoredTouch, c.scoreLeft + c.scoreRight > 0);
        // Cleared even when nothing was scored, so the flag cannot pass on to the next touch.
        EXPECT_FALSE(Lamps().TouchWhileRunning);
    }
}

// At 14-14 to 15 a double does not count. Judged once the lamps were out, each touch would
// look single and the left one would end the bout.
TEST_F(LampTimersTest, AutoScoringJudgesTheDoubleWhileBothLampsAreLit) {
    autoEpee = true;
    SetWeapon(Weapon::Epee);
    Competition().BoutType = BoutType::DeThreePeriods;  // DE to 15
    // Both sides stand one short of 15, the score at which DoubleTouchCounts refuses a double.
    Bout().ScoreLeft = Bout().ScoreRight = 14;
    Lamps().LampLeftValid = Lamps().LampRightValid = true;
    Lamps().TouchWhileRunning = true;
    ResetLights();
    EXPECT_EQ(Bout().ScoreLeft, 14);
    EXPECT_EQ(Bout().ScoreRight, 14);
}

// A double is refused when both sides are one touch short of the limit, as it would bring both to
// it at once. At 3-4 in a pool to 5 it counts and gives 4-5. For a single bout the limit is five
// times the periods: 4-4 is refused with one period, but counts with two, where 9-9 is refused.
TEST_F(LampTimersTest, DoubleTouchCountsUsesTheBoutsTouchLimit) {
    struct Case {
        BoutType boutType;
        int teamBout, left, right;
        bool priorityMinute;
        bool counts;
        int periods = 1;
    };
    const Case cases[] = {
        // A single bout has no limit: five touches a period.
        {BoutType::SingleBout, 0, 4, 4, false, false},
        {BoutType::SingleBout, 0, 3, 3, false, true},
        {BoutType::SingleBout, 0, 4, 4, false, true, 3},
        {BoutType::SingleBout, 0, 14, 14, false, false, 3},
        {BoutType::SingleBout, 0, 9, 9, false, false, 2},
        {BoutType::SingleBout, 0, 4, 4, false, true, 2},
        {BoutType::Pool, 0, 4, 4, false, false},  // pool to 5
        {BoutType::Pool, 0, 3, 4, false, true},
        {BoutType::DeThreePeriods, 0, 14, 14, false, false},
        {BoutType::DeThreePeriods, 0, 13, 13, false, true},
        {BoutType::DeTwoPeriods, 0, 9, 9, false, false},
        {BoutType::DeYouth10, 0, 9, 9, false, false},
        {BoutType::DeBestOf3, 0, 4, 4, false, false},
        {BoutType::TeamNineBouts, 0, 4, 4, false, false},
        {BoutType::TeamRelay, 3, 14, 14, false, false},  // third relay: limit 15
        {BoutType::TeamRelay, 4, 14, 14, false, true},
        {BoutType::DeThreePeriods, 0, 10, 10, true, false},  // never in the priority minute
    };
    // There is no SetUp between cases, so the loop must write every field the rule reads. A new
    // column in Case needs its own assignment here.
    for (const Case& c : cases) {
        Competition().BoutType = c.boutType;
        Competition().TeamBout = c.teamBout;
        Bout().ScoreLeft = c.left;
        Bout().ScoreRight = c.right;
        Clock().PriorityMinute = c.priorityMinute;
        Clock().PeriodCount = c.periods;
        EXPECT_EQ(DoubleTouchCounts(), c.counts)
            << "type " << static_cast<int>(c.boutType) << " " << c.left << "-" << c.right << " periods " << c.periods;
    }
}

// With the limit at 4, 3-3 is refused and 4-4 counts. The reverse would hold for a pool to 5, so
// this proves the parameter is read.
TEST_F(LampTimersTest, DoubleTouchCountsFollowsThePoolsTouchLimit) {
    Competition().BoutType = BoutType::Pool;
    Parameters().PoolMaxScore = 4;  // a pool fenced to 4
    Bout().ScoreLeft = Bout().ScoreRight = 3;
    EXPECT_FALSE(DoubleTouchCounts());
    Bout().ScoreLeft = Bout().ScoreRight = 4;
    EXPECT_TRUE(DoubleTouchCounts());
}

// The first case is the pattern for a rest: single bout, several periods, no priority minute, bout
// not over and P-time left. Direct elimination also rests, unless it is best of three. Re-arming
// happens in all cases, with or without a rest.
TEST_F(LampTimersTest, TimeExpiredWaitRearmsAndMayStartTheRest) {
    struct Case {
        CompetitionMode mode;
        int periods;
        bool best2of3, priority, over, pclockOut;
        bool rest;
    };
    const Case cases[] = {
        {CompetitionMode::SingleBout, 3, false, false, false, false, true},
        {CompetitionMode::SingleBout, 1, false, false, false, false, false},
        {CompetitionMode::DirectElimination, 3, false, false, false, false, true},
        {CompetitionMode::DirectElimination, 3, true, false, false, false, false},
        {CompetitionMode::Pool, 3, false, false, false, false, false},
        {CompetitionMode::Team, 3, false, false, false, false, false},
        {CompetitionMode::SingleBout, 3, false, true, false, false, false},
        {CompetitionMode::SingleBout, 3, false, false, true, false, false},
        {CompetitionMode::SingleBout, 3, false, false, false, true, false},
    };
    for (const Case& c : cases) {
        SetUp();
        Competition().CompetitionMode = c.mode;
        Clock().PeriodCount = c.periods;
        Clock().PriorityMinute = c.priority;
        Clock().BoutOver = c.over;
        if (c.best2of3) settings.SetFormat({FormatKind::DirectElimination, DeFormat::BestOf3});
        // Uses up the whole P-time, which rules out the rest.
        if (c.pclockOut) Clock().PClockElapsedMs = Parameters().PCardMs;
        // What the clock tick does at time-up.
        Lamps().ScoringDisarmed = true;
        Lamps().PeriodTimeUp = true;
        LampTimers().TimeExpWait.On = true;
        const std::int64_t T = clock.nowMs();
        // Arms the wait, due at T + 5000; the serve at T + 5001 is the first past it.
        ServeAt(T);
        ServeAt(T + 5000);
        EXPECT_TRUE(Lamps().ScoringDisarmed);
        ServeAt(T + 5001);
        EXPECT_FALSE(Lamps().ScoringDisarmed);
        EXPECT_FALSE(Lamps().PeriodTimeUp);
        EXPECT_EQ(Count("ShowScoringDisarmed off"), 1);
        EXPECT_EQ(Count("ShowScoringDisarmed on"), 0);
        EXPECT_EQ(Count("ShowBreak Rest"), c.rest ? 1 : 0)
            << "mode " << static_cast<int>(c.mode) << " periods " << c.periods;
        EXPECT_EQ(BoardFocus().BoardActive, !c.rest);  // the rest break takes the board
        EXPECT_EQ(calls.back(), "NetRemote 4 255");
    }
}

TEST_F(LampTimersTest, LampResetDuringTheTimeExpiredWaitKeepsScoringDisarmed) {
    LeftEpeeTouch();
    const std::int64_t T = clock.nowMs();
    ServeAt(T);                      // lamp reset armed
    Lamps().ScoringDisarmed = true;  // time runs out
    LampTimers().TimeExpWait.On = true;
    // Lamp reset fires here, the re-arm becomes due at T + 3101 and the time-up wait at T + 8001.
    // The re-arm therefore runs out first and must leave scoring disarmed until the serve at T +
    // 8002.
    ServeAt(T + 3001);  // lamp reset and re-arm; the wait is armed in the same serve
    ServeAt(T + 3102);  // re-arm expires inside the wait
    EXPECT_TRUE(Lamps().ScoringDisarmed);
    ServeAt(T + 3001 + 5001);
    EXPECT_FALSE(Lamps().ScoringDisarmed);
}

// Here the time-up wait is requested but not yet armed when the re-arm expires. The request alone
// must already keep scoring disarmed, so testing Armed would not be enough.
TEST_F(LampTimersTest, RearmDoesNotBeatATimeUpRequestedInTheSameServe) {
    LeftEpeeTouch();
    const std::int64_t T = clock.nowMs();
    ServeAt(T);
    ServeAt(T + 3001);               // lamps out, re-arm due T + 3101
    Lamps().ScoringDisarmed = true;  // time-up in the tick right before the re-arm expires
    LampTimers().TimeExpWait.On = true;
    ServeAt(T + 3102);
    EXPECT_TRUE(Lamps().ScoringDisarmed);
}

TEST_F(LampTimersTest, BlockingAndSBCHoldsPutTheirLampsOut) {
    struct Case {
        Weapon weapon;
        std::uint8_t a, b;
        int samples;
        std::int64_t holdMs;
        const char* net;
    };
    const Case cases[] = {
        {Weapon::Foil, kFoilIdleA | line::LA, kFoilIdleB, 101, 500, "NetRemote 3 255"},
        {Weapon::Sabre, 0, kSabreIdleB, 4, 3000, "NetRemote 3 254"},
    };
    for (const Case& c : cases) {
        SetUp();
        SetWeapon(c.weapon);
        Trace t;
        t.Add(c.a, c.b, c.samples);
        t.Feed();
        // A reference, so each later check reads the current lamp state. It is taken after SetUp
        // and the trace.
        bool& lamp = c.weapon == Weapon::Foil ? Lamps().LampLeftBlocking : Lamps().LampLeftSBC;
        ASSERT_TRUE(lamp);
        const std::int64_t T = clock.nowMs();
        ServeAt(T);
        ServeAt(T + c.holdMs);
        EXPECT_TRUE(lamp);
        // Drops the calls made when the lamp lit, so the counts below belong to the serve that
        // puts it out.
        calls.clear();
        ServeAt(T + c.holdMs + 1);
        EXPECT_FALSE(lamp);
        EXPECT_EQ(Count(c.net), 1);
        EXPECT_EQ(Count("StopSound 9"), c.weapon == Weapon::Sabre ? 1 : 0);
        // Still held: the lamp lights again on the next sample.
        Trace again;
        again.Add(c.a, c.b, 1);
        again.Feed();
        EXPECT_TRUE(lamp);
    }
}

// With the lamp reset delay raised to 8000 ms, the SBC lamp still goes out at T + 3001, on its own
// 3000 ms hold.
TEST_F(LampTimersTest, SBCHoldIgnoresTheResetDelay) {
    SetWeapon(Weapon::Sabre);
    LampTimers().LampReset.IntervalMs = 8000;
    Trace t;
    t.Add(0, kSabreIdleB, 4);
    t.Feed();
    const std::int64_t T = clock.nowMs();
    ServeAt(T);
    ServeAt(T + 3001);
    EXPECT_FALSE(Lamps().LampLeftSBC);
}

// An idle strip keeps no loop awake: a serve with no timer pending asks for no pass, and one with
// a lamp waiting to go out asks for the next.
TEST_F(LampTimersTest, AServeAsksForAPassOnlyWhileATimerWaits) {
    const auto askedAfterServeAt = [this](std::int64_t ms) {
        // Emptied first, so the value returned was set by this serve and is not left from an
        // earlier one.
        MainModule().AskedWithinMs.reset();
        ServeAt(ms);
        return MainModule().AskedWithinMs;
    };
    const std::int64_t T = clock.nowMs();
    EXPECT_EQ(askedAfterServeAt(T), std::nullopt);
    LeftEpeeTouch();
    EXPECT_NE(askedAfterServeAt(clock.nowMs()), std::nullopt);
}

}  // namespace
}  // namespace kaq::engine::test
