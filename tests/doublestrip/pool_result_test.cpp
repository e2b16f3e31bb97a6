#include <gtest/gtest.h>

#include <optional>

#include "competition/sheet_dispatcher.h"
#include "core/state_file.h"
#include "core/status_record.h"
#include "doublestrip/link_seams.h"
#include "pool/partner_result.h"
#include "pool/pool_fakes.h"
#include "pool/pool_fixture.h"

namespace kaq::doublestrip {
namespace {

// A pool of five from the fixture's order: 2-1, 3-1, 4-1, 5-1, 3-2, 4-2, 5-2, 4-3, 5-3, 5-4.
class PartnerPoolResult : public pool::test::PoolTest {
protected:
    static PartnerResult Result(int row, int right, int left, int rightScore, int leftScore) {
        PartnerResult r;
        r.Bout = row;
        r.Right = right;
        r.Left = left;
        r.Done.Right = {"R", "R", "", "", rightScore, false, false, rightScore > leftScore};
        r.Done.Left = {"L", "L", "", "", leftScore, false, false, leftScore > rightScore};
        return r;
    }
    // A pool of six in the order 1-2, 3-4, 5-1, 3-6, 2-6, …, this strip on 1-2 and 3-4 out on the
    // partner strip.
    pool::test::PartnerStrip partner;
    std::optional<ScopedProvider<DoubleStrip>> installed;
    void StartSixWith34OnThePartner() {
        WriteOrderFile(6,
                       "1,2\r\n3,4\r\n5,1\r\n3,6\r\n2,6\r\n1,3\r\n1,4\r\n1,6\r\n2,3\r\n2,4\r\n2,5\r\n3,5\r\n"
                       "4,5\r\n4,6\r\n5,6\r\n");
        installed.emplace(&partner);
        StartPool(6);
        partner.partner = {2, 3, 4};
    }
    bool Listed(const QString& entry) const {
        const auto& e = M().ToGo.Entries;
        return std::find(e.begin(), e.end(), entry) != e.end();
    }
};

TEST_F(PartnerPoolResult, GoesIntoTheListsTheResultsTheGridAndTheOrder) {
    StartPool(5);
    ASSERT_TRUE(Listed("3-2"));
    const int toGo = pool::PoolBoutsToGo();
    pool::RecordPartnerResult(*sheet, SheetResult(Result(5, 3, 2, 5, 2)), false);
    EXPECT_FALSE(Listed("3-2"));
    EXPECT_EQ(Cell(M(), 3, 2), "5");
    EXPECT_EQ(Cell(M(), 2, 3), "2");
    const PoolBoutRecord& b = CompetitionData().Pool.BoutResults[5];
    EXPECT_EQ(b.BoutNumber, 5);
    EXPECT_EQ(b.RightFencer, 3);
    EXPECT_EQ(b.LeftFencer, 2);
    EXPECT_EQ(b.RightScore, 5);
    EXPECT_EQ(b.LeftScore, 2);
    EXPECT_EQ(b.RightWon, -1);
    EXPECT_EQ(b.LeftWon, 0);
    EXPECT_EQ(Order()[4][0], -1);
    EXPECT_EQ(Order()[4][1], -1);
    EXPECT_EQ(pool::PoolBoutsToGo(), toGo - 1);
    EXPECT_EQ(M().Rows[2].Vs, "1");  // the victory counted for fencer 3
    EXPECT_TRUE(prompter.asked.empty());
}

// Each side's score lands in its own place, in the sheet and in the status a restart reads: a
// 5-3 kept as 5-5 or 3-3, or not saved, is a wrong pool after a crash.
TEST_F(PartnerPoolResult, EachScoreIsKeptOnItsSideAndSaved) {
    // The program's sheets save the pool's counts with the status.
    competition::SheetDispatcher dispatcher;
    ScopedProvider<CompetitionSheets> sheets(&dispatcher);
    StartPool(5);
    pool::RecordPartnerResult(*sheet, SheetResult(Result(5, 3, 2, 5, 3)), false);
    const PoolBoutRecord& b = CompetitionData().Pool.BoutResults[5];
    EXPECT_EQ(b.RightScore, 5);
    EXPECT_EQ(b.LeftScore, 3);
    EXPECT_EQ(Cell(M(), 3, 2), "5");
    EXPECT_EQ(Cell(M(), 2, 3), "3");
    const auto bytes = ReadWholeFile(StateFilePath(QStringLiteral("status")));
    ASSERT_TRUE(bytes.has_value()) << "the result was not saved";
    QString why;
    const auto saved = DecodeStatusFile(*bytes, &why);
    ASSERT_TRUE(saved.has_value()) << why.toStdString();
    const PoolBoutRecord& kept = saved->Pool.BoutResults[5];
    EXPECT_EQ(kept.RightFencer, 3);
    EXPECT_EQ(kept.LeftFencer, 2);
    EXPECT_EQ(kept.RightScore, 5);
    EXPECT_EQ(kept.LeftScore, 3);
    EXPECT_EQ(saved->Pool.PoolBoutOrder[4][0], -1);
}

// The master's sheet is up while a partner's result comes back and the next bout goes out: its
// figures follow the result, and the bout now out on the partner is not made this strip's when the
// sheet comes to the front again.
TEST_F(PartnerPoolResult, TheOpenSheetFollowsTheResultAndKeepsThisStripsBout) {
    // Rows 1-2, 3-4, 5-6, 1-3, then the other pairs of six.
    QByteArray order = "1,2\r\n3,4\r\n5,6\r\n1,3\r\n";
    for (int a = 1; a <= 6; ++a)
        for (int b = a + 1; b <= 6; ++b)
            if (!(a == 1 && b == 2) && !(a == 3 && b == 4) && !(a == 5 && b == 6) && !(a == 1 && b == 3))
                order += QByteArray::number(a) + ',' + QByteArray::number(b) + "\r\n";
    WriteOrderFile(6, order);
    pool::test::PartnerStrip partner;
    ScopedProvider<DoubleStrip> installed(&partner);
    StartPool(6);
    partner.partner = {2, 3, 4};  // 3-4 is out on the partner
    ChooseAt(2);                  // this strip fences 5-6
    ASSERT_EQ(CurrentBout(), std::make_pair(5, 6));
    sheet->Show();
    sheet->Activate();
    const int remaining = M().NumBouts.toInt();
    ASSERT_EQ(remaining, 15);

    pool::RecordPartnerResult(*sheet, SheetResult(Result(2, 3, 4, 5, 3)), false);
    EXPECT_EQ(M().NumBouts.toInt(), remaining - 1);
    partner.partner = {4, 1, 3};  // the next hand-out: 1-3
    sheet->Activate();
    EXPECT_EQ(CurrentBout(), std::make_pair(5, 6));
    EXPECT_EQ(M().NumBouts.toInt(), remaining - 1);
    EXPECT_EQ(std::make_pair(M().NowRt, M().NowLt), std::make_pair(pool::test::kNames[4], pool::test::kNames[5]));
    EXPECT_EQ(std::make_pair(M().NextRt, M().NextLt), std::make_pair(pool::test::kNames[0], pool::test::kNames[2]));
}

// With 3-4 out on the partner, this strip's bout ends: the sheet names the bout the board now
// has, 5-1, under "This Strip", never the partner's; when 3-4's result comes back, its fencers are
// free again for "Next Up".
TEST_F(PartnerPoolResult, ThisStripNamesItsOwnBoutAndNextUpFollowsEachResult) {
    StartSixWith34OnThePartner();
    ASSERT_EQ(CurrentBout(), std::make_pair(1, 2));
    // A pair of boxes as one text: "right / left".
    const auto names = [](int right, int left) {
        return (right ? pool::test::kNames[right - 1] : QString()).toStdString() + " / " +
               (left ? pool::test::kNames[left - 1] : QString()).toStdString();
    };
    const auto boxes = [](const QString& right, const QString& left) {
        return right.toStdString() + " / " + left.toStdString();
    };
    const auto thisStrip = [&] { return boxes(M().NowRt, M().NowLt); };
    const auto doubleStrip = [&] { return boxes(M().NextRt, M().NextLt); };
    const auto nextUp = [&] { return boxes(M().HoleRt, M().HoleLt); };

    Fence(0, 5);
    EXPECT_EQ(Shown(), std::make_pair(5, 1));
    EXPECT_EQ(M().OnCaption, "This Strip:");
    EXPECT_EQ(thisStrip(), names(5, 1));
    EXPECT_EQ(doubleStrip(), names(3, 4));
    EXPECT_EQ(nextUp(), names(2, 6));

    // The link still names 3-4 as out while the result is written.
    pool::RecordPartnerResult(*sheet, SheetResult(Result(2, 3, 4, 5, 3)), false);
    EXPECT_EQ(thisStrip(), names(5, 1));
    EXPECT_EQ(doubleStrip(), names(0, 0));
    EXPECT_EQ(nextUp(), names(3, 6));
}

// With 3-4 out on the partner, this strip's bout ends and the sheet puts up 5-1 while the list's
// selection stays on the partner's 3-4. Skip This Bout skips 5-1, the bout up here, and puts up
// the first bout this strip may fence; when 5-1 is later fenced on the partner strip, it leaves the
// skipped bouts for good.
TEST_F(PartnerPoolResult, SkipTakesThisStripsBoutAndAResultTakesItOutOfTheSkipped) {
    StartSixWith34OnThePartner();
    Fence(0, 5);
    ASSERT_EQ(Shown(), std::make_pair(5, 1));
    const auto selected = [&] { return M().ToGo.Selected >= 0 ? M().ToGo.Entries[M().ToGo.Selected] : QString(); };

    sheet->SkipThisBout();
    EXPECT_EQ(M().Skipped.Entries, std::vector<QString>{"5-1"});
    EXPECT_TRUE(Listed("3-4"));
    EXPECT_EQ(Shown(), std::make_pair(2, 6));  // 3-6 shares fencer 3 with the partner's bout
    EXPECT_EQ(CurrentBout(), std::make_pair(2, 6));
    EXPECT_EQ(selected(), "2-6");

    partner.partner = {3, 5, 1};  // the next hand-out takes the skipped bout
    pool::RecordPartnerResult(*sheet, SheetResult(Result(3, 5, 1, 5, 2)), false);
    EXPECT_TRUE(M().Skipped.Entries.empty());
    EXPECT_FALSE(M().SkippedEnabled);
    EXPECT_EQ(M().ListCaption, "Bouts to Go");
    EXPECT_EQ(CurrentBout(), std::make_pair(2, 6));
    EXPECT_EQ(Shown(), std::make_pair(2, 6));
}

// A fencer of this strip's bout withdraws while 3-4 is out on the partner: the bout the sheet puts
// up under "This Strip", and on the board, shares no fencer with the partner's.
TEST_F(PartnerPoolResult, AfterAWithdrawalThisStripNamesNoBoutOfThePartnersFencers) {
    StartSixWith34OnThePartner();
    ASSERT_EQ(CurrentBout(), std::make_pair(1, 2));
    prompter.answers = {1, 2};  // remove ADAMS Anna, no black card
    sheet->Withdraw(0);
    ASSERT_NE(Competition().Fencers[0].Withdrawn, 0);
    const auto named = [&](const QString& name) { return name == M().NowRt || name == M().NowLt; };
    EXPECT_FALSE(named(pool::test::kNames[2]) || named(pool::test::kNames[3]))
        << M().NowRt.toStdString() << " / " << M().NowLt.toStdString();
    EXPECT_EQ(std::make_pair(M().NowRt, M().NowLt), std::make_pair(pool::test::kNames[1], pool::test::kNames[5]));
    EXPECT_EQ(Shown(), std::make_pair(2, 6));
}

// This strip waits with nothing to fence (its list position on the first entry, the partner's
// 3-4); the partner's result takes that entry away: the position stays on the first entry, now
// the bout this strip takes up, and the sheet selects it.
TEST_F(PartnerPoolResult, AResultAtTheListPositionLeavesItOnTheEntryAfter) {
    WriteOrderFile(4, "1,2\r\n3,4\r\n1,3\r\n2,4\r\n1,4\r\n2,3\r\n");
    installed.emplace(&partner);
    StartPool(4);
    partner.partner = {2, 3, 4};
    partner.answer.Wait = true;  // every open bout shares a fencer with 3-4
    Fence(0, 5);
    ASSERT_EQ(M().ToGo.Entries.front(), "3-4");
    ASSERT_EQ(competition::Counts().BoutListIndex, 0);
    partner.partner = {};
    pool::RecordPartnerResult(*sheet, SheetResult(Result(2, 3, 4, 5, 3)), true);
    EXPECT_EQ(competition::Counts().BoutListIndex, 0);
    EXPECT_EQ(CurrentBout(), std::make_pair(1, 3));
    sheet->Show();
    sheet->Activate();
    ASSERT_GE(M().ToGo.Selected, 0);
    EXPECT_EQ(M().ToGo.Entries[M().ToGo.Selected], "1-3");
    EXPECT_EQ(CurrentBout(), std::make_pair(1, 3));
}

TEST_F(PartnerPoolResult, AResultForARowNoLongerOpenChangesNothing) {
    StartPool(5);
    const auto before = CompetitionData().Pool;
    pool::RecordPartnerResult(*sheet, SheetResult(Result(5, 2, 3, 5, 2)), false);  // fencers the other way round
    pool::RecordPartnerResult(*sheet, SheetResult(Result(0, 3, 2, 5, 2)), false);
    pool::RecordPartnerResult(*sheet, SheetResult(Result(11, 3, 2, 5, 2)), false);
    EXPECT_EQ(CompetitionData().Pool, before);
    pool::RecordPartnerResult(*sheet, SheetResult(Result(5, 3, 2, 5, 2)), false);
    const auto once = CompetitionData().Pool;
    pool::RecordPartnerResult(*sheet, SheetResult(Result(5, 3, 2, 1, 5)), false);  // the same bout again
    EXPECT_EQ(CompetitionData().Pool, once);
}

TEST_F(PartnerPoolResult, AWaitingMasterGetsTheFirstOpenBoutAndTheLastResultEndsThePool) {
    StartPool(3);  // 2-1, 3-1, 3-2
    Order()[0][0] = Order()[0][1] = -1;
    Order()[1][0] = Order()[1][1] = -1;
    const pool::PartnerResultOutcome last = pool::RecordPartnerResult(*sheet, SheetResult(Result(3, 3, 2, 4, 5)), true);
    EXPECT_TRUE(last.PoolComplete);
    EXPECT_FALSE(last.MasterResumed);
    EXPECT_TRUE(M().FinalizeEnabled);

    StartPool(3);
    Order()[0][0] = Order()[0][1] = -1;
    const pool::PartnerResultOutcome resumed =
        pool::RecordPartnerResult(*sheet, SheetResult(Result(3, 3, 2, 4, 5)), true);
    EXPECT_TRUE(resumed.MasterResumed);
    EXPECT_FALSE(resumed.PoolComplete);
    EXPECT_EQ(competition::Counts().CurrentPoolBout, 2);
    EXPECT_EQ(Shown(), std::make_pair(3, 1));
}

// The partner's result of the bout on this strip's board (taken back when a link was lost, and not
// begun here) takes its place: the board moves on to the first open bout, and at the pool's end the
// sheet comes up with Make Final.
TEST_F(PartnerPoolResult, AResultOfTheBoutOnTheBoardTakesItsPlaceThere) {
    StartPool(3);  // 2-1, 3-1, 3-2
    ASSERT_EQ(CurrentBout(), std::make_pair(2, 1));
    const pool::PartnerResultOutcome first = pool::RecordPartnerResult(*sheet, SheetResult(Result(1, 2, 1, 5, 2)), false);
    EXPECT_TRUE(first.Recorded);
    EXPECT_EQ(competition::Counts().CurrentPoolBout, 2);
    EXPECT_EQ(Shown(), std::make_pair(3, 1));
    EXPECT_EQ(Order()[0][0], -1);

    Order()[1][0] = Order()[1][1] = -1;  // 3-1 fenced here meanwhile
    competition::Counts().CurrentPoolBout = 3;
    const pool::PartnerResultOutcome last = pool::RecordPartnerResult(*sheet, SheetResult(Result(3, 3, 2, 2, 5)), false);
    EXPECT_TRUE(last.PoolComplete);
    EXPECT_TRUE(M().FinalizeEnabled);
    EXPECT_EQ(competition::Counts().CurrentPoolBout, 4) << "the board still holds the bout recorded";
}

// A waiting master takes up the first open bout when a partner's result comes back (or its link is
// lost), though its list had another chosen: the sheet coming up afterwards keeps the bout on the
// board, whose touches are that bout's, instead of putting the list's choice there.
TEST_F(PartnerPoolResult, ABoutTakenUpByAWaitingMasterStaysWhenTheSheetComesUp) {
    StartPool(5);  // 2-1, 3-1, 4-1, 5-1, 3-2, ...
    ChooseAt(3);
    ASSERT_EQ(CurrentBout(), std::make_pair(5, 1));
    ASSERT_TRUE(pool::RecordPartnerResult(*sheet, SheetResult(Result(5, 3, 2, 5, 2)), true).MasterResumed);
    ASSERT_EQ(CurrentBout(), std::make_pair(2, 1));
    sheet->Show();
    sheet->Activate();
    EXPECT_EQ(CurrentBout(), std::make_pair(2, 1)) << "the sheet put its list's choice on the board";
    EXPECT_EQ(Shown(), std::make_pair(2, 1));
}

}  // namespace
}  // namespace kaq::doublestrip
