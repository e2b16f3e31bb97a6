#pragma once

namespace kaq {

// The one polling loop of the program. Every pass lets pending events run, polls the operator
// inputs and polls the scoring box and the bout clock; when the clock runs out it decides
// between the end of a period, the end of the bout and a priority minute.

// One poll as every wait for an answer makes it: pending events, then PollInput, then
// PollBoxAndClock. When no event is pending it waits for one: until the next report of a box
// that wakes the loop, up to about 1 ms while a box that must be polled is open or the clock
// runs, up to the nearest bound a poll since the last pass asked for (PollSoon, PollWithin),
// and otherwise for as long as no event comes, so an idle program sleeps.
void PollOnce();

// Asks for the next pass within about 10 ms even if no event comes. A poll that leaves work
// waiting on the clock (a timer served by the polls, an open key combination, a scan for the
// box) asks on every pass until that work is done.
void PollSoon();
// Asks for the next pass within `ms` (at least 1) even if no event comes; the nearest of all
// the asks since the last pass holds.
void PollWithin(int ms);

// Lays out and repaints the windows in the middle of a command, so they show how far it has got.
// Nothing else runs: a click, key, timer or datagram served halfway through the command would
// find (and leave) its state half made, so they wait for the next poll.
void LetWindowsCatchUp();

// One pass of the main loop: the housekeeping of a new period, polls until the clock runs out
// (or a stop is requested), the time-out decision and one more poll.
void RunLoopPass();

// Ends the loop after the current poll (the orderly shutdown asks for this).
void RequestLoopStop();
bool LoopStopRequested();
void ClearLoopStop();

}  // namespace kaq
