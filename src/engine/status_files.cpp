#include "engine/status_files.h"

#include <QFile>

#include "core/board_window.h"
#include "core/competition_sheets.h"
#include "core/data_folder.h"
#include "core/double_strip.h"
#include "core/message_box.h"
#include "core/operator_input.h"
#include "core/settings_windows.h"
#include "core/tournament_link.h"
#include "engine/bout_actions.h"
#include "engine/bout_data.h"
#include "engine/bout_end.h"
#include "engine/repeater_output.h"
#include "engine/status_restore.h"
#include "engine/time_defaults.h"
#include "platform/file_stamp.h"

namespace kaq::engine {
namespace {

int& SnapshotHolds() {
    static int holds = 0;
    return holds;
}

void Notify(const QString& text) {
    FileNotices().Last = text;
    ShowToast(text, true, 10000, QStringLiteral("Saved Status"));
}

void WriteWorked() {
    FileNotices().WriteFailureShown = false;
}

// The live state into the record; fields whose owners are not in this program keep the value
// they were loaded with.
void CaptureLiveStatus() {
    StatusRecord& s = SavedStatus();
    MergeBoutStatus(CurrentBoutStatus(), s);
    const auto& bout = Bout();
    const auto& competition = Competition();
    s.TeamBout = static_cast<std::int16_t>(competition.TeamBout);
    s.LptRepeaterOn = RepeaterPorts().UseLptRepeater ? 1 : 0;
    s.LptPortText = QStringLiteral("&H") + QString::number(RepeaterPorts().LptPort, 16).toUpper();
    if (!Defaults().StripName.isEmpty()) s.StripName = Defaults().StripName;
    s.FencerCount = static_cast<std::int16_t>(competition.FencerCount);
    s.CompetitionMode = competition.CompetitionMode;
    s.BoutType = competition.BoutType;
    s.BestOf3Decided = bout.BestOf3Decided;
    s.BestOf3Undo = bout.BestOf3Undo;
    s.BestOf3WinsLeft = static_cast<std::int16_t>(bout.BestOf3WinsLeft);
    s.BestOf3WinsRight = static_cast<std::int16_t>(bout.BestOf3WinsRight);
    s.BestOf3Match = static_cast<std::int16_t>(bout.BestOf3Match);
    s.PCardUndoPending = bout.PCardUndoPending;
    s.PCardUndo = bout.PCardUndo;
    s.PoolMaxScore = static_cast<std::int16_t>(Parameters().PoolMaxScore);
    s.PCardLeft = static_cast<std::int16_t>(bout.PCardLeft);
    s.PCardRight = static_cast<std::int16_t>(bout.PCardRight);
    s.DoubleStripKept.clear();
    CompetitionData().DE.BestOf3Scores = bout.BestOf3Scores;
    Input().CaptureStatus(s);
    Settings().CaptureStatus(s);
    Sheets().CaptureStatus(s);
    Link().CaptureStatus(s);
    DoubleStripLink().CaptureStatus(s);
}

bool IsStatusName(const QString& name) {
    return name.compare(QStringLiteral("status"), Qt::CaseInsensitive) == 0;
}

// Start-up only: the bout of a run that did not end in order, on top of what the record holds, when
// it follows one of the status saves `followed` (whatever it follows when none). True when it was
// taken; one that cannot be read is told, whatever became of the status.
bool TakeCrashSnapshot(const std::optional<QStringList>& followed, std::optional<qint64> statusSavedNs = std::nullopt) {
    QString why;
    const SnapshotTaken taken = RestoreBoutStatus(&why, followed, statusSavedNs);
    if (taken == SnapshotTaken::Rejected)
        Notify(QStringLiteral("The crash-recovery file BoutStatus.kaq could not be read (%1); it was kept as "
                              "BoutStatus.kaq.rejected.")
                   .arg(why));
    return taken == SnapshotTaken::Taken;
}

// The sheet of the restored mode takes its tables and is set up from them.
void ApplyCompetitionBlock(const StatusFileContent& content) {
    // The board was built un-flipped; a bout the sheet keeps on its fencers' sides goes back to
    // the sides it was shown on.
    if (Sheets().SetUpRestoredSheet(content) && SavedStatus().SidesFlipped) {
        Bout().SidesFlipped = false;
        FlipSides(true);
    }
}

// The record and the halt history of a status being restored.
void TakeStatus(const StatusFileContent& content) {
    MainModule().RestoringStatus = true;
    SavedStatus() = content.Record;
    TimeDefaults().PoolMaxScore = content.Record.PoolMaxScore;
    Clock().HaltHistory = content.HaltHistory;
}

// The restored status on the board and in every part, the link's own when `withLink`.
void ShowStatus(const StatusFileContent& content, bool withLink) {
    // The link takes its assignment up again from the match list.
    if (content.CyranoMatchesRead) CompetitionData().CyranoMatches = content.CyranoMatches;
    ShowRestoredStatus(withLink);

    if (SavedStatus().FencerCount != 0) Competition().Fencers = content.Fencers;
    Board().SetCommandSlider(4);
    Board().FocusCommandSlider();
    ApplyCompetitionBlock(content);
    if (withLink) Link().TablesRestored();
}

}  // namespace

StatusFileNotices& FileNotices() {
    static StatusFileNotices notices;
    return notices;
}

// Told once until writing works again, so a full disk does not bury the board under notices
// at every touch.
void TellWriteFailure(const QString& file, const QString& reason) {
    if (FileNotices().WriteFailureShown) return;
    FileNotices().WriteFailureShown = true;
    Notify(QStringLiteral("Could not save %1 (%2). Scoring goes on.").arg(file, reason));
}

bool SaveStatus(const QString& name) {
    CaptureLiveStatus();
    if (name.isEmpty()) return true;
    QString error;
    if (!WriteStatusFile(name, Clock().HaltHistory, &error)) {
        TellWriteFailure(StateFileName(name), error);
        return false;
    }
    WriteWorked();
    return true;
}

SnapshotHold::SnapshotHold() {
    ++SnapshotHolds();
}

SnapshotHold::~SnapshotHold() {
    --SnapshotHolds();
}

void SnapshotBoutStatus() {
    if (Bout().SetAside || SnapshotHolds() > 0) return;
    BoutStatusSnapshot() = CurrentBoutStatus();
    QString error;
    if (!SaveBoutStatus(&error)) {
        TellWriteFailure(StateFileName(QStringLiteral("BoutStatus")), error);
        return;
    }
    WriteWorked();
}

void LoadStatus(const QString& name, bool atStartUp) {
    auto& main = MainModule();
    // When the status found at start-up was last saved, before a restore from its copy rewrites it:
    // a crash copy of an earlier version, which names no save, is told older by it.
    std::optional<qint64> statusSavedNs;
    if (atStartUp)
        if (const auto stamp = platform::StampOf(StateFilePath(QStringLiteral("status"))))
            statusSavedNs = stamp->ModifiedNs;
    const bool exists = QFile::exists(StateFilePath(name));
    if (!exists && !IsStatusName(name)) return;

    if (!QFile::exists(StateFilePath(QStringLiteral("status")))) {
        main.RestoringStatus = false;
        CaptureLiveStatus();
        if (atStartUp && TakeCrashSnapshot(QStringList{kNoStatusSaved})) {
            ShowRestoredStatus();
        } else {
            SetPeriods();
        }
        SaveStatus(QStringLiteral("status"));
        return;
    }

    QString why;
    auto content = ReadStatusFile(name, nullptr, &why);
    // The saves a crash copy of the bout restored may follow: the one restored, and, for a copy read
    // in place of status.kaq, the later save of its bout.
    QStringList boutSaves;
    if (!content && IsStatusName(name)) {
        bool lastSave = false;
        QString laterSave;
        content = RestorePreviousStatus(&lastSave, &laterSave);
        if (!laterSave.isEmpty()) boutSaves << laterSave;
        if (content)
            Notify(QStringLiteral("The saved status %1 could not be read (%2). %3")
                       .arg(StateFileName(name), why,
                            lastSave ? QStringLiteral("Its copy, which holds the last save, was restored: nothing "
                                                      "is lost.")
                                     : QStringLiteral("The status saved before it was restored: what the last "
                                                      "save held is lost.")));
    }
    if (!content) {
        Notify(QStringLiteral("The saved status %1 could not be read (%2). The board keeps its values.")
                   .arg(StateFileName(name), why));
        if (atStartUp) {
            CaptureLiveStatus();
            if (TakeCrashSnapshot(std::nullopt)) ShowRestoredStatus();
        }
        return;
    }

    TakeStatus(*content);
    if (atStartUp) {
        boutSaves << StatusSaveInPlace();
        TakeCrashSnapshot(boutSaves, statusSavedNs);
    }
    ShowStatus(*content, true);

    // An undo or unreset puts another bout on the board: the crash copy must follow it, or a
    // crash now would bring back the bout that was just undone.
    if (!atStartUp) SnapshotBoutStatus();
}

StatusFileContent KeepStatus() {
    CaptureLiveStatus();
    return StatusToWrite(Clock().HaltHistory);
}

void PutStatusBack(const StatusFileContent& kept) {
    TakeStatus(kept);
    ShowStatus(kept, false);
    SnapshotBoutStatus();
}

}  // namespace kaq::engine
