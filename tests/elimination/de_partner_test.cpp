// Tableau bouts fenced on a partner strip: their results taken into the master's tableau.
#include "de_fixture.h"

namespace kaq::elimination::test {
namespace {

// A master with one tableau bout out on its partner strip.
class PartnerOut final : public DoubleStrip {
public:
    SheetBout out;
    bool LinkActive() override { return true; }
    SheetBout PartnerBout() override { return out; }
};

class DePartnerTest : public DeTest {
protected:
    PartnerOut partner;
    ScopedProvider<DoubleStrip> installed{&partner};
};

TEST_F(DePartnerTest, AResultIsRecordedOnceAndItsWinnerMovesOn) {
    partner.out = {2, 5, 4};
    Start(8);
    ASSERT_EQ(Counts().DE8BoutNumber, 1);
    const sheets::PartnerBoutResult result{8, 2, 5, 4, 15, 11, true, false};
    ASSERT_TRUE(de->RecordPartnerResult(result));
    const DEBoutRecord& r = Data().DE8Bouts[2];
    EXPECT_EQ(Field(r, BoutNumber), 2);
    EXPECT_EQ(Field(r, RightFencer), 5);
    EXPECT_EQ(Field(r, LeftFencer), 4);
    EXPECT_EQ(Field(r, RightScore), 15);
    EXPECT_EQ(Field(r, LeftScore), 11);
    EXPECT_EQ(Field(r, RightWon), -1);
    EXPECT_EQ(Field(r, LeftWon), 0);
    EXPECT_EQ(Name(8, 1, 1), kNames[4]);   // the semi-final slot of bout 2's winner
    EXPECT_EQ(Counts().DE8BoutNumber, 1);  // the master's own bout stays on its board
    EXPECT_EQ(Shown(), std::make_pair(1, 8));

    // The same result again, or the other way round, is refused and changes nothing.
    EXPECT_FALSE(de->RecordPartnerResult(result));
    EXPECT_FALSE(de->RecordPartnerResult({8, 2, 5, 4, 3, 15, false, true}));
    EXPECT_EQ(Field(Data().DE8Bouts[2], RightScore), 15);
    EXPECT_EQ(Name(8, 1, 1), kNames[4]);
}

TEST_F(DePartnerTest, AResultThatDoesNotFitTheTableauIsRefused) {
    Start(8);
    struct Case {
        const char* what;
        sheets::PartnerBoutResult result;
    };
    const Case cases[] = {
        {"fencers of another bout", {8, 2, 4, 5, 15, 11, true, false}},
        {"the other table", {16, 2, 5, 4, 15, 11, true, false}},
        {"no bout", {8, 0, 5, 4, 15, 11, true, false}},
        {"past the table", {8, 8, 5, 4, 15, 11, true, false}},
        {"both won", {8, 2, 5, 4, 15, 11, true, true}},
        {"neither won", {8, 2, 5, 4, 15, 11, false, false}},
        {"a semi-final before its fencers are known", {8, 5, 1, 5, 15, 11, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(de->RecordPartnerResult(c.result));
        EXPECT_FALSE(Decided(Data().DE8Bouts[2]));
        EXPECT_FALSE(Decided(Data().DE8Bouts[5]));
    }
}

TEST_F(DePartnerTest, AMasterWaitingForThePartnersBoutFencesTheNextOneAtOnce) {
    partner.out = {2, 5, 4};
    Start(8);
    for (int k = 0; k < 4; ++k) Fence(10, 15);  // bouts 1, 3, 4 and 6
    ASSERT_EQ(Counts().DE8BoutNumber, 0);       // bout 5 waits for the partner's quarter-final
    ASSERT_EQ(Shown(), std::make_pair(0, 0));
    ASSERT_TRUE(de->RecordPartnerResult({8, 2, 5, 4, 9, 15, false, true}));
    EXPECT_EQ(Counts().DE8BoutNumber, 5);
    EXPECT_EQ(Shown(), std::make_pair(1, 4));
}

// The partner's result of the bout on this strip's board (taken back when a link was lost, and not
// begun here) takes its place: the board moves on to the next bout, and the result stays as the
// partner fenced it when that bout ends.
TEST_F(DePartnerTest, AResultOfTheBoutOnTheBoardTakesItsPlaceThere) {
    Start(8);
    ASSERT_EQ(Counts().DE8BoutNumber, 1);
    ASSERT_EQ(Shown(), std::make_pair(1, 8));
    ASSERT_TRUE(de->RecordPartnerResult({8, 1, 1, 8, 15, 9, true, false}));
    EXPECT_EQ(Counts().DE8BoutNumber, 2);
    EXPECT_EQ(Shown(), std::make_pair(5, 4));
    Fence(10, 15);  // bout 2
    const DEBoutRecord& r = Data().DE8Bouts[1];
    EXPECT_EQ(Field(r, RightScore), 15);
    EXPECT_EQ(Field(r, LeftScore), 9);
    EXPECT_EQ(Field(r, RightWon), -1);
    EXPECT_EQ(Name(8, 1, 0), kNames[0]);
}

TEST_F(DePartnerTest, TheWinnerOfAnOpeningBoutOfSixteenTakesHisSlot) {
    partner.out = {2, 9, 8};
    Start(16);
    ASSERT_EQ(Counts().DE16BoutNumber, 1);
    ASSERT_TRUE(de->RecordPartnerResult({16, 2, 9, 8, 12, 15, false, true}));
    EXPECT_EQ(Name(16, 1, 1), kNames[7]);
    EXPECT_EQ(Field(Data().DE16Bouts[2], LeftWon), -1);
    Fence(10, 15);  // bout 1
    EXPECT_EQ(Counts().DE16BoutNumber, 3);
}

}  // namespace
}  // namespace kaq::elimination::test
