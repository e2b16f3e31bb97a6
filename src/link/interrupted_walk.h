#pragma once
#include <optional>

#include "link/cyrano_message.h"

// The assignment a walk of the server set out from, kept on file while the walk runs. The walk
// moves the server's match pointer as it collects; a strip stopped halfway (killed, or its power
// lost) takes up this assignment again, not the match where the walk left the server.
namespace kaq::link {

void KeepWalkAssignment(const CyranoRecord& assignment);
// The assignment of a walk that did not end; nothing when every walk ended, or when the file holds
// no DISP (no walk wrote it).
std::optional<CyranoRecord> InterruptedWalkAssignment();
void ForgetWalkAssignment();

}  // namespace kaq::link
