// The hand-out of a pool's bouts between a master strip and its partner, as the pool's
// completed bouts reach it.
#include <gtest/gtest.h>

#include "core/kaq_state.h"
#include "doublestrip/double_strip_provider.h"
#include "doublestrip/hand_out.h"

namespace kaq::doublestrip::test {
namespace {

// A pool of four: 2-1 3-1 4-1 3-2 4-2 4-3, the bouts still open given by row.
BoutDone Done(std::initializer_list<int> openRows, int nextRow) {
    // Each row holds its own number and then the two fencers, so row 4 is the bout 3-2. Rows count
    // from 1 and sit at index r - 1.
    const SheetBout rows[] = {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {4, 3, 2}, {5, 4, 2}, {6, 4, 3}};
    BoutDone done;
    for (int r : openRows) done.OpenBouts.push_back(rows[r - 1]);
    // A nextRow of 0 leaves Next as BoutDone sets it up, for a strip given no bout of its own.
    if (nextRow > 0) done.Next = rows[nextRow - 1];
    return done;
}

// The competition state is reached through a global call, so it is reset before and after each
// test to keep names from leaking into others.
class HandOutTest : public ::testing::Test {
protected:
    HandOut hand;
    void SetUp() override {
        Competition() = CompetitionState{};
        const char* names[] = {"ADAMS Anna", "BROWN Beth", "CLARK Cleo", "DAVIS Dana"};
        // Fencer n of the pool is at index n - 1: a notice naming DAVIS and CLARK means the bout
        // 4-3.
        for (int i = 0; i < 4; ++i) Competition().Fencers[i].DisplayName = names[i];
        HandOutState& s = hand.State();
        s.Active = true;
        s.PartnerStrip = "A1";
        s.TargetStrip = "B2";
    }
    void TearDown() override { Competition() = CompetitionState{}; }
};

TEST_F(HandOutTest, ACompletedBoutIsAnsweredWithTheHandOutsNotices) {
    struct Case {
        const char* name;
        bool active;
        bool partnerWaiting;
        SheetBout partner;
        BoutDone done;
        QStringList notices;
        bool wait;
        bool ended;
    };
    // In the second case this strip's next is 2-1; of the other open rows, 3-2 shares fencer 2,
    // which leaves 4-3 for the partner. In the last, next is 3-2 and the only other open bout,
    // 4-2, shares fencer 2.
    const Case cases[] = {
        {"a strip on its own", false, false, {}, Done({2, 3, 4}, 0), {}, false, false},
        {"the partner waits: it gets the first bout free of this strip's", true, true, {}, Done({1, 4, 6}, 1),
         {"Double Strip: DAVIS Dana VS CLARK Cleo on Strip A1"}, false, false},
        {"no bout here beside the partner's: this strip waits", true, false, {3, 4, 1}, Done({4, 5, 6}, 0),
         {"Double Strip: Must Wait for Bout on Strip B2"}, true, false},
        {"every bout left shares a fencer with this strip's next: the hand-out ends", true, false, {},
         Done({4, 5}, 4),
         {"Double Strip: No more double strip bouts to Strip B2"}, false, true},
    };
    for (const Case& c : cases) {
        // The cases share one HandOut, so the names, Active and strips are set again for each.
        // MasterWaiting is not: the wait set by the third case is still there when the fourth runs
        // and must be cleared by the call.
        SetUp();
        HandOutState& s = hand.State();
        s.Active = c.active;
        s.PartnerWaiting = c.partnerWaiting;
        s.Partner = c.partner;
        const HandOutAnswer answer = hand.BoutCompleted(c.done);
        EXPECT_EQ(answer.Notices, c.notices) << c.name;
        EXPECT_EQ(answer.Wait, c.wait) << c.name;
        EXPECT_EQ(answer.HandOutEnded, c.ended) << c.name;
        EXPECT_EQ(s.MasterWaiting, c.wait) << c.name;
        if (!c.notices.isEmpty()) EXPECT_EQ(answer.Caption, "Double Strip Alert") << c.name;
        EXPECT_FALSE(s.PartnerWaiting) << c.name;
    }
}

TEST_F(HandOutTest, ThePoolsEndStopsThePartnerUnlessATableauFollows) {
    hand.State().NoMoreBouts = true;
    hand.CompetitionFinished(true);
    EXPECT_TRUE(hand.State().Active);
    EXPECT_FALSE(hand.State().NoMoreBouts);
    EXPECT_EQ(hand.State().TargetStrip, "B2");
    // Runs on the state the first call left, so Active going false here is due to the argument
    // alone.
    hand.CompetitionFinished(false);
    EXPECT_FALSE(hand.State().Active);
}

TEST(DoubleStripProviderTest, OnItsOwnAStripIsAnsweredAsAlone) {
    DoubleStripProvider provider;
    EXPECT_FALSE(provider.LinkActive());
    const HandOutAnswer answer = provider.BoutCompleted(Done({2, 3}, 0));
    EXPECT_TRUE(answer.Notices.isEmpty());
    EXPECT_FALSE(answer.Wait);
    EXPECT_FALSE(answer.HandOutEnded);
    // Row 0 means no bout, as rows count from 1.
    EXPECT_EQ(provider.PartnerBout().Row, 0);
}

}  // namespace
}  // namespace kaq::doublestrip::test
