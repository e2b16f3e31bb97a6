#include <initializer_list>
#include <utility>

#include "engine/bout_actions.h"
#include "engine/bout_clock.h"
#include "engine/bout_data.h"
#include "engine/bout_test_support.h"
#include "engine/p_clock.h"
#include "support/halt_history.h"

namespace kaq::engine::test {
namespace {

// Three periods, 100 s left with the clock halted, a P-card limit of 60 s and nothing fenced on
// the P-clock yet.
class PClockRuleTest : public BoutEngineTest {
protected:
    void SetUp() override {
        BoutEngineTest::SetUp();
        Parameters().PCardMs = 60000;
        Clock().PeriodCount = 3;
        SetTime(100000);
        Clock().PClockMarkMs = 100000;
        UpdateClock();
        calls.clear();
    }
    bool PCardsGiven(int level) const { return Bout().PCardLeft == level && Bout().PCardRight == level; }
};

TEST_F(PClockRuleTest, BandFollowsThePTimeLeftAndNeedsThePCardButtonBeyondNormal) {
    struct Case {
        std::int64_t remaining;
        bool buttonEnabled;
        int before, after;
    };
    const Case cases[] = {
        {15001, true, 1, 0},
        {15000, true, 0, 1},
        {1, true, 2, 1},
        {0, true, 1, 2},
        {-400, true, 0, 2},
        {20000, true, 0, 0},
        // Without the P-card button only the normal band is shown; the others are left as they are.
        {20000, false, 2, 0},
        {15000, false, 0, 0},
        {0, false, 1, 1},
    };
    const unsigned borders[] = {kDarkGrey, kBandWarning, kBandExpired};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.remaining << (c.buttonEnabled ? " enabled" : " disabled"));
        BoutView().NonCombatEnabled = c.buttonEnabled;
        Clock().PClockState = c.before;
        ApplyPClockBand(static_cast<PClockBand>(c.before));
        EXPECT_EQ(FollowPClockBand(c.remaining, true), c.before != c.after);
        EXPECT_EQ(Clock().PClockState, c.after);
        EXPECT_EQ(BoutView().NonCombatBorder, borders[c.after]);
        EXPECT_EQ(BoutView().ShotClockVisible, c.after != 0);
    }
}

// "Auto Halt" gives the P-card when the P-clock runs out: once, where P-cards are given, whatever
// the P-card button shows.
TEST_F(PClockRuleTest, RunOutPCardOnlyOnEnteringExpiryWherePCardsApplyAndNoneIsPending) {
    struct Case {
        const char* what;
        bool autoHalt;
        int periods;
        bool hadTimeLeft, pending, buttonEnabled;
        bool given;
    };
    const Case cases[] = {
        {"runs out now", true, 3, true, false, true, true},
        {"P-card button disabled", true, 3, true, false, false, true},
        {"no Auto Halt", false, 3, true, false, true, false},
        {"one period", true, 1, true, false, true, false},
        {"ran out before", true, 3, false, false, true, false},
        {"a P-card pending", true, 3, true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        TimeDefaults().PCardAutoHalt = c.autoHalt;
        Clock().PeriodCount = c.periods;
        BoutView().NonCombatEnabled = c.buttonEnabled;
        StartStopClock();
        Bout().PCardUndoPending = c.pending;
        FollowPClockBand(0, c.hadTimeLeft);
        EXPECT_EQ(Clock().ClockHalted, c.given);
        EXPECT_EQ(Count("PlaySound 8"), c.given ? 1 : 0);
        EXPECT_TRUE(PCardsGiven(c.given ? 1 : 0));
        EXPECT_EQ(Bout().PCardUndoPending, c.given || c.pending);
    }
}

TEST_F(PClockRuleTest, OperatorRevertGivesBackTheFencingTimeOfTheHaltBeforeTheLast) {
    const QString reverted = "P-Card clock reverted to previous value";
    // Fewer than two halts: nothing to go back to.
    for (auto halts : {std::initializer_list<std::pair<int, int>>{}, {{180000, 180000}}}) {
        kaq::test::SetHalts(halts);
        RevertPClockToPreviousElapsed();
        EXPECT_EQ(Clock().PClockMarkMs, 100000);
        EXPECT_TRUE(ToastShown().isEmpty());
        EXPECT_TRUE(calls.empty());
    }

    // P-time left above 15 s and the display normal: the notice and the P-time, no message.
    kaq::test::SetHalts({{180000, 180000}, {150000, 170000}, {120000, 120000}});
    RevertPClockToPreviousElapsed();
    EXPECT_EQ(Clock().PClockMarkMs, 100000 + (170000 - 150000));
    EXPECT_EQ(Clock().PClockElapsedMs, 20000);
    EXPECT_EQ(ToastShown(), reverted);
    EXPECT_EQ(BoutView().ShotClockText, "40.0");
    EXPECT_EQ(Count("NetRemote 4 255") + Count("NetRemote 8 255"), 0);

    // 10 s left: the warning band, and the remotes hear of it.
    kaq::test::SetHalts({{180000, 180000}, {150000, 200000}, {120000, 120000}});
    RevertPClockToPreviousElapsed();
    EXPECT_EQ(Clock().PClockState, 1);
    EXPECT_TRUE(BoutView().ShotClockVisible);
    EXPECT_EQ(BoutView().ShotClockText, "10.0");
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(kaq::test::CallLog(calls.end() - 2, calls.end()),
              kaq::test::CallLog({"NetRemote 4 255", "NetRemote 8 255"}));

    // Back above 15 s from a band: the display returns to normal.
    kaq::test::SetHalts({{180000, 180000}, {150000, 150000}, {120000, 120000}});
    RevertPClockToPreviousElapsed();
    EXPECT_EQ(Clock().PClockState, 0);
    EXPECT_FALSE(BoutView().ShotClockVisible);
    EXPECT_TRUE(BoutView().LogoVisible);
}

// Reverting to a run-out P-clock with "Auto Halt" gives the P-card once. Halted, a second press
// finds the same halts; running, the clock's tick inside the revert gives the P-card and halts
// (a new halt row). Neither may take the P-card back.
TEST_F(PClockRuleTest, OperatorRevertToARunOutPClockGivesTheAutoHaltPCardOnce) {
    for (bool running : {false, true}) {
        SCOPED_TRACE(running ? "running" : "halted");
        SetUp();
        TimeDefaults().PCardAutoHalt = true;
        if (running) StartStopClock();
        kaq::test::SetHalts({{180000, 180000}, {150000, 215000}, {120000, 120000}});  // 65 s fenced at the halt
        RevertPClockToPreviousElapsed();
        if (!running) RevertPClockToPreviousElapsed();
        EXPECT_TRUE(Clock().ClockHalted);
        EXPECT_EQ(Count("PlaySound 8"), 1);
        EXPECT_TRUE(PCardsGiven(1));
        EXPECT_TRUE(Bout().PCardUndoPending);
        EXPECT_EQ(Clock().PClockState, 2);
        EXPECT_EQ(Count("NetRemote 2 4"), running ? 1 : 0);  // the halt, when there was one
        EXPECT_EQ(BoutView().ShotClockText, "00.0");
    }
}

// Taking back an automatic épée touch puts the P-clock mark of the halt before the last back,
// shows the P-time that leaves, and a run-out P-clock gives its P-card once, however many touches
// are taken back.
TEST_F(PClockRuleTest, AutomaticEpeePutBackShowsThePTimeAndGivesARunOutPCardOnce) {
    Bout().Weapon = Weapon::Epee;
    Bout().ScoreLeft = Bout().ScoreRight = 3;
    Lamps().AutoScoredTouch = true;
    kaq::test::SetHalts({{180000, 180000}, {110000, 148000}, {100000, 100000}});
    RemoveTouchRight();
    EXPECT_EQ(Clock().PClockMarkMs, 148000);
    EXPECT_EQ(BoutView().ShotClockText, "12.0");
    EXPECT_EQ(Clock().PClockState, 1);
    EXPECT_EQ(ToastShown(), "P-Card clock reverted to previous value");

    TimeDefaults().PCardAutoHalt = true;
    kaq::test::SetHalts({{180000, 180000}, {110000, 170000}, {100000, 100000}});
    RemoveTouchRight();  // 3-1: the P-card to the fencer behind
    RemoveTouchLeft();
    EXPECT_EQ(BoutView().ShotClockText, "00.0");
    EXPECT_EQ(Clock().PClockState, 2);
    EXPECT_EQ(Count("PlaySound 8"), 1);
    EXPECT_EQ(Bout().PCardRight, 1);
    EXPECT_EQ(Bout().PCardLeft, 0);
}

TEST_F(PClockRuleTest, ResetStartsThePClockFromZero) {
    Parameters().PCardMs = 45000;
    SetTime(90000);
    Clock().PClockMarkMs = 150000;
    Clock().PClockState = 2;
    ApplyPClockBand(PClockBand::Expired);
    ResetPClock();
    EXPECT_EQ(Clock().PClockMarkMs, 90000);
    EXPECT_EQ(Clock().PClockElapsedMs, 0);
    EXPECT_EQ(Clock().PClockState, 0);
    EXPECT_FALSE(BoutView().ShotClockVisible);
    EXPECT_EQ(ToastShown(), "P-Card clock reset to 45");
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(kaq::test::CallLog(calls.end() - 2, calls.end()),
              kaq::test::CallLog({"NetRemote 4 255", "NetRemote 8 255"}));
}

}  // namespace
}  // namespace kaq::engine::test
