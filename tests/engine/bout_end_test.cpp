/*
 * Checks when a bout counts as over, how a best of three moves from match to match, and what
 * resetting, loading or restoring a bout leaves on the board. The tests write the shared state
 * behind Bout(), Clock(), Competition() and Parameters(), make one engine call or let Tick run the
 * clock, then read that state back. Calls that leave the engine are logged in calls and counted by
 * name with Count. Loops that need a clean board call Fresh() at the top of a pass, before
 * anything is set.
 */
#include "engine/bout_end.h"

#include <functional>

#include "engine/bout_actions.h"
#include "engine/bout_clock.h"
#include "engine/bout_data.h"
#include "engine/bout_reset.h"
#include "engine/bout_test_support.h"

namespace kaq::engine::test {
namespace {

class BoutEndTest : public BoutEngineTest {};

// Each row sets the whole input of CheckBoutComplete and reads its verdict from NextFlasherOn, so
// rows do not depend on their order.
TEST_F(BoutEndTest, EndConditionsPerBoutType) {
    struct Case {
        const char* name;
        BoutType boutType;
        int teamBout;
        int left, right;
        std::int64_t timeLeft;
        // The period may lie one past the count: it has already moved on when the time of a period
        // is out. With no time left, 10-8 in period 3 of 3 goes on, while period 4 of 3 ends the
        // bout.
        int period, periods;
        bool minute;
        int priority;  // the holder as stored: -1 left, 0 nobody, 1 right
        int winsLeft, winsRight;
        bool over;
        // Rows that stop at winsRight and over get a maximum of 5; a pool row for another maximum
        // adds it as the last value.
        int poolMax = 5;
    };
    // Relay targets grow by 5 a bout: bout 4 ends at 20, so 19-17 goes on, and bout 9 ends at 45.
    // Time out ends bout 4 at once, but a level bout 9 needs a priority holder. Relay bouts 0 and
    // 10 lie outside the match and count as over. In the priority minute a 3-2 pool bout ends
    // without a holder, while a nine-bout match at 4-3 ends only with one. Best of three looks at
    // wins alone, so 15-0 with one win is not over.
    const Case cases[] = {
        {"single never", BoutType::SingleBout, 0, 30, 2, 0, 4, 3, false, 0, 0, 0, false},
        {"pool at max", BoutType::Pool, 0, 5, 3, 9000, 1, 1, false, 0, 0, 0, true},
        {"pool below max", BoutType::Pool, 0, 4, 3, 9000, 1, 1, false, 0, 0, 0, false},
        {"pool time out level", BoutType::Pool, 0, 2, 2, 0, 2, 1, false, 0, 0, 0, false},
        {"pool time out apart", BoutType::Pool, 0, 2, 1, 0, 2, 1, false, 0, 0, 0, true},
        {"pool minute holder time out", BoutType::Pool, 0, 2, 2, 0, 1, 1, true, -1, 0, 0, true},
        {"pool minute touch", BoutType::Pool, 0, 3, 2, 30000, 1, 1, true, 0, 0, 0, true},
        {"DE3 14-14", BoutType::DeThreePeriods, 0, 14, 14, 9000, 1, 3, false, 0, 0, 0, false},
        {"DE3 15-14", BoutType::DeThreePeriods, 0, 15, 14, 9000, 1, 3, false, 0, 0, 0, true},
        {"DE3 end of period 2", BoutType::DeThreePeriods, 0, 10, 8, 0, 3, 3, false, 0, 0, 0, false},
        {"DE3 after the last period", BoutType::DeThreePeriods, 0, 10, 8, 0, 4, 3, false, 0, 0, 0, true},
        {"DE3 holder time out", BoutType::DeThreePeriods, 0, 10, 10, 0, 3, 3, false, 1, 0, 0, true},
        {"DE2 at 10", BoutType::DeTwoPeriods, 0, 10, 9, 9000, 1, 2, false, 0, 0, 0, true},
        {"Y10 at 10", BoutType::DeYouth10, 0, 3, 10, 9000, 1, 2, false, 0, 0, 0, true},
        {"best of 3 one win", BoutType::DeBestOf3, 0, 5, 0, 9000, 1, 1, false, 0, 1, 1, false},
        {"best of 3 two wins", BoutType::DeBestOf3, 0, 0, 0, 9000, 1, 1, false, 0, 2, 1, true},
        {"relay bout 4 at 20", BoutType::TeamRelay, 4, 20, 17, 9000, 1, 1, false, 0, 0, 0, true},
        {"relay bout 4 at 19", BoutType::TeamRelay, 4, 19, 17, 9000, 1, 1, false, 0, 0, 0, false},
        {"relay bout 4 time out", BoutType::TeamRelay, 4, 18, 17, 0, 1, 1, false, 0, 0, 0, true},
        {"relay bout 9 level time out", BoutType::TeamRelay, 9, 44, 44, 0, 1, 1, false, 0, 0, 0, false},
        {"relay bout 9 holder time out", BoutType::TeamRelay, 9, 44, 44, 0, 1, 1, false, 1, 0, 0, true},
        {"relay finished", BoutType::TeamRelay, 10, 0, 0, 9000, 1, 1, false, 0, 0, 0, true},
        {"relay before the first bout", BoutType::TeamRelay, 0, 5, 0, 9000, 1, 1, false, 0, 0, 0, true},
        {"nine-bout at 5", BoutType::TeamNineBouts, 0, 5, 4, 9000, 1, 1, false, 0, 0, 0, true},
        {"nine-bout minute touch no holder", BoutType::TeamNineBouts, 0, 4, 3, 9000, 1, 1, true, 0, 0, 0, false},
        {"nine-bout minute touch holder", BoutType::TeamNineBouts, 0, 4, 3, 9000, 1, 1, true, 1, 0, 0, true},
        {"pool max 3 at 3", BoutType::Pool, 0, 3, 1, 9000, 1, 1, false, 0, 0, 0, true, 3},
        {"pool max 8 at 5", BoutType::Pool, 0, 5, 1, 9000, 1, 1, false, 0, 0, 0, false, 8},
        {"pool minute level without holder", BoutType::Pool, 0, 2, 2, 30000, 1, 1, true, 0, 0, 0, false},
        {"DE3 minute touch", BoutType::DeThreePeriods, 0, 11, 10, 30000, 4, 3, true, 1, 0, 0, true},
        {"DE3 minute level with time", BoutType::DeThreePeriods, 0, 10, 10, 30000, 4, 3, true, 1, 0, 0, false},
        {"DE2 end of period 1", BoutType::DeTwoPeriods, 0, 9, 8, 0, 2, 2, false, 0, 0, 0, false},
        {"DE2 after the last period", BoutType::DeTwoPeriods, 0, 9, 8, 0, 3, 2, false, 0, 0, 0, true},
        {"Y10 after the last period level", BoutType::DeYouth10, 0, 9, 9, 0, 3, 2, false, 0, 0, 0, false},
        {"Y10 minute touch", BoutType::DeYouth10, 0, 9, 8, 20000, 3, 2, true, -1, 0, 0, true},
        {"best of 3 right two wins", BoutType::DeBestOf3, 0, 0, 0, 9000, 1, 1, false, 0, 0, 2, true},
        {"best of 3 ignores the score", BoutType::DeBestOf3, 0, 15, 0, 0, 4, 1, false, 0, 1, 0, false},
        {"relay bout 9 apart time out", BoutType::TeamRelay, 9, 44, 40, 0, 1, 1, false, 0, 0, 0, true},
        {"relay bout 9 running", BoutType::TeamRelay, 9, 44, 40, 9000, 1, 1, false, 0, 0, 0, false},
        {"relay bout 9 at 45", BoutType::TeamRelay, 9, 45, 40, 9000, 1, 1, false, 0, 0, 0, true},
        {"nine-bout time out apart", BoutType::TeamNineBouts, 0, 3, 2, 0, 2, 1, false, 0, 0, 0, true},
        {"nine-bout time out level", BoutType::TeamNineBouts, 0, 3, 3, 0, 2, 1, false, 0, 0, 0, false},
        {"nine-bout minute holder time out", BoutType::TeamNineBouts, 0, 3, 3, 0, 2, 1, true, -1, 0, 0, true},
    };
    for (const Case& c : cases) {
        Fresh();
        Competition().BoutType = c.boutType;
        Competition().TeamBout = c.teamBout;
        Bout().ScoreLeft = c.left;
        Bout().ScoreRight = c.right;
        Clock().TimeLeftMs = c.timeLeft;
        Clock().CurrentPeriod = c.period;
        Clock().PeriodCount = c.periods;
        Clock().PriorityMinute = c.minute;
        Bout().Priority = PriorityFromCode(c.priority);
        Bout().BestOf3WinsLeft = c.winsLeft;
        Bout().BestOf3WinsRight = c.winsRight;
        // Starting from the opposite answer makes a row fail if the call leaves the flag as it
        // was, and shows that the flag is cleared as well as set.
        Bout().NextFlasherOn = !c.over;  // every call decides afresh
        Parameters().PoolMaxScore = c.poolMax;
        CheckBoutComplete();
        EXPECT_EQ(Bout().NextFlasherOn, c.over) << c.name;
    }
}

// The bout type stays Pool and the score 5 in all three passes, so only the competition mode can
// make the difference.
TEST_F(BoutEndTest, AutoEndTimerOutsideTeamMatchesOnly) {
    settings.autoEnd = true;
    // There is no Fresh() here: the second pass begins with the bout already marked over by the
    // first, and the timer is still expected to start.
    for (CompetitionMode mode : {CompetitionMode::Pool, CompetitionMode::DirectElimination, CompetitionMode::Team}) {
        calls.clear();
        Competition().CompetitionMode = mode;
        Competition().BoutType = BoutType::Pool;
        Bout().ScoreLeft = 5;
        CheckBoutComplete();
        EXPECT_EQ(Count("StartAutoEndTimer"), mode == CompetitionMode::Team ? 0 : 1) << static_cast<int>(mode);
    }
}

// A DE bout fenced as best of 3, the clock running in match 1.
class BestOf3Test : public BoutEngineTest {
protected:
    void SetUp() override {
        BoutEngineTest::SetUp();
        StartBestOf3();
    }
    // Kept apart from SetUp so that a test can call it again after Fresh(). The format in the
    // settings and the competition mode are both needed: OnlyADEBoutFencedAsBestOf3EndsMatches
    // changes one at a time and no match ends.
    void StartBestOf3() {
        settings.SetFormat({FormatKind::DirectElimination, DeFormat::BestOf3});
        Competition().CompetitionMode = CompetitionMode::DirectElimination;
        Competition().BoutType = BoutType::DeBestOf3;
        StartStopClock();
        // Leaves 180000 - 20000 = 160000 ms on the clock, the time the undo copy is later expected
        // to hold.
        Tick(20000);
    }
};

TEST_F(BestOf3Test, FiveTouchesCloseTheMatchOnce) {
    Bout().ScoreLeft = 5;
    Bout().ScoreRight = 3;
    // Writing the scores ends nothing by itself; the tick of the running clock finds the fifth
    // touch and closes the match.
    Tick(100);
    EXPECT_TRUE(Clock().ClockHalted);
    EXPECT_TRUE(Bout().BestOf3MatchEnded);
    EXPECT_EQ(Bout().MatchLeft, 1);
    EXPECT_EQ(Bout().MatchRight, 0);
    EXPECT_EQ(Bout().BestOf3Scores[0][0], 5);
    EXPECT_EQ(Bout().BestOf3Scores[0][1], 3);
    // The undo copy has to be taken before the board is cleared for match 2, or it would hold 0-0
    // and a full period.
    EXPECT_EQ(Bout().BestOf3Undo.ScoreLeft, 5);
    EXPECT_EQ(Bout().BestOf3Undo.TimeLeftMs, 160000);  // halted before the tick's time step
    EXPECT_EQ(Bout().BestOf3Match, 2);
    EXPECT_EQ(Bout().ScoreLeft, 0);
    EXPECT_EQ(Clock().TimeLeftMs, 180000);
    EXPECT_EQ(ClockShown(), "3:00");
    // The board gives up control while the pause window is up.
    EXPECT_FALSE(BoardFocus().BoardActive);
    EXPECT_EQ(Count("ShowPause2of3"), 1);

    Bout().ScoreRight = 5;  // still ended: the tick leaves it to the pause window
    Tick(100);
    EXPECT_EQ(Count("ShowPause2of3"), 1);
}

// The next match of a best of three starts at 0-0, and the remotes and the replay feed hear it as
// the last match ends: the last scores message and bout state they are sent then tell 0-0.
TEST_F(BestOf3Test, TheNextMatchTellsTheRemotesAndTheReplayFeed0To0AtOnce) {
    // Notes the scores on the board at the moment each message goes out, not those at the end of
    // the tick. Both overrides pass the call on to the base class, so its own handling still takes
    // place.
    struct ScoresHeard final : kaq::test::FakeOperatorInput {
        using FakeOperatorInput::FakeOperatorInput;
        std::vector<std::pair<int, int>> remotes, replay;
        void SendNetRemote(NetRemoteMessage kind, int param) override {
            if (kind == NetRemoteMessage::Scores) remotes.emplace_back(Bout().ScoreLeft, Bout().ScoreRight);
            FakeOperatorInput::SendNetRemote(kind, param);
        }
        void SendReplayData(ReplayMessage kind) override {
            if (kind == ReplayMessage::BoutState) replay.emplace_back(Bout().ScoreLeft, Bout().ScoreRight);
            FakeOperatorInput::SendReplayData(kind);
        }
    } heard{calls};
    // Declared after heard, so it is destroyed first and never outlives the object it points to.
    ScopedProvider<OperatorInput> installed{&heard};
    Bout().ScoreLeft = 5;
    Bout().ScoreRight = 3;
    Tick(100);
    ASSERT_TRUE(Bout().BestOf3MatchEnded);
    // back() on an empty vector is undefined, so the test must stop here if no message came.
    ASSERT_FALSE(heard.remotes.empty());
    ASSERT_FALSE(heard.replay.empty());
    // Only the last message of each kind counts; an earlier one in the same tick may still carry
    // 5-3.
    EXPECT_EQ(heard.remotes.back(), std::make_pair(0, 0));
    EXPECT_EQ(heard.replay.back(), std::make_pair(0, 0));
}

// MatchLeft follows the side shown, but the table is kept for unflipped sides. The board's 5-3 is
// stored as 3, 5, and priority on the shown right becomes -1, the code for left.
TEST_F(BestOf3Test, FlippedSidesStoreTheUnflippedRow) {
    Bout().SidesFlipped = true;
    Bout().ScoreLeft = 5;
    Bout().ScoreRight = 3;
    Bout().Priority = Side::Right;
    Tick(100);
    EXPECT_EQ(Bout().MatchLeft, 1);  // the side shown
    EXPECT_EQ(Bout().BestOf3Scores[0][0], 3);
    EXPECT_EQ(Bout().BestOf3Scores[0][1], 5);
    EXPECT_EQ(Bout().BestOf3Scores[0][2], -1);
}

TEST_F(BestOf3Test, LevelMatchGoesToThePriorityHolder) {
    Clock().PriorityMinute = true;
    Bout().ScoreLeft = Bout().ScoreRight = 3;
    Bout().Priority = Side::Left;
    // At 3-3 the scores cannot end the match, so this flag does. Priority then decides the winner,
    // and is cleared for the next match after its code has gone into the row.
    Clock().BoutOver = true;
    Tick(100);
    EXPECT_EQ(Bout().MatchLeft, 1);
    EXPECT_EQ(Bout().BestOf3Scores[0][2], -1);
    EXPECT_EQ(Bout().Priority, std::nullopt);
}

// Priority settles only a level match. The right side holds it, yet the touch to 4-3 wins the
// match for the left.
TEST_F(BestOf3Test, PriorityMinuteEndsTheMatchOnlyOnceTheScoresDiffer) {
    Clock().PriorityMinute = true;
    Bout().Priority = Side::Right;
    Bout().ScoreLeft = Bout().ScoreRight = 3;
    Tick(100);
    EXPECT_FALSE(Bout().BestOf3MatchEnded);
    EXPECT_FALSE(Clock().ClockHalted);
    Bout().ScoreLeft = 4;
    Tick(100);
    EXPECT_TRUE(Bout().BestOf3MatchEnded);
    EXPECT_TRUE(Clock().ClockHalted);
    EXPECT_EQ(Bout().MatchLeft, 1);
    // The third column keeps who held priority, not who won: 1 for the right, although the left
    // took the match.
    EXPECT_EQ(Bout().BestOf3Scores[0][2], 1);
    EXPECT_FALSE(Clock().PriorityMinute);
}

// Variant 0 keeps the best of three format but leaves direct elimination; variant 1 stays in
// direct elimination with another format. Five touches must not close a match in either.
TEST_F(BestOf3Test, OnlyADEBoutFencedAsBestOf3EndsMatches) {
    for (int variant = 0; variant < 2; ++variant) {
        Fresh();
        StartBestOf3();
        if (variant == 0) Competition().CompetitionMode = CompetitionMode::SingleBout;
        if (variant == 1) settings.SetFormat({FormatKind::DirectElimination, DeFormat::ThreePeriods});
        Bout().ScoreLeft = 5;
        Tick(100);
        EXPECT_FALSE(Bout().BestOf3MatchEnded) << variant;
        EXPECT_EQ(Count("ShowPause2of3"), 0) << variant;
    }
}

TEST_F(BestOf3Test, AMatchBeyondTheThirdWritesNoRowAndLongPeriodsShowFullMinutes) {
    // Set while the match is already running, so it shows only in the next one: the undo copy
    // still has 160000 ms, and the new match starts at 10:00.
    Parameters().PeriodLengthSecs = 600;
    const auto table = Bout().BestOf3Scores;
    Bout().BestOf3Match = 4;
    Bout().SidesFlipped = true;  // the row would differ from the undo copy's first fields
    Bout().ScoreLeft = 5;
    Bout().ScoreRight = 3;
    Tick(100);
    EXPECT_EQ(Bout().BestOf3Scores, table);
    // A row written past the table would land on the undo copy that follows it.
    const BestOf3UndoRecord& undo = Bout().BestOf3Undo;
    EXPECT_EQ(undo.ScoreLeft, 5);
    EXPECT_EQ(undo.ScoreRight, 3);
    EXPECT_EQ(undo.TimeLeftMs, 160000);
    EXPECT_EQ(undo.BestOf3Match, 4);
    // The match number moves on even where the table has no row for the match just ended.
    EXPECT_EQ(Bout().BestOf3Match, 5);
    EXPECT_EQ(ClockShown(), "10:00");
}

// A bout counts as begun on the board by a touch on either side, a card on either side, a P-card,
// the clock run, a later period or a later match of a best of three: a partner strip's result
// takes the place only of a bout that none of them has touched.
TEST_F(BoutEndTest, ABoutIsBegunByAnyTouchCardClockRunOrLaterPeriod) {
    // Each entry makes its change on a fresh board, so every sign of a begun bout is tried alone.
    // The touch taken back shows that present values are compared, not whether anything ever
    // happened.
    const struct {
        const char* what;
        std::function<void()> change;
        bool begun;
    } cases[] = {
        {"nothing", [] {}, false},
        {"a touch given and taken back",
         [] {
             Bout().ScoreLeft = 1;
             Bout().ScoreLeft = 0;
         },
         false},
        {"a touch to the left", [] { Bout().ScoreLeft = 1; }, true},
        {"a touch to the right", [] { Bout().ScoreRight = 1; }, true},
        {"a card to the left", [] { Bout().CardLeft = 1; }, true},
        {"a card to the right", [] { Bout().CardRight = 2; }, true},
        {"a P-card to the left", [] { Bout().PCardLeft = 1; }, true},
        {"a P-card to the right", [] { Bout().PCardRight = 1; }, true},
        {"the clock run", [] { Clock().TimeLeftMs -= 1000; }, true},
        {"the second period", [] { Clock().CurrentPeriod = 2; }, true},
        {"the second match of a best of three", [] { Bout().BestOf3Match = 2; }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        // Without this check, a board that never counts as untouched would pass every row that
        // expects a begun bout.
        ASSERT_TRUE(BoardBoutUntouched()) << "a fresh board counts as begun";
        c.change();
        EXPECT_EQ(BoardBoutUntouched(), !c.begun);
    }
}

class BoutResetTest : public BoutEngineTest {
protected:
    // Gives score, card and time values that differ from a cleared board, so that a reset and a
    // restore can be told apart: 3-2, one card on the left, 95000 ms.
    void Play() {
        Bout().ScoreLeft = 3;
        Bout().ScoreRight = 2;
        NextCardLeft();
        SetTime(95000);
    }
};

// The same call clears or restores, depending on UnresetAvailable. The first reset stores the bout
// and sets the flag; the second brings the bout back and drops the flag, which is why the third
// clears again.
TEST_F(BoutResetTest, SingleBoutResetThenResetRestores) {
    Play();
    ResetBout();
    EXPECT_EQ(Bout().ScoreLeft, 0);
    EXPECT_EQ(Bout().CardLeft, 0);
    EXPECT_EQ(Clock().TimeLeftMs, 180000);
    EXPECT_TRUE(Bout().UnresetAvailable);
    EXPECT_TRUE(DataFileExists("undo.kaq"));
    EXPECT_TRUE(DataFileExists("status.kaq"));
    EXPECT_TRUE(DataFileExists("unreset.kaq"));

    ResetBout();
    EXPECT_EQ(Bout().ScoreLeft, 3);
    EXPECT_EQ(Bout().ScoreRight, 2);
    EXPECT_EQ(Bout().CardLeft, 1);
    EXPECT_EQ(Clock().TimeLeftMs, 95000);
    EXPECT_FALSE(Bout().UnresetAvailable);

    ResetBout();  // a third reset clears again
    EXPECT_EQ(Bout().ScoreLeft, 0);
}

// A bout arriving whole starts clean, with the clock halted at the period length, whether the
// board's clock ran or not; it is its caller's to report, so neither the sheets nor the link hear.
TEST_F(BoutResetTest, AnArrivingBoutStartsCleanAndTellsNeitherTheSheetsNorTheLink) {
    for (const bool running : {false, true}) {
        Fresh();
        // With the link off its silence would prove nothing.
        cyranoOn = true;
        Competition().CompetitionMode = CompetitionMode::Pool;
        Play();
        Bout().Priority = Side::Left;
        Clock().ClockHalted = !running;
        // Play() and the setup may log calls of their own; only those made by LoadArrivingBout()
        // are to be judged.
        calls.clear();
        LoadArrivingBout();
        EXPECT_EQ(Bout().ScoreLeft, 0) << running;
        EXPECT_EQ(Bout().ScoreRight, 0) << running;
        EXPECT_EQ(Bout().CardLeft, 0) << running;
        EXPECT_FALSE(Bout().Priority.has_value()) << running;
        EXPECT_TRUE(Clock().ClockHalted) << running;
        EXPECT_EQ(Clock().TimeLeftMs, 180000) << running;
        for (const std::string& call : calls) {
            // rfind with position 0 matches only at the start of the string, so a result of 0
            // means that the call begins with this prefix.
            EXPECT_NE(call.rfind("Sheets.", 0), 0u) << call;
            EXPECT_NE(call.rfind("Cyrano ", 0), 0u) << call;
            EXPECT_NE(call.rfind("Stopwatch ", 0), 0u) << call;
        }
    }
}

// A restore would bring back 3 touches and a card. A touch after the first reset, or the link
// being on, has to turn the second reset into another clear.
TEST_F(BoutResetTest, ATouchOrTheLinkBetweenResetsMeansClearAgain) {
    for (int variant = 0; variant < 2; ++variant) {
        Fresh();
        Play();
        if (variant == 1) cyranoOn = true;
        ResetBout();
        if (variant == 0) AddTouchLeft();
        ResetBout();
        EXPECT_EQ(Bout().ScoreLeft, 0) << variant;
        EXPECT_EQ(Bout().CardLeft, 0) << variant;
    }
}

// In a competition mode a reset is taken only once NextFlasherOn marks the bout as over. Before
// that it must write no files, ask no sheet and leave the sides flipped.
TEST_F(BoutResetTest, CompetitionResetBeforeTheBoutIsOverChangesNothing) {
    for (CompetitionMode mode : {CompetitionMode::Pool, CompetitionMode::DirectElimination, CompetitionMode::Team}) {
        Fresh();
        Competition().CompetitionMode = mode;
        sheets.boutsToGo = 3;
        Bout().ScoreLeft = 3;
        Bout().SidesFlipped = true;
        ResetBout();
        const int m = static_cast<int>(mode);
        EXPECT_FALSE(DataFileExists("undo.kaq")) << m;
        EXPECT_FALSE(DataFileExists("status.kaq")) << m;
        EXPECT_EQ(Count("Sheets.AnswerBoutReset"), 0) << m;
        // The flipped board stays flipped, its scores where they were.
        EXPECT_TRUE(Bout().SidesFlipped) << m;
        EXPECT_EQ(Bout().ScoreLeft, 3) << m;
        EXPECT_EQ(Bout().ScoreRight, 0) << m;
    }

    Competition().CompetitionMode = CompetitionMode::Pool;
    Competition().BoutType = BoutType::Pool;
    Bout().ScoreLeft = 5;
    // This call marks the 5-0 pool bout as over; without it the reset below would be ignored like
    // those in the loop.
    CheckBoutComplete();
    ResetBout();
    EXPECT_TRUE(DataFileExists("undo.kaq"));
    EXPECT_EQ(Count("Sheets.AnswerBoutReset"), 1);
    EXPECT_TRUE(DataFileExists("status.kaq"));
}

TEST_F(BoutResetTest, AFinishedCompetitionBoutIsAnsweredByTheSheetOnTheNormalSides) {
    struct Case {
        const char* name;
        CompetitionMode mode;
        bool link;
    };
    const Case cases[] = {
        {"pool", CompetitionMode::Pool, false},
        {"pool, link on", CompetitionMode::Pool, true},
        {"DE", CompetitionMode::DirectElimination, false},
        {"DE, link on", CompetitionMode::DirectElimination, true},
        {"team", CompetitionMode::Team, false},
    };
    for (const Case& c : cases) {
        Fresh();
        cyranoOn = c.link;
        link.state = LinkState::Fencing;
        Competition().CompetitionMode = c.mode;
        // Marks the bout as over directly, so no score has to be played for each mode.
        Bout().NextFlasherOn = true;
        Bout().SidesFlipped = true;
        // Starts as true so that the check fails if the sheet is never asked.
        bool flippedWhenAnswered = true;
        // Reads the flag while the sheet is being asked: the sides must be back to normal by then,
        // not just after the reset returns.
        sheets.onAnswerBoutReset = [&] { flippedWhenAnswered = Bout().SidesFlipped; };
        ResetBout();
        EXPECT_EQ(Count("Sheets.AnswerBoutReset"), 1) << c.name;
        EXPECT_FALSE(flippedWhenAnswered) << c.name;
        EXPECT_FALSE(Bout().SidesFlipped) << c.name;
        EXPECT_EQ(Count("Cyrano F") > 0, c.link) << c.name;
        EXPECT_EQ(Count("OfferDoubleStrip"), 0) << c.name;
        EXPECT_TRUE(DataFileExists("undo.kaq")) << c.name;
        EXPECT_TRUE(DataFileExists("status.kaq")) << c.name;
        // The callback refers to a variable local to this pass, so it must not stay installed once
        // the pass ends.
        sheets.onAnswerBoutReset = nullptr;
    }
}

// Three tries in turn: a running clock blocks the reset, and so does a board without control, but
// an open time dialog allows it although the board is still inactive.
TEST_F(BoutResetTest, ResetNeedsAHaltedClockAndAWindowThatMayReset) {
    StartStopClock();
    ResetBout();
    EXPECT_FALSE(DataFileExists("undo.kaq"));
    StartStopClock();
    BoardFocus().BoardActive = false;
    calls.clear();
    ResetBout();
    EXPECT_FALSE(DataFileExists("undo.kaq"));
    BoardFocus().Flags.TimeDialogOpen = true;
    ResetBout();
    EXPECT_TRUE(DataFileExists("undo.kaq"));
}

// Leftovers of the old bout are planted first, so the checks show that they are removed. The clock
// face follows the length: 5 seconds are drawn with tenths, 600 with two digits of minutes.
TEST_F(BoutResetTest, ClearBoutStateDrawsTheNewPeriodLength) {
    struct Case {
        int secs;
        const char* shown;
    };
    for (const Case c : {Case{5, "5.0"}, Case{180, "3:00"}, Case{600, "10:00"}}) {
        Fresh();
        Parameters().PeriodLengthSecs = c.secs;
        Bout().PCardUndoPending = true;
        Bout().Priority = Side::Right;
        Clock().HalfTimeBreakDone = true;
        ClearBoutState();
        EXPECT_EQ(ClockShown().toStdString(), c.shown);
        // The halt history starts over with the full period as its first time, in milliseconds:
        // 180 seconds give 180000.
        EXPECT_EQ(Clock().HaltHistory[0][0], 1);
        EXPECT_EQ(Clock().HaltHistory[1][0], c.secs * 1000);
        EXPECT_EQ(Bout().Priority, std::nullopt);
        EXPECT_FALSE(Bout().PCardUndoPending);
        EXPECT_FALSE(Clock().HalfTimeBreakDone);
    }
}

TEST_F(BoutEndTest, ApplyBoutStateWhoeverHasControl) {
    BoardFocus().BoardActive = false;  // a restore under a sheet
    Bout().Priority = Side::Left;
    BoutStatusRecord r;
    r.ScoreLeftText = "7";
    // Scores arrive as text; one that is not a number becomes 0 and does not stop the restore.
    r.ScoreRightText = "x";
    r.CardLeft = 2;
    r.CardRight = 1;
    r.Weapon = Weapon::Sabre;
    r.PeriodCount = 3;
    r.CurrentPeriod = 2;
    r.TimeLeftMs = r.TimeLeftAtStartMs = 65400;
    r.PClockMarkMs = 90000;
    r.PCardLeft = 2;
    ApplyBoutState(r);
    // The record names no holder, so the priority already on the board must go and not be kept.
    EXPECT_EQ(Bout().Priority, std::nullopt);
    EXPECT_EQ(Bout().ScoreLeft, 7);
    EXPECT_EQ(Bout().ScoreRight, 0);
    EXPECT_EQ(Bout().CardLeft, 2);
    EXPECT_EQ(Bout().CardRight, 1);
    EXPECT_EQ(Bout().Weapon, Weapon::Sabre);
    EXPECT_EQ(Bout().PCardLeft, 2);
    EXPECT_EQ(Clock().PeriodCount, 3);
    EXPECT_EQ(BoutView().PeriodOption, 3);
    EXPECT_EQ(ClockShown(), "1:05");
    // The elapsed P-clock time is worked out from the mark and the time left: 90000 - 65400 =
    // 24600 ms.
    EXPECT_EQ(Clock().PClockElapsedMs, 90000 - 65400);

    // The record can flag both sides, but the board holds one holder at most; the right side wins
    // then.
    r.PriorityLeft = r.PriorityRight = true;
    ApplyBoutState(r);
    EXPECT_EQ(Bout().Priority, Side::Right);
}

}  // namespace
}  // namespace kaq::engine::test
