// The tableau's bout flow: seeding and byes for every field size, the pairing of both tables,
// withdrawals through later rounds, the unfinished-bout test, the hand-over from 16 to 8 and the
// replay that rebuilds a restored tableau.
#include "competition/sheet_dispatcher.h"
#include "de_fixture.h"
#include "engine/bout_end.h"
#include "engine/status_files.h"

namespace kaq::elimination::test {
namespace {

using DeFlowTest = DeTest;

TEST_F(DeFlowTest, SeedingPlacesByesAndLandsOnTheFirstRealBout) {
    struct Case {
        int fencers;
        int table;
        int bout;  // the first bout on the strip
        std::pair<int, int> shown;
        int byes;  // "- Bye" places of the first round
        bool firstRound, semiFinals, seed2, seed3;
    };
    const Case cases[] = {
        {2, 8, 7, {1, 2}, 6, false, false, false, true},   {3, 8, 6, {3, 2}, 5, false, true, true, false},
        {4, 8, 5, {1, 4}, 4, false, true, true, false},    {5, 8, 2, {5, 4}, 3, true, true, false, false},
        {6, 8, 2, {5, 4}, 2, true, true, false, false},    {7, 8, 2, {5, 4}, 1, true, true, false, false},
        {8, 8, 1, {1, 8}, 0, true, true, false, false},    {9, 16, 2, {9, 8}, 7, true, true, false, false},
        {10, 16, 2, {9, 8}, 6, true, true, false, false},  {11, 16, 2, {9, 8}, 5, true, true, false, false},
        {12, 16, 2, {9, 8}, 4, true, true, false, false},  {13, 16, 2, {9, 8}, 3, true, true, false, false},
        {14, 16, 2, {9, 8}, 2, true, true, false, false},  {15, 16, 2, {9, 8}, 1, true, true, false, false},
        {16, 16, 1, {1, 16}, 0, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fencers);
        SetUp();
        Start(c.fencers);
        EXPECT_EQ(Counts().DETableSize, c.table);
        EXPECT_EQ(c.table == 16 ? Counts().DE16BoutNumber : Counts().DE8BoutNumber, c.bout);
        EXPECT_EQ(Shown(), c.shown);
        const auto& first = Sheet(c.table).Names[0];
        EXPECT_EQ(std::count_if(first.begin(), first.end(), [](const DePlace& p) { return p.Text == kBye; }), c.byes);
        // Each place shows the fencer whose seed stands beside it.
        for (int i = 0; i < c.table; ++i) {
            const int seed = Sheet(c.table).SeedCaptions[i].toInt();
            EXPECT_EQ(first[i].Text, seed <= c.fencers ? kNames[seed - 1] : kBye) << i;
        }
        if (c.table == 8) {
            EXPECT_EQ(Sheet(8).FirstRoundShown, c.firstRound);
            EXPECT_EQ(Sheet(8).SemiFinalsShown, c.semiFinals);
            EXPECT_EQ(Sheet(8).Seed2Shown, c.seed2);
            EXPECT_EQ(Sheet(8).Seed3Shown, c.seed3);
        }
    }
}

TEST_F(DeFlowTest, ByesPassAtOnceAndTheirWinnersMoveOn) {
    Start(5);
    // Bout 1 passed before the first bout: seed 1 went on, on the right.
    EXPECT_EQ(Field(Data().DE8Bouts[1], RightWon), -1);
    EXPECT_EQ(Name(8, 1, 0), kNames[0]);
    Fence(15, 10);  // bout 2: seed 4 (left) wins; bouts 3 and 4 are byes
    EXPECT_EQ(Name(8, 1, 1), kNames[3]);
    EXPECT_EQ(Name(8, 1, 2), kNames[2]);  // seed 3 over a bye, tested on the right
    EXPECT_EQ(Name(8, 1, 3), kNames[1]);  // seed 2 over a bye, tested on the left
    EXPECT_EQ(Field(Data().DE8Bouts[4], LeftWon), -1);
    EXPECT_EQ(Counts().DE8BoutNumber, 5);
    EXPECT_EQ(Shown(), std::make_pair(1, 4));
}

TEST_F(DeFlowTest, BothTablesPairTheirBoutsAsTheBracketSays) {
    struct Case {
        int fencers;
        bool rightWins;
        std::vector<std::pair<int, int>> bouts;
    };
    const Case cases[] = {
        {8, true, {{1, 8}, {5, 4}, {3, 6}, {7, 2}, {1, 5}, {3, 7}, {1, 3}}},
        {8, false, {{1, 8}, {5, 4}, {3, 6}, {7, 2}, {8, 4}, {6, 2}, {4, 2}}},
        {16, true, {{1, 16}, {9, 8}, {5, 12}, {13, 4}, {3, 14}, {11, 6}, {7, 10}, {15, 2}}},
    };
    for (const Case& c : cases) {
        SetUp();
        Start(c.fencers);
        std::vector<std::pair<int, int>> fenced;
        for (int guard = 0; guard < 16 && Open(); ++guard) {
            fenced.push_back(Shown());
            c.rightWins ? Fence(10, 15) : Fence(15, 10);
        }
        EXPECT_EQ(fenced, c.bouts);
    }
    // The round of 16 fenced: the board is blank and Finish Round is offered.
    EXPECT_EQ(Counts().DE16BoutNumber, 9);
    EXPECT_TRUE(Sheet(16).FinalizeEnabled);
}

TEST_F(DeFlowTest, FinishRoundPairsTheWinnersOfSixteenInBoutOrder) {
    Start(12);
    FenceAll(false);  // every left fencer wins (byes pass to the real fencer)
    std::vector<int> winners;
    for (int k = 1; k <= 8; ++k) winners.push_back(WinnerOf(Data().DE16Bouts[k]));
    EXPECT_EQ(winners, (std::vector<int>{1, 8, 12, 4, 3, 6, 10, 2}));
    de->FinishRound();
    EXPECT_EQ(Counts().DETableSize, 8);
    EXPECT_TRUE(de->RoundFinished());
    for (int k = 0; k < 8; ++k) EXPECT_EQ(Name(8, 0, k), kNames[winners[k] - 1]);
    EXPECT_EQ(Sheet(8).SeedCaptions, Table8().SeedCaptions);
    EXPECT_EQ(Counts().DE8BoutNumber, 1);
    EXPECT_EQ(Shown(), std::make_pair(1, 8));
    Fence(15, 3);
    EXPECT_EQ(Shown(), std::make_pair(12, 4));
    EXPECT_EQ(de->DEBoutCount(), 7);
}

TEST_F(DeFlowTest, UnfinishedBoutsAreLoadedAgainNotRecorded) {
    struct Case {
        int left, right, period, periods;
        std::int64_t timeLeft;
        std::optional<Side> priority;
        bool recorded;
    };
    const Case cases[] = {
        {10, 10, 3, 3, 0, std::nullopt, false},    // level without priority
        {10, 10, 3, 3, 0, Side::Left, true},       // level, priority decides
        {7, 4, 1, 3, 90000, std::nullopt, false},  // time left in the first period
        {7, 4, 3, 3, 90000, std::nullopt, false},  // time left in the last period too
        {7, 4, 3, 3, 0, std::nullopt, true},       // time expired
        {15, 4, 1, 3, 90000, std::nullopt, true},  // the touch limit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << "-" << c.right << " period " << c.period);
        SetUp();
        Start(8);
        auto& clock = engine::Clock();
        clock.CurrentPeriod = c.period;
        clock.PeriodCount = c.periods;
        clock.TimeLeftMs = c.timeLeft;
        engine::Bout().Priority = c.priority;
        Fence(c.left, c.right);
        EXPECT_EQ(Decided(Data().DE8Bouts[1]), c.recorded);
        EXPECT_EQ(Counts().DE8BoutNumber, c.recorded ? 2 : 1);
    }
}

TEST_F(DeFlowTest, BestOf3BoutsEndOnTwoWinsAndKeepTheirMatches) {
    Start(8, BoutType::DeBestOf3);
    auto& bout = engine::Bout();
    bout.BestOf3WinsLeft = 1;
    bout.BestOf3WinsRight = 1;
    Fence(1, 1);
    EXPECT_FALSE(Decided(Data().DE8Bouts[1]));
    // Left-right 5-3, 2-5, 4-4 with priority to the right fencer in match 3.
    bout.BestOf3Scores = {{{5, 3, 0}, {2, 5, 0}, {4, 4, 1}}};
    bout.BestOf3WinsRight = 2;
    Fence(1, 2);
    const DEBoutRecord& r = Data().DE8Bouts[1];
    EXPECT_EQ(Field(r, Match1Winner), 8);
    EXPECT_EQ(Field(r, Match2Winner), 1);
    EXPECT_EQ(Field(r, Match3Winner), 1);
    EXPECT_EQ(Field(r, RightWon), -1);
    EXPECT_EQ(bout.BestOf3Scores, MatchTable{});
    EXPECT_EQ(Sheet(8).Matches[0].Text, "3-5, 5-2, 4p-4");
}

TEST_F(DeFlowTest, AWithdrawalDefaultsTheFencerAndHisOpponentGoesOn) {
    Start(8);
    engine::Bout().ScoreLeft = 3;
    engine::Bout().ScoreRight = 2;
    de->Activate(8);
    prompter.answers = {1, 2};  // remove: yes; black card: no
    de->Withdraw(8, {0, 1});    // seed 8, the lower place of bout 1
    const DEBoutRecord& r = Data().DE8Bouts[1];
    EXPECT_EQ(Field(r, LeftDefaulted), -1);
    EXPECT_EQ(Field(r, RightWon), -1);
    EXPECT_EQ(Field(r, LeftScore), 3);
    EXPECT_EQ(Field(r, RightScore), 2);
    EXPECT_EQ(Competition().Fencers[7].Withdrawn, -1);
    EXPECT_EQ(Competition().Fencers[7].BlackCard, 0);
    EXPECT_EQ(Competition().FencerCount, 7);
    EXPECT_EQ(Name(8, 0, 1), kDefaulted);
    EXPECT_EQ(Name(8, 1, 0), kNames[0]);
    EXPECT_EQ(Shown(), std::make_pair(5, 4));

    // In the semi-final the winner of bout 2 is taken out with a black card: seed 1 goes on.
    SetUp();
    Start(8);
    for (int k = 0; k < 4; ++k) Fence(10, 15);
    ASSERT_EQ(Counts().DE8BoutNumber, 5);
    de->Activate(8);
    prompter.answers = {1, 1};
    de->Withdraw(8, {1, 1});
    EXPECT_EQ(Competition().Fencers[4].BlackCard, -1);
    EXPECT_EQ(Field(Data().DE8Bouts[5], RightWon), -1);
    EXPECT_EQ(Name(8, 2, 0), kNames[0]);
    EXPECT_EQ(Counts().DE8BoutNumber, 6);
}

TEST_F(DeFlowTest, BackAfterARemovalTakesBackTheRemovalOnly) {
    // The dispatcher brings the competition's counts back from a status file, and the DE's
    // tables through a sheet registered for the DE.
    competition::SheetDispatcher dispatcher;
    ScopedProvider<CompetitionSheets> installed{&dispatcher};
    struct DETables : competition::ModeSheet {
        void TakeRestoredTables(const StatusFileContent& content) override { TakeRestoredDETables(content); }
        BoutFormat BoutFormatUnder(const FormatOptions& format) override { return DeBoutFormat(format); }
        // No link here asks for a result.
        std::optional<competition::RecordedResult> ResultOf(const competition::RecordedTables&, int) const override {
            return std::nullopt;
        }
    } tables;
    competition::RegisterModeSheet(CompetitionMode::DirectElimination, &tables);
    Start(8);
    for (int k = 0; k < 4; ++k) {
        engine::SaveStatus("undo");  // as Next keeps it before the bout is recorded
        Fence(10, 15);
    }
    ASSERT_EQ(Counts().DE8BoutNumber, 5);
    de->ChangeDEScore(8, 2, "15", "12");  // bout 2 corrected, its winner kept
    engine::Bout().ScoreLeft = 4;
    engine::Bout().ScoreRight = 7;
    de->Activate(8);
    prompter.answers = {1, 2};
    de->Withdraw(8, {1, 1});  // seed 5, the winner of bout 2, out of bout 5
    ASSERT_EQ(Counts().DE8BoutNumber, 6);
    ASSERT_TRUE(Sheet(8).UndoEnabled);
    de->Back(8);
    EXPECT_EQ(Counts().DE8BoutNumber, 5);
    EXPECT_FALSE(Decided(Data().DE8Bouts[5]));
    EXPECT_EQ(Competition().Fencers[4].Withdrawn, 0);
    EXPECT_EQ(Competition().FencerCount, 8);
    EXPECT_EQ(engine::Bout().ScoreLeft, 4);
    EXPECT_EQ(engine::Bout().ScoreRight, 7);
    EXPECT_EQ(Field(Data().DE8Bouts[2], LeftScore), 12);
    EXPECT_EQ(Field(Data().DE8Bouts[2], RightScore), 15);
    EXPECT_TRUE(Decided(Data().DE8Bouts[4]));
    competition::RegisterModeSheet(CompetitionMode::DirectElimination, nullptr);
}

TEST_F(DeFlowTest, RemovalQuestionsLeaveEverythingWhenAnsweredNo) {
    Start(8);
    de->Activate(8);
    const DEData before = Data();
    prompter.answers = {2};
    de->Withdraw(8, {0, 0});
    EXPECT_EQ(Data(), before);
    EXPECT_EQ(Name(8, 0, 0), kNames[0]);
    EXPECT_EQ(Competition().Fencers[0].Withdrawn, 0);
    // Places off the strip, byes and places without a fencer yet are not taken out.
    prompter.asked.clear();
    de->Withdraw(8, {0, 2});
    de->Withdraw(8, {1, 0});
    de->Withdraw(8, {7, 0});
    EXPECT_TRUE(prompter.asked.empty());
    // A place of the bout on the strip that no fencer has reached yet.
    Fence(10, 15);
    Counts().DE8BoutNumber = 5;
    de->Activate(8);
    ASSERT_TRUE(Sheet(8).Names[1][1].Enabled);
    de->Withdraw(8, {1, 1});
    EXPECT_TRUE(prompter.asked.empty());
    EXPECT_FALSE(Decided(Data().DE8Bouts[5]));
}

TEST_F(DeFlowTest, SkipCyclesThroughTheOpenBoutsOfTheRound) {
    Start(8);
    de->Show(8);
    de->SkipButton(8);
    EXPECT_EQ(Counts().DE8BoutNumber, 2);
    EXPECT_EQ(Shown(), std::make_pair(5, 4));
    EXPECT_EQ(Sheet(8).Names[0][2].Colour, kPlaceUpper);
    EXPECT_EQ(Sheet(8).Names[0][3].Colour, kPlaceLower);
    Fence(15, 10);  // bout 2 recorded: back to the first undecided bout
    EXPECT_EQ(Counts().DE8BoutNumber, 1);
    de->SkipButton(8);
    EXPECT_EQ(Counts().DE8BoutNumber, 3);  // bout 2 is decided
    // A begun bout is not skipped, and the button goes off.
    engine::Bout().ScoreLeft = 1;
    de->SkipButton(8);
    EXPECT_EQ(Counts().DE8BoutNumber, 3);
    EXPECT_FALSE(Sheet(8).SkipEnabled);
}

TEST_F(DeFlowTest, SkipOnTheTableOf16PassesByesAndDecidedBouts) {
    Start(14);  // bouts 1 and 8 are byes
    ASSERT_EQ(Counts().DE16BoutNumber, 2);
    Fence(15, 10);
    de->Show(16);
    ASSERT_EQ(Counts().DE16BoutNumber, 3);
    for (int k = 0; k < 5; ++k) de->SkipButton(16);
    EXPECT_EQ(Counts().DE16BoutNumber, 3);  // 4, 5, 6, 7, then round past 8, 1 and 2 to 3
}

// A partner strip linked to this master, serving the DE bout `bout`.
class PartnerStrip final : public DoubleStrip {
public:
    int bout = 0;
    std::vector<int> away;  // bouts a lost link took away
    bool LinkActive() override { return true; }
    SheetBout PartnerBout() override { return {bout, 0, 0}; }
    std::vector<int> BoutsAway() override { return away; }
};

TEST_F(DeFlowTest, TheBoutOnThePartnerStripIsNeverOfferedHere) {
    PartnerStrip partner;
    ScopedProvider<DoubleStrip> installed(&partner);
    for (int size : {8, 16}) {
        SCOPED_TRACE(size);
        SetUp();
        partner.bout = 2;
        Start(size);
        EXPECT_EQ(size == 16 ? Counts().DE16BoutNumber : Counts().DE8BoutNumber, 1);
        Fence(10, 15);
        EXPECT_EQ(size == 16 ? Counts().DE16BoutNumber : Counts().DE8BoutNumber, 3);
        // Only the partner's bout left open (the rest decided by hand): the board is blank.
        auto* records = size == 16 ? Data().DE16Bouts.data() : Data().DE8Bouts.data();
        for (int k = 3; k <= (size == 16 ? 8 : 7); ++k) Set(records[k], RightWon, -1);
        Fence(10, 15);
        EXPECT_EQ(size == 16 ? Counts().DE16BoutNumber : Counts().DE8BoutNumber, 0);
        EXPECT_EQ(Shown(), std::make_pair(0, 0));
    }
    // A semi-final waits for the partner's quarter-final: the other semi-final comes first.
    SetUp();
    partner.bout = 2;
    Start(8);
    for (int k = 0; k < 3; ++k) Fence(10, 15);  // bouts 1, 3 and 4
    EXPECT_EQ(Counts().DE8BoutNumber, 6);
    EXPECT_EQ(Shown(), std::make_pair(3, 7));
}

// Skip on a master passes over the bout out on the partner strip as over a decided one; with no
// other bout open the master keeps its own.
TEST_F(DeFlowTest, SkipNeverTakesTheBoutOnThePartnerStrip) {
    PartnerStrip partner;
    ScopedProvider<DoubleStrip> installed(&partner);
    const struct {
        int fencers;
        int partnerBout;
        int decidedUpTo;  // bouts past the partner's up to this one are decided by hand
        int master;       // the master's bout before Skip
        int skippedTo;
        std::pair<int, int> shown;
    } cases[] = {
        {8, 2, 0, 1, 3, {3, 6}},
        {12, 3, 0, 2, 6, {11, 6}},  // bouts 4 and 5 are byes
        {8, 2, 4, 1, 1, {1, 8}},    // only the partner's bout is left beside the master's
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fencers << " fencers, decided up to " << c.decidedUpTo);
        SetUp();
        partner.bout = c.partnerBout;
        Start(c.fencers);
        const int size = c.fencers > 8 ? 16 : 8;
        int& number = size == 16 ? Counts().DE16BoutNumber : Counts().DE8BoutNumber;
        ASSERT_EQ(number, c.master);
        auto* records = size == 16 ? Data().DE16Bouts.data() : Data().DE8Bouts.data();
        for (int k = c.partnerBout + 1; k <= c.decidedUpTo; ++k) Set(records[k], RightWon, -1);
        de->Show(size);
        de->SkipButton(size);
        EXPECT_EQ(number, c.skippedTo);
        EXPECT_EQ(Shown(), c.shown);
    }
}

// A bout a partner took away on a link lost since may come back fenced: the next bout here is
// another one ready while there is one, and it only when none is left.
TEST_F(DeFlowTest, ABoutAPartnerMayBringBackComesLast) {
    PartnerStrip partner;
    ScopedProvider<DoubleStrip> installed(&partner);
    partner.away = {2};
    Start(8);
    Fence(10, 15);
    EXPECT_EQ(Counts().DE8BoutNumber, 3) << "bout 3 was not put up";
    Fence(10, 15);
    Fence(10, 15);  // bout 4; semi-final 6 is ready
    EXPECT_EQ(Counts().DE8BoutNumber, 6);
    Fence(10, 15);
    EXPECT_EQ(Counts().DE8BoutNumber, 2) << "the last bout ready was not put up";
}

// Skip with no other bout to put up (bout 2 out on the partner strip, bouts 1 and 4 decided, the
// semi-finals waiting) changes nothing: the master keeps bout 3, and Back stays as it was.
TEST_F(DeFlowTest, ASkipThatMovesNothingLeavesBackAsItWas) {
    PartnerStrip partner;
    ScopedProvider<DoubleStrip> installed(&partner);
    partner.bout = 2;
    Start(8);
    Fence(10, 15);
    ASSERT_EQ(Counts().DE8BoutNumber, 3);
    Set(Data().DE8Bouts[4], RightWon, -1);
    ASSERT_TRUE(engine::SaveStatus("undo"));  // the copy Back takes bout 1 back from
    de->Show(8);
    ASSERT_TRUE(Sheet(8).UndoEnabled);
    ASSERT_TRUE(Sheet(8).SkipEnabled);
    de->SkipButton(8);
    EXPECT_EQ(Counts().DE8BoutNumber, 3);
    EXPECT_EQ(Shown(), std::make_pair(3, 6));
    EXPECT_TRUE(Sheet(8).UndoEnabled) << "a skip that moved nothing greyed Back";
}

TEST_F(DeFlowTest, ARenamedFencerShowsOnTheSheetWhereverHeStands) {
    Start(8);
    Fence(10, 15);  // seed 1 goes on
    de->Show(8);
    Competition().Fencers[0].DisplayName = "ADAMS-KING Anna";
    Competition().Fencers[7].DisplayName = "HILL Hope-Marie";
    de->ShowCorrectedName(1);
    de->ShowCorrectedName(8);
    EXPECT_EQ(Name(8, 0, 0), "ADAMS-KING Anna");
    EXPECT_EQ(Name(8, 0, 1), "HILL Hope-Marie");
    EXPECT_EQ(Name(8, 1, 0), "ADAMS-KING Anna");
    de->ShowCorrectedName(17);  // no such fencer: nothing changes
    EXPECT_EQ(Name(8, 0, 2), kNames[4]);
}

}  // namespace
}  // namespace kaq::elimination::test
