/*
 * Checks how the nine relay pairs are built, read from a custom order file and turned into
 * fencers. A pair names the left fencer before the right one. The swapped flag says which side
 * team A stands on, and the switched flag says which team carries numbers 1 to 3. The functions
 * get all they need as arguments, so no match or fixture is set up.
 */
#include <gtest/gtest.h>

#include "elimination/team_relay.h"

namespace kaq::elimination {
namespace {

// Swapping the sides turns each pair around but keeps the order of the bouts: 6-3 becomes 3-6 and
// is still first.
TEST(TeamRelayOrder, BuiltInOrderForBothSides) {
    EXPECT_EQ(BuiltInRelayOrder(false), QStringList({"6-3", "5-1", "4-2", "6-1", "4-3", "5-2", "4-1", "6-2", "5-3"}));
    EXPECT_EQ(BuiltInRelayOrder(true), QStringList({"3-6", "1-5", "2-4", "1-6", "3-4", "2-5", "1-4", "2-6", "3-5"}));
}

TEST(TeamRelayOrder, CustomFileReadsNinePairsOrRefuses) {
    const QStringList custom{"4-1", "5-2", "6-3", "4-2", "5-3", "6-1", "4-3", "5-1", "6-2"};
    struct Case {
        const char* name;
        QByteArray file;
        std::optional<QStringList> expected;
    };
    // An accepted file gives team B's member, 4 to 6, before team A's, 1 to 3. One bad pair among
    // the nine refuses the whole list. The binary case passes its length because the leading zero
    // byte would otherwise end the string.
    const Case cases[] = {
        {"lines", "4-1\r\n5-2\r\n6-3\r\n4-2\r\n5-3\r\n6-1\r\n4-3\r\n5-1\r\n6-2\r\n", custom},
        {"commas, quotes and blanks", "\"4-1\", 5-2,6-3\n  4-2,\"5-3\",6-1\n4-3,5-1,6-2", custom},
        {"items after the ninth ignored", "4-1,5-2,6-3,4-2,5-3,6-1,4-3,5-1,6-2,junk,1-1", custom},
        {"the built-in order", "6-3,5-1,4-2,6-1,4-3,5-2,4-1,6-2,5-3", BuiltInRelayOrder(false)},
        {"eight pairs", "4-1,5-2,6-3,4-2,5-3,6-1,4-3,5-1", std::nullopt},
        {"team A first", "1-4,5-2,6-3,4-2,5-3,6-1,4-3,5-1,6-2", std::nullopt},
        {"two of one team", "4-1,5-6,6-3,4-2,5-3,6-1,4-3,5-1,6-2", std::nullopt},
        {"a reserve", "4-1,5-2,6-3,4-2,5-3,6-1,4-3,5-1,8-7", std::nullopt},
        {"no hyphen", "41,5-2,6-3,4-2,5-3,6-1,4-3,5-1,6-2", std::nullopt},
        {"a marker", "---,5-2,6-3,4-2,5-3,6-1,4-3,5-1,6-2", std::nullopt},
        {"empty", "", std::nullopt},
        {"binary", QByteArray("\x00\xff\"\r\n,,,\xfe", 9), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ParseCustomTeamOrder(c.file), c.expected);
    }
}

TEST(TeamRelayOrder, OnePairReadingBySides) {
    struct Case {
        QString pair;
        bool swapped;
        int a, b;  // 0, 0: no pair
    };
    const Case cases[] = {
        {"6-3", false, 3, 6}, {"3-6", true, 3, 6},   {"3-6", false, 6, 3},  // switched numbers: B carries 3
        {"---", false, 0, 0}, {"", true, 0, 0},      {"6-5", false, 0, 0},
        {"6-", false, 0, 0},  {"6-30", false, 0, 0}, {"9-3", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pair.toStdString());
        const auto members = MembersOfPair(c.pair, c.swapped);
        // Zero can mark a missing result because members are numbered from 1.
        EXPECT_EQ(members ? members->MemberA : 0, c.a);
        EXPECT_EQ(members ? members->MemberB : 0, c.b);
    }
}

TEST(TeamRelayOrder, BoxesFollowTheNumbering) {
    for (bool switched : {false, true}) {
        for (int box = 0; box < 3; ++box) {
            for (Team team : {Team::A, Team::B}) {
                const int member = MemberOfBox(team, box, switched);
                EXPECT_EQ(BoxOfMember(team, member, switched), box);
                EXPECT_EQ(BoxOfMember(team == Team::A ? Team::B : Team::A, member, switched), std::nullopt);
            }
        }
    }
    // With switched numbers team A carries 4 to 6 and team B 1 to 3, so A's first box is member 4
    // and B's third is member 3.
    EXPECT_EQ(MemberOfBox(Team::A, 0, true), 4);
    EXPECT_EQ(MemberOfBox(Team::B, 2, true), 3);
    EXPECT_EQ(BoxOfMember(Team::A, 7, false), std::nullopt);
    EXPECT_EQ(BoxOfMember(Team::B, 0, false), std::nullopt);
    // Box 3 is the reserve's; his number 7 lies outside the pairs, which is why BoxOfMember finds
    // no box for it.
    EXPECT_EQ(FencerOfBox(Team::A, 3), 7);
    EXPECT_EQ(FencerOfBox(Team::B, 1), 5);
}

}  // namespace
}  // namespace kaq::elimination
