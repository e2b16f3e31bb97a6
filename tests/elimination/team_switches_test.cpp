/*
 * Checks that exchanging the teams' sides or their numbers in mid-relay changes what it should and
 * nothing else, and that a custom relay order is taken only when its file is whole. The switch
 * tests share one path: start a match, fence up to a bout, take a Snapshot, switch, and compare it
 * with a second one. Where a test switches twice, the starting state must come back. The
 * custom-order tests write their file first, because it is read when the order is loaded.
 */
#include "team_fixture.h"

namespace kaq::elimination::test {
namespace {

// Everything a switch touches, to compare before and after.
struct Snapshot {
    QStringList list;
    std::array<QString, 4> nameA, nameB;
    std::array<QString, 16> fencerNames;
    QString pair, upA, upB, nextA, nextB;
    bool frameALeft, swapped, switched;
    unsigned colourA, colourB;
    int left, right, cardLeft, cardRight;
    std::optional<Side> priority;
    std::pair<int, int> shown;
    // The comparison covers each member, and the plain int and bool members have no initial value,
    // so a field added here must also be filled in Take().
    bool operator==(const Snapshot&) const = default;
};

class Switches : public TeamTest {
public:
    Snapshot Take() const {
        Snapshot s;
        s.list = List();
        s.nameA = M().NameA;
        s.nameB = M().NameB;
        for (int i = 0; i < 16; ++i) s.fencerNames[i] = Competition().Fencers[i].DisplayName;
        s.pair = M().RoundPair;
        s.upA = M().TeamAUp, s.upB = M().TeamBUp, s.nextA = M().TeamANext, s.nextB = M().TeamBNext;
        s.frameALeft = M().FrameALeft, s.swapped = S().TeamSidesSwapped, s.switched = S().TeamNumbersSwitched;
        s.colourA = M().ScoreColourA, s.colourB = M().ScoreColourB;
        const auto& b = engine::Bout();
        s.left = b.ScoreLeft, s.right = b.ScoreRight, s.cardLeft = b.CardLeft, s.cardRight = b.CardRight;
        s.priority = b.Priority;
        s.shown = Shown();
        return s;
    }
    // Relay bouts fenced until `bout` is up, each won by team B at its target.
    void FenceTo(int bout) {
        // The scores run on through the relay: FenceTo(3) fences 5-4 and then 10-9, which leaves
        // bout 3 up. FenceTo(1) fences nothing.
        for (int k = 1; k < bout; ++k) Fence(5 * k, 5 * k - 1);
    }
};

TEST_F(Switches, SideSwitchTwiceIsTheIdentityAtEveryBout) {
    for (int bout = 1; bout <= 9; ++bout) {
        SCOPED_TRACE(bout);
        // Set up again for each bout, on top of the framework's own call, so that no scores or
        // switches carry over from the bout before.
        SetUp();
        Start();
        FenceTo(bout);
        // A card and the priority on one side only make the exchange visible even at bout 1, where
        // no score has been fenced yet.
        engine::Bout().CardLeft = 1;
        engine::Bout().Priority = Side::Left;
        const Snapshot before = Take();
        match.SwitchTeamSides();
        const Snapshot once = Take();
        EXPECT_TRUE(once.swapped);
        EXPECT_TRUE(once.frameALeft);
        EXPECT_EQ(once.list[bout - 1], ReversedPair(before.list[bout - 1]));
        EXPECT_EQ(once.left, before.right);
        EXPECT_EQ(once.cardRight, 1);
        EXPECT_EQ(once.priority, Side::Right);
        EXPECT_EQ(once.shown, std::make_pair(before.shown.second, before.shown.first));
        EXPECT_EQ(once.upA, before.upA);
        EXPECT_EQ(once.colourA, kTeamBColour);
        match.SwitchTeamSides();
        EXPECT_EQ(Take(), before);
    }
}

TEST_F(Switches, SideSwitchWhileRestoringOnlyTurnsTheSheet) {
    Start();
    FenceTo(3);
    const Snapshot before = Take();
    // The flag must be up before the switch: without it the same call exchanges the scores and the
    // priority too, as the test before this one expects.
    MainModule().RestoringStatus = true;
    match.SwitchTeamSides();
    const Snapshot after = Take();
    EXPECT_TRUE(after.frameALeft);
    EXPECT_EQ(after.colourA, kTeamBColour);
    EXPECT_EQ(after.list, before.list);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.right, before.right);
    EXPECT_EQ(after.priority, before.priority);
}

TEST_F(Switches, NumberSwitchKeepsThePairAndLosesNoName) {
    for (int bout = 1; bout <= 9; ++bout) {
        SCOPED_TRACE(bout);
        SetUp();
        Start();
        FenceTo(bout);
        const Snapshot before = Take();
        match.SwitchTeamNumbers();
        const Snapshot once = Take();
        EXPECT_TRUE(once.switched);
        EXPECT_EQ(once.pair, ReversedPair(before.pair));
        // The current fencers are still up, and still behind their records.
        const auto members = MembersOfPair(once.pair, false);
        // Leave the test here if the pair cannot be read, because the members are dereferenced
        // next without another check.
        ASSERT_TRUE(members);
        const int boxA = *BoxOfMember(Team::A, members->MemberA, true);
        const int boxB = *BoxOfMember(Team::B, members->MemberB, true);
        EXPECT_EQ(M().NameA[boxA], before.upA);
        EXPECT_EQ(M().NameB[boxB], before.upB);
        // FencerOfBox counts from 1 and the Fencers array from 0, hence the step down by one.
        EXPECT_EQ(Competition().Fencers[FencerOfBox(Team::A, boxA) - 1].DisplayName, before.upA);
        EXPECT_EQ(Competition().Fencers[FencerOfBox(Team::B, boxB) - 1].DisplayName, before.upB);
        // Every name is still in one of its team's boxes.
        auto sorted = [](std::array<QString, 4> names) {
            std::sort(names.begin(), names.end());
            return names;
        };
        EXPECT_EQ(sorted(once.nameA), sorted(before.nameA));
        EXPECT_EQ(sorted(once.nameB), sorted(before.nameB));
        match.SwitchTeamNumbers();
        EXPECT_EQ(Take(), before);
    }
}

TEST_F(Switches, NumberSwitchRenumbersPlaceholdersOnly) {
    // The names fill team A's first three boxes, then team B's, then the fourth box of each.
    // Fencer 2 and Fencer 5 hold the same place in their teams and trade numbers, 2 + 3 = 5, while
    // Fencer A has no number and stays.
    Start(Format::Relay, {"A1 Ada", "Fencer 2", "A3 Cy", "B4 Dov", "Fencer 5", "B6 Fay", "Fencer A", ""});
    match.SwitchTeamNumbers();
    EXPECT_EQ(M().NameA[1], "Fencer 5");
    EXPECT_EQ(M().NameB[1], "Fencer 2");
    EXPECT_EQ(M().NameA[3], "Fencer A");
    match.SwitchTeamNumbers();
    EXPECT_EQ(M().NameA[1], "Fencer 2");
    EXPECT_EQ(M().NameB[1], "Fencer 5");
}

TEST_F(Switches, MatchGoesOnAfterBothSwitches) {
    Start();
    FenceTo(4);
    const Snapshot before = Take();
    match.SwitchTeamSides();
    match.SwitchTeamNumbers();
    Fence(20, 18);  // bout 4 goes on in the new numbering: team B on the right now
    // The first argument of Fence is the left score, so 18 is team B's. The record must name the
    // two who were up before the switches.
    EXPECT_EQ(Record(4).ScoreB, 18);
    EXPECT_EQ(Record(4).FencerNameB, before.upB);
    EXPECT_EQ(Record(4).FencerNameA, before.upA);
    EXPECT_EQ(M().TeamBUp, "B4 Dov");  // bout 5, "4-3" in the usual numbering
    EXPECT_EQ(M().TeamAUp, "A3 Cy");
    // The board shows those two, team A's on the left.
    EXPECT_EQ(Competition().Fencers[Shown().first - 1].DisplayName, "B4 Dov");
    EXPECT_EQ(Competition().Fencers[Shown().second - 1].DisplayName, "A3 Cy");
}

TEST_F(Switches, RelayOrderLoadsInTheSidesAndNumberingInForce) {
    Start();
    match.SwitchTeamSides();
    match.LoadTeamOrder();
    EXPECT_EQ(List(), BuiltInRelayOrder(true));
    match.SwitchTeamNumbers();
    match.LoadTeamOrder();
    // Either switch turns the pairs round, so with both in force the turns cancel out.
    EXPECT_EQ(List(), BuiltInRelayOrder(false));
}

TEST_F(Switches, DamagedCustomOrderIsRefusedWithANotice) {
    struct Case {
        QByteArray file;
        QStringList expected;
        bool told;
    };
    const QStringList custom{"4-1", "5-2", "6-3", "4-2", "5-3", "6-1", "4-3", "5-1", "6-2"};
    // The first file is whole, the second has three pairs of the nine, and the third has nine but
    // puts the 1 before the 4 in its first pair, against the order of the others.
    const Case cases[] = {
        {"4-1,5-2,6-3,4-2,5-3,6-1,4-3,5-1,6-2", custom, false},
        {"4-1,5-2,6-3", BuiltInRelayOrder(false), true},
        {"1-4,5-2,6-3,4-2,5-3,6-1,4-3,5-1,6-2", BuiltInRelayOrder(false), true},
    };
    for (const Case& c : cases) {
        SetUp();
        QFile file(DataFolderPath() + "customteamorder.KAQ");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.file);
        file.close();
        // Leftovers of a running match, which the load must clear whether it takes the file or
        // refuses it.
        Competition().TeamBout = 4;
        CompetitionData().Team.TeamBouts[0].BoutNumber = 1;
        match.LoadTeamOrder();
        EXPECT_EQ(List(), c.expected);
        EXPECT_EQ(prompter.told.size(), c.told ? 1u : 0u);
        EXPECT_EQ(Competition().TeamBout, 0);
        EXPECT_EQ(Record(1).BoutNumber, 0);
    }
}

TEST_F(Switches, CustomOrderDrivesTheMatch) {
    QFile file(DataFolderPath() + "CustomTeamOrder.kaq");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // One pair to a line with CRLF ends must be read as well as the comma-separated form.
    file.write("4-1\r\n5-2\r\n6-3\r\n4-2\r\n5-3\r\n6-1\r\n4-3\r\n5-1\r\n6-2\r\n");
    file.close();
    Start();
    EXPECT_EQ(M().TeamBUp, "B4 Dov");
    EXPECT_EQ(M().TeamAUp, "A1 Ada");
    Fence(5, 2);
    // The record counts from 0: of the pair 4-1, fencer 4 is stored as 3 and fencer 1 as 0.
    EXPECT_EQ(Record(1).FencerB, 3);
    EXPECT_EQ(Record(1).FencerA, 0);
    EXPECT_EQ(M().RoundPair, "5-2");
}

}  // namespace
}  // namespace kaq::elimination::test
