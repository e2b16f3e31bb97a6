/*
 * Checks what the main loop decides when time has run out and what it does at the start of a pass.
 * DecideTimeOut reads the competition, period, score and priority and either ends the bout, starts
 * a priority minute or leaves the end to the bout check, which shows in the flasher. BeginLoopPass
 * resets an expired clock, saves the status and sends the reports, unless the bout is over. Two
 * smaller tests cover whether a single bout has begun and how a factory status is filled in. The
 * state is global, so each case calls Fresh() and then sets what it needs.
 */
#include "engine/time_out.h"

#include <QTimer>

#include "bout_test_support.h"
#include "engine/bout_data.h"
#include "engine/bout_end.h"
#include "engine/status_files.h"
#include "engine/status_restore.h"

namespace kaq::engine::test {
namespace {

// The loop's decisions around a period, on the real engine. A priority draw that starts is
// seen by its window, which the operator closes at once (an event, as a click is).
class TimeOutTest : public BoutEngineTest {
protected:
    struct ClosingWindows : BoutWindows {
        kaq::test::CallLog& calls;
        explicit ClosingWindows(kaq::test::CallLog& log) : calls(log) {}
        void ShowPriorityWindow() override {
            calls.push_back("ShowPriorityWindow");
            // A zero timer fires from Qt's event loop and not inside this call, so the dialog
            // counts as open until events are next handled, as it would with a real click.
            QTimer::singleShot(0, [] { BoardFocus().Flags.PriorityDialogOpen = false; });
        }
    };
    ClosingWindows closing{calls};
    // Declared after the windows object whose address it takes. Members are destroyed in reverse
    // order, so the installation ends before that object is gone.
    ScopedProvider<BoutWindows> closingInstalled{&closing};
};

// The rows fill this by position, so a new field must be added to every row in the same place.
// Fields up to flasher are set before the decision; the rest are compared after it.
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
    // The flasher may be on afterwards because the bout check lit it or because it was running
    // already; the case names tell which is meant.
    bool flasherAfter, drawn;
};

// A period above the count means the last period has ended, as in 4 of 3. A tie then gives the
// priority minute; the pool goes back to period 3 while direct elimination stays at 4. A held
// priority settles a tie, so that bout is over. In a relay only bout 9 draws for priority, since
// 25:25 after bout 5 simply ends that bout, whereas a tied bout of a nine-bout match draws each
// time.
const TimeOutCase kTimeOutCases[] = {
    {"pool 3:2 at the end of period 3 of 3: the bout check ends it", CompetitionMode::Pool, BoutType::Pool, 0, false, 3,
     3, 3, 2, 0, false, false, false, 3, true, false},
    {"pool tied after the last period: priority minute", CompetitionMode::Pool, BoutType::Pool, 0, false, 4, 3, 2, 2, 0,
     false, false, true, 3, false, true},
    {"single bout decided after the only period", CompetitionMode::SingleBout, BoutType::SingleBout, 0, false, 2, 1, 5,
     3, 0, false, true, false, 2, false, false},
    {"tied but priority already held: bout over", CompetitionMode::SingleBout, BoutType::SingleBout, 0, false, 2, 1, 4,
     4, -1, false, true, false, 2, false, false},
    {"DE tied: priority minute keeps the period", CompetitionMode::DirectElimination, BoutType::DeThreePeriods, 0,
     false, 4, 3, 9, 9, 0, false, false, true, 4, false, true},
    {"DE decided at time: the bout check lights the flasher", CompetitionMode::DirectElimination,
     BoutType::DeThreePeriods, 0, false, 4, 3, 9, 7, 0, false, true, false, 4, true, false},
    {"flasher running: no second bout check", CompetitionMode::Pool, BoutType::Pool, 0, false, 2, 1, 5, 3, 0, true,
     true, false, 2, true, false},
    {"relay bout 5 tied: over, no priority", CompetitionMode::Team, BoutType::TeamRelay, 5, true, 1, 1, 25, 25, 0,
     false, true, false, 1, true, false},
    {"relay bout 9 tied: priority minute", CompetitionMode::Team, BoutType::TeamRelay, 9, true, 1, 1, 40, 40, 0, false,
     false, true, 1, false, true},
    {"nine-bout team bout 5 tied: priority minute", CompetitionMode::Team, BoutType::TeamNineBouts, 5, false, 1, 1, 3,
     3, 0, false, false, true, 1, false, true},
    {"team bout is one period even before the period count", CompetitionMode::Team, BoutType::TeamRelay, 2, true, 1, 3,
     10, 7, 0, false, true, false, 1, true, false},
};

TEST_F(TimeOutTest, TheDecisionFollowsPeriodsScoresAndBoutType) {
    for (const auto& c : kTimeOutCases) {
        SCOPED_TRACE(c.name);
        Fresh();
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
        Clock().TimeLeftMs = 0;
        Clock().TimeExpired = true;

        // May wait for the priority window; the fixture's queued close lets it go on.
        DecideTimeOut();

        EXPECT_EQ(Clock().BoutOver, c.boutOver);
        EXPECT_EQ(Clock().PriorityMinute, c.priorityMinute);
        EXPECT_EQ(Clock().CurrentPeriod, c.periodAfter);
        EXPECT_EQ(Bout().NextFlasherOn, c.flasherAfter);
        EXPECT_EQ(Count("ShowPriorityWindow"), c.drawn ? 1 : 0);
        // Cases with a priority minute send the scores message twice, once for the minute and once
        // for the draw; the others do not send it at all.
        EXPECT_EQ(Count("NetRemote 2 255"), c.priorityMinute ? 1 + (c.drawn ? 1 : 0) : 0);
    }
}

TEST_F(TimeOutTest, APassResetsAnExpiredClockThenReportsEverythingUnlessTheBoutIsOver) {
    // Period 2 of 3 leaves a period to fence, so the expired clock is reset and no end of bout is
    // decided.
    Clock().CurrentPeriod = 2;
    Clock().PeriodCount = 3;
    Clock().TimeLeftMs = 0;
    Clock().TimeExpired = true;
    BeginLoopPass();
    EXPECT_GT(Clock().TimeLeftMs, 0);
    EXPECT_FALSE(Clock().TimeExpired);
    EXPECT_TRUE(DataFileExists("BoutStatus.kaq"));
    // The reports come last, after the reset's own.
    ASSERT_GE(calls.size(), 4u);
    // The size check above keeps end() - 4 inside the log; without it a short log would make the
    // range invalid.
    EXPECT_EQ(std::vector<std::string>(calls.end() - 4, calls.end()),
              (std::vector<std::string>{"NetRemote 2 255", "NetRemote 3 255", "NetRemote 4 255", "NetRemote 8 255"}));

    // Clears the log and the status file of the first half, which would otherwise make the checks
    // for no file and no calls fail.
    Fresh();
    Clock().TimeLeftMs = 0;
    Clock().BoutOver = true;
    Bout().ScoreLeft = 5;
    BeginLoopPass();
    EXPECT_EQ(Clock().TimeLeftMs, 0);
    EXPECT_FALSE(DataFileExists("BoutStatus.kaq"));
    EXPECT_TRUE(calls.empty());
}

TEST_F(TimeOutTest, ASingleBoutHasBegunOnceATouchOrTheClockMoved) {
    struct Case {
        const char* what;
        std::function<void()> setUp;
        bool notBegun;
    };
    // Each case changes one thing from the reset state, which is a single bout at 0:0 with the
    // full 180 s. Any one of the changes is enough to make the answer false.
    const Case cases[] = {
        {"as reset", [] {}, true},
        {"a touch scored", [] { Bout().ScoreRight = 1; }, false},
        {"the clock has run", [] { Clock().TimeLeftMs = 95000; }, false},
        {"a pool", [] { Competition().CompetitionMode = CompetitionMode::Pool; }, false},
    };
    for (const Case& c : cases) {
        Fresh();
        Clock().ClockResetSecs = 180;
        Clock().TimeLeftMs = 180000;
        // Must run after the common values are set, or the clock case would be overwritten with
        // 180000.
        c.setUp();
        EXPECT_EQ(BoutNotBegun(), c.notBegun) << c.what;
    }
}

TEST_F(TimeOutTest, TheFactoryStatusTakesTheClockAndClearsTheBestOf3Undo) {
    Clock().TimeLeftMs = 123000;
    Clock().TimeLeftAtStartMs = 150000;
    // Values other than zero are put into both the live undo and the record's own, so that the
    // clearing can be seen in each.
    Bout().BestOf3Undo.ScoreLeft = 4;
    Bout().BestOf3Undo.BestOf3Match = 2;
    StatusRecord s;
    s.BestOf3Undo.ScoreRight = 7;
    PutFactoryBout(s);
    EXPECT_EQ(s.TimeLeftMs, 123000);
    EXPECT_EQ(s.TimeLeftAtStartMs, 150000);
    EXPECT_EQ(s.BestOf3Undo.ScoreRight, 0);
    // The cleared undo does not keep a time of zero: it takes the clock's 123000, in the record
    // and in the live bout alike.
    EXPECT_EQ(s.BestOf3Undo.TimeLeftMs, 123000);
    EXPECT_EQ(Bout().BestOf3Undo.ScoreLeft, 0);
    EXPECT_EQ(Bout().BestOf3Undo.BestOf3Match, 0);
    EXPECT_EQ(Bout().BestOf3Undo.TimeLeftMs, 123000);
}

}  // namespace
}  // namespace kaq::engine::test
