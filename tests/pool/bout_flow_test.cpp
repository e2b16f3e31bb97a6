// From one pool bout to the next: recording a bout, the two lists, the skip command, the
// partner strip and withdrawals.
#include "core/provider.h"
#include "pool_fakes.h"
#include "pool_fixture.h"

namespace kaq::pool::test {
namespace {

using FlowTest = PoolTest;

// A pool of five whose first bout is fencer 3 on the right against fencer 5 on the left.
const QByteArray kFiveFrom35 = "3,5,1,2,1,3,1,4,1,5,2,3,2,4,2,5,3,4,4,5";

TEST_F(FlowTest, ABoutIsRecordedUnflippedAndOnPriorityOrNotAtAll) {
    struct Case {
        const char* name;
        int shownLeft, shownRight;  // the scores as the board shows them
        bool flipped;
        std::optional<Side> priority;
        bool linked;
        PoolBoutRecord record;  // all zero: nothing recorded
    };
    const Case cases[] = {
        {"right fencer wins", 3, 5, false, std::nullopt, false, {1, 5, 3, 3, 5, 0, -1}},
        {"the board flipped shows the right fencer on the left",
         5,
         3,
         true,
         std::nullopt,
         false,
         {1, 5, 3, 3, 5, 0, -1}},
        {"equal, priority right", 4, 4, false, Side::Right, false, {1, 5, 3, 4, 4, 0, -1}},
        {"equal, priority left", 4, 4, false, Side::Left, false, {1, 5, 3, 4, 4, -1, 0}},
        {"equal without priority: nothing", 4, 4, false, std::nullopt, false, {}},
        {"linked: recorded, cells stay locked", 3, 5, false, std::nullopt, true, {1, 5, 3, 3, 5, 0, -1}},
    };
    for (const Case& c : cases) {
        SetUp();
        RecordingLink link;
        link.on = c.linked;
        ScopedProvider<TournamentLink> linkInstalled(&link);
        WriteOrderFile(5, kFiveFrom35);
        StartPool(5);
        ASSERT_EQ(CurrentBout(), std::make_pair(3, 5));
        engine::Bout().SidesFlipped = c.flipped;
        engine::Bout().Priority = c.priority;
        Fence(c.shownLeft, c.shownRight);

        EXPECT_FALSE(engine::Bout().SidesFlipped) << c.name;
        EXPECT_EQ(CompetitionData().Pool.BoutResults[1], c.record) << c.name;
        const bool recorded = c.record.BoutNumber != 0;
        EXPECT_EQ(M().ToGo.Count(), recorded ? 9 : 10) << c.name;
        EXPECT_EQ(Cell(M(), 3, 5), recorded ? QString::number(c.record.RightScore) : QString()) << c.name;
        EXPECT_EQ(Cell(M(), 5, 3), recorded ? QString::number(c.record.LeftScore) : QString()) << c.name;
        EXPECT_EQ(M().Cells[2][4].Locked, !recorded || c.linked) << c.name;
        if (recorded) {
            EXPECT_EQ(Order()[0][kRight], -1) << c.name;
            EXPECT_EQ(CurrentBout(), std::make_pair(1, 2)) << c.name;
            EXPECT_EQ(Shown(), std::make_pair(1, 2)) << c.name;
            EXPECT_EQ(Progress().PrevBoutFencers, (std::array<int, 2>{3, 5})) << c.name;
            EXPECT_EQ(Progress().PrevBoutScores, (std::array<int, 2>{c.record.RightScore, c.record.LeftScore}))
                << c.name;
        } else {
            EXPECT_EQ(CurrentBout(), std::make_pair(3, 5)) << c.name;
        }
        TearDown();
    }
}

TEST_F(FlowTest, TheLastBoutBlanksTheBoardAndOffersMakeFinal) {
    StartPool(3);
    for (int bout = 0; bout < 3; ++bout) Fence(5, 2);
    EXPECT_EQ(PoolBoutsToGo(), 0);
    EXPECT_EQ(competition::Counts().CurrentPoolBout, 4);
    EXPECT_EQ(Shown(), std::make_pair(0, 0));
    EXPECT_TRUE(M().FinalizeEnabled);
    EXPECT_FALSE(M().DoneEnabled);
    EXPECT_EQ(M().Focus, SheetControl::Finalize);
    EXPECT_TRUE(M().ToGo.Empty());
    EXPECT_EQ(M().BoutNumber, "");
    EXPECT_EQ(M().NumBouts, "0");
}

TEST_F(FlowTest, SkippedBoutsComeBackInTheirOrderWhenNoneIsLeftToGo) {
    StartPool(3);  // 2-1, 3-1, 3-2
    sheet->SkipThisBout();
    EXPECT_EQ(M().ToGo.Entries, (std::vector<QString>{"3-1", "3-2"}));
    EXPECT_EQ(M().Skipped.Entries, (std::vector<QString>{"2-1"}));
    EXPECT_EQ(Order()[0][kList], kInSkippedList);
    EXPECT_EQ(Shown(), std::make_pair(3, 1));
    EXPECT_TRUE(M().SkippedEnabled);
    sheet->SkipThisBout();
    sheet->SkipThisBout();
    // The last bout to go was skipped: all three come back, in the order they were skipped.
    EXPECT_EQ(M().ToGo.Entries, (std::vector<QString>{"2-1", "3-1", "3-2"}));
    EXPECT_TRUE(M().Skipped.Empty());
    EXPECT_FALSE(M().SkippedEnabled);
    EXPECT_EQ(Shown(), std::make_pair(2, 1));
    for (int row = 0; row < 3; ++row) EXPECT_EQ(Order()[row][kList], kInBoutList);
    EXPECT_EQ(prompter.told, (std::vector<QString>{"Reload Skipped Bouts: Reloaded All Previously Skipped Bouts"}));
}

TEST_F(FlowTest, ShowSkippedSwitchesTheListAndBackToTheLastBoutToGoShowsIt) {
    StartPool(3);
    Fence(5, 1);            // 2-1 fenced
    sheet->SkipThisBout();  // 3-1 skipped, 3-2 the one bout to go
    sheet->ToggleSkipped();
    EXPECT_TRUE(M().SkippedInFront);
    EXPECT_EQ(M().ListCaption, "Skipped Bouts");
    EXPECT_EQ(M().SkippedCaption, "Show 'To Go'");
    EXPECT_FALSE(M().SkipBoutEnabled);
    EXPECT_EQ(Shown(), std::make_pair(3, 1));
    sheet->ToggleSkipped();
    EXPECT_EQ(M().ListCaption, "Bouts to Go");
    EXPECT_EQ(M().SkippedCaption, "Show Skipped");
    EXPECT_EQ(Shown(), std::make_pair(3, 2));
    EXPECT_FALSE(M().SkipBoutEnabled);
}

TEST_F(FlowTest, RemainingCountsSkippedBoutsAsStillToFence) {
    StartPool(4);
    Fence(5, 1);
    sheet->SkipThisBout();
    sheet->SkipThisBout();
    ASSERT_EQ(M().Skipped.Count(), 2);
    for (bool afterBout : {false, true}) {
        SCOPED_TRACE(afterBout ? "after a bout" : "on showing the sheet");
        if (afterBout) Fence(5, 2);
        sheet->Hide();
        sheet->Activate();
        EXPECT_EQ(M().NumBouts, QString::number(PoolBoutsToGo()));
        EXPECT_EQ(M().NumBouts, afterBout ? "4" : "5");
    }
}

TEST_F(FlowTest, FencingASkippedBoutEmptiesTheSkippedListAndTheViewReturns) {
    StartPool(3);
    sheet->SkipThisBout();  // 2-1 skipped
    sheet->ToggleSkipped();
    sheet->ChooseBout(true, 0);
    EXPECT_EQ(CurrentBout(), std::make_pair(2, 1));
    Fence(1, 5);
    EXPECT_TRUE(M().Skipped.Empty());
    EXPECT_FALSE(Progress().SkippedListShown);
    EXPECT_EQ(M().ListCaption, "Bouts to Go");
    EXPECT_EQ(Progress().SkippedListIndex, 0);
    EXPECT_EQ(CompetitionData().Pool.BoutResults[1].RightWon, -1);
    EXPECT_EQ(M().ToGo.Count(), 2);
}

TEST_F(FlowTest, TheSkipCommandWalksTheListOnShowAndStopsOnAnEmptyOne) {
    StartPool(3);  // 2-1, 3-1, 3-2
    ChooseAt(1);
    const std::pair<int, int> walk[] = {{3, 2}, {2, 1}, {3, 1}};
    for (const auto& bout : walk) {
        EXPECT_TRUE(sheet->SkipBout());
        EXPECT_EQ(Shown(), bout);
        EXPECT_EQ(CurrentBout(), bout);
    }
    EXPECT_EQ(M().ToGo.Count(), 3);  // skipping moves only the selection
    // The skipped list on show is walked instead; with none on show the command stops there.
    sheet->SkipThisBout();
    sheet->ToggleSkipped();
    EXPECT_TRUE(sheet->SkipBout());
    EXPECT_EQ(M().Skipped.Selected, 0);
    Progress().SkippedListShown = true;
    sheet->Model().Skipped.Entries.clear();
    EXPECT_FALSE(sheet->SkipBout());
    EXPECT_EQ(M().Skipped.Selected, -1);
}

TEST_F(FlowTest, AnEntryNamingNoBoutChangesNoRowButTheViewStillReturns) {
    StartPool(3);
    const OrderTable before = Order();
    sheet->MarkBoutList("9-8");
    sheet->MarkBoutList("nonsense");
    EXPECT_EQ(Order(), before);
    EXPECT_EQ(M().ListCaption, "Bouts to Go");
    EXPECT_TRUE(M().SkipBoutEnabled);
}

TEST_F(FlowTest, ABoutWithAFencerOnThePartnerStripIsNeitherPutUpNorChosen) {
    PartnerStrip partner;
    ScopedProvider<DoubleStrip> installed(&partner);
    // Fencers 1 and 4 are out on the partner strip, 1 on the right there.
    partner.partner = {3, 1, 4};
    StartPool(4);  // 2-1 3-1 4-1 3-2 4-2 4-3
    // With 3-2 on the board, choosing a bout with fencer 1 or 4 on either side changes nothing:
    // neither the board nor the current bout nor the list's selection.
    ChooseAt(3);
    ASSERT_EQ(competition::Counts().CurrentPoolBout, 4);
    for (int index : {0, 1, 4, 5}) {
        ChooseAt(index);
        EXPECT_EQ(Shown(), std::make_pair(3, 2)) << index;
        EXPECT_EQ(competition::Counts().CurrentPoolBout, 4) << index;
        EXPECT_EQ(M().ToGo.Selected, 3) << index;
    }
    EXPECT_EQ(M().OnCaption, "This Strip:");
    EXPECT_EQ(M().NextRt, "DAVIS Dana");
    // Recording 3-2, after a click on the partner's bout: the result goes into 3-2's row, and the
    // partner's row stays open for its own result. Every bout left shares a fencer with the
    // partner's, so none is chosen; the double strip reads the bouts still open and has this
    // strip wait.
    partner.answer = {true, false};
    ChooseAt(1);
    Fence(5, 2);
    EXPECT_EQ(CompetitionData().Pool.BoutResults[4].RightFencer, 3);
    EXPECT_EQ(CompetitionData().Pool.BoutResults[4].LeftFencer, 2);
    EXPECT_EQ(CompetitionData().Pool.BoutResults[2], PoolBoutRecord{});
    EXPECT_TRUE(IsOpen(Order()[1]));
    ASSERT_EQ(partner.completed.size(), 1U);
    const PoolAtCompletion& done = partner.completed.back();
    EXPECT_EQ(done.CurrentBout, BoutTotal() + 1);
    EXPECT_EQ(done.OpenBouts, 5);
    EXPECT_EQ(Shown(), std::make_pair(0, 0));
}

// A bout a partner took away on a link lost since may come back fenced: the next bout here is
// another open one while there is one, and it only when none is left.
TEST_F(FlowTest, ABoutAPartnerMayBringBackComesLast) {
    PartnerStrip partner;
    ScopedProvider<DoubleStrip> installed(&partner);
    StartPool(4);  // 2-1 3-1 4-1 3-2 4-2 4-3
    partner.away = {2};
    Fence(5, 2);
    EXPECT_EQ(competition::Counts().CurrentPoolBout, 3) << "3-1 was put up";
    EXPECT_EQ(Shown(), std::make_pair(4, 1));
    for (int row : {4, 5, 6}) Order()[row - 1][kRight] = Order()[row - 1][kLeft] = -1;
    Fence(5, 2);
    EXPECT_EQ(competition::Counts().CurrentPoolBout, 2) << "the last bout open was not put up";
    EXPECT_EQ(Shown(), std::make_pair(3, 1));
}

// Make Final forgets the pool's last bout; the next pool on the same sheet shows none until its
// own first bout is fenced.
TEST_F(FlowTest, ANewPoolShowsNoPreviousBoutOfTheLastOne) {
    StartPool(3);
    Fence(5, 2);
    sheet->Activate();
    ASSERT_EQ(M().PrevBout, "2 vs 1");
    sheet->ClearBoutResults();
    StartPool(3);
    sheet->Activate();
    EXPECT_EQ(M().PrevBout, "");
    EXPECT_EQ(M().PrevScore, "");
}

TEST_F(FlowTest, AWithdrawalTakesTheFencerOutAndAnnulsHisVictories) {
    struct Case {
        const char* name;
        std::deque<int> answers;  // remove?, black card?
        bool removed;
        bool blackCard;
    };
    const Case cases[] = {
        {"answered No", {2}, false, false},
        {"Yes, not a black card", {1, 2}, true, false},
        {"Yes, a black card", {1, 1}, true, true},
    };
    for (const Case& c : cases) {
        SetUp();
        StartPool(5);           // 2-1 3-1 4-1 5-1 3-2 4-2 5-2 4-3 5-3 5-4
        Fence(2, 5);            // 2-1: fencer 2 wins
        Fence(5, 1);            // 3-1: fencer 1 wins
        ChooseAt(2);            // 3-2
        Fence(2, 5);            // fencer 3 beats fencer 2
        sheet->SkipThisBout();  // 4-1 to the skipped bouts
        prompter.answers = c.answers;
        sheet->Withdraw(2);  // fencer 3
        const FencerRecord& three = Competition().Fencers[2];
        EXPECT_EQ(three.Withdrawn, c.removed ? -1 : 0) << c.name;
        EXPECT_EQ(three.BlackCard, c.blackCard ? -1 : 0) << c.name;
        EXPECT_EQ(prompter.asked.front(), "Remove: Do you really want to remove CLARK Cleo from the pool?") << c.name;
        if (c.removed) {
            EXPECT_EQ(prompter.asked.back(), "Issue Black Card?: Is this removal a Black Card? ") << c.name;
            EXPECT_EQ(Competition().FencerCount, 4) << c.name;
            EXPECT_TRUE(M().Rows[2].Removed) << c.name;
            EXPECT_EQ(M().Rows[2].Vs, "") << c.name;
            // His win over fencer 2 and his loss to fencer 1 count no more; the scores stay.
            EXPECT_EQ(M().Rows[1].Vs, "1") << c.name;
            EXPECT_EQ(M().Rows[0].Vs, "0") << c.name;
            EXPECT_EQ(CompetitionData().Pool.BoutResults[2].LeftScore, 5) << c.name;
            for (const QString& entry : M().ToGo.Entries) EXPECT_FALSE(entry.contains('3')) << entry.toStdString();
            // Another's skipped bout stays skipped.
            EXPECT_EQ(M().Skipped.Entries, (std::vector<QString>{"4-1"})) << c.name;
            EXPECT_EQ(M().NumBouts, "5") << c.name;
            EXPECT_EQ(Shown(), CurrentBout()) << c.name;
        } else {
            EXPECT_EQ(prompter.asked.size(), 1u) << c.name;
            EXPECT_FALSE(M().Rows[2].Removed) << c.name;
        }
        TearDown();
    }
}

TEST_F(FlowTest, AfterAWithdrawalEveryCellOfHisIsLockedAndDoneCloses) {
    struct Case {
        const char* name;
        int fenced;  // bouts of fencer 1 fenced before he is taken out
    };
    const Case cases[] = {{"no bout fenced", 0}, {"one bout fenced", 1}, {"every bout fenced", 4}};
    for (const Case& c : cases) {
        SetUp();
        StartPool(5);  // 2-1 3-1 4-1 5-1 first
        for (int i = 0; i < c.fenced; ++i) Fence(5, 2);
        sheet->Show();
        prompter.answers = {1, 2};
        sheet->Withdraw(0);
        for (int k = 1; k <= 5; ++k) {
            EXPECT_TRUE(M().Cells[0][k - 1].Locked) << c.name << " row cell " << k;
            EXPECT_TRUE(M().Cells[k - 1][0].Locked) << c.name << " column cell " << k;
        }
        const int focusRequests = M().FocusRequests;
        sheet->Done();
        EXPECT_FALSE(M().Visible) << c.name;
        EXPECT_FALSE(BoardFocus().Flags.SheetOpen) << c.name;
        EXPECT_EQ(M().FocusRequests, focusRequests) << c.name;
        TearDown();
    }
}

TEST_F(FlowTest, WithdrawingWithNothingLeftBlanksTheBoardAndTheLastFencerStays) {
    StartPool(3);
    Fence(5, 1);  // 2-1
    Fence(5, 1);  // 3-1
    prompter.answers = {1, 2};
    sheet->Withdraw(2);  // fencer 3: bout 3-2 goes, nothing is left
    EXPECT_EQ(PoolBoutsToGo(), 0);
    EXPECT_EQ(competition::Counts().CurrentPoolBout, 0);
    EXPECT_EQ(Shown(), std::make_pair(0, 0));
    EXPECT_TRUE(M().FinalizeEnabled);
    prompter.answers = {1, 2};
    sheet->Withdraw(1);
    ASSERT_EQ(Competition().FencerCount, 1);
    prompter.asked.clear();
    sheet->Withdraw(0);
    EXPECT_EQ(prompter.asked, (std::vector<QString>{"Remove: There is only one fencer left"}));
    EXPECT_EQ(Competition().Fencers[0].Withdrawn, 0);
}

}  // namespace
}  // namespace kaq::pool::test
