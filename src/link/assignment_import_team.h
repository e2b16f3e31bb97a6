#pragma once
#include "link/assignment_import_pool.h"

// A team relay assignment as a new competition. Under the Cyrano protocol the server assigns one
// relay bout at a time; through the FencingTime link's Cyrano messages the walk collected the
// whole match, its nine relay bouts in order.
namespace kaq::link {

// The usual relay order, the left-side member first: team A on the right, or (swapped) on the left.
QStringList UsualRelayOrder(bool teamSidesSwapped);
// A relay order written for team A on the right (the usual one when it is not nine pairs of
// members), turned for the side team A fences on.
QStringList RelayOrderFor(const QStringList& written, bool teamSidesSwapped);

// One relay bout (Round 1..9) between the members its pair in the relay order names: the right
// part fills the right-side member (the pair's last digit), the left part the left-side member.
// Relay bout 1 starts a new match from empty slots, in the written relay order turned for the
// sides in force; later ones add their two members to the match running, in its relay order.
// Team A's score is the score of the side team A fences on. A Round outside 1..9 or a relay order
// that is not nine pairs of members is refused.
NewCompetition TeamBoutFromAssignment(const AssignmentInput& in);

// The whole match from its nine collected relay bouts: which side team A fences on (the same
// left fencer in relay bouts 1 and 9: the left), the six members' ids from the first three
// relays, the two reserves, the written relay order turned for those sides with the relays
// before the assigned one as fenced, and the scores of the assigned relay. Fewer than nine relay
// bouts, or an assigned relay outside 1..8, is refused.
NewCompetition TeamMatchFromAssignment(const AssignmentInput& in);

}  // namespace kaq::link
