#pragma once

namespace kaq {

// Hands the operator's input back to the scoreboard 500 ms after a dialog closes (tmrMainApp,
// one timer for the whole program). Its tick brings the 10-minute break window forward when
// that is up, otherwise recomputes BoardActive.
void StartMainAppTimer();
bool MainAppTimerActive();
// Forgets a hand-back still to come (tests start each case at rest).
void StopMainAppTimer();

}  // namespace kaq
