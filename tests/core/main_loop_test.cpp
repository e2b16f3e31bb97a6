#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "core/kaq_state.h"
#include "core/main_loop.h"
#include "core/ms_timer.h"
#include "core/soft_timer.h"
#include "support/fake_bout_engine.h"
#include "support/fake_operator_input.h"
#include "support/loop_passes.h"

namespace kaq {
namespace {

// An engine whose clock reset really gives the period its time again, and whose box poll and
// bout check can do what a case needs.
class LoopEngine final : public test::FakeBoutEngine {
public:
    using FakeBoutEngine::FakeBoutEngine;
    void ResetClock() override {
        FakeBoutEngine::ResetClock();
        Clock().TimeLeftMs = 60000;
        Clock().TimeExpired = false;
    }
    void PollBoxAndClock() override {
        FakeBoutEngine::PollBoxAndClock();
        if (onPoll) onPoll();
    }
    void CheckBoutComplete() override {
        FakeBoutEngine::CheckBoutComplete();
        if (onCheck) onCheck();
    }
    std::function<void()> onPoll;
    std::function<void()> onCheck;
};

// Records the calls the loop makes to the other subsystems, in order.
class LoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSharedState();
        ClearLoopStop();
        calls.clear();
        engine.onPoll = {};
        engine.onCheck = {};
        // An open box: the loop polls it about every millisecond, with or without events.
        engine.boxLinkOpen = true;
    }

    int Count(const std::string& name) const { return static_cast<int>(std::count(calls.begin(), calls.end(), name)); }

    test::CallLog calls;
    LoopEngine engine{calls};
    test::FakeOperatorInput input{calls};
    ScopedProvider<BoutEngine> engineInstalled{&engine};
    ScopedProvider<OperatorInput> inputInstalled{&input};
};

struct TimeOutCase {
    const char* name;
    CompetitionMode mode;
    BoutType boutType;
    int teamBout;
    bool relay;
    int period, periods, left, right;
    int priority;  // the holder as stored: -1 left, 0 nobody, 1 right
    bool flasher;
    // expected
    bool boutOver, priorityMinute;
    int periodAfter;
    bool checked, drawn;
};

const TimeOutCase kTimeOutCases[] = {
    {"pool 3:2 after period 2 of 3: next period", CompetitionMode::Pool, BoutType::Pool, 0, false, 3, 3, 3, 2, 0, false,
     false, false, 3, true, false},
    {"pool tied after the last period: priority minute", CompetitionMode::Pool, BoutType::Pool, 0, false, 4, 3, 2, 2, 0,
     false, false, true, 3, true, true},
    {"single bout decided after the only period", CompetitionMode::SingleBout, BoutType::SingleBout, 0, false, 2, 1, 5,
     3, 0, false, true, false, 2, true, false},
    {"tied but priority already held: bout over", CompetitionMode::SingleBout, BoutType::SingleBout, 0, false, 2, 1, 4,
     4, -1, false, true, false, 2, true, false},
    {"DE tied: priority minute keeps the period", CompetitionMode::DirectElimination, BoutType::DeThreePeriods, 0,
     false, 4, 3, 9, 9, 0, false, false, true, 4, true, true},
    {"best of 3: no bout check", CompetitionMode::DirectElimination, BoutType::DeBestOf3, 0, false, 2, 1, 4, 2, 0,
     false, true, false, 2, false, false},
    {"flasher running: no second bout check", CompetitionMode::Pool, BoutType::Pool, 0, false, 2, 1, 5, 3, 0, true,
     true, false, 2, false, false},
    {"relay bout 5 tied: over, no priority", CompetitionMode::Team, BoutType::TeamRelay, 5, true, 1, 1, 25, 25, 0,
     false, true, false, 1, true, false},
    {"relay bout 9 tied: priority minute", CompetitionMode::Team, BoutType::TeamRelay, 9, true, 1, 1, 40, 40, 0, false,
     false, true, 1, true, true},
    {"nine-bout team bout 5 tied: priority minute", CompetitionMode::Team, BoutType::TeamNineBouts, 5, false, 1, 1, 3,
     3, 0, false, false, true, 1, true, true},
    {"team bout is one period even before the period count", CompetitionMode::Team, BoutType::TeamRelay, 2, true, 1, 3,
     10, 7, 0, false, true, false, 1, true, false},
};

TEST_F(LoopTest, TimeOutDecisionFollowsPeriodsScoresAndBoutType) {
    for (const auto& c : kTimeOutCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Competition().CompetitionMode = c.mode;
        Competition().BoutType = c.boutType;
        Competition().TeamBout = c.teamBout;
        Competition().TeamRelay = c.relay;
        Clock().CurrentPeriod = c.period;
        Clock().PeriodCount = c.periods;
        Bout().ScoreLeft = c.left;
        Bout().ScoreRight = c.right;
        Bout().Priority = PriorityFromCode(c.priority);
        Bout().NextFlasherOn = c.flasher;

        DecideTimeOut();

        EXPECT_EQ(Clock().BoutOver, c.boutOver);
        EXPECT_EQ(Clock().PriorityMinute, c.priorityMinute);
        EXPECT_EQ(Clock().CurrentPeriod, c.periodAfter);
        EXPECT_EQ(Count("Engine.CheckBoutComplete"), c.checked ? 1 : 0);
        EXPECT_EQ(Count("Engine.RunPriority"), c.drawn ? 1 : 0);
        EXPECT_EQ(Count("NetRemote 2 255"), c.priorityMinute ? 1 : 0);
    }
}

TEST_F(LoopTest, TiedCountsTheScoresBeforeTheBoutCheckChangesThem) {
    // A bout check that awards nothing must not change the tie that was read before it.
    Clock().CurrentPeriod = 2;
    Clock().PeriodCount = 1;
    Bout().ScoreLeft = Bout().ScoreRight = 4;
    engine.onCheck = [] { Bout().ScoreLeft = 5; };
    DecideTimeOut();
    EXPECT_TRUE(Clock().PriorityMinute);
    EXPECT_FALSE(Clock().BoutOver);
}

TEST_F(LoopTest, FirstPassAfterStartUpSendsNothing) {
    MainModule().StartingUp = true;
    Clock().TimeExpired = true;  // skip the inner polls
    Clock().CurrentPeriod = 1;
    Clock().PeriodCount = 3;
    RunLoopPass();
    EXPECT_EQ(Count("Engine.SnapshotBoutStatus"), 0);
    EXPECT_EQ(Count("NetRemote 2 255"), 0);
    EXPECT_FALSE(MainModule().StartingUp);
}

TEST_F(LoopTest, LaterPassResetsAnExpiredClockThenReportsEverything) {
    Clock().TimeLeftMs = 0;
    Clock().TimeExpired = true;
    Clock().CurrentPeriod = 2;
    Clock().PeriodCount = 3;
    int polls = 0;
    engine.onPoll = [&] {
        if (++polls == 3) Clock().TimeExpired = true;
    };
    RunLoopPass();
    const std::vector<std::string> head(calls.begin(), calls.begin() + 7);
    EXPECT_EQ(head,
              (std::vector<std::string>{"Engine.ResetClock", "Engine.SnapshotBoutStatus", "Engine.UpdateRepeaterLights",
                                        "NetRemote 2 255", "NetRemote 3 255", "NetRemote 4 255", "NetRemote 8 255"}));
    // The inner loop polls input before the box, until the clock runs out; then one more poll.
    EXPECT_EQ(polls, 4);
    EXPECT_EQ(calls[7], "PollInput");
    EXPECT_EQ(calls[8], "Engine.PollBoxAndClock");
}

TEST_F(LoopTest, BoutOverKeepsTheClockAtZeroAndSendsNothing) {
    Clock().TimeLeftMs = 0;
    Clock().TimeExpired = true;
    Clock().BoutOver = true;
    Clock().CurrentPeriod = 2;
    Clock().PeriodCount = 1;
    Bout().ScoreLeft = 5;
    Bout().ScoreRight = 3;
    Bout().NextFlasherOn = true;
    RunLoopPass();
    RunLoopPass();
    EXPECT_EQ(Count("Engine.ResetClock"), 0);
    EXPECT_EQ(Count("Engine.SnapshotBoutStatus"), 0);
    EXPECT_EQ(Count("Engine.PollBoxAndClock"), 2);  // still polling once per pass
    EXPECT_EQ(Clock().TimeLeftMs, 0);
}

TEST_F(LoopTest, PassesComeWithoutEventsOnlyWhileSomethingIsPolled) {
    struct Case {
        const char* name;
        bool boxOpen, clockRunning, askedEachPass;
        int fewest, most;  // passes in 300 ms
    };
    const Case cases[] = {
        {"idle: sleeps until the event", false, false, false, 1, 3},
        {"a poll asked for the next pass: about every 10 ms", false, false, true, 5, 60},
        {"box open: about every millisecond", true, false, false, 5, INT_MAX},
        {"clock running: about every millisecond", false, true, false, 5, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.boxLinkOpen = c.boxOpen;
        Clock().ClockHalted = !c.clockRunning;
        engine.onPoll = [&c] {
            if (c.askedEachPass) PollSoon();
        };
        if (c.askedEachPass) PollSoon();
        const int passes = test::PassesWithoutEvents(300);
        EXPECT_GE(passes, c.fewest);
        EXPECT_LE(passes, c.most);
    }
}

TEST_F(LoopTest, AnArmedSoftTimerWakesTheIdleLoopOnceWhenDue) {
    engine.boxLinkOpen = false;
    SoftTimer timer;
    std::int64_t firedAt = -1;
    QObject::connect(&timer, &SoftTimer::timeout, [&firedAt] { firedAt = GetMsTimer(); });
    const std::int64_t started = GetMsTimer();
    timer.start(200);
    const int passes = test::PassesWithoutEvents(400);
    EXPECT_GE(firedAt - started, 200);
    EXPECT_LE(passes, 3);  // its one wake-up and the end
}

TEST_F(LoopTest, StopRequestEndsThePollsAtOnce) {
    int polls = 0;
    engine.onPoll = [&] {
        if (++polls == 5) RequestLoopStop();
    };
    RunLoopPass();
    EXPECT_EQ(polls, 5);
    EXPECT_EQ(Count("Engine.CheckBoutComplete"), 0);
}

}  // namespace
}  // namespace kaq
