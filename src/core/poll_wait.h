#pragma once
#include <functional>

namespace kaq {

// Keeps the program polling (events, operator inputs, scoring box and clock) until `answered`
// says so, or until the program is asked to stop. Every wait for an operator's answer uses it,
// so touches are still scored while a question is on the screen. Waits may nest: each returns
// only when its own answer is in (and the ones started inside it have returned).
// Returns false when the wait ended because the program is stopping.
bool PollUntil(const std::function<bool()>& answered);

// How many waits are running now (nested waits count each).
int PollWaitDepth();

}  // namespace kaq
