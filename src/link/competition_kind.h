#pragma once
#include "core/vocabulary.h"
#include "link/cyrano_message.h"

// Which kind of competition a match the server names belongs to.
namespace kaq::link {

// How the assignment is taken up: walked whole with PREV and NEXT, or one DISP at a time as a
// single bout under the Cyrano protocol.
enum class TakeUp { Walk, SingleBout };

// A team match when its Type is "T". Otherwise a pool when its Phase begins with "1" or, walked,
// when its PoolTableau does not begin with "T" (a table) and, as a single bout, when its
// PoolTableau begins with a digit; else a DE bout.
CompetitionMode CompetitionKindOf(const CyranoRecord& match, TakeUp way);

}  // namespace kaq::link
