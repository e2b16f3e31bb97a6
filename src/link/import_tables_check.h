#pragma once
#include "link/new_competition.h"

namespace kaq::link {

// An import whose tables no save of the strip writes (a pool bout with two winners, or with one
// fencer on both sides, the same two fencers in two bouts, a score past the pool's limit, a DE bout
// with two winners): the status saved with them would be refused at the next start, and the
// competition lost with it. Such an import is refused instead, its toast saying why; the
// competition on the strip stays.
void RefuseTablesNoSaveWrites(NewCompetition& n);

}  // namespace kaq::link
