#pragma once
#include "doublestrip/ds_messages.h"

// How a partner strip reads what its master sends about a result the partner keeps for it.
namespace kaq::doublestrip {

enum class KeptAnswer { None, Taken, Refused };

// `sentAsServed`: the result went over the link now open as the result of the bout that link
// served. There a master that took it acknowledges it, hands out its next bout or stops the
// hand-out; a master of an earlier version never acknowledges, but hands out or stops only once
// it recorded the result. A result offered first on a new link is acknowledged when taken and
// stopped when not; a hand-out meanwhile answers nothing.
KeptAnswer AnswerToKept(const DoneMessage& kept, bool sentAsServed, const Message& message);

}  // namespace kaq::doublestrip
