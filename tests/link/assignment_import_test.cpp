/*
 * Feeds hand-made match lists to PoolFromAssignment and DEFromAssignment and checks the
 * competition that comes out: fencer numbers, bout order, results, withdrawals and size. Match
 * builds one received match, Input wraps a list of them with a temporary folder, and Order puts
 * pool order files into that folder. An order file has to be written before the import call that
 * is meant to read it.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "link/assignment_import_pool.h"
#include "link/cyrano_message.h"

namespace kaq::link {
namespace {

// A match: right id and status, left id and status, scores.
CyranoRecord Match(const QString& right, const QString& left, const QString& rs = "U", const QString& ls = "U",
                   const QString& rScore = "", const QString& lScore = "") {
    CyranoRecord r;
    Field(r.RightFencer, F::Id) = right;
    Field(r.RightFencer, F::Name) = right.toUpper() + " Ann";
    Field(r.RightFencer, F::Status) = rs;
    Field(r.RightFencer, F::Score) = rScore;
    Field(r.LeftFencer, F::Id) = left;
    Field(r.LeftFencer, F::Name) = left.toUpper() + " Bob";
    Field(r.LeftFencer, F::Status) = ls;
    Field(r.LeftFencer, F::Score) = lScore;
    return r;
}

class AssignmentImportTest : public ::testing::Test {
protected:
    // Written without text mode, so the \r\n of the tests reaches the importer as it stands. QFile
    // closes when the helper returns, which completes the file before the import runs.
    void Order(const char* name, const char* text) {
        QFile f(dir_.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    AssignmentInput Input(std::vector<CyranoRecord> matches) {
        AssignmentInput in;
        in.Matches = std::move(matches);
        in.OrderFolder = dir_.path();
        return in;
    }
    // gtest builds a new fixture object for each test, so order files do not carry over to the
    // next test. Within one test they pile up.
    QTemporaryDir dir_;
};

// Right-left: A-B, C-D, A-C, B-D, A-D, B-C.
std::vector<CyranoRecord> PoolOfFour() {
    return {Match("A", "B"), Match("C", "D"), Match("A", "C"), Match("B", "D"), Match("A", "D"), Match("B", "C")};
}

// A file line is right,left. With 402, A-B against 2,1 makes A 2 and B 1, C-D against 4,3 makes C
// 4 and D 3, and the other four lines agree. The fifth line of 400 is 4,1 where A-D needs 1,4, so
// 400 is passed over.
TEST_F(AssignmentImportTest, TheFirstFittingOrderNumbersTheFencers) {
    Order("poolorder400.kaq", "1,2\r\n3,4\r\n1,3\r\n2,4\r\n4,1\r\n2,3\r\n");  // does not fit
    Order("poolorder402.kaq", "2,1\r\n4,3\r\n2,4\r\n1,3\r\n2,3\r\n1,4\r\n");  // fits; 401 is missing
    const NewCompetition n = PoolFromAssignment(Input(PoolOfFour()));
    ASSERT_EQ(n.Effect, ImportEffect::Replace);
    EXPECT_EQ(n.FencerCount, 4);
    // ImportFencerIds is indexed by fencer number from 1, Fencers from 0: fencer 2 (A) is
    // ImportFencerIds[2] and Fencers[1].
    EXPECT_EQ(n.ImportFencerIds[2], "A");
    EXPECT_EQ(n.ImportFencerIds[1], "B");
    EXPECT_EQ(n.ImportFencerIds[4], "C");
    EXPECT_EQ(n.ImportFencerIds[3], "D");
    EXPECT_EQ(n.Fencers[1].FTFencerID, "A");
    EXPECT_EQ(n.Fencers[1].LastName, "A");
    // The bouts stay in the received order.
    EXPECT_EQ(n.OrderLines, (QStringList{"2-1", "4-3", "2-4", "1-3", "2-3", "1-4"}));
    EXPECT_EQ(n.BoutResults[6].BoutNumber, 6);
}

TEST_F(AssignmentImportTest, WithoutAFittingOrderIdsAreNumberedAsFirstMet) {
    Order("poolorder400.kaq", "1,2\r\n3,4\r\n1,3\r\n2,4\r\n4,1\r\n2,3\r\n");
    NewCompetition n = PoolFromAssignment(Input(PoolOfFour()));
    EXPECT_EQ(n.OrderLines, (QStringList{"1-2", "3-4", "1-3", "2-4", "1-4", "2-3"}));
    // A candidate that fits but gives two ids one number: the later id takes a free one.
    Order("poolorder300.kaq", "1,2\r\n1,3\r\n2,3\r\n");
    n = PoolFromAssignment(Input({Match("A", "B"), Match("C", "A")}));
    EXPECT_EQ(n.FencerCount, 3);
    EXPECT_EQ(n.OrderLines, (QStringList{"1-2", "3-1"}));
}

TEST_F(AssignmentImportTest, OnlyAVictoryMarksABoutFenced) {
    // A, B and C become 1, 2 and 3. A-B has a V and drops out of OrderLines; B-C has scores but no
    // winner (D on both sides), so it is still to fence.
    const NewCompetition n = PoolFromAssignment(
        Input({Match("A", "B", "V", "D", "5", "3"), Match("C", "A", "D", "U"), Match("B", "C", "D", "D", "4", "4")}));
    EXPECT_EQ(n.PoolBoutsDone, 1);
    EXPECT_EQ(n.OrderLines, (QStringList{"3-1", "2-3"}));
    // Order counts bouts from 0 and BoutResults from 1, so this line and the next two look at the
    // same bout.
    EXPECT_EQ(n.Order[0][0], -1);
    EXPECT_EQ(n.BoutResults[1].RightScore, 5);
    EXPECT_EQ(n.BoutResults[1].RightWon, -1);
    EXPECT_EQ(n.BoutResults[3].LeftScore, 4);

    // A V on the left counts like one on the right, so both bouts are over and nothing is left to
    // load.
    const NewCompetition done = PoolFromAssignment(Input({Match("A", "B", "V", "D"), Match("C", "A", "D", "V")}));
    EXPECT_EQ(done.Effect, ImportEffect::ClearOnly);
    EXPECT_EQ(done.AssignedText, "All Bouts Complete");
    EXPECT_EQ(done.CyranoState, LinkState::Waiting);
}

TEST_F(AssignmentImportTest, AWithdrawalOrExclusionInAnyMatchCountsOnEitherSide) {
    const struct {
        const char* name;
        std::vector<CyranoRecord> matches;
        std::int16_t withdrawnA, blackA;
    } cases[] = {
        {"left, last", {Match("B", "C"), Match("B", "A", "U", "A")}, -1, 0},
        {"right, last", {Match("B", "C"), Match("A", "B", "A", "U")}, -1, 0},
        {"right, earlier", {Match("A", "B", "A", "U"), Match("C", "A")}, -1, 0},
        {"excluded on the right", {Match("A", "B", "E", "U"), Match("C", "A")}, -1, -1},
        {"neither", {Match("A", "B", "V", "D"), Match("C", "A")}, 0, 0},
    };
    for (const auto& c : cases) {
        const NewCompetition n = PoolFromAssignment(Input(c.matches));
        int slot = -1;
        // The slot depends on when A is first met: after B-C, B-A it is the third fencer, slot 2.
        // Slots from FencerCount on are left out of the search.
        for (int i = 0; i < 16; ++i)
            if (n.Fencers[i].FTFencerID == "A" && i < n.FencerCount) slot = i;
        ASSERT_GE(slot, 0) << c.name;
        EXPECT_EQ(n.Fencers[slot].Withdrawn, c.withdrawnA) << c.name;
        EXPECT_EQ(n.Fencers[slot].BlackCard, c.blackA) << c.name;
    }
}

TEST_F(AssignmentImportTest, SizeIsTheNumberOfDistinctFencers) {
    const struct {
        const char* name;
        std::vector<CyranoRecord> matches;
        bool protocol;
        ImportEffect effect;
        int fencers;
    } cases[] = {
        {"partial pool of five", {Match("A", "B"), Match("C", "D"), Match("E", "A")}, false, ImportEffect::Replace, 5},
        {"one match", {Match("A", "B")}, false, ImportEffect::Replace, 2},
        {"protocol takes the first match only", {Match("X", "Y"), Match("Z", "W")}, true, ImportEffect::Replace, 2},
        {"no match", {}, false, ImportEffect::Nothing, 0},
        {"one fencer only", {Match("A", "A")}, false, ImportEffect::Nothing, 0},
    };
    for (const auto& c : cases) {
        AssignmentInput in = Input(c.matches);
        // With Protocol set the second match is ignored, so a list with four ids still gives two
        // fencers and the one bout 1-2.
        in.Protocol = c.protocol;
        const NewCompetition n = PoolFromAssignment(in);
        EXPECT_EQ(n.Effect, c.effect) << c.name;
        EXPECT_EQ(n.FencerCount, c.fencers) << c.name;
        if (c.protocol) {
            EXPECT_EQ(n.OrderLines, QStringList{"1-2"});
        }
    }
    std::vector<CyranoRecord> many;
    // Nine matches with no id in common make 18 fencers, two over the limit. The import is then
    // refused as a whole, not cut down to 16.
    for (int i = 0; i < 9; ++i) many.push_back(Match(QString("R%1").arg(i), QString("L%1").arg(i)));
    const NewCompetition n = PoolFromAssignment(Input(many));
    EXPECT_EQ(n.Effect, ImportEffect::Nothing);
    EXPECT_EQ(n.Notices, QStringList{"Too many fencers! 16 is the maximum."});
}

TEST_F(AssignmentImportTest, ADEBoutPutsTheRightFencerFirst) {
    // The fencers come from Current (R-L), not from the list (A-B). The list goes to
    // CyranoMatches, but with Protocol set Current takes its place there.
    AssignmentInput in = Input({Match("A", "B")});
    in.Mode = CompetitionMode::DirectElimination;
    in.Current = Match("R", "L", "U", "A");
    NewCompetition n = DEFromAssignment(in);
    EXPECT_EQ(n.FencerCount, 2);
    EXPECT_EQ(n.Fencers[0].FTFencerID, "R");
    EXPECT_EQ(n.Fencers[1].FTFencerID, "L");
    EXPECT_EQ(n.Fencers[1].Withdrawn, -1);
    ASSERT_TRUE(n.CyranoMatches);
    EXPECT_EQ(Field((*n.CyranoMatches)[0].RightFencer, F::Id), "A");
    in.Protocol = true;
    n = DEFromAssignment(in);
    ASSERT_TRUE(n.CyranoMatches);
    EXPECT_EQ(Field((*n.CyranoMatches)[0].RightFencer, F::Id), "R");
}

}  // namespace
}  // namespace kaq::link
