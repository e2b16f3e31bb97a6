#pragma once
#include <QString>

#include "doublestrip/ds_messages.h"

// Whether a partner's result can be the result of the bout handed out: scores a bout of this
// format can end with, one winner, and the two fencers the bout went out with.
namespace kaq::doublestrip {

// Why `done` cannot be taken for the bout that went out as `right` against `left` (as the partner
// read them) with `limit` touches; empty when it can.
QString ResultFault(const DoneMessage& done, const FencerBlock& right, const FencerBlock& left, int limit);
// The same, the fencers left aside: scores from 0 to `limit`, one winner, ahead or level unless the
// loser left the bout.
QString ScoreFault(const DoneMessage& done, int limit);

}  // namespace kaq::doublestrip
