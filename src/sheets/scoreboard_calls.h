#pragma once
#include <QString>

// What the competition sheets change on the scoreboard and the configuration window besides the
// fencers.
namespace kaq::sheets {

// The Reset/Next button reads `caption`: "Next" while a sheet's bout waits, else "Reset".
void ShowResetCaption(const QString& caption);
// A pool runs: its bouts have one period, and the configuration offers only the pool format.
void LockToPool();
// The competition has ended: all three period options can be chosen again.
void FreePeriodOptions();

}  // namespace kaq::sheets
