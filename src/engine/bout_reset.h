#pragma once

// Reset / Next: the end of a bout and the clearing of the board for the next one.
namespace kaq::engine {

// Single bout: clears the board for a new bout, and a second reset straight after restores the
// first. Competition: once the bout is over, has the competition flow record it and load the
// next (the sheet in use moves the board on first: a team match's to its next relay bout). Only while the clock is
// halted and the board, a sheet, the best-of-3 pause or a time dialog has the operator's input.
void ResetBout();
// The new-bout reset of the board: clock, flags, cards, priority, P-cards, scores, match counts
// and periods. The weapon and the sides are kept.
void ClearBoutState();
// A team match's next relay bout: the scores run on, everything else starts afresh.
void StartRelayBout();
// A whole bout arriving (from the tournament software or a master strip) starts on a clean board
// in the format already selected: a running clock halts, and the lamps, clock, cards, priority
// and scores start afresh, so nothing of the board's earlier bout enters its result. Calls
// neither the sheets nor the link: its caller is setting the bout up and reports it when done.
void LoadArrivingBout();

}  // namespace kaq::engine
