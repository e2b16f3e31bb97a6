#pragma once
#include <QString>
#include <optional>
#include <vector>

#include "core/status_record.h"

// The module records of the status files and the files themselves: what is written, where,
// and what happens to a file that cannot be read.
namespace kaq {

// The last saved or loaded status (with the bout fields of a consumed snapshot). Fields whose
// owners are not part of this program yet keep the value last loaded, so they survive saves.
StatusRecord& SavedStatus();
// The last crash-recovery snapshot taken or read.
BoutStatusRecord& BoutStatusSnapshot();

// The competition data saved beside the record: the link's match list and the three sheets'
// tables, held here for the subsystems that fill them.
struct CompetitionFiles {
    std::vector<CyranoRecord> CyranoMatches = std::vector<CyranoRecord>(1);
    PoolData Pool;
    DEData DE;
    TeamData Team;
};
CompetitionFiles& CompetitionData();

// What a status file holds: SavedStatus, the halt history, the competitors and the competition
// data.
StatusFileContent StatusToWrite(const HaltHistoryTable& halts);

// Writes the status file `name` (any letter case) whole from SavedStatus, the halt history, the
// competitors and the competition data, and in a competition also its competition data file.
// False, with the reason in *error, when a file could not be written; the old one then stands.
bool WriteStatusFile(const QString& name, const HaltHistoryTable& halts, QString* error = nullptr);

// Reads the status file `name`. Nothing when it is missing (*missing set) or cannot be read as
// a whole, the double strip's field as what it kept included (*why says why; the file is then kept
// beside as "<name>.rejected" for inspection). The copy kept beside status.kaq is read so too.
std::optional<StatusFileContent> ReadStatusFile(const QString& name, bool* missing = nullptr, QString* why = nullptr);

// The copy of status.kaq: each save of status.kaq that reads whole is written here too, so that a
// damaged status.kaq is read from its copy and nothing saved is lost; a status read whole whose copy
// does not hold it gets its copy as it is read.
QString PreviousStatusPath();
// No copy is kept any more.
void DropPreviousStatus();
// The copy of status.kaq; when it reads whole it also goes back in place of status.kaq, and
// *lastSave tells whether it is what the last save of status.kaq held, so that nothing was lost
// (a copy of an earlier version is the save before the last). *laterSaveOfItsBout names, for such a
// copy, the save that replaced it when that save held the bout the copy holds on its board (empty
// when it did not, or is not known): a crash copy written after that save is a board of the copy's
// bout. Nothing when there is no copy or it cannot be read either.
std::optional<StatusFileContent> RestorePreviousStatus(bool* lastSave = nullptr, QString* laterSaveOfItsBout = nullptr);

// Writes BoutStatusSnapshot() to BoutStatus.kaq, whole, naming the status save it follows.
bool SaveBoutStatus(QString* error = nullptr);

// The status save a crash copy written now follows: StatusSaveName of status.kaq as it stands,
// kNoStatusSaved when there is none. The file is read again only when it changed.
QString StatusSaveInPlace();

enum class SnapshotTaken { None, Taken, Rejected };
// When BoutStatus.kaq exists: reads it into BoutStatusSnapshot(), puts its bout fields into
// SavedStatus() and deletes it. A file that cannot be read, or holds no board of the competition
// SavedStatus() holds, is moved aside as "BoutStatus.kaq.rejected" (reason in *why) and
// SavedStatus() stays as it was. A copy that names a save other than those `followed` (the status
// the board now comes from, StatusSaveInPlace(), and, for a copy read in place of a damaged
// status.kaq, the later save of its bout) is deleted: that status was saved after it, and holds a
// board at least as new, or is another's. With no `followed` (no status could be read) the copy is
// taken whatever it follows. A copy of an earlier version names no save: as that version did, it
// is deleted when it is older than `statusSavedNs`, the file time of the status found.
SnapshotTaken RestoreBoutStatus(QString* why = nullptr, const std::optional<QStringList>& followed = std::nullopt,
                                std::optional<qint64> statusSavedNs = std::nullopt);

// Keeps an unreadable file for inspection before anything overwrites it; false when no copy
// could be made.
bool KeepRejectedFile(const QString& path);

// Which link box a restored link state ticks (local control, the FencingTime link, Cyrano).
struct LinkBoxes {
    int chkUseCyrano = 0;
    int chkEnCyrano = 0;
    int chkLocalControl = 1;
    bool operator==(const LinkBoxes&) const = default;
};
LinkBoxes LinkBoxesFor(bool cyranoOn, bool cyranoProtocolOn);

// The two rules that number a strip by its name alone: a name that reads as a number gives that
// number (rounded to a whole one, halves to the even one; nothing beyond 16 bits), and a letter
// A..Z followed by one digit names a pod, (letter - 65) x 10 + digit + 127 ("A1" is 128, "B3"
// 140). Other names are named strips, numbered by their place in a list.
std::optional<int> StripNameAsNumber(const QString& stripName);
std::optional<int> PodStripNumber(const QString& stripName);

// The strip number text of a strip name: the number itself, a letter and digit from 128
// ("B3" is 140), or "#" and 512 plus the name's place among the named strips (letter case not
// told apart; one past the list when absent).
QString StripNumberTextFor(const QString& stripName, const QStringList& stripNames);

// The standard relay order of a team match: team B's member first ("6-3", ...).
const QStringList& StandardRelayOrder();

// The relay list of a restored team match: the nine pairs as they were saved, "---" for the bouts
// already recorded. Under the Cyrano link the standard order, each pair reversed when
// `pairsReversed` (the sides swapped or the numbers switched, not both).
QStringList RebuildRelayOrder(const QStringList& stored, bool pairsReversed, bool cyranoProtocolOn);

}  // namespace kaq
