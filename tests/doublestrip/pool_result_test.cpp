#include <gtest/gtest.h>

#include "doublestrip/pool_result.h"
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
    bool Listed(const QString& entry) const {
        const auto& e = M().ToGo.Entries;
        return std::find(e.begin(), e.end(), entry) != e.end();
    }
};

TEST_F(PartnerPoolResult, GoesIntoTheListsTheResultsTheGridAndTheOrder) {
    StartPool(5);
    ASSERT_TRUE(Listed("3-2"));
    const int toGo = pool::PoolBoutsToGo();
    RecordPoolResult(*sheet, Result(5, 3, 2, 5, 2), false);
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

TEST_F(PartnerPoolResult, AResultForARowNoLongerOpenChangesNothing) {
    StartPool(5);
    const auto before = CompetitionData().Pool;
    RecordPoolResult(*sheet, Result(5, 2, 3, 5, 2), false);  // fencers the other way round
    RecordPoolResult(*sheet, Result(0, 3, 2, 5, 2), false);
    RecordPoolResult(*sheet, Result(11, 3, 2, 5, 2), false);
    EXPECT_EQ(CompetitionData().Pool, before);
    RecordPoolResult(*sheet, Result(5, 3, 2, 5, 2), false);
    const auto once = CompetitionData().Pool;
    RecordPoolResult(*sheet, Result(5, 3, 2, 1, 5), false);  // the same bout again
    EXPECT_EQ(CompetitionData().Pool, once);
}

TEST_F(PartnerPoolResult, AWaitingMasterGetsTheFirstOpenBoutAndTheLastResultEndsThePool) {
    StartPool(3);  // 2-1, 3-1, 3-2
    Order()[0][0] = Order()[0][1] = -1;
    Order()[1][0] = Order()[1][1] = -1;
    const PoolResultOutcome last = RecordPoolResult(*sheet, Result(3, 3, 2, 4, 5), true);
    EXPECT_TRUE(last.PoolComplete);
    EXPECT_FALSE(last.MasterResumed);
    EXPECT_TRUE(M().FinalizeEnabled);

    StartPool(3);
    Order()[0][0] = Order()[0][1] = -1;
    const PoolResultOutcome resumed = RecordPoolResult(*sheet, Result(3, 3, 2, 4, 5), true);
    EXPECT_TRUE(resumed.MasterResumed);
    EXPECT_FALSE(resumed.PoolComplete);
    EXPECT_EQ(pool::Counts().CurrentPoolBout, 2);
    EXPECT_EQ(Shown(), std::make_pair(3, 1));
}

}  // namespace
}  // namespace kaq::doublestrip
