#pragma once

// After an Undo the competition sheets and the best-of-3 pause close 750 ms later
// (tmrUnDoScoresheet); an Undo of a sheet also takes undo.kaq away then.
namespace kaq::engine {

struct UndoScoresheetState {
    // An Undo of a competition sheet waits for the sheets to close.
    bool UndoPending = false;
};
UndoScoresheetState& UndoScoresheet();

// Starts the 750 ms count again. At its end the sheets are hidden, the best-of-3 pause no
// longer holds the input, the board gets the input back when nothing else holds it and, with
// an Undo pending, undo.kaq is deleted.
void StartUndoScoresheetTimer();
// The close still to come happens now. The start-up calls it before it restores its status: the
// count the remote settings' load started is a close of the sheets the start leaves, not of the
// sheet the status brings back, however soon the splash lets the restore run.
void CloseSheetsIfDue();
// Forgets a close still to come and a pending Undo (tests).
void ResetUndoScoresheet();

}  // namespace kaq::engine
