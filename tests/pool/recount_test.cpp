// Score cells, the tie question, the recount of touches and indicators, and the places.
#include "pool_fixture.h"

namespace kaq::pool::test {
namespace {

// Checks how the pool sheet turns bout results and score cells into victories, touches, indicators
// and places, and what it does when a score is edited by hand. The helper plants finished bouts
// straight into the order, the results and the sheet model, so nothing is recounted until a test
// calls ChangePoolScore or another sheet operation; the column helpers then read the outcome.
// Other tests fence a real bout and go through EditCell, LeaveCell or Done, with the operator's
// answers queued in the scripted prompter beforehand. Tests that need several pools call TearDown
// and SetUp between them, because a planted bout closes its order row for good.
class RecountTest : public PoolTest {
protected:
    // The bout of `winner` and `loser` is over: its result, its two cells and its order row.
    void Won(int winner, int loser, int winnerScore, int loserScore) {
        // The order decides who stands left or right, so the pair is looked for both ways round.
        // The pair must still have an open row, as the search has no other end: plant each pair
        // once per pool.
        int row = 0;
        while (!((Order()[row][kRight] == winner && Order()[row][kLeft] == loser) ||
                 (Order()[row][kRight] == loser && Order()[row][kLeft] == winner)))
            ++row;
        const int right = Order()[row][kRight];
        const bool leftWon = Order()[row][kLeft] == winner;
        // Results are numbered from 1 while order rows count from 0. With the row 2-1, Won(1, 2,
        // 5, 3) finds fencer 1 on the left and stores bout 1, left 1, right 2, scores 5 and 3,
        // LeftWon -1, RightWon 0.
        CompetitionData().Pool.BoutResults[row + 1] = {static_cast<std::int16_t>(row + 1),
                                                       static_cast<std::int16_t>(leftWon ? winner : loser),
                                                       static_cast<std::int16_t>(right),
                                                       static_cast<std::int16_t>(leftWon ? winnerScore : loserScore),
                                                       static_cast<std::int16_t>(leftWon ? loserScore : winnerScore),
                                                       static_cast<std::int16_t>(leftWon ? -1 : 0),
                                                       static_cast<std::int16_t>(leftWon ? 0 : -1)};
        // A cell holds the touches its row's fencer scored against its column's fencer, so one
        // bout fills two mirrored cells.
        sheet->Model().Cells[winner - 1][loser - 1].Text = QString::number(winnerScore);
        sheet->Model().Cells[loser - 1][winner - 1].Text = QString::number(loserScore);
        Order()[row][kRight] = Order()[row][kLeft] = -1;
    }
    // The member pointer picks the figure to read, such as &SheetRow::Vs; n keeps the rows past
    // the pool out of the comparison.
    std::vector<QString> Column(QString SheetRow::*field, int n) const {
        std::vector<QString> out;
        for (int i = 0; i < n; ++i) out.push_back(M().Rows[i].*field);
        return out;
    }
    std::vector<QString> Ranked(int n) const {
        std::vector<QString> out;
        for (int i = 0; i < n; ++i) out.push_back(Competition().RankedFencers[i].DisplayName);
        return out;
    }
};

TEST_F(RecountTest, PlacesGoByVictoriesThenIndicatorThenTouchesAndTiesShare) {
    // Three fencers beat each other in a ring: each has one victory, 5 + 3 = 8 touches scored and
    // 8 received. Nothing separates them, so all share place 1 and the ranking falls back to entry
    // order.
    StartPool(3);
    Won(1, 2, 5, 3);
    Won(2, 3, 5, 3);
    Won(3, 1, 5, 3);
    sheet->ChangePoolScore(0, 0);
    EXPECT_EQ(Column(&SheetRow::Vs, 3), (std::vector<QString>{"1", "1", "1"}));
    EXPECT_EQ(Column(&SheetRow::Ind, 3), (std::vector<QString>{"0", "0", "0"}));
    EXPECT_EQ(Column(&SheetRow::Pl, 3), (std::vector<QString>{"1", "1", "1"}));
    EXPECT_EQ(Ranked(3), (std::vector<QString>{kNames[0], kNames[1], kNames[2]}));

    TearDown();
    SetUp();
    // The bout between 2 and 3 is left unplanted to keep them level: each beats 4 by 5-0 and loses
    // to 1 by 0-5. They share place 2, and the next fencer is 4th, not 3rd.
    StartPool(4);
    Won(1, 2, 5, 0);
    Won(1, 3, 5, 0);
    Won(1, 4, 5, 0);
    Won(2, 4, 5, 0);
    Won(3, 4, 5, 0);
    sheet->ChangePoolScore(0, 0);
    EXPECT_EQ(Column(&SheetRow::TS, 4), (std::vector<QString>{"15", "5", "5", "0"}));
    EXPECT_EQ(Column(&SheetRow::TR, 4), (std::vector<QString>{"0", "5", "5", "15"}));
    EXPECT_EQ(Column(&SheetRow::Ind, 4), (std::vector<QString>{"15", "0", "0", "-15"}));
    EXPECT_EQ(Column(&SheetRow::Pl, 4), (std::vector<QString>{"1", "2", "2", "4"}));

    // Victories and indicators level: touches scored decide.
    TearDown();
    SetUp();
    StartPool(3);
    // Fencers 1 and 2 each score 7 and receive 7, while fencer 3 scores 6 and receives 6.
    // Indicators are all 0, so only the touches put fencer 3 behind, at place 3 after two firsts.
    Won(1, 2, 5, 3);
    Won(2, 3, 4, 2);
    Won(3, 1, 4, 2);
    sheet->ChangePoolScore(0, 0);
    EXPECT_EQ(Column(&SheetRow::Ind, 3), (std::vector<QString>{"0", "0", "0"}));
    EXPECT_EQ(Column(&SheetRow::TS, 3), (std::vector<QString>{"7", "7", "6"}));
    EXPECT_EQ(Column(&SheetRow::Pl, 3), (std::vector<QString>{"1", "1", "3"}));
}

TEST_F(RecountTest, AVictoryOutweighsAnyIndicatorOrTouchGap) {
    StartPool(16);
    // Fencer 1: 4 victories, 20 scored, 71 received (indicator -51).
    // Fencer 2: 3 victories, 63 scored, 60 received (indicator +3).
    Won(1, 2, 5, 4);
    // Fencer 1 scores 4 x 5 = 20 and receives 4 x 4 + 11 x 5 = 71. Fencer 2 scores 4 + 3 x 5 + 11
    // x 4 = 63 and receives 5 + 11 x 5 = 60. The single extra victory must outweigh 54 indicator
    // points and 43 touches.
    for (int n = 3; n <= 5; ++n) {
        Won(1, n, 5, 4);
        Won(2, n, 5, 0);
    }
    for (int n = 6; n <= 16; ++n) {
        Won(n, 1, 5, 0);
        Won(n, 2, 5, 4);
    }
    sheet->ChangePoolScore(0, 0);
    EXPECT_EQ(M().Rows[0].Vs, "4");
    EXPECT_EQ(M().Rows[0].TS, "20");
    EXPECT_EQ(M().Rows[0].Ind, "-51");
    EXPECT_EQ(M().Rows[1].Vs, "3");
    EXPECT_EQ(M().Rows[1].TS, "63");
    EXPECT_EQ(M().Rows[1].Ind, "3");
    EXPECT_EQ(M().Rows[0].Pl, "1");
    EXPECT_EQ(M().Rows[1].Pl, "2");
    EXPECT_EQ(Competition().RankedFencers[0].DisplayName, kNames[0]);
}

TEST_F(RecountTest, AFencerTakenOutCountsForNobodyAndTheRecountStillRuns) {
    StartPool(3);
    Won(1, 3, 5, 0);
    Won(2, 3, 5, 2);
    Won(1, 2, 5, 4);
    prompter.answers = {1, 2};
    // Withdraw counts from 0, so 2 takes out fencer 3. Only 1 against 2, fenced 5-4, is left to
    // count, which gives indicators 1 and -1.
    sheet->Withdraw(2);
    EXPECT_EQ(Column(&SheetRow::TS, 3), (std::vector<QString>{"5", "4", ""}));
    EXPECT_EQ(Column(&SheetRow::TR, 3), (std::vector<QString>{"4", "5", ""}));
    EXPECT_EQ(Column(&SheetRow::Ind, 3), (std::vector<QString>{"1", "-1", ""}));
    EXPECT_EQ(Column(&SheetRow::Vs, 3), (std::vector<QString>{"1", "0", ""}));
    // His place is left as it was; he ranks after the fencers still in.
    EXPECT_EQ(Ranked(3), (std::vector<QString>{kNames[0], kNames[1], kNames[2]}));

    // With no bout won any more the figures are recounted all the same.
    TearDown();
    SetUp();
    StartPool(3);
    Won(1, 3, 5, 0);
    // This recount puts the victory on the sheet first, so the zeros after the withdrawal show a
    // real change and not figures that were never filled.
    sheet->ChangePoolScore(0, 0);
    ASSERT_EQ(M().Rows[0].Vs, "1");
    prompter.answers = {1, 2};
    sheet->Withdraw(2);
    EXPECT_EQ(M().Rows[0].Vs, "0");
    EXPECT_EQ(M().Rows[0].TS, "0");
    EXPECT_EQ(M().Rows[0].Ind, "0");
}

TEST_F(RecountTest, TheRankingPastThePoolHoldsEmptySlotsNotAnEarlierPool) {
    StartPool(8);
    // Proves that slots 5 to 7 held names before the smaller pool starts. There is no TearDown in
    // between, since the leftovers are what is being tested.
    for (int i = 0; i < 8; ++i) ASSERT_FALSE(Competition().RankedFencers[i].DisplayName.isEmpty());
    StartPool(5);
    for (int h = 5; h < kMaxPoolSize; ++h) {
        EXPECT_TRUE(Competition().RankedFencers[h].DisplayName.isEmpty()) << h;
        EXPECT_EQ(Competition().RankedFencers[h].Withdrawn, -1) << h;
    }
}

TEST_F(RecountTest, EqualScoresAskWhoWonAndTheAnswerDecides) {
    struct Case {
        const char* name;
        int leftScore, rightScore;  // the bout 2-1 as fenced: fencer 1 on the left
        bool forgetWinner;
        int answer;
        std::int16_t leftWon, rightWon;
        const char* question;
    };
    const char* leftWinner = "Who Won?: Tied Score. Is ADAMS Anna still the winner between ADAMS Anna and BROWN Beth?";
    const char* rightWinner = "Who Won?: Tied Score. Is BROWN Beth still the winner between ADAMS Anna and BROWN Beth?";
    // The two spaces after "Is" are where the winner's name would stand; with no winner recorded
    // it is empty.
    const char* noWinner = "Who Won?: Tied Score. Is  still the winner between ADAMS Anna and BROWN Beth?";
    const Case cases[] = {
        {"left won, Yes", 5, 3, false, 1, -1, 0, leftWinner},   {"left won, No", 5, 3, false, 2, 0, -1, leftWinner},
        {"right won, Yes", 3, 5, false, 1, 0, -1, rightWinner}, {"right won, No", 3, 5, false, 2, -1, 0, rightWinner},
        {"no winner, No", 5, 3, true, 2, 0, 0, noWinner},
    };
    for (const Case& c : cases) {
        SetUp();
        StartPool(3);
        Fence(c.leftScore, c.rightScore);
        PoolBoutRecord& bout = CompetitionData().Pool.BoutResults[1];
        // Has to follow Fence, which records the winner. With neither side marked, answering No
        // has no victory to hand over and both flags stay 0.
        if (c.forgetWinner) bout.LeftWon = bout.RightWon = 0;
        prompter.answers = {c.answer};
        // The loser's cell is made equal to the winner's.
        if (c.leftScore < c.rightScore)
            sheet->EditCell(1, 2, QString::number(c.rightScore));
        else
            sheet->EditCell(2, 1, QString::number(c.leftScore));
        EXPECT_EQ(prompter.asked, (std::vector<QString>{c.question})) << c.name;
        EXPECT_EQ(bout.LeftWon, c.leftWon) << c.name;
        EXPECT_EQ(bout.RightWon, c.rightWon) << c.name;
        EXPECT_EQ(bout.LeftScore, 5) << c.name;
        EXPECT_EQ(bout.RightScore, 5) << c.name;
        TearDown();
    }
}

TEST_F(RecountTest, ACellTakesAWholeNumberUpToTheTouchLimitOnly) {
    struct Case {
        const char* text;
        bool stored;  // the left score becomes its value
        bool refusedOnLeaving;
    };
    // The limit here is 5 touches, and surrounding spaces are dropped. No stored value is 3, the
    // opponent's score, because a tie would raise the winner question and break the check that
    // nothing was asked.
    const Case cases[] = {
        {"2", true, false},   {" 4 ", true, false}, {"0", true, false},   {"6", false, true},
        {"2.5", false, true}, {"-1", false, true},  {"abc", false, true}, {"", false, true},
    };
    for (const Case& c : cases) {
        SetUp();
        StartPool(3);
        Fence(5, 3);  // 2-1: fencer 1 (left) 5, fencer 2 (right) 3; cell (1, 2) holds 5
        const int focusRequests = M().FocusRequests;
        // Typing and leaving are separate steps: a refused text leaves the stored 5 alone without
        // a message, and only LeaveCell complains and sends the focus back.
        sheet->EditCell(1, 2, c.text);
        const PoolBoutRecord& bout = CompetitionData().Pool.BoutResults[1];
        const int value = QString(c.text).trimmed().toInt();
        EXPECT_EQ(bout.LeftScore, c.stored ? value : 5) << c.text;
        if (c.stored) {
            // Fencer 1 has fenced only this bout, so his touches scored equal the cell's value.
            EXPECT_EQ(M().Rows[0].TS, QString::number(value)) << c.text;
        }
        // The operator typing keeps the focus in the cell.
        EXPECT_EQ(M().FocusRequests, focusRequests) << c.text;
        sheet->LeaveCell(1, 2);
        if (c.refusedOnLeaving) {
            EXPECT_EQ(prompter.asked,
                      (std::vector<QString>{"Bout Score: Please insert a number less than or equal to 5."}))
                << c.text;
            EXPECT_EQ(M().Focus, SheetControl::Cell) << c.text;
            EXPECT_EQ(M().FocusRow, 1) << c.text;
            EXPECT_EQ(M().FocusColumn, 2) << c.text;
        } else {
            EXPECT_TRUE(prompter.asked.empty()) << c.text;
        }
        TearDown();
    }
    // A locked cell (a bout not fenced yet) is never checked.
    StartPool(3);
    // The model's arrays count from 0 and the sheet's methods from 1, so this is the cell (3, 2)
    // asked about below.
    sheet->Model().Cells[2][1].Text = "9";
    EXPECT_TRUE(sheet->CellAcceptable(3, 2));
}

TEST_F(RecountTest, RetypingTheStoredScoreAsksNothingAndChangesNothing) {
    StartPool(3);
    Fence(5, 5);  // no priority: not recorded
    Fence(5, 3);
    const PoolBoutRecord before = CompetitionData().Pool.BoutResults[1];
    // Clearing the cell does not store anything, so the 5 typed next still matches the record and
    // no question follows.
    sheet->EditCell(1, 2, "");
    sheet->EditCell(1, 2, "5");
    EXPECT_TRUE(prompter.asked.empty());
    EXPECT_EQ(CompetitionData().Pool.BoutResults[1], before);
}

TEST_F(RecountTest, DoneFindsARefusedScoreAnywhereInThePool) {
    StartPool(16);
    // Locked cells are not checked, so the cell is opened by hand. Writing its text directly
    // bypasses EditCell and leaves Done to find the 6, far from the first rows.
    sheet->Model().Cells[11][2].Locked = false;  // fencer 12's cell against fencer 3
    sheet->Model().Cells[11][2].Text = "6";
    sheet->Done();
    EXPECT_TRUE(M().Visible);
    EXPECT_EQ(M().Focus, SheetControl::Cell);
    EXPECT_EQ(M().FocusRow, 12);
    EXPECT_EQ(M().FocusColumn, 3);
    sheet->Model().Cells[11][2].Text = "4";
    // With the score within the limit, Done closes the sheet, releases the board and saves the
    // status file.
    sheet->Done();
    EXPECT_FALSE(M().Visible);
    EXPECT_FALSE(BoardFocus().Flags.SheetOpen);
    EXPECT_TRUE(QFile::exists(StateFilePath("status")));
}

}  // namespace
}  // namespace kaq::pool::test
