#pragma once
#include <QString>

class QWidget;

namespace kaq {

// What the confirmation window asks and how it was reached.
struct ConfirmState {
    int ConfirmMode = 0;                  // 0 quit, 1 turn off the PC, 2 switch to the other edition
    bool EditionSwitchRequested = false;  // the remote asked for the edition switch: no farewell
    bool Quitting = false;                // a quit is under way: a second one returns at once
};
ConfirmState& Confirm();

// Ends the program in order, only while the bout clock is halted (otherwise does nothing and
// returns false). The bout is saved as it stands (a single bout that has not begun leaves no
// status at all), the crash-recovery file goes once the status is safe, the later subsystems
// close their sockets, devices, windows and sounds, the lamps go dark and the loop stops.
bool QuitProgram();

// Turns the PC off: the status and the crash-recovery snapshot are written and the lamps
// switched off first, so the next start resumes the bout; then the system's power-off starts.
void TurnOffPC();

// Starts the other edition of the program once this one really ends (QuitProgram succeeds), so
// the two never run side by side. Nothing when the other edition is not installed or this
// program cannot quit now; true when it was started.
bool SwitchToOtherEdition();

// Shows the confirmation window (frmConfirm) for `mode`.
void ShowConfirm(int mode);
QWidget* ConfirmWindow();

// Takes down the confirmation and farewell windows (tests).
void DestroyShutdownWindows();

}  // namespace kaq
