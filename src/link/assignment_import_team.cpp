/*
 * Builds a team match as a new competition, either one relay at a time or from all nine at once.
 * Both ways read the relay order to learn which member numbers stand on which side, and both turn
 * left and right into team A and team B by the swapped flag. Orders are checked before their pairs
 * are read, and bad input comes back as a refusal with its reason.
 */
#include "link/assignment_import_team.h"

#include "competition/name_format.h"
#include "elimination/team_relay.h"
#include "link/cyrano_message.h"

namespace kaq::link {
namespace {

NewCompetition Refused(const QString& why) {
    NewCompetition n;
    n.Effect = ImportEffect::Nothing;
    n.Notices << why;
    return n;
}

// The members of a pair "x-y": x fences on the left, y on the right.
std::optional<std::array<int, 2>> PairMembers(const QString& pair) {
    // The result is right member first, the reverse of the text: "6-3" gives {3, 6}. The separator
    // is not checked, but "---" fails because its ends are not digits. Reserves 7 and 8 are not
    // accepted in a pair.
    if (pair.size() != 3) return std::nullopt;
    const int left = pair[0].digitValue();
    const int right = pair[2].digitValue();
    if (left < 1 || left > 6 || right < 1 || right > 6) return std::nullopt;
    return std::array<int, 2>{right, left};
}

// Callers read PairMembers without testing it, which holds only for an order that has passed this
// check.
bool ValidOrder(const QStringList& order) {
    if (order.size() != 9) return false;
    for (const QString& pair : order)
        if (!PairMembers(pair)) return false;
    return true;
}

// Blank or unreadable text gives no value rather than 0, so callers can tell a missing score from
// a score of nil.
std::optional<int> Score(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < 0 || value > 45) return std::nullopt;
    return value;
}

// Both flags are written on each call, so when a member is filled from several records the last
// one decides, name and status alike.
void FillMember(FencerRecord& f, const CyranoPart& part, const competition::NameOptions& names, bool protocol,
                bool lastWins) {
    QString name = Field(part, F::Name);
    f.DisplayName = competition::FormatFencerName(name, &f, names, protocol);
    f.CountryCode = Field(part, F::Nation);
    f.Withdrawn = Field(part, F::Status) == QLatin1String("A") ? -1 : 0;
    f.BlackCard = Field(part, F::Status) == QLatin1String("E") ? -1 : 0;
    LookUpCountry(f, lastWins);
}

}  // namespace

QStringList UsualRelayOrder(bool teamSidesSwapped) {
    if (teamSidesSwapped) return {"3-6", "1-5", "2-4", "1-6", "3-4", "2-5", "1-4", "2-6", "3-5"};
    return {"6-3", "5-1", "4-2", "6-1", "4-3", "5-2", "4-1", "6-2", "5-3"};
}

QStringList RelayOrderFor(const QStringList& written, bool teamSidesSwapped) {
    if (!ValidOrder(written)) return UsualRelayOrder(teamSidesSwapped);
    QStringList order = written;
    if (teamSidesSwapped)
        for (QString& pair : order) pair = elimination::ReversedPair(pair);
    return order;
}

NewCompetition TeamBoutFromAssignment(const AssignmentInput& in) {
    const std::optional<int> round = Score(Field(in.Current, H::Round));
    // Score does the number parsing here too, so a blank or non-numeric Round is refused along
    // with one outside 1 to 9.
    if (!round || *round < 1 || *round > 9)
        return Refused(
            QStringLiteral("The relay bout \"%1\" is not a relay bout of 1 to 9.").arg(Field(in.Current, H::Round)));
    const bool first = *round < 2;
    const QStringList order =
        first ? RelayOrderFor(in.Sides.WrittenRelayOrder, in.Sides.TeamSidesSwapped) : in.RelayOrder;
    if (!ValidOrder(order)) return Refused(QStringLiteral("The relay order is not nine pairs of team members."));
    // In the usual unswapped order, Round 1 reads "6-3", so the right part fills member 3 and the
    // left part member 6.
    const auto [right, left] = *PairMembers(order[*round - 1]);

    NewCompetition n;
    n.Effect = ImportEffect::Replace;
    n.Mode = CompetitionMode::Team;
    n.FencerCount = 2;
    n.TeamBout = *round;
    n.ClearFirst = first;
    // A new match keeps the sides the operator set for it.
    if (first) n.TeamSidesSwapped = in.Sides.TeamSidesSwapped;
    n.Fencers = in.CurrentFencers;
    if (first)
        for (FencerRecord& f : n.Fencers) EmptyFencerSlot(f);
    FillMember(n.Fencers[right - 1], in.Current.RightFencer, in.Names, true, false);
    FillMember(n.Fencers[left - 1], in.Current.LeftFencer, in.Names, true, false);
    n.Fencers[right - 1].FTFencerID = Field(in.Current.RightFencer, F::Id);
    n.Fencers[left - 1].FTFencerID = Field(in.Current.LeftFencer, F::Id);
    std::vector<CyranoRecord> matches = in.Matches;
    // The current match must sit at its relay's own index, so a short list is padded: one
    // collected match and Round 4 give four records, the last being the current one.
    if (matches.size() < static_cast<std::size_t>(*round)) matches.resize(*round);
    matches[*round - 1] = in.Current;
    n.CyranoMatches = matches;
    n.Team.RelayOrder = order;
    // Team A's score is the score of the side its member fences on.
    const auto rightScore = Score(Field(in.Current.RightFencer, F::Score));
    const auto leftScore = Score(Field(in.Current.LeftFencer, F::Score));
    // With 20 on the right and 18 on the left, team A has 20 when it fences on the right and 18
    // when swapped. A missing score stays missing.
    n.TeamAScore = in.Sides.TeamSidesSwapped ? leftScore : rightScore;
    n.TeamBScore = in.Sides.TeamSidesSwapped ? rightScore : leftScore;
    n.ShowPair = std::array<int, 2>{right, left};
    return n;
}

NewCompetition TeamMatchFromAssignment(const AssignmentInput& in) {
    const auto& m = in.Matches;
    if (m.size() < 2) return Refused(QStringLiteral("The team match was not collected."));
    if (m.size() < 9)
        return Refused(QStringLiteral("Only %1 of the team match's nine relay bouts were collected.").arg(m.size()));
    if (in.AssignedTeamBout < 1 || in.AssignedTeamBout > 9)
        return Refused(QStringLiteral("The assigned relay bout %1 is not one of 1 to 9.").arg(in.AssignedTeamBout));

    NewCompetition n;
    n.Effect = ImportEffect::Replace;
    n.Mode = CompetitionMode::Team;
    n.FencerCount = 8;
    // In the usual order relays 1 and 9 are "6-3" and "5-3": member 3 of team A fences both, so
    // the side whose id repeats is team A's. Swapped, they are "3-6" and "3-5" and the left id
    // repeats.
    const bool swapped = Field(m[8].LeftFencer, F::Id) == Field(m[0].LeftFencer, F::Id);
    n.TeamSidesSwapped = swapped;
    // Members by the first three relays: left parts, then right parts.
    const std::array<int, 6> layout =
        swapped ? std::array<int, 6>{3, 1, 2, 6, 5, 4} : std::array<int, 6>{6, 5, 4, 3, 1, 2};
    // The layout follows the usual first three relays, "6-3", "5-1" and "4-2": left ids go to
    // members 6, 5 and 4, right ids to 3, 1 and 2. Swapped, the two halves change places.
    for (int j = 0; j < 3; ++j) {
        n.ImportFencerIds[layout[j]] = Field(m[j].LeftFencer, F::Id);
        n.ImportFencerIds[layout[j + 3]] = Field(m[j].RightFencer, F::Id);
    }
    n.Fencers = in.CurrentFencers;
    for (FencerRecord& f : n.Fencers) EmptyFencerSlot(f);
    for (int member = 1; member <= 6; ++member) {
        FencerRecord& f = n.Fencers[member - 1];
        f.FTFencerID = n.ImportFencerIds[member];
        for (const CyranoRecord& match : m) {
            if (f.FTFencerID == Field(match.LeftFencer, F::Id)) FillMember(f, match.LeftFencer, in.Names, false, true);
            if (f.FTFencerID == Field(match.RightFencer, F::Id))
                FillMember(f, match.RightFencer, in.Names, false, true);
        }
    }
    for (int reserve : {7, 8}) {
        FencerRecord& f = n.Fencers[reserve - 1];
        f.DisplayName = QStringLiteral("-Reserve-");
        f.Withdrawn = 0;
        f.BlackCard = 0;
    }
    n.Team.RelayOrder = RelayOrderFor(in.Sides.WrittenRelayOrder, swapped);
    // Only relays before the assigned one are recorded: an assigned relay 4 fills records 1 to 3,
    // and relay 1 fills none. Each pair has to be read before its entry is overwritten with "---"
    // at the end of the pass.
    for (int k = 1; k < in.AssignedTeamBout; ++k) {
        const CyranoRecord& match = m[k - 1];
        const auto [right, left] = *PairMembers(n.Team.RelayOrder[k - 1]);
        TeamBoutRecord& t = n.Team.TeamBouts[k - 1];
        t.BoutNumber = static_cast<std::int16_t>(k);
        const auto& a = swapped ? match.LeftFencer : match.RightFencer;
        const auto& b = swapped ? match.RightFencer : match.LeftFencer;
        // The record holds the member number less 1. Relay "6-3" unswapped and "3-6" swapped both
        // give FencerA 2 and FencerB 5, so the table does not depend on the sides.
        t.FencerA = static_cast<std::int16_t>((swapped ? left : right) - 1);
        t.FencerB = static_cast<std::int16_t>((swapped ? right : left) - 1);
        t.FencerNameA = Field(a, F::Name);
        t.FencerNameB = Field(b, F::Name);
        t.ScoreA = static_cast<std::int16_t>(Score(Field(a, F::Score)).value_or(0));
        t.ScoreB = static_cast<std::int16_t>(Score(Field(b, F::Score)).value_or(0));
        n.Team.RelayOrder[k - 1] = QStringLiteral("---");
    }
    // The strip fences the assigned relay from the match's score its record shows; the relays
    // before it are fenced.
    n.TeamBout = in.AssignedTeamBout;
    // The relays stay with the match: each relay's reports are filled from its own record.
    n.CyranoMatches = m;
    const CyranoRecord& assigned = m[in.AssignedTeamBout - 1];
    n.CyranoMatch = assigned;
    const auto left = Score(Field(assigned.LeftFencer, F::Score));
    const auto right = Score(Field(assigned.RightFencer, F::Score));
    // A score is taken over only when both sides have one; otherwise neither the bout's scores nor
    // the team scores are set, rather than pairing a real score with a made-up 0.
    if (left && right) {
        n.ScoreLeft = left;
        n.ScoreRight = right;
        n.TeamAScore = swapped ? left : right;
        n.TeamBScore = swapped ? right : left;
    }
    return n;
}

}  // namespace kaq::link
