#pragma once
#include "doublestrip/ds_messages.h"

// How a partner strip reads what its master sends about a result the partner keeps for it.
namespace kaq::doublestrip {

enum class KeptAnswer { None, Taken, Refused, AlreadyHas };

// `sentAsServed`: the result went over the link now open as the result of the bout that link
// served (or as the answer to a hand-out of that bout). There a master that took it acknowledges
// it, hands out its next bout or stops the hand-out; a master of an earlier version never
// acknowledges, but hands out or stops only once it recorded the result. `offered`: it went first
// on the link now open, unasked: it is acknowledged when taken, stopped when not, and a master that
// recorded the bout before says that it already has it; a hand-out meanwhile answers nothing. A
// result sent neither way is answered by its acknowledgement alone.
KeptAnswer AnswerToKept(const DoneMessage& kept, bool sentAsServed, bool offered, const Message& message);

}  // namespace kaq::doublestrip
