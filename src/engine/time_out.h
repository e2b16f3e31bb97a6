#pragma once

// What the loop does around a period: before it waits for the clock to run out, and when it has.
namespace kaq::engine {

// A pass begins: unless the bout is over, a run-out clock gets the next period's time, the
// crash-recovery snapshot and the repeaters are brought up to date, and the remotes get the
// scores, lamps, clock and P-cards.
void BeginLoopPass();

// The clock ran out: the next pass starts the next period, or the bout is over, or a tie at the
// end goes to a priority minute (with a draw when nobody holds priority).
void DecideTimeOut();

}  // namespace kaq::engine
