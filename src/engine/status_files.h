#pragma once
#include <QString>

#include "core/status_store.h"

// Saving the live bout and competition into the status files and putting a saved status back:
// the engine owns the state the records are filled from and applied to.
namespace kaq::engine {

// Copies the live state into SavedStatus(); with a name also writes that status file
// ("status", "undo", "unreset", any letter case). A write that fails leaves the old file,
// tells the operator once (a toast) and returns false; scoring goes on.
bool SaveStatus(const QString& name);

// Reads the status file back onto the board and into the state. A missing "undo" or
// "unreset" changes nothing; a missing "status.kaq" is created from the live state. A file that
// cannot be read whole is not applied at all: the board keeps its values and a toast says so.
// `atStartUp`: the crash-recovery snapshot left by a run that did not end in order is taken in
// (and deleted). Other loads leave the snapshot to start-up and then snapshot the loaded board.
void LoadStatus(const QString& name, bool atStartUp = false);

// Puts SavedStatus() on the board and into the state, the fencers on their un-flipped sides.
// Every field is applied on its own: a value that cannot be used leaves its target as it was.
void ShowRestoredStatus();

// The bout's fields of the factory status: the clock as start-up left it and no best-of-3
// match to undo (the live undo copy is cleared too).
void PutFactoryBout(StatusRecord& status);

// Writes the live bout to BoutStatus.kaq (a failure is told once, never stops the bout).
void SnapshotBoutStatus();

// What a restore shows beyond the engine's own view: the format line, the match counters and
// the tournament-link choice, for the scoreboard and the configuration window to take.
struct RestoredBoardView {
    QString FormatText;
    bool MatchLabelsShown = false;
    LinkBoxes Links;
};
RestoredBoardView& RestoredView();

// The operator's notices about the status and snapshot files.
struct StatusFileNotices {
    QString Last;                    // the last one (a write that failed, a file rejected)
    bool WriteFailureShown = false;  // told once until writing works again
};
StatusFileNotices& FileNotices();

// Tells the operator that a file of the data folder could not be written.
void TellWriteFailure(const QString& file, const QString& reason);

}  // namespace kaq::engine
