#pragma once
#include <QString>
#include <QStringList>
#include <vector>

#include "competition/competition_state.h"
#include "competition/mode_sheet.h"
#include "core/status_record.h"
#include "link/new_competition.h"

// A collected assignment (the matches the walk of the server gathered) as a new competition: a
// pool numbered by the installed bout order its sequence follows, or one DE bout in the table of 8.
namespace kaq::link {

struct AssignmentInput {
    std::vector<CyranoRecord> Matches;  // entries 0..u, in fencing order
    CyranoRecord Current;               // the match on the strip (the DE path reads it)
    CompetitionMode Mode = CompetitionMode::Pool;
    bool Protocol = false;  // Cyrano protocol: a pool assignment is one bout of two fencers
    FencerTable CurrentFencers{};
    competition::NameOptions Names;
    QString OrderFolder;  // where poolorder<N>0<k>.kaq lie
    // The team match.
    int AssignedTeamBout = 0;
    competition::RelaySides Sides;  // as the sheet in use has them
    QStringList RelayOrder;         // the team sheet's relay order as it stands
};

// The pool: as many fencers as distinct ids (at most 16); the first installed order variant
// (0..9) the sequence follows gives the numbers, each id keeping the number of the place where it
// is first met; without a fitting order, or where two ids would share a number, the lowest free
// number. A fencer withdrawn ("A") or excluded ("E") in any match, on either side, is so.
NewCompetition PoolFromAssignment(const AssignmentInput& in);
// One DE bout: the right fencer is fencer 1, the left fencer 2.
NewCompetition DEFromAssignment(const AssignmentInput& in);

}  // namespace kaq::link
