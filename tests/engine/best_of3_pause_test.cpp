/*
 * Drives the pause between the matches of a best-of-3 bout: the rest countdown, Undo, the
 * correction of match scores and the question about a tied row. A test usually ends a match
 * through EndMatch(), which sets the board and opens the pause; After() moves the fake clock and
 * ticks once. Results are read from the pause's view and from the shared bout and clock data.
 * Stored rows and win counts belong to the left and right fencer, while the view, its score boxes,
 * MatchLeft and MatchRight follow the sides as displayed.
 */
#include "engine/best_of3_pause.h"
#include "core/bout_engine.h"
#include "core/soft_timer.h"
#include "engine/bout_actions.h"
#include "engine/bout_data.h"
#include "engine/bout_end.h"
#include "engine/engine_provider.h"
#include "support/message_answerer.h"
#include "time_dialog_test_support.h"

namespace kaq::engine::test {
namespace {

class BestOf3PauseTest : public TimeDialogTest {
protected:
    // A tied row is asked in a message box; the operator answers "Left".
    kaq::test::MessageAnswerer answerer{calls};
    // Members are destroyed in reverse order, so the provider is taken out before the answerer it
    // points to is gone; keep answerer declared first.
    ScopedProvider<OperatorInput> answererInstalled{&answerer};
    std::vector<QString>& questions = answerer.questions;

    void SetUp() override {
        TimeDialogTest::SetUp();
        FreshPause();
    }
    void TearDown() override {
        // The pause is not a member of the fixture, so its state could otherwise reach the next
        // test.
        Pause().Forget();
        TimeDialogTest::TearDown();
    }
    static BestOf3Pause& Pause() { return ThePause(); }
    // A DE bout fenced as the best of 3, no match ended yet.
    void FreshPause() {
        FreshDialogs();
        Pause().Forget();
        settings.SetFormat({FormatKind::DirectElimination, DeFormat::BestOf3});
        Competition().CompetitionMode = CompetitionMode::DirectElimination;
        Competition().BoutType = BoutType::DeBestOf3;
    }
    std::int64_t Now() const { return GetMsTimer(); }

    // A match fenced to the given score on the board as displayed, ended at `timeLeft`, and
    // the pause window shown for it.
    void EndMatch(int shownLeft, int shownRight, std::int64_t timeLeft = 95000,
                  std::optional<Side> priority = std::nullopt, bool minute = false) {
        // Score, priority and time must be in place before the match is ended, since Undo later
        // goes back to them; only then is there an ended match for Activate() to show.
        Bout().ScoreLeft = shownLeft;
        Bout().ScoreRight = shownRight;
        Bout().Priority = priority;
        Clock().PriorityMinute = minute;
        SetTime(timeLeft);
        EndBestOf3Match();
        Pause().Activate("Ann", "Bea", Now());
    }
    void After(std::int64_t passMs) {
        // One tick serves the whole stretch, however long, so the countdown has to follow the time
        // passed and not the number of ticks.
        ms.Advance(passMs);
        Pause().Tick(Now());
    }
};

TEST_F(BestOf3PauseTest, FirstMatchWonOnTheLeftStartsTheRest) {
    EndMatch(5, 3);
    // A reference to the live view, so the checks after a tick see the new values without fetching
    // it again.
    const PauseView& v = Pause().View();
    EXPECT_EQ(v.RowsShown, 1);
    EXPECT_EQ(v.BoxLeft[0], "5");
    EXPECT_EQ(v.BoxRight[0], "3");
    EXPECT_EQ(v.LeftWins, "1");
    EXPECT_EQ(v.RightWins, "0");
    EXPECT_EQ(v.Title, "Next: Bout 2");
    EXPECT_EQ(v.Countdown, "60");
    EXPECT_EQ(v.CancelCaption, "Cancel Rest");
    EXPECT_FALSE(v.Decided);
    EXPECT_TRUE(BoardFocus().Flags.TimeDialogOpen);
    EXPECT_EQ(Bout().MatchLeft, 1);
    After(1000);
    EXPECT_EQ(v.Countdown, "59");
    EXPECT_EQ(Count("NetRemote 7 59"), 1);
    // A second activation of the same pause keeps the count.
    Pause().Activate("Ann", "Bea", Now());
    EXPECT_EQ(v.Countdown, "59");
}

TEST_F(BestOf3PauseTest, RestRunningOutStartsTheNextMatch) {
    EndMatch(5, 3);
    // 2.5 s and 58 s make 60.5 s, just past the 60 s rest.
    After(2500);
    After(58000);
    EXPECT_EQ(Count("PlaySound 8"), 2);  // the match end and the rest end
    EXPECT_FALSE(Pause().IsOpen());
    EXPECT_FALSE(Bout().BestOf3MatchEnded);
    EXPECT_FALSE(BoardFocus().Flags.TimeDialogOpen);
    EXPECT_EQ(Count("NetRemote 7 0"), 2);
    EXPECT_TRUE(MainAppTimerActive());
    EXPECT_TRUE(DataFileExists("undo.kaq"));
    EXPECT_TRUE(DataFileExists("status.kaq"));
    EXPECT_EQ(Bout().BestOf3Match, 2);
    EXPECT_EQ(Bout().BestOf3WinsLeft, 1);
}

TEST_F(BestOf3PauseTest, SecondWinDecidesAndNextBoutRecordsTheMatchWins) {
    EndMatch(5, 3);
    Pause().CancelRest();
    EndMatch(5, 1);
    const PauseView& v = Pause().View();
    EXPECT_TRUE(v.Decided);
    EXPECT_EQ(v.Title, "Bout Over");
    EXPECT_EQ(v.WinnerName, "Ann");
    EXPECT_EQ(v.CancelCaption, "Next Bout");
    EXPECT_TRUE(v.CancelRed);
    EXPECT_FALSE(Pause().Counting());
    EXPECT_TRUE(Bout().NextFlasherOn);

    // The callback reads the score while the sheets are being asked, because the match data are
    // cleared by the time CancelRest() returns. Starting from -1 makes a callback that never ran
    // fail, even where 0 is expected.
    int recordedLeft = -1, recordedRight = -1;
    sheets.onAnswerBoutReset = [&] {
        recordedLeft = Bout().ScoreLeft;
        recordedRight = Bout().ScoreRight;
    };
    Pause().CancelRest();
    EXPECT_EQ(Count("Sheets.AnswerBoutReset"), 1);
    EXPECT_EQ(recordedLeft, 2);
    EXPECT_EQ(recordedRight, 0);
    EXPECT_EQ(Bout().BestOf3Match, 1);
    EXPECT_EQ(Bout().BestOf3WinsLeft, 0);
    EXPECT_EQ(v.RowsShown, 0);
    for (const auto& row : Bout().BestOf3Scores) EXPECT_EQ(row, (std::array<std::int16_t, 3>{0, 0, 0}));
    EXPECT_FALSE(Bout().BestOf3Decided);
    EXPECT_FALSE(Pause().IsOpen());
}

TEST_F(BestOf3PauseTest, UndoTakesTheBoutBackIntoTheEndedMatch) {
    struct Case {
        const char* name;
        int left, right;
        std::int64_t timeLeft;
        std::optional<Side> priority;
        bool minute;
        int backLeft, backRight;
        std::int64_t backTime;
    };
    // The touch that ended the match comes off again: 5-3 goes back to 4-3, and 4-3 in the
    // priority minute to 3-3. A match that ran out at 0:00 had no such touch, so 3-2 stays and the
    // clock gets 1 ms, which keeps it from standing at zero.
    const Case cases[] = {
        {"won 5-3", 5, 3, 95000, std::nullopt, false, 4, 3, 95000},
        {"priority minute 4-3", 4, 3, 30000, Side::Left, true, 3, 3, 30000},
        {"ended at 0:00 with a result", 3, 2, 0, std::nullopt, false, 3, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshPause();
        EndMatch(c.left, c.right, c.timeLeft, c.priority, c.minute);
        After(3000);
        Pause().Undo();
        EXPECT_EQ(Bout().ScoreLeft, c.backLeft);
        EXPECT_EQ(Bout().ScoreRight, c.backRight);
        EXPECT_EQ(Clock().TimeLeftMs, c.backTime);
        EXPECT_EQ(Clock().PriorityMinute, c.minute);
        EXPECT_EQ(Bout().Priority, c.priority);
        EXPECT_EQ(Bout().BestOf3Match, 1);
        EXPECT_EQ(Bout().BestOf3Scores[0][0], 0);
        EXPECT_EQ(Bout().BestOf3Scores[0][1], 0);
        EXPECT_EQ(Bout().BestOf3WinsLeft + Bout().BestOf3WinsRight, 0);
        EXPECT_EQ(Bout().MatchLeft + Bout().MatchRight, 0);
        EXPECT_FALSE(Pause().Counting());
        EXPECT_FALSE(Pause().IsOpen());
        EXPECT_FALSE(Bout().BestOf3MatchEnded);
        EXPECT_TRUE(Clock().ClockHalted);
        EXPECT_TRUE(MainAppTimerActive());
        // The sheets close behind the Undo.
        EXPECT_EQ(Count("Sheets.HideSheets"), 0);
        // Undo leaves the closing to a soft timer, which acts only when it is served after its
        // delay, so the count is still 0 before this.
        ms.Advance(750);
        SoftTimer::ServeDue();
        EXPECT_EQ(Count("Sheets.HideSheets"), 1);
        EXPECT_EQ(BoutView().PriorityLeftColour, c.priority == Side::Left ? kPriorityHolder : kDarkGrey);
    }
}

// With the flip in force the right fencer stands on the left. Undo turns stored wins of 1-1 into
// 1-0, and the board shows that as 0-1.
TEST_F(BestOf3PauseTest, UndoOnAFlippedBoardTakesTheWinFromTheFencerWhoWonIt) {
    EndMatch(5, 2);  // won by the left fencer
    Pause().CancelRest();
    Bout().SidesFlipped = true;
    EndMatch(5, 4);  // won by the fencer shown on the left: the right fencer
    ASSERT_EQ(Bout().BestOf3WinsLeft, 1);
    ASSERT_EQ(Bout().BestOf3WinsRight, 1);
    EXPECT_EQ(Pause().View().LeftWins, "1");
    Pause().Undo();
    EXPECT_EQ(Bout().BestOf3WinsLeft, 1);
    EXPECT_EQ(Bout().BestOf3WinsRight, 0);
    EXPECT_EQ(Bout().MatchLeft, 0);  // shown left: the right fencer
    EXPECT_EQ(Bout().MatchRight, 1);
    EXPECT_EQ(Pause().View().LeftWins, "0");
    EXPECT_EQ(Pause().View().RightWins, "1");
}

TEST_F(BestOf3PauseTest, UndoRestoresTheCardsByValue) {
    SetCardLeft(2);
    SetCardRight(1);
    EndMatch(5, 3);
    // Clearing the cards while the pause is up shows that Undo brings back the values kept at the
    // match end, not those now on the board.
    SetCardLeft(0);
    SetCardRight(0);
    Pause().Undo();
    EXPECT_EQ(Bout().CardLeft, 2);
    EXPECT_EQ(Bout().CardRight, 1);
    EXPECT_EQ(BoutView().CardLeftColour, kCardRed);
    EXPECT_EQ(BoutView().CardRightColour, kCardYellow);
}

TEST_F(BestOf3PauseTest, TiedRowIsAskedOnceWhenCommittedAndFollowsTheDisplayedSides) {
    EndMatch(5, 3);
    EXPECT_TRUE(Pause().CommitBox(0, false, "5", Now()));
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], "Who Won?: Tied Score in Bout 1 between Ann and Bea. Which fencer won?");
    // The third number of a row is the tie decision: -1 for the left fencer, 1 for the right, 0
    // for none. Committing the same 5 again finds the decision made and does not ask.
    EXPECT_EQ(Bout().BestOf3Scores[0][2], -1);
    EXPECT_EQ(Bout().BestOf3WinsLeft, 1);
    Pause().CommitBox(0, false, "5", Now());
    EXPECT_EQ(questions.size(), 1u);
    // A correction that separates the scores clears the decision.
    Pause().CommitBox(0, false, "6", Now());
    EXPECT_EQ(Bout().BestOf3Scores[0][2], 0);
    EXPECT_EQ(Bout().BestOf3WinsRight, 1);

    // Flipped: "Left" names the fencer shown on the left, the right fencer.
    Bout().SidesFlipped = true;
    // The flag was set by hand, so the view has to be worked out again before it shows the
    // exchanged sides.
    Pause().Recalc(Now());
    EXPECT_EQ(Pause().View().BoxLeft[0], "6");
    Pause().CommitBox(0, true, "5", Now());  // the right fencer's score, shown left
    ASSERT_EQ(questions.size(), 2u);
    // The row is tied at 5-5 again, and the answer Left now means the right fencer, hence 1 and
    // not -1.
    EXPECT_EQ(Bout().BestOf3Scores[0][2], 1);
    EXPECT_EQ(Bout().BestOf3WinsRight, 1);
    EXPECT_EQ(Pause().View().LeftWins, "1");
}

// The question takes the button pressed, whether time was left or the clock ran out meanwhile;
// the message box waits with the engine's own polls and clock.
TEST_F(BestOf3PauseTest, TheTieAnswerIsTheButtonPressedEvenWhenTheClockHasRunOut) {
    InstallEngineProvider();
    // The destructor takes the engine out on each way out of the test, including the early return
    // of a failed ASSERT.
    struct Uninstall {
        ~Uninstall() { Provider<BoutEngine>::Install(nullptr); }
    } uninstall;
    const struct {
        std::int64_t timeLeft;
        int answer;  // 1 Left, 2 Right
        Side winner;
    } cases[] = {{95000, 1, Side::Left}, {95000, 2, Side::Right}, {0, 1, Side::Left}, {0, 2, Side::Right}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.timeLeft << " ms left, answer " << c.answer);
        FreshPause();
        answerer.answer = c.answer;
        EndMatch(5, 3, c.timeLeft);
        Clock().TimeExpired = c.timeLeft == 0;
        // Only questions asked from here on count, not those of an earlier case.
        questions.clear();
        Pause().CommitBox(0, false, "5", Now());
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_EQ(Bout().BestOf3Scores[0][2], PriorityCode(c.winner));
        EXPECT_EQ(Bout().BestOf3WinsLeft, c.winner == Side::Left ? 1 : 0);
        EXPECT_EQ(Bout().BestOf3WinsRight, c.winner == Side::Right ? 1 : 0);
    }
}

TEST_F(BestOf3PauseTest, ScoreBoxRefusesTextThatIsNotAScore) {
    EndMatch(5, 3);
    for (const char* bad : {"x", "4a", "-1", "100", "3.5"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(Pause().CommitBox(0, true, bad, Now()));
        EXPECT_EQ(Bout().BestOf3Scores[0][0], 5);
    }
    EXPECT_TRUE(Pause().CommitBox(0, true, " ", Now()));
    // A blank box counts as 0, which turns 5-3 into 0-3: the right fencer wins and there is no tie
    // to ask about.
    EXPECT_EQ(Bout().BestOf3Scores[0][0], 0);
    EXPECT_EQ(Bout().BestOf3WinsRight, 1);
    EXPECT_TRUE(questions.empty());
}

TEST_F(BestOf3PauseTest, AThirdMatchAfterTwoWinsIsStruckOut) {
    Bout().BestOf3Scores = {{{5, 1, 0}, {5, 2, 0}, {5, 3, 0}}};
    // Three rows fenced go with match number 4. Activate() has to find that 5-1 and 5-2 already
    // gave two wins, clear the third row and bring the number back to 3.
    Bout().BestOf3Match = 4;
    Bout().BestOf3MatchEnded = true;
    Pause().Activate("Ann", "Bea", Now());
    EXPECT_EQ(Bout().BestOf3WinsLeft, 2);
    EXPECT_EQ(Bout().BestOf3Match, 3);
    EXPECT_EQ(Bout().BestOf3Scores[2], (std::array<std::int16_t, 3>{0, 0, 0}));
    EXPECT_EQ(Pause().View().RowsShown, 2);
    EXPECT_TRUE(Pause().View().Decided);
}

TEST_F(BestOf3PauseTest, KeysEscapeUndoesNAndGGoOnOnlyOnceDecided) {
    struct Case {
        QChar key;
        bool decided;
        bool used;
        bool wentOn;  // Next Bout (scores 2-0 recorded) rather than Undo
    };
    // N in an undecided pause closes the window without asking the sheets for a bout reset; after
    // two wins it goes on to the next bout. 5 is not a key of the pause, so the window stays open.
    const Case cases[] = {
        {QChar(27), false, true, false}, {QChar('n'), false, true, false},  {QChar('G'), true, true, true},
        {QChar('n'), true, true, true},  {QChar('5'), false, false, false},
    };
    for (const Case& c : cases) {
        FreshPause();
        EndMatch(5, 3);
        if (c.decided) {
            Pause().CancelRest();
            EndMatch(5, 0);
        }
        // Ending the matches has filled the log; only what the key causes is to be counted.
        calls.clear();
        EXPECT_EQ(Pause().KeyPress(c.key), c.used);
        EXPECT_EQ(Pause().IsOpen(), !c.used);
        EXPECT_EQ(Count("Sheets.AnswerBoutReset"), c.wentOn ? 1 : 0);
    }
}

}  // namespace
}  // namespace kaq::engine::test
