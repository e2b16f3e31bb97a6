#pragma once
#include <QString>

#include "core/tournament_link.h"

// The link's state as its messages and the status file carry it, and the steps of taking up an
// assignment from the server.
namespace kaq::link {

// "Off", "W", "Sync", "Active", "F", "H" or "P": the text the status file stores and, for the
// waiting and the bout's own states, the State field of a message.
QString LinkStateText(LinkState state);

// Where taking up an assignment stands. A walked pool or team match goes Init, Rewind (PREV to
// its first match), FastForward (NEXT to its last), Start (PREV to the first again), Sync (to
// the match to fence), Done (imported) and Active; a DE bout goes from Init straight to Done.
// Under the Cyrano protocol each DISP is the bout itself: Single, then Done and Active.
enum class CollectStep { None, Init, Rewind, FastForward, Start, Sync, Single, Done, Active };

// The walk is stepping the server through the assignment's matches.
bool Walking(CollectStep step);

}  // namespace kaq::link
