#pragma once

namespace kaq {

// The one polling loop of the program. Every pass lets pending events run, polls the operator
// inputs and polls the scoring box and the bout clock; when the clock runs out it decides
// between the end of a period, the end of the bout and a priority minute.

// One poll as every wait for an answer makes it: pending events (waiting up to about 1 ms when
// nothing is pending while the box is open or the clock runs, up to 10 ms otherwise, so an idle
// program does not spin), then PollInput, then PollBoxAndClock.
void PollOnce();

// The decision taken when the clock has run out.
void DecideTimeOut();

// One pass of the main loop: the housekeeping of a new period, polls until the clock runs out
// (or a stop is requested), the time-out decision and one more poll.
void RunLoopPass();

// Ends the loop after the current poll (the orderly shutdown asks for this).
void RequestLoopStop();
bool LoopStopRequested();
void ClearLoopStop();

}  // namespace kaq
