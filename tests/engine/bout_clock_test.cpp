/*
 * Drives the bout clock through simulated time and checks what it leaves in the clock, lamp and
 * bout data, in the view's captions and in the recorded calls to other parts. Tests set up state
 * directly, start the clock with StartStopClock, move time with Tick or RunFor and then read the
 * results. The same clock feeds the P-clock, which measures fencing time from a mark on the time
 * left, so halts, resets and time steps are checked for their effect on both. Where a test loops
 * over cases, Fresh puts the strip back before each one that needs a clean start.
 */
#include <functional>
#include <utility>

#include "engine/bout_actions.h"
#include "engine/bout_clock.h"
#include "engine/bout_data.h"
#include "engine/bout_end.h"
#include "engine/bout_setters.h"
#include "engine/bout_test_support.h"
#include "engine/clock_steps.h"
#include "engine/non_combativity.h"
#include "engine/sounds.h"
#include "support/loop_passes.h"

namespace kaq::engine::test {
namespace {

// The text is cut, not rounded: 9999 ms shows "9.9" and 179999 ms shows "2:59". Below ten seconds
// a running clock shows tenths and a halted one hundredths, while an expired one keeps the minutes
// form, so 5300 ms is "5.3" running but "0:05" expired.
TEST(ClockTextTest, DisplayForms) {
    struct Case {
        std::int64_t ms;
        bool expired;
        bool halted;
        const char* shown;
    };
    const Case cases[] = {
        {10000, false, false, "0:10"}, {9999, false, false, "9.9"},     {9050, false, true, "9.05"},
        {65400, false, false, "1:05"}, {600000, false, false, "10:00"}, {543, false, true, "0.54"},
        {543, false, false, "0.5"},    {0, true, false, "0:00"},        {5300, false, false, "5.3"},
        {5300, true, false, "0:05"},   {179999, false, true, "2:59"},
    };
    for (const Case& c : cases) {
        const ClockCaptions t = ClockCaptionsFor(c.ms, c.expired, c.halted);
        EXPECT_EQ((t.Mins + t.Colon + t.Secs).toStdString(), c.shown) << c.ms << " ms";
    }
}

// Shot clock texts pad the seconds to two digits and stop at zero for a negative time. The
// hundredths form rounds, unlike the bout clock's captions: 45326 ms gives "45.33", where cutting
// would give "45.32".
TEST(ClockTextTest, ShotClockAndLinkTexts) {
    EXPECT_EQ(ShotClockTenthsText(45300), "45.3");
    EXPECT_EQ(ShotClockTenthsText(5000), "05.0");
    EXPECT_EQ(ShotClockTenthsText(0), "00.0");
    EXPECT_EQ(ShotClockTenthsText(-20), "00.0");
    EXPECT_EQ(ShotClockHundredthsText(45326), "45.33");
    EXPECT_EQ(MinutesSecondsText(125400), "2:05");
    EXPECT_EQ(MinutesSecondsText(600000), "10:00");
}

class BoutClockTest : public BoutEngineTest {};

TEST_F(BoutClockTest, RunningClockCountsTheSampleClockAndReportsOncePerShownText) {
    StartStopClock();
    ASSERT_FALSE(Clock().ClockHalted);
    EXPECT_EQ(BoutView().DigitColour, kRunningDigits);
    EXPECT_EQ(BoutView().StartCaption, "Halt");
    // The start sends reports of its own, so they are dropped before counting. The texts counted
    // run from 2:59, shown after the first tick, down to 1:55, which makes 65.
    calls.clear();
    RunFor(65000, 100);
    EXPECT_EQ(Clock().TimeLeftMs, 115000);
    EXPECT_EQ(ClockShown(), "1:55");
    // 3:00 -> 1:55 shows 65 new texts, each reported once.
    EXPECT_EQ(Count("NetRemote 4 255"), 65);
    EXPECT_EQ(Count("Replay 2"), 65);
}

TEST_F(BoutClockTest, LastTenSecondsShowTenthsAndAHaltShowsHundredths) {
    SetTime(10500);
    StartStopClock();
    // 10500 less 1450 leaves 9050 ms: cut to tenths while running, and shown to the hundredth once
    // the halt redraws it.
    Tick(1450);  // 9.05 s left
    EXPECT_EQ(ClockShown(), "9.0");
    StartStopClock();
    EXPECT_EQ(ClockShown(), "9.05");
    EXPECT_EQ(BoutView().DigitColour, kHaltedDigits);
    EXPECT_EQ(Clock().TimeLeftAtStartMs, 9050);
}

// Running out must halt the clock, sound once and disarm scoring whether or not the board is
// active. The period moves on in the single and pool modes, while in team mode it stays at 1.
TEST_F(BoutClockTest, TimeUpHappensOncePerPeriodEvenUnderADialog) {
    struct Case {
        CompetitionMode mode;
        bool boardActive;
        int periodAfter;
    };
    for (const Case c : {Case{CompetitionMode::SingleBout, true, 2}, Case{CompetitionMode::SingleBout, false, 2},
                         Case{CompetitionMode::Team, true, 1}, Case{CompetitionMode::Pool, false, 2}}) {
        Fresh();
        Competition().CompetitionMode = c.mode;
        Clock().PeriodCount = 3;
        SetTime(1000);
        StartStopClock();
        // Set only after the start, because the operator's start and halt key needs the board to
        // be active.
        BoardFocus().BoardActive = c.boardActive;
        calls.clear();
        // The 1000 ms run out in the fourth tick of 300; the six ticks after it must not repeat
        // the sound or move the period on again.
        for (int i = 0; i < 10; ++i) Tick(300);
        EXPECT_TRUE(Clock().ClockHalted) << static_cast<int>(c.mode) << c.boardActive;
        EXPECT_TRUE(Clock().TimeExpired);
        EXPECT_EQ(Clock().TimeLeftMs, 0);
        EXPECT_EQ(ClockShown(), "0:00");
        EXPECT_EQ(Count("PlaySound 8"), 1) << static_cast<int>(c.mode) << c.boardActive;
        EXPECT_EQ(Clock().CurrentPeriod, c.periodAfter);
        EXPECT_TRUE(Lamps().ScoringDisarmed);
        EXPECT_TRUE(LampTimers().TimeExpWait.On);
        // Row 0 of the history holds the number of rows in its first column, so this reads the
        // time left in the newest row, which is 0 at time-up.
        EXPECT_EQ(Clock().HaltHistory[Clock().HaltHistory[0][0]][0], 0);
    }
}

TEST_F(BoutClockTest, TimeExpiredWaitEndsWithNoEventAfterTheTimeUpAndThenTheLoopSleeps) {
    // Each pass of the loop moves program time on by a second.
    kaq::test::PassingEngine engine([this] {
        ms.Advance(1000);
        Tick(1000);
    });
    ScopedProvider<BoutEngine> installed(&engine);
    SetTime(500);
    StartStopClock();
    // Each flag starts at the opposite of what is expected, so the test fails if the loop never
    // samples the state.
    bool halted = false, disarmed = true, periodTimeUp = true;
    const int passes = kaq::test::PassesWithoutEvents(
        1000,
        [&] {
            halted = Clock().ClockHalted;
            disarmed = Lamps().ScoringDisarmed;
            periodTimeUp = Lamps().PeriodTimeUp;
        },
        [](int) { return Clock().ClockHalted && !Lamps().ScoringDisarmed && !Lamps().PeriodTimeUp; });
    EXPECT_TRUE(halted);
    EXPECT_FALSE(disarmed) << "the time-up wait waited for an event";
    EXPECT_FALSE(periodTimeUp);
    EXPECT_LE(passes, 15);  // the time-up, the wait of five seconds, then nothing until the end
}

// The start must take its own reference time. If the clock counted from the last box reading, the
// idle minute would be charged too and 119000 ms would be left instead of 179000.
TEST_F(BoutClockTest, ClockStartedAfterTheLoopSleptCountsFromItsStartWithTheBoxSwitchedOff) {
    TimeDefaults().NoBox = true;
    SetTime(180000);
    ReadScoringBox();
    ms.Advance(60000);  // no poll in between: an idle loop sleeps until the operator acts
    StartStopClock();
    ms.Advance(1000);
    ReadScoringBox();
    UpdateClock();
    EXPECT_EQ(Clock().TimeLeftMs, 179000);
}

TEST_F(BoutClockTest, SecondTimeUpInTheSamePeriodDoesNotAdvanceThePeriodAgain) {
    Clock().PeriodCount = 3;
    SetTime(500);
    StartStopClock();
    RunFor(600);
    ASSERT_EQ(Clock().CurrentPeriod, 2);
    // Time added and run out again before the time-up wait ended.
    Lamps().ScoringDisarmed = false;
    SetTime(300);
    StartStopClock();
    RunFor(400);
    EXPECT_EQ(Clock().CurrentPeriod, 2);
}

// A time-up with equal scores and no priority leaves the bout undecided. Unequal scores decide it,
// and so does a priority even at 2-2; the priority also marks the minute as the priority minute,
// whatever the scores.
TEST_F(BoutClockTest, TimeUpDecidesPriorityMinuteAndPointsAtReset) {
    struct Case {
        std::optional<Side> priority;
        int left, right;
        bool minute, decided;
    };
    for (const Case c : {Case{std::nullopt, 2, 2, false, false}, Case{std::nullopt, 3, 2, false, true},
                         Case{Side::Left, 2, 2, true, true}, Case{Side::Right, 4, 2, true, true}}) {
        Fresh();
        Bout().Priority = c.priority;
        Bout().ScoreLeft = c.left;
        Bout().ScoreRight = c.right;
        SetTime(500);
        StartStopClock();
        RunFor(600);
        EXPECT_EQ(Clock().PriorityMinute, c.minute) << PriorityCode(c.priority) << " " << c.left << "-" << c.right;
        EXPECT_EQ(Clock().TimeUpDecided, c.decided) << PriorityCode(c.priority) << " " << c.left << "-" << c.right;
        EXPECT_EQ(Count("Board.SetCommandSlider 5"), 1);
        EXPECT_EQ(Count("PollInput"), 1);
    }
}

// The up-next panel in the last minute of pool and team bouts, as the clock tick drives it.
TEST_F(BoutClockTest, UpNextPanelFollowsTheClock) {
    struct Case {
        const char* name;
        CompetitionMode mode;
        BoutType boutType;
        int teamBout;
        bool crawl, opening, serving;
        int left, right;
        std::int64_t timeLeft;
        int opens, hides;
    };
    // The panel opens in the last minute of pool and nine-bout team matches, unless this strip
    // serves a partner or the panel is already opening. With the crawl on, it is hidden instead
    // while more than a minute is left and the scores are low: 2-2 in a pool hides it and 3-2 does
    // not, and in relay bout 3 a score of 12 hides it and 13 does not.
    const Case cases[] = {
        {"pool last minute", CompetitionMode::Pool, BoutType::Pool, 0, false, false, false, 0, 0, 59000, 1, 0},
        {"pool before the last minute", CompetitionMode::Pool, BoutType::Pool, 0, false, false, false, 0, 0, 61000, 0,
         0},
        {"pool, serving a partner strip", CompetitionMode::Pool, BoutType::Pool, 0, false, false, true, 0, 0, 59000, 0,
         0},
        {"pool, panel opening", CompetitionMode::Pool, BoutType::Pool, 0, false, true, false, 0, 0, 59000, 0, 0},
        {"nine-bout last minute", CompetitionMode::Team, BoutType::TeamNineBouts, 0, false, false, false, 0, 0, 59000,
         1, 0},
        {"DE never", CompetitionMode::DirectElimination, BoutType::DeThreePeriods, 0, false, false, false, 0, 0, 59000,
         0, 0},
        {"pool crawl, low scores, time to go", CompetitionMode::Pool, BoutType::Pool, 0, true, false, false, 2, 2,
         90000, 0, 1},
        {"pool crawl, a score of 3", CompetitionMode::Pool, BoutType::Pool, 0, true, false, false, 3, 2, 90000, 0, 0},
        {"pool crawl, last minute", CompetitionMode::Pool, BoutType::Pool, 0, true, false, false, 2, 2, 59000, 0, 0},
        {"relay bout 3 crawl below 13", CompetitionMode::Team, BoutType::TeamRelay, 3, true, false, false, 12, 10,
         90000, 0, 1},
        {"relay bout 3 crawl at 13", CompetitionMode::Team, BoutType::TeamRelay, 3, true, false, false, 13, 10, 90000,
         0, 0},
    };
    for (const Case& c : cases) {
        Fresh();
        ArrangeUpNext(c.mode, c.boutType, c.teamBout, c.crawl, c.opening, c.left, c.right);
        doubleStrip.serving = c.serving;
        // Starting 100 ms early makes the single tick land exactly on the case's time left.
        SetTime(c.timeLeft + 100);
        StartStopClock();
        Tick(100);
        EXPECT_EQ(Count("OpenUpNextFrame"), c.opens) << c.name;
        EXPECT_EQ(Count("HideUpNextFrame"), c.hides) << c.name;
    }
}

// The operator's key is ignored while the board is inactive, but a touch has to stop the clock
// regardless. The touch also moves the P-clock mark to the time left, 180000 less 20000, so the
// fencing time is counted anew from there.
TEST_F(BoutClockTest, OperatorToggleNeedsTheBoardButATouchHaltsUnderADialog) {
    StartStopClock();
    Tick(20000);
    BoardFocus().BoardActive = false;
    StartStopClock();
    EXPECT_FALSE(Clock().ClockHalted);

    HaltClockForTouch();  // the lamp change of a touch
    EXPECT_TRUE(Clock().ClockHalted);
    EXPECT_EQ(Clock().TimeLeftMs, 160000);
    EXPECT_EQ(Clock().PClockMarkMs, 160000);
}

TEST_F(BoutClockTest, StartRefusedWhileALampIsLitOrScoringDisarmed) {
    for (int which = 0; which < 2; ++which) {
        Fresh();
        (which == 0 ? Lamps().TouchShowing : Lamps().ScoringDisarmed) = true;
        Bout().UnresetAvailable = true;
        // A refused start is not without effect: it plays no start sound, yet it still tells the
        // replay feed once and withdraws the offer to undo a reset.
        StartStopClock();
        EXPECT_TRUE(Clock().ClockHalted);
        EXPECT_EQ(Count("PlaySound 2"), 0);
        EXPECT_EQ(Count("Replay 2"), 1);
        EXPECT_FALSE(Bout().UnresetAvailable);
    }
}

// The reset leaves one row and 1022 halts add the rest, which fills the table at 1023. A further
// halt overwrites the last row, here with a time 10 ms lower, and must not touch row 1024 or raise
// the count.
TEST_F(BoutClockTest, HaltHistoryHoldsAtMost1023Rows) {
    ResetClock();
    ASSERT_EQ(Clock().HaltHistory[0][0], 1);
    for (int i = 0; i < 1022; ++i) {
        StartStopClock();
        Tick(10);
        StartStopClock();
    }
    EXPECT_EQ(Clock().HaltHistory[0][0], 1023);
    const std::int32_t row1023 = Clock().HaltHistory[1023][0];
    EXPECT_EQ(row1023, Clock().TimeLeftMs);
    StartStopClock();
    Tick(10);
    StartStopClock();
    EXPECT_EQ(Clock().HaltHistory[0][0], 1023);
    EXPECT_EQ(Clock().HaltHistory[1023][0], row1023 - 10);
    EXPECT_EQ(Clock().HaltHistory[1024][0], 0);
}

// Which time a reset gives depends on the state it finds: 60 s in the priority minute, but the
// full period once the bout is over, even with the priority flag still set before it. A running
// clock is not reset at all, so the last value is the 180000 less the second already run.
TEST_F(BoutClockTest, ResetGivesThePriorityMinuteSixtySecondsUntilTheBoutIsOver) {
    Clock().PriorityMinute = true;
    SetTime(0);
    Clock().TimeExpired = true;
    ResetClock();
    EXPECT_EQ(Clock().TimeLeftMs, 60000);
    EXPECT_FALSE(Clock().TimeExpired);
    EXPECT_EQ(ClockShown(), "1:00");

    Clock().BoutOver = true;
    ResetClock();
    EXPECT_EQ(Clock().TimeLeftMs, 180000);
    EXPECT_FALSE(Clock().BoutOver);

    StartStopClock();
    Tick(1000);
    ResetClock();  // refused while running
    EXPECT_EQ(Clock().TimeLeftMs, 179000);
}

// The break comes only in period 1 of an individual bout with more than one period, never in a
// pool or team bout here. Sabre breaks at 8 with three periods and at 5 with two; foil and epee
// break only in the Youth10 format, at 5, and a score of 6 does not trigger it.
TEST_F(BoutClockTest, HalfTimeBreakRulesPerWeapon) {
    struct Case {
        const char* name;
        Weapon weapon;
        CompetitionMode mode;
        int periods;
        bool y10;
        int period;
        int score;
        bool expectBreak;
    };
    const Case cases[] = {
        {"sabre DE 3 periods at 8", Weapon::Sabre, CompetitionMode::DirectElimination, 3, false, 1, 8, true},
        {"sabre DE 3 periods at 7", Weapon::Sabre, CompetitionMode::DirectElimination, 3, false, 1, 7, false},
        {"sabre single 2 periods at 5", Weapon::Sabre, CompetitionMode::SingleBout, 2, false, 1, 5, true},
        {"sabre pool never", Weapon::Sabre, CompetitionMode::Pool, 3, false, 1, 8, false},
        {"sabre in period 2", Weapon::Sabre, CompetitionMode::DirectElimination, 3, false, 2, 8, false},
        {"sabre one period", Weapon::Sabre, CompetitionMode::SingleBout, 1, false, 1, 8, false},
        {"foil Y10 at 5", Weapon::Foil, CompetitionMode::DirectElimination, 2, true, 1, 5, true},
        {"epee Y10 single at 5", Weapon::Epee, CompetitionMode::SingleBout, 2, true, 1, 5, true},
        {"foil without Y10", Weapon::Foil, CompetitionMode::DirectElimination, 2, false, 1, 5, false},
        {"foil Y10 at 6", Weapon::Foil, CompetitionMode::DirectElimination, 2, true, 1, 6, false},
        {"sabre team never", Weapon::Sabre, CompetitionMode::Team, 3, false, 1, 8, false},
        {"epee Y10 pool never", Weapon::Epee, CompetitionMode::Pool, 2, true, 1, 5, false},
    };
    for (const Case& c : cases) {
        Fresh();
        Bout().Weapon = c.weapon;
        Competition().CompetitionMode = c.mode;
        Clock().PeriodCount = c.periods;
        Clock().CurrentPeriod = c.period;
        if (c.y10) settings.SetFormat({FormatKind::DirectElimination, DeFormat::Youth10});
        StartStopClock();
        Tick(30000);
        // The score is written straight into the bout, so nothing reacts until the next tick,
        // where the clock looks at it.
        Bout().ScoreRight = c.score;
        Tick(100);
        EXPECT_EQ(Count("ShowBreak Rest"), c.expectBreak ? 1 : 0) << c.name;
        if (!c.expectBreak) continue;
        EXPECT_TRUE(Clock().ClockHalted) << c.name;
        // The break closes the first period early: the bout already stands in period 2 with a full
        // period on the clock before the rest begins.
        EXPECT_EQ(Clock().CurrentPeriod, 2) << c.name;
        EXPECT_EQ(Clock().TimeLeftMs, 180000) << c.name;
        EXPECT_TRUE(Clock().RestFromZero);
        EXPECT_FALSE(BoardFocus().BoardActive);
        // Once per bout.
        BoardFocus().BoardActive = true;
        Clock().CurrentPeriod = 1;
        Tick(100);
        EXPECT_EQ(Count("ShowBreak Rest"), 1) << c.name;
    }
}

// The rest key: halted, the rest minute counted from zero; running, it ends a period early only
// in its last 15 s and only when another period follows, and starts the break between periods.
TEST_F(BoutClockTest, RestKeyEndsAPeriodOnlyInItsLastFifteenSeconds) {
    RestBreak();
    EXPECT_EQ(calls, kaq::test::CallLog({"ShowBreak Rest"}));
    EXPECT_FALSE(BoardFocus().BoardActive);
    EXPECT_TRUE(Clock().RestFromZero);

    // The limit is strict: 14999 ms left lets the key act and 15000 does not. The last two cases
    // are well inside the limit but have no period to follow.
    const struct {
        std::int64_t left;
        int period, periods;
        bool acts;
    } cases[] = {{14999, 1, 3, true}, {15000, 1, 3, false}, {5000, 3, 3, false}, {5000, 1, 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << " ms left, period " << c.period << " of " << c.periods);
        Fresh();
        Clock().PeriodCount = c.periods;
        Clock().CurrentPeriod = c.period;
        SetTime(c.left);
        StartStopClock();
        // The start sends calls and may leave a snapshot, so both are cleared to make the checks
        // below speak of the rest key alone.
        calls.clear();
        kaq::test::ForgetSnapshot();
        RestBreak();
        EXPECT_EQ(Clock().ClockHalted, c.acts);
        if (!c.acts) {
            // A refused key must leave no trace, neither a sound nor a message to an outlet.
            EXPECT_TRUE(calls.empty());
            continue;
        }
        EXPECT_EQ(Clock().CurrentPeriod, 2);
        EXPECT_EQ(Clock().TimeLeftMs, 180000);
        EXPECT_TRUE(Clock().RestFromZero);
        EXPECT_TRUE(Clock().HalfTimeBreakDone);
        EXPECT_FALSE(BoardFocus().BoardActive);
        EXPECT_EQ(Count("PlaySound 8"), 1);
        EXPECT_EQ(Count("ShowBreak Rest"), 1);
        EXPECT_TRUE(kaq::test::SnapshotTaken());
    }
}

// P-clock limit 60 s, three periods, the full period to go.
class PClockTest : public BoutEngineTest {
protected:
    // The reset has to come before the start, since a running clock refuses it. Tests of this
    // class therefore begin with the clock running, and their first StartStopClock is a halt.
    void SetUp() override {
        BoutEngineTest::SetUp();
        Clock().PeriodCount = 3;
        ResetClock();
        StartStopClock();
    }
};

// The warning band begins at 45 s of fencing and the expired band at 60 s. Because a tick judges
// the time before it, exactly 45000 ms run still shows no band, and the next 50 ms tick brings it
// with "15.0", the limit less 45 s. In the same way the band is still the warning at 60000 ms and
// changes one tick later.
TEST_F(PClockTest, BandsFollowTheFencingTimeSinceTheMark) {
    // Each tick judges the fencing time as it stood before the tick.
    RunFor(45000);
    EXPECT_EQ(Clock().PClockState, 0);
    EXPECT_FALSE(BoutView().ShotClockVisible);
    Tick(50);
    EXPECT_EQ(Clock().PClockState, 1);
    EXPECT_EQ(BoutView().NonCombatBorder, kBandWarning);
    EXPECT_TRUE(BoutView().ShotClockVisible);
    EXPECT_EQ(BoutView().ShotClockText, "15.0");
    RunFor(14950);
    EXPECT_EQ(Clock().PClockState, 1);
    Tick(50);
    EXPECT_EQ(Clock().PClockState, 2);
    EXPECT_EQ(BoutView().NonCombatBorder, kBandExpired);
    EXPECT_EQ(BoutView().ShotClockText, "00.0");
    EXPECT_FALSE(Clock().ClockHalted);  // no Auto Halt
}

// Two things are separate here: the disabled button keeps the band state at 0 and the border grey,
// but the automatic halt works from the fencing time and still gives both sides a P-card.
TEST_F(PClockTest, DisabledPCardButtonKeepsTheBandButAutoHaltStillActs) {
    BoutView().NonCombatEnabled = false;
    TimeDefaults().PCardAutoHalt = true;
    RunFor(50000);
    EXPECT_EQ(Clock().PClockState, 0);
    EXPECT_EQ(BoutView().NonCombatBorder, kDarkGrey);
    RunFor(11000);
    EXPECT_TRUE(Clock().ClockHalted);
    EXPECT_EQ(Clock().PClockState, 0);
    EXPECT_EQ(Bout().PCardLeft, 1);
    EXPECT_EQ(Bout().PCardRight, 1);
}

// The limit of 60000 ms less 14674 leaves 45326, shown rounded as "45.33".
TEST_F(PClockTest, AHaltShowsTheShotClockInHundredths) {
    Tick(14674);
    Tick(0);  // the P-clock reads the time left as the previous tick left it: 45.326 s to go
    StartStopClock();
    EXPECT_EQ(BoutView().ShotClockText, "45.33");
    // The second column of the newest row holds 180000, the full period, and not the 165326 ms at
    // which the clock was halted.
    EXPECT_EQ(Clock().HaltHistory[Clock().HaltHistory[0][0]][1], 180000);
}

TEST_F(PClockTest, AutoHaltGivesTheCardOnceEvenUnderADialog) {
    TimeDefaults().PCardAutoHalt = true;
    BoardFocus().BoardActive = false;
    RunFor(61000);
    EXPECT_TRUE(Clock().ClockHalted);
    EXPECT_EQ(Bout().PCardLeft, 1);
    EXPECT_EQ(Bout().PCardRight, 1);
    EXPECT_TRUE(Bout().PCardUndoPending);
    EXPECT_EQ(Count("PlaySound 8"), 1);
    // With the clock halted by the card, more time passing must not give a second one.
    RunFor(1000);
    EXPECT_EQ(Bout().PCardLeft, 1);
}

// The automatic P-card comes as the P-clock runs out, not at a later start with it run out
// (Auto Halt ticked only after it ran out).
TEST_F(PClockTest, AutoHaltActsAsThePClockRunsOutNotAtALaterStart) {
    RunFor(61000);
    // This halts the clock and the call two lines down starts it again. No P-card was given in
    // between, so the P-clock mark stays where it was and the state is still 2 afterwards.
    StartStopClock();
    TimeDefaults().PCardAutoHalt = true;
    StartStopClock();
    RunFor(1000);
    EXPECT_FALSE(Clock().ClockHalted);
    EXPECT_EQ(Bout().PCardLeft, 0);
    EXPECT_EQ(Clock().PClockState, 2);
}

// Both sides get a P-card, but only the left one's is its second, so only the right fencer gains a
// touch, 4 to 5. The right side's first card costs nothing and the left score stays at 2.
TEST_F(PClockTest, AutomaticRedPCardUnderADialogCarriesItsPenaltyTouch) {
    TimeDefaults().PCardAutoHalt = true;
    TimeDefaults().PCardAutoPoints = true;
    Competition().BoutType = BoutType::DeThreePeriods;
    Bout().PCardLeft = 1;
    Bout().ScoreLeft = 2;
    Bout().ScoreRight = 4;
    BoardFocus().BoardActive = false;
    RunFor(61000);
    EXPECT_EQ(Bout().PCardLeft, 2);
    EXPECT_EQ(Bout().ScoreRight, 5);
    EXPECT_EQ(Bout().ScoreLeft, 2);
}

TEST_F(PClockTest, ShotClockHiddenWhenThePeriodEndsFirstOrInOnePeriodBouts) {
    StartStopClock();
    SetTime(40000);
    Clock().PClockMarkMs = 50000;  // 50 s to go, 40 s left
    StartStopClock();
    RunFor(20000);
    EXPECT_FALSE(BoutView().ShotClockVisible);
    EXPECT_EQ(Clock().PClockState, 0);

    // In a bout of one period the P-clock stays off: 61 s is past the limit of 60, yet there is
    // neither a band nor a shot clock. The reset comes after the period count is set and before
    // the start.
    Fresh();
    Clock().PeriodCount = 1;
    ResetClock();
    StartStopClock();
    RunFor(61000);
    EXPECT_EQ(Clock().PClockState, 0);
    EXPECT_FALSE(BoutView().ShotClockVisible);
}

// While the clock is halted, the key that gave the P-card takes it back. The next start ends that:
// the mark moves to the time left, so a second later the state is 0 rather than 2, and the next
// press gives both sides a second card where an undo would have brought them to 0.
TEST_F(PClockTest, StartAfterAPCardRestartsTheMarkAndMakesItFinal) {
    RunFor(61000);
    StartStopClock();
    ToggleNonCombativity();
    ASSERT_EQ(BoutView().NonCombatCaption, "Undo P Card");
    StartStopClock();
    EXPECT_EQ(Clock().PClockMarkMs, Clock().TimeLeftMs);
    EXPECT_EQ(BoutView().NonCombatCaption, "P Card");
    EXPECT_FALSE(Bout().PCardUndoPending);
    RunFor(1000);
    EXPECT_EQ(Clock().PClockState, 0);
    StartStopClock();
    ToggleNonCombativity();  // a new P-card, not the undo of the final one
    EXPECT_EQ(Bout().PCardLeft, 2);
    EXPECT_EQ(Bout().PCardRight, 2);
    EXPECT_TRUE(Bout().PCardUndoPending);
}

// Each step changes its own part of the time without carrying into the next: 2:59 plus a second is
// 2:00, 1:55 plus ten seconds is 1:05, and 9:30 plus a minute is 0:30. Minutes above nine are
// folded as well, so 15:00 becomes 6:00. Fractions survive, as 5300 ms plus ten seconds is 15300.
TEST_F(BoutClockTest, StepsWrapInsideTheirDigit) {
    struct Case {
        std::int64_t from;
        void (*step)();
        std::int64_t to;
        const char* shown;
    };
    const Case cases[] = {
        {150000, StepMinutes, 210000, "3:30"},   {150000, StepSeconds, 151000, "2:31"},
        {150000, AddTenSeconds, 160000, "2:40"}, {570000, StepMinutes, 30000, "0:30"},
        {179000, StepSeconds, 120000, "2:00"},   {115000, AddTenSeconds, 65000, "1:05"},
        {105000, AddTenSeconds, 115000, "1:55"}, {5300, AddTenSeconds, 15300, "0:15"},
        {5300, StepSeconds, 6300, "6.3"},        {900000, StepMinutes, 360000, "6:00"},
    };
    for (const Case& c : cases) {
        Fresh();
        SetTime(c.from);
        // A mark unlike the stepped times shows that a step leaves the P-clock mark alone,
        // although it does move the time left at the start.
        Clock().PClockMarkMs = 180000;
        c.step();
        EXPECT_EQ(Clock().TimeLeftMs, c.to) << c.from;
        EXPECT_EQ(Clock().TimeLeftAtStartMs, c.to);
        EXPECT_EQ(Clock().PClockMarkMs, 180000);
        EXPECT_EQ(ClockShown().toStdString(), c.shown) << c.from;
        // The step also saves the bout, so the snapshot on disk must already hold the new time.
        EXPECT_EQ(SnapshotOnDisk().TimeLeftMs, c.to) << c.from;
    }
}

TEST_F(BoutClockTest, StepIgnoredWhileRunningAndReopensABoutDeclaredOver) {
    StartStopClock();
    Tick(5000);
    StepMinutes();
    EXPECT_EQ(Clock().TimeLeftMs, 175000);

    Fresh();
    SetTime(0);
    Clock().TimeExpired = true;
    Clock().BoutOver = true;
    Clock().TimeUpDecided = true;
    StepSeconds();
    EXPECT_EQ(Clock().TimeLeftMs, 1000);
    // A step withdraws the verdict on the bout but not the expired flag, which is why one second
    // is shown as "0:01" and not as "1.0".
    EXPECT_EQ(ClockShown(), "0:01");
    EXPECT_FALSE(Clock().BoutOver);
    EXPECT_FALSE(Clock().TimeUpDecided);
    EXPECT_TRUE(Clock().TimeExpired);
}

// At 2-1 with no time left a pool bout is over and the flasher is on. The step must run the end
// test itself, since the test makes no second call to CheckBoutComplete.
TEST_F(BoutClockTest, StepsRunTheBoutEndTest) {
    Competition().BoutType = BoutType::Pool;
    Bout().ScoreLeft = 2;
    Bout().ScoreRight = 1;
    SetTime(0);
    CheckBoutComplete();
    ASSERT_TRUE(Bout().NextFlasherOn);
    StepSeconds();  // time left again: the bout is no longer over
    EXPECT_FALSE(Bout().NextFlasherOn);
}

// Every value given to the clock (a reset, the same reset again, a step) reaches the link once,
// as the clock's new value: whether the server hears it is the link's to judge, by the time it
// told the server last.
TEST_F(BoutClockTest, EachValueGivenToTheClockReachesTheLinkOnce) {
    cyranoOn = true;
    Parameters().PeriodLengthSecs = 120;
    const std::pair<const char*, std::function<void()>> steps[] = {{"a reset", [] { ResetClock(); }},
                                                                   {"the same reset again", [] { ResetClock(); }},
                                                                   {"a step of a second", [] { StepSeconds(); }},
                                                                   {"a step of a minute", [] { StepMinutes(); }}};
    for (const auto& [name, step] : steps) {
        calls.clear();
        step();
        EXPECT_EQ(Count("Cyrano clock"), 1) << name;
        EXPECT_EQ(Count("Cyrano F"), 0) << name;
    }
    // The steps build on one another: two resets to 2:00, then a second and a minute more.
    EXPECT_EQ(ClockShown(), "3:01");
}

// A start reports the time it starts from whenever that differs from the last time the running
// clock reported: start-up has reported nothing yet, while a reset or a clock set draws the
// digits but is not the running clock's report.
TEST_F(BoutClockTest, AStartReportsItsTimeUnlessTheRunningClockLastReportedIt) {
    struct Case {
        const char* name;
        std::function<void()> before;
        const char* startsAt;
        int infos;
    };
    // Each case after the first runs the clock 19 s from 3:00 and halts it at 2:41 first.
    const Case cases[] = {
        {"a fresh strip", [] {}, "3:00", 1},
        {"a reset", [] { ResetClock(); }, "3:00", 1},
        {"a clock set to another time", [] { SetClockFromText("2:50"); }, "2:50", 1},
        {"a step", [] { StepSeconds(); }, "2:42", 1},
        {"a clock set to the time the clock halted at", [] { SetClockFromText("2:41"); }, "2:41", 0},
    };
    bool first = true;
    for (const Case& c : cases) {
        Fresh();
        cyranoOn = true;
        // Skips the run for the first case only, which has to start on a strip whose running clock
        // has reported nothing yet.
        if (!std::exchange(first, false)) {
            StartStopClock();
            RunFor(19000, 500);
            StartStopClock();
            ASSERT_EQ(ClockShown(), "2:41") << c.name;
        }
        c.before();
        // Setting the clock may send messages of its own, so they are dropped and only those of
        // the start are counted.
        calls.clear();
        StartStopClock();
        EXPECT_EQ(ClockShown(), c.startsAt) << c.name;
        EXPECT_EQ(Count("Cyrano F"), c.infos) << c.name;
        // The next second is reported as ever.
        Tick(1);
        EXPECT_EQ(Count("Cyrano F"), c.infos + 1) << c.name;
    }
}

}  // namespace
}  // namespace kaq::engine::test
