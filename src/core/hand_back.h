#pragma once

namespace kaq {

// Hands the operator's input back to the scoreboard 500 ms after a dialog closes
// (frmKAQRemote.tmrMainApp): calls the registered StartMainAppTimer hook.
void StartMainAppTimer();

// Core's own hand-back timer, the hook's default. Its tick stops it and then either brings
// the 10-minute break window forward (when it is up) or recomputes BoardActive.
void StartCoreMainAppTimer();
bool CoreMainAppTimerActive();

}  // namespace kaq
