#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "core/bout_change.h"
#include "core/kaq_state.h"
#include "core/main_loop.h"
#include "core/poll_wait.h"
#include "core/ms_timer.h"
#include "core/reset_all.h"
#include "core/soft_timer.h"
#include "support/fake_bout_engine.h"
#include "support/fake_operator_input.h"
#include "support/loop_passes.h"

namespace kaq {
namespace {

// An engine whose box poll can do what a case needs (run the clock out, ask for a stop).
class LoopEngine final : public test::FakeBoutEngine {
public:
    using FakeBoutEngine::FakeBoutEngine;
    void PollBoxAndClock() override {
        FakeBoutEngine::PollBoxAndClock();
        if (onPoll) onPoll();
    }
    std::function<void()> onPoll;
};

// Records the calls the loop makes to the other subsystems, in order.
class LoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAll();
        ClearLoopStop();
        calls.clear();
        engine.onPoll = {};
        engine.timeExpired = false;
        engine.clockRunning = false;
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

TEST_F(LoopTest, FirstPassAfterStartUpBeginsNoPeriod) {
    MainModule().StartingUp = true;
    engine.timeExpired = true;  // skip the inner polls
    RunLoopPass();
    EXPECT_EQ(Count("Engine.BeginLoopPass"), 0);
    EXPECT_FALSE(MainModule().StartingUp);
    RunLoopPass();
    EXPECT_EQ(Count("Engine.BeginLoopPass"), 1);
}

TEST_F(LoopTest, APassPollsInputThenTheBoxUntilTheClockRunsOutThenDecidesAndPollsOnce) {
    int polls = 0;
    engine.onPoll = [&] {
        if (++polls == 3) engine.timeExpired = true;
    };
    RunLoopPass();
    EXPECT_EQ(calls, (test::CallLog{"Engine.BeginLoopPass", "PollInput", "Engine.PollBoxAndClock", "PollInput",
                                    "Engine.PollBoxAndClock", "PollInput", "Engine.PollBoxAndClock",
                                    "Engine.DecideTimeOut", "PollInput", "Engine.PollBoxAndClock"}));
}

TEST_F(LoopTest, PassesComeWithoutEventsOnlyWhileSomethingIsPolled) {
    struct Case {
        const char* name;
        bool boxOpen, boxWakes, clockRunning, askedEachPass;
        int askedWithinMs;  // 0: no such ask
        int fewest, most;   // passes in 300 ms (the fewest waited for on a busy machine)
    };
    const Case cases[] = {
        {"idle: sleeps until the event", false, false, false, false, 0, 1, 3},
        {"a poll asked for the next pass: about every 10 ms", false, false, false, true, 0, 5, 60},
        {"box open: about every millisecond", true, false, false, false, 0, 5, INT_MAX},
        {"clock running: about every millisecond", false, false, true, false, 0, 5, INT_MAX},
        {"a box that wakes the loop: sleeps until its report", true, true, false, false, 0, 1, 3},
        {"... even with the clock running on its samples", true, true, true, false, 0, 1, 3},
        {"a poll asked for a pass within 100 ms", false, false, false, false, 100, 2, 5},
        {"within 100 ms, and another for 10 ms: the nearer holds", false, false, false, true, 100, 5, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.boxLinkOpen = c.boxOpen;
        engine.boxWakesLoop = c.boxWakes;
        engine.clockRunning = c.clockRunning;
        const auto ask = [&c] {
            if (c.askedEachPass) PollSoon();
            if (c.askedWithinMs > 0) PollWithin(c.askedWithinMs);
        };
        engine.onPoll = ask;
        ask();
        const int passes = test::PassesWithoutEvents(300, {}, [&c](int before) { return before + 1 >= c.fewest; });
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
    const int passes = test::PassesWithoutEvents(400, {}, [&firedAt](int) { return firedAt >= 0; });
    EXPECT_GE(firedAt - started, 200);
    EXPECT_LE(passes, 3);  // its one wake-up and the end
}

TEST_F(LoopTest, ARearmedSoftTimerFiresOnceAtItsLastDueTime) {
    engine.boxLinkOpen = false;
    SoftTimer timer;
    int fired = 0;
    std::int64_t firedAt = -1;
    QObject::connect(&timer, &SoftTimer::timeout, [&] {
        ++fired;
        firedAt = GetMsTimer();
    });
    const std::int64_t started = GetMsTimer();
    timer.start(100);
    timer.start(300);  // its count starts again: the earlier wake-up only sets the next
    const int passes = test::PassesWithoutEvents(500, {}, [&fired](int) { return fired > 0; });
    EXPECT_EQ(fired, 1);
    EXPECT_GE(firedAt - started, 300);
    EXPECT_LE(passes, 4);  // the early wake-up, the due one and the end
}

TEST_F(LoopTest, StopRequestEndsThePollsAtOnce) {
    int polls = 0;
    engine.onPoll = [&] {
        if (++polls == 5) RequestLoopStop();
    };
    RunLoopPass();
    EXPECT_EQ(polls, 5);
    EXPECT_EQ(Count("Engine.DecideTimeOut"), 0);
}

// What a pass runs (a touch, a key, a timer) is the strip's change, also when the pass runs in a
// wait for the operator that the link's own handling opened; the link's handling goes on as its
// own after the wait.
TEST_F(LoopTest, APassMakesTheStripsChangesInsideTheLinksOwnHandling) {
    std::vector<ChangeSender> seen;
    engine.onPoll = [&] { seen.push_back(ChangeSenderInUse()); };
    {
        const ChangesMadeBy link(ChangeSender::Link);
        ASSERT_TRUE(PollUntil([&] { return !seen.empty(); }));
        EXPECT_EQ(ChangeSenderInUse(), ChangeSender::Link);
    }
    EXPECT_EQ(ChangeSenderInUse(), ChangeSender::Strip);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), ChangeSender::Strip);
}

}  // namespace
}  // namespace kaq
