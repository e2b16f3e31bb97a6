#pragma once
#include <QString>

#include "core/status_store.h"

// Saving the live bout and competition into the status files and reading them back: the engine
// owns the state the records are filled from (engine/status_restore.h applies them).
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

// The status as it stands, kept in memory as SaveStatus would write it.
StatusFileContent KeepStatus();
// A status kept with KeepStatus put back as a restore puts a status file back, except the
// tournament link's own part: the link puts back what it replaced and keeps its own state (the
// server it is pinned to among it).
void PutStatusBack(const StatusFileContent& kept);

// Writes the live bout to BoutStatus.kaq (a failure is told once, never stops the bout). While
// recorded bouts pass through the board it writes nothing: the file keeps the bout set aside
// until PutBoutBack writes the board it brings back.
void SnapshotBoutStatus();
// While one lives, SnapshotBoutStatus writes nothing: a step that moves the board on and then saves
// the status (a reset recording its bout) keeps the crash copy from running ahead of the status,
// and writes it once the status is saved.
class SnapshotHold {
public:
    SnapshotHold();
    ~SnapshotHold();
    SnapshotHold(const SnapshotHold&) = delete;
    SnapshotHold& operator=(const SnapshotHold&) = delete;
};

// The operator's notices about the status and snapshot files.
struct StatusFileNotices {
    QString Last;                    // the last one (a write that failed, a file rejected)
    bool WriteFailureShown = false;  // told once until writing works again
};
StatusFileNotices& FileNotices();

// Tells the operator that a file of the data folder could not be written.
void TellWriteFailure(const QString& file, const QString& reason);

}  // namespace kaq::engine
