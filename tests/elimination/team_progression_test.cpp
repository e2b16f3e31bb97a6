/*
 * Drives a team match bout by bout without the competition sheets: Start enters the fencers and
 * picks the format, Fence puts a score on the board and calls Activate, and the checks read the
 * sheet's model, the bout records, the relay order and the board. Relay scores run on from bout to
 * bout, while a best of nine starts the next bout at 0:0 and counts wins. With the sides unswapped
 * team B is on the left, so scores and pairs read B first. A count of 10 means the match is over.
 */
#include "team_fixture.h"

namespace kaq::elimination::test {
namespace {

// One relay bout: the running score at its end (team B, team A), then what the sheet shows next.
struct RelayStep {
    int scoreB, scoreA;
    const char* nextPair;  // in the unswapped order; "" when the match is over
    const char* nextB;     // the names up for the next bout
    const char* nextA;
};
// The leader ends bout k at 5k, the limit that lets the sheet record it: 5, 10, 15 up to 45. Team
// A leads after bouts 2, 5 and 8, so both teams win bouts.
const RelayStep kRelay[] = {
    {5, 3, "5-1", "B5 Eli", "A1 Ada"},   {8, 10, "4-2", "B4 Dov", "A2 Bea"},  {15, 12, "6-1", "B6 Fay", "A1 Ada"},
    {20, 17, "4-3", "B4 Dov", "A3 Cy"},  {22, 25, "5-2", "B5 Eli", "A2 Bea"}, {30, 27, "4-1", "B4 Dov", "A1 Ada"},
    {35, 33, "6-2", "B6 Fay", "A2 Bea"}, {38, 40, "5-3", "B5 Eli", "A3 Cy"},  {45, 41, "", "Winners", ""},
};

// A member name's fencer number: the names start with their team letter and number.
int FencerNumber(const char* name) {
    return QString::fromLatin1(name).mid(1, 1).toInt();
}

class RelayMatch : public TeamTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RelayMatch, NineBoutsRecordedWithTheNextPairUp) {
    const bool swapped = GetParam();
    Start();
    if (swapped) match.SwitchTeamSides();
    ASSERT_EQ(Bout(), 1);
    EXPECT_EQ(M().RoundPair, swapped ? "3-6" : "6-3");
    EXPECT_EQ(M().TeamBUp, "B6 Fay");
    EXPECT_EQ(M().TeamAUp, "A3 Cy");
    EXPECT_EQ(S().TeamMaxScore, 5);
    const QStringList order = BuiltInRelayOrder(false);
    for (int k = 1; k <= 9; ++k) {
        SCOPED_TRACE(k);
        const RelayStep& step = kRelay[k - 1];
        // Pairs read team B first, so "6-3" gives 6 and 3. The built-in unswapped order serves
        // here because the match's own list loses its entries as bouts are recorded.
        const int memberB = order[k - 1].left(1).toInt();
        const int memberA = order[k - 1].right(1).toInt();
        if (swapped)
            Fence(step.scoreA, step.scoreB);
        else
            Fence(step.scoreB, step.scoreA);
        const TeamBoutRecord& r = Record(k);
        EXPECT_EQ(r.BoutNumber, k);
        EXPECT_EQ(r.FencerB, memberB - 1);
        EXPECT_EQ(r.FencerA, memberA - 1);
        EXPECT_EQ(r.ScoreB, step.scoreB);
        EXPECT_EQ(r.ScoreA, step.scoreA);
        EXPECT_EQ(r.FencerNameB, kTeamNames[memberB - 1]);
        EXPECT_EQ(r.FencerNameA, kTeamNames[memberA - 1]);
        // A win is stored as -1 and anything else as 0. The running total decides it, so at 8:10
        // bout 2 goes to team A.
        EXPECT_EQ(r.WonB, step.scoreB > step.scoreA ? -1 : 0);
        EXPECT_EQ(r.WonA, step.scoreA > step.scoreB ? -1 : 0);
        EXPECT_EQ(List()[k - 1], "---");
        if (k < 9) {
            const QString pair = swapped ? ReversedPair(step.nextPair) : QString(step.nextPair);
            EXPECT_EQ(Bout(), k + 1);
            EXPECT_EQ(M().RoundPair, pair);
            EXPECT_EQ(M().Round, QString::number(k + 1));
            EXPECT_EQ(M().TeamBUp, step.nextB);
            EXPECT_EQ(M().TeamAUp, step.nextA);
            EXPECT_EQ(S().TeamMaxScore, 5 * (k + 1));
            const int a = FencerNumber(step.nextA);
            const int b = FencerNumber(step.nextB);
            // Shown gives the right fencer first. After bout 1 that is (1, 5) unswapped, with team
            // A on the right, and (5, 1) swapped.
            EXPECT_EQ(Shown(), swapped ? std::make_pair(b, a) : std::make_pair(a, b));
            EXPECT_FALSE(M().FinalizeEnabled);
            EXPECT_EQ(M().Focus, TeamControl::Done);
        }
        if (k == 8) {
            EXPECT_EQ(M().TeamANext, "");
            EXPECT_EQ(M().TeamBNext, "");
        }
    }
    EXPECT_EQ(Bout(), 10);
    EXPECT_EQ(M().TeamBUp, "Winners");
    EXPECT_EQ(M().TeamAUp, "");
    EXPECT_EQ(M().RoundPair, "");
    EXPECT_EQ(M().Round, "");
    EXPECT_TRUE(M().FinalizeEnabled);
    EXPECT_EQ(M().Focus, TeamControl::Finalize);
    EXPECT_EQ(Shown(), std::make_pair(0, 0));
    EXPECT_EQ(S().TeamMaxScore, 50);
}

INSTANTIATE_TEST_SUITE_P(Sides, RelayMatch, ::testing::Bool());

// Over a relay match's end the sheet comes up again with the board still over (a score at the limit
// its count gives): the count goes one past the end, where the sheet offers Make Final, and no
// further, so the status it saves each time reads back.
TEST_F(TeamTest, ARelayMatchCountsOnePastItsEndAndNoFurther) {
    Start();
    for (const RelayStep& step : kRelay) Fence(step.scoreB, step.scoreA);
    ASSERT_EQ(Bout(), 10);
    for (int again = 0; again < 3; ++again) {
        SCOPED_TRACE(again);
        // The first pass puts 50 on the board at count 10 and moves it to 11; the next two put up
        // 55, the limit for 11, and must leave the count alone.
        Fence(5 * Bout(), 41);
        EXPECT_EQ(Bout(), 11);
        QString why;
        const auto saved = ReadStatusFile(QStringLiteral("status"), nullptr, &why);
        ASSERT_TRUE(saved) << why.toStdString();
        EXPECT_EQ(saved->Record.TeamBout, 11);
    }
}

TEST_F(TeamTest, NextBoxesNameTheBoutAfterTheCurrent) {
    Start();
    Fence(5, 3);
    Fence(8, 10);
    Fence(15, 12);
    // Bout 4 ("6-1") is up; bout 5 is "4-3".
    EXPECT_EQ(M().TeamBNext, "B4 Dov");
    EXPECT_EQ(M().TeamANext, "A3 Cy");
}

TEST_F(TeamTest, RelayBoutNotOverIsNotRecorded) {
    Start();
    // Neither side has reached 5 and the clock has not ended the bout, so Activate leaves count,
    // record and order list as they were.
    Fence(4, 3);
    EXPECT_EQ(Bout(), 1);
    EXPECT_EQ(Record(1).BoutNumber, 0);
    EXPECT_EQ(List()[0], "6-3");
    engine::Clock().BoutOver = true;  // time ran out
    Fence(4, 3);
    EXPECT_EQ(Bout(), 2);
    EXPECT_EQ(Record(1).WonB, -1);
}

TEST_F(TeamTest, LevelBoutGoesToThePriorityHolder) {
    struct Case {
        bool swapped;
        std::optional<Side> priority;
        int wonB, wonA, decided;
    };
    // Priority belongs to a side of the board, not to a team: Left means team B unswapped but team
    // A once swapped. With no holder a level bout has no winner and does not count as decided.
    const Case cases[] = {
        {false, Side::Left, -1, 0, 1}, {true, Side::Left, 0, -1, 1},   {false, Side::Right, 0, -1, 1},
        {true, Side::Right, -1, 0, 1}, {false, std::nullopt, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.swapped << " " << (c.priority ? int(*c.priority) : -1));
        SetUp();
        Start(Format::BestOf9);
        if (c.swapped) match.SwitchTeamSides();
        engine::Bout().Priority = c.priority;
        // At 3:3 nobody has reached five touches, so the end of the bout has to come from the
        // clock.
        engine::Clock().TimeUpDecided = true;
        Fence(3, 3);
        EXPECT_EQ(Record(1).WonB, c.wonB);
        EXPECT_EQ(Record(1).WonA, c.wonA);
        EXPECT_EQ(S().TeamBoutsDecided, c.decided);
        EXPECT_FALSE(engine::Bout().Priority);  // every bout of this format starts without it
    }
}

TEST_F(TeamTest, BestOf9EndsAtFiveWins) {
    Start(Format::BestOf9);
    // B, A, A, B, A, A, A: team A's fifth win is bout 7.
    const std::pair<int, int> bouts[] = {{5, 2}, {1, 5}, {3, 5}, {5, 4}, {0, 5}, {2, 5}, {4, 5}};
    for (auto [left, right] : bouts) {
        Fence(left, right);
        // Team A's fifth win moves the count from 7 straight to 10, so the 0:0 check covers just
        // the bouts that have a successor.
        if (Bout() < 10) {
            EXPECT_EQ(std::make_pair(engine::Bout().ScoreLeft, engine::Bout().ScoreRight), std::make_pair(0, 0));
        }
    }
    EXPECT_EQ(Bout(), 10);
    EXPECT_EQ(M().TeamAScore, "5");
    EXPECT_EQ(M().TeamBScore, "2");
    EXPECT_EQ(M().TeamAUp, "Winners");
    EXPECT_EQ(M().RoundPair, "");
    EXPECT_TRUE(M().FinalizeEnabled);
    EXPECT_EQ(Shown(), std::make_pair(0, 0));
    EXPECT_EQ(engine::Bout().MatchLeft, 2);
    EXPECT_EQ(engine::Bout().MatchRight, 5);
    EXPECT_EQ(Record(7).ScoreA, 5);
    EXPECT_EQ(Record(7).ScoreB, 4);
}

TEST_F(TeamTest, AllNineGoesOnAfterFiveWins) {
    Start(Format::All9);
    // Team A wins these five, which would end a best of nine. Here bout 6 comes up, and team B's
    // four wins below make it 5 to 4.
    for (int k = 1; k <= 5; ++k) Fence(0, 5);
    EXPECT_EQ(Bout(), 6);
    EXPECT_EQ(M().TeamAScore, "5");
    EXPECT_EQ(M().RoundPair, "5-2");
    for (int k = 6; k <= 9; ++k) Fence(5, 1);
    EXPECT_EQ(Bout(), 10);
    EXPECT_EQ(M().TeamAUp, "Winners");  // 5 against 4
    EXPECT_TRUE(M().FinalizeEnabled);
}

TEST_F(TeamTest, ChosenBoutIsFencedNextInBestOf9) {
    Start(Format::BestOf9);
    Fence(5, 2);
    // ChooseBout counts from zero, so 4 brings up bout 5, the pair "4-3", and leaves bouts 2 to 4
    // open.
    match.ChooseBout(4);
    EXPECT_EQ(Bout(), 5);
    EXPECT_EQ(M().RoundPair, "4-3");
    Fence(5, 1);
    EXPECT_EQ(Record(5).WonB, -1);
    EXPECT_EQ(Bout(), 2);  // the first bout not yet decided
    match.SkipBout();
    EXPECT_EQ(Bout(), 3);
}

TEST_F(TeamTest, ForfeitedTeamLosesWhateverTheScore) {
    Start(Format::BestOf9);
    // Team A leads 1 to 0 in wins, so a result worked out from the score would name the wrong
    // team.
    Fence(0, 5);
    prompter.answers = {1, 1};  // remove, and a black card
    match.Withdraw(Team::A);
    EXPECT_TRUE(S().TeamAForfeited);
    EXPECT_EQ(Bout(), 10);
    EXPECT_EQ(M().TeamBUp, "Winners");
    match.Activate();
    EXPECT_EQ(M().TeamBUp, "Winners");
    EXPECT_EQ(M().TeamAUp, "");
    EXPECT_TRUE(M().FinalizeEnabled);
}

TEST_F(TeamTest, FlippedBoardIsTurnedBackBeforeReading) {
    Start();
    engine::Bout().ScoreLeft = 5;
    engine::Bout().ScoreRight = 3;
    engine::FlipSides(true);  // the board now shows 3 : 5
    match.Activate();
    // Read unturned, the board's 3:5 would give team B 3 and team A 5, a win for the wrong team.
    EXPECT_EQ(Record(1).ScoreB, 5);
    EXPECT_EQ(Record(1).ScoreA, 3);
    EXPECT_FALSE(engine::Bout().SidesFlipped);
}

TEST_F(TeamTest, RefreshWhileRestoringOrUndoingRecordsNothing) {
    for (bool undo : {false, true}) {
        SetUp();
        Start();
        engine::Bout().ScoreLeft = 5;
        (undo ? engine::UndoScoresheet().UndoPending : MainModule().RestoringStatus) = true;
        // A 5:0 score and the finished flag would otherwise get bout 1 recorded, so only the
        // restore or undo flag holds it back.
        match.State().TeamBoutFinished = true;
        match.ShowTeamRelayBout();
        if (!undo) {
            EXPECT_EQ(Bout(), 1);  // a restore does not move the match on
        }
        EXPECT_EQ(Record(1).BoutNumber, 0);
        EXPECT_EQ(List()[0], "6-3");
    }
}

}  // namespace
}  // namespace kaq::elimination::test

namespace kaq::elimination::test {
namespace {

TEST_F(TeamTest, SheetBetweenBoutsOrMakeFinalPastTheEnd) {
    for (int bout : {10, 11}) {
        SCOPED_TRACE(bout);
        SetUp();
        // The count is set by hand with no match started, so it alone decides: 10 shows the sheet
        // without Make Final, 11 offers Make Final without making the sheet visible.
        Competition().TeamBout = bout;
        match.ShowSheetForRelay();
        EXPECT_EQ(M().Visible, bout == 10);
        EXPECT_EQ(M().FinalizeEnabled, bout == 11);
    }
}

TEST_F(TeamTest, CorrectedNameShowsInItsBoxAndWhereItIsUp) {
    Start();
    Competition().Fencers[5].DisplayName = "B6 Fay-Lee";  // fencer 6, up in bout 1
    Competition().Fencers[0].DisplayName = "A1 Ada-Mae";  // fencer 1, up next
    // ShowCorrectedName takes the fencer number from 1, while Fencers is indexed from zero: number
    // 6 is Fencers[5], the third name box of team B.
    match.ShowCorrectedName(6);
    match.ShowCorrectedName(1);
    match.ShowCorrectedName(12);  // not a team member: nothing
    EXPECT_EQ(M().NameB[2], "B6 Fay-Lee");
    EXPECT_EQ(M().TeamBUp, "B6 Fay-Lee");
    EXPECT_EQ(M().NameA[0], "A1 Ada-Mae");
    EXPECT_EQ(M().TeamANext, "A1 Ada-Mae");
    EXPECT_EQ(M().TeamAUp, "A3 Cy");
}

}  // namespace
}  // namespace kaq::elimination::test
