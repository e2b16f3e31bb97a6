/*
 * Checks how fencing team matches described by server messages are turned into a new competition,
 * either from a single relay or from all nine at once. Relay builds one message; Single wraps it
 * with a side setting and the matching relay order for TeamBoutFromAssignment, while Match builds
 * nine for TeamMatchFromAssignment. The expectations rest on one convention: in a pair such as
 * "6-3" the first digit is the member on the left and the last the member on the right. Members 1
 * to 3 are team A and 4 to 6 team B, so swapping sides turns the digits round but leaves each
 * member's slot, number minus one, the same.
 */
#include <gtest/gtest.h>

#include "link/assignment_import_team.h"
#include "link/cyrano_message.h"

namespace kaq::link {
namespace {

// Scores default to empty text, which stands for no score sent, unlike "0". Only the right
// fencer's status can be chosen; the left one's stays unset.
CyranoRecord Relay(const QString& round, const QString& right, const QString& left, const QString& rScore = "",
                   const QString& lScore = "", const QString& rStatus = "U") {
    CyranoRecord r;
    Field(r, H::Round) = round;
    Field(r.RightFencer, F::Id) = right;
    Field(r.RightFencer, F::Name) = right.toUpper() + " Ann";
    Field(r.RightFencer, F::Score) = rScore;
    Field(r.RightFencer, F::Status) = rStatus;
    Field(r.LeftFencer, F::Id) = left;
    Field(r.LeftFencer, F::Name) = left.toUpper() + " Bob";
    Field(r.LeftFencer, F::Score) = lScore;
    return r;
}

AssignmentInput Single(const CyranoRecord& current, bool swapped) {
    AssignmentInput in;
    in.Mode = CompetitionMode::Team;
    in.Protocol = true;
    in.Current = current;
    // The flag and the relay order have to agree: with the flag set but an unswapped order, the
    // digits would put team A's members on the wrong side.
    in.Sides.TeamSidesSwapped = swapped;
    in.RelayOrder = UsualRelayOrder(swapped);
    return in;
}

TEST(TeamImport, OneRelayBoutFillsItsTwoMembersBySide) {
    // Relay 1 of the usual order is "6-3": member 3 on the right, member 6 on the left.
    AssignmentInput in = Single(Relay("1", "a3", "b6", "5", "", "A"), false);
    // A leftover in member 1's slot, which neither relay 1 ("6-3") nor relay 6 ("5-2") fills,
    // shows whether the import cleared the slots or kept them.
    in.CurrentFencers[0].DisplayName = "earlier";
    NewCompetition n = TeamBoutFromAssignment(in);
    ASSERT_EQ(n.Effect, ImportEffect::Replace);
    EXPECT_EQ(n.TeamBout, 1);
    EXPECT_EQ(n.Fencers[2].FTFencerID, "a3");
    // The right fencer's status "A" marks the member withdrawn, stored as -1.
    EXPECT_EQ(n.Fencers[2].Withdrawn, -1);
    EXPECT_EQ(n.Fencers[5].FTFencerID, "b6");
    EXPECT_EQ(n.Fencers[0].DisplayName, "");  // relay 1 starts from empty slots
    EXPECT_EQ(n.TeamAScore, 5);
    // The left score was sent empty, so team B's score holds no value rather than 0.
    EXPECT_FALSE(n.TeamBScore);
    // The pair to show is ordered right then left, not team A then team B: the swapped case
    // further down gives 6, 3.
    EXPECT_EQ(n.ShowPair, (std::array<int, 2>{3, 6}));
    EXPECT_EQ(Field((*n.CyranoMatches)[0].RightFencer, F::Id), "a3");

    // Relay 6 ("5-2") keeps what earlier relays filled.
    in = Single(Relay("6", "a2", "b5", "20", "18"), false);
    in.CurrentFencers[0].DisplayName = "earlier";
    n = TeamBoutFromAssignment(in);
    EXPECT_EQ(n.Fencers[0].DisplayName, "earlier");
    EXPECT_EQ(n.Fencers[1].FTFencerID, "a2");
    EXPECT_EQ(n.Fencers[4].FTFencerID, "b5");
    // The match list reaches up to the relay's own number, though only relay 6 was handed in.
    ASSERT_EQ(n.CyranoMatches->size(), 6u);

    // Team A on the left: its member is the pair's first digit and its score the left one.
    in = Single(Relay("1", "b6", "a3", "4", "7"), true);
    n = TeamBoutFromAssignment(in);
    EXPECT_EQ(n.Fencers[5].FTFencerID, "b6");  // "3-6": member 6 on the right
    EXPECT_EQ(n.Fencers[2].FTFencerID, "a3");
    EXPECT_EQ(n.TeamAScore, 7);
    EXPECT_EQ(n.TeamBScore, 4);
    EXPECT_EQ(n.ShowPair, (std::array<int, 2>{6, 3}));
}

TEST(TeamImport, RelayOneStartsFromTheWrittenOrderLaterRelaysFromTheMatchRunning) {
    // Differs from the usual order from its first pair on, so the pair a relay takes tells which
    // order was used. It is written with team A on the right; swapped sides reverse each pair,
    // "4-1" becoming "1-4".
    const QStringList written{"4-1", "5-2", "6-3", "4-2", "5-3", "6-1", "4-3", "5-1", "6-2"};
    const struct {
        const char* round;
        bool swapped;
        QStringList running;
        const char* pair;  // the pair the relay takes
        bool clearFirst;
    } cases[] = {
        {"1", false, UsualRelayOrder(false), "4-1", true},
        {"1", true, UsualRelayOrder(true), "1-4", true},
        {"2", false, UsualRelayOrder(false), "5-1", false},
        {"2", true, RelayOrderFor(written, true), "2-5", false},
    };
    for (const auto& c : cases) {
        AssignmentInput in = Single(Relay(c.round, "r", "l"), c.swapped);
        in.Sides.WrittenRelayOrder = written;
        in.RelayOrder = c.running;
        const NewCompetition n = TeamBoutFromAssignment(in);
        ASSERT_EQ(n.Effect, ImportEffect::Replace) << c.round << c.swapped;
        const int round = QString(c.round).toInt();
        EXPECT_EQ(n.Team.RelayOrder[round - 1], c.pair) << c.round << c.swapped;
        EXPECT_EQ(n.ClearFirst, c.clearFirst);
        // A new match keeps the sides in force; a relay added to one leaves them alone.
        EXPECT_EQ(n.TeamSidesSwapped, c.clearFirst ? std::optional(c.swapped) : std::nullopt);
        // The last digit picks the right fencer's slot and the first the left's: for "2-5", "r"
        // goes to index 4 and "l" to index 1.
        const QString pair = c.pair;
        EXPECT_EQ(n.Fencers[pair[2].digitValue() - 1].FTFencerID, "r");
        EXPECT_EQ(n.Fencers[pair[0].digitValue() - 1].FTFencerID, "l");
    }
    // A written order that is not nine pairs gives way to the usual one.
    EXPECT_EQ(RelayOrderFor({"4-1"}, true), UsualRelayOrder(true));
}

TEST(TeamImport, ARelayBoutOutsideTheMatchIsRefused) {
    // Below the range, above it, not a number, and empty: each is refused with exactly one notice.
    for (const char* round : {"0", "10", "x", ""}) {
        const NewCompetition n = TeamBoutFromAssignment(Single(Relay(round, "a", "b"), false));
        EXPECT_EQ(n.Effect, ImportEffect::Nothing) << round;
        EXPECT_EQ(n.Notices.size(), 1) << round;
    }
    AssignmentInput in = Single(Relay("2", "a", "b"), false);
    // Relay 2 now names member 7, but a pair can only name members 1 to 6.
    in.RelayOrder[1] = "7-1";
    EXPECT_EQ(TeamBoutFromAssignment(in).Effect, ImportEffect::Nothing);
    in.RelayOrder.removeLast();
    EXPECT_EQ(TeamBoutFromAssignment(in).Effect, ImportEffect::Nothing);
}

// Nine relays of the usual order with team A (a1..a3) on the right, or on the left.
std::vector<CyranoRecord> Match(bool teamAOnLeft) {
    const QStringList order = UsualRelayOrder(teamAOnLeft);
    std::vector<CyranoRecord> out;
    for (int k = 1; k <= 9; ++k) {
        const QString pair = order[k - 1];
        // Characters 0 and 2 are the members; character 1 is the dash.
        const int left = pair[0].digitValue(), right = pair[2].digitValue();
        const auto id = [](int member) { return (member <= 3 ? "a" : "b") + QString::number(member); };
        out.push_back(
            Relay(QString::number(k), id(right), id(left), QString::number(5 * k), QString::number(5 * k - 2)));
    }
    return out;
}

TEST(TeamImport, AWholeMatchFindsItsSidesMembersAndFencedRelays) {
    for (const bool teamAOnLeft : {false, true}) {
        AssignmentInput in;
        in.Matches = Match(teamAOnLeft);
        in.AssignedTeamBout = 4;
        const NewCompetition n = TeamMatchFromAssignment(in);
        ASSERT_EQ(n.Effect, ImportEffect::Replace);
        EXPECT_EQ(n.TeamSidesSwapped, teamAOnLeft);
        for (int member = 1; member <= 6; ++member)
            EXPECT_EQ(n.Fencers[member - 1].FTFencerID, (member <= 3 ? "a" : "b") + QString::number(member))
                << teamAOnLeft << " member " << member;
        EXPECT_EQ(n.Fencers[6].DisplayName, "-Reserve-");
        EXPECT_EQ(n.Fencers[7].Withdrawn, 0);
        EXPECT_EQ(n.FencerCount, 8);
        // With relay 4 to fence, relays 1 to 3 count as fenced and their pairs become "---"; relay
        // 4 keeps its pair.
        EXPECT_EQ(n.Team.RelayOrder.mid(0, 4), (QStringList{"---", "---", "---", UsualRelayOrder(teamAOnLeft)[3]}));
        const TeamBoutRecord& t = n.Team.TeamBouts[2];
        EXPECT_EQ(t.BoutNumber, 3);
        // Team A's score is its own side's, whichever side it fences on.
        EXPECT_EQ(t.ScoreA, teamAOnLeft ? 13 : 15);
        // Fencers in a relay's record are counted from 0, so member 2 is 1 and member 4 is 3.
        EXPECT_EQ(t.FencerA, 1);  // relay 3 is member 2 against member 4
        EXPECT_EQ(t.FencerB, 3);
        // Relay 4 has scores in its message but is still to be fenced, so its record stays blank.
        EXPECT_EQ(n.Team.TeamBouts[3].BoutNumber, 0);
        EXPECT_EQ(n.TeamBout, 4);
        EXPECT_EQ(n.ScoreRight, 20);  // the scores of relay 4, the one to fence
        // The board's right score is 20 either way, but team A's follows its side: 5 * 4 - 2 = 18
        // on the left.
        EXPECT_EQ(n.TeamAScore, teamAOnLeft ? 18 : 20);
    }
}

TEST(TeamImport, AWholeMatchNeedsItsNineRelays) {
    AssignmentInput in;
    in.AssignedTeamBout = 1;
    const struct {
        std::size_t relays;
        int assigned;
        bool taken;
    } cases[] = {{1, 1, false}, {8, 1, false}, {9, 1, true}, {9, 0, false}, {9, 10, false}, {9, 9, true}};
    for (const auto& c : cases) {
        in.Matches = Match(false);
        // Match gives nine relays, so this only ever cuts the list short, dropping the last ones.
        in.Matches.resize(c.relays);
        in.AssignedTeamBout = c.assigned;
        const NewCompetition n = TeamMatchFromAssignment(in);
        EXPECT_EQ(n.Effect == ImportEffect::Replace, c.taken) << c.relays << "/" << c.assigned;
        if (c.taken && c.assigned == 1) {
            // With relay 1 to fence nothing counts as fenced, so no pair is replaced by "---".
            EXPECT_EQ(n.Team.RelayOrder, UsualRelayOrder(false));
        }
    }
}

}  // namespace
}  // namespace kaq::link
