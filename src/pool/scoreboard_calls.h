#pragma once
#include <QString>

// What the pool changes on the scoreboard and the configuration window besides the fencers.
namespace kaq::pool {

// The Reset/Next button reads `caption`: "Next" while a pool bout waits, else "Reset".
void ShowResetCaption(const QString& caption);
// A pool runs: its bouts have one period, and the configuration offers only the pool format.
void LockToPool();
// The pool has ended: all three period options can be chosen again.
void FreePeriodOptions();

}  // namespace kaq::pool
