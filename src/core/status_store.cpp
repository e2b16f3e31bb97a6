#include "core/status_store.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "core/data_folder.h"
#include "core/double_strip.h"
#include "core/state_file.h"
#include "core/tournament_link.h"
#include "platform/file_stamp.h"
#include "platform/untraced.h"

namespace kaq {
namespace {

bool IsStatusName(const QString& name) {
    return name.compare(QStringLiteral("status"), Qt::CaseInsensitive) == 0;
}

// A status file read whole: every record as its codec reads it, and the fields a later
// subsystem keeps as what it kept (the double strip's text, the tournament link's record).
// Anything else is damage.
std::optional<StatusFileContent> DecodeWhole(const QByteArray& bytes, QString* why = nullptr) {
    std::optional<StatusFileContent> content = DecodeStatusFile(bytes, why);
    if (!content) return std::nullopt;
    QString fault = DoubleStripLink().StatusFault(content->Record);
    if (fault.isEmpty()) fault = Link().StatusFault(*content);
    if (!fault.isEmpty()) {
        if (why) *why = fault;
        return std::nullopt;
    }
    return content;
}

// Beside the copy, a mark that it holds the last save of status.kaq: a status restored from it
// loses nothing. The copy is written from each save that reads whole; a save that does not (or one a
// crash cut off before its copy) leaves the copy before it unmarked.
QString LastSaveMarkPath() {
    return PreviousStatusPath() + QStringLiteral(".last");
}

// Beside a copy an earlier version kept (the save before the last), the name of the save that
// replaced it (StatusSaveName) when that save held the bout the copy holds on its board: a crash copy
// written after that save is a board of the copy's bout. This version writes none and drops one
// with each save.
QString SameBoutMarkPath() {
    return PreviousStatusPath() + QStringLiteral(".bout");
}

void DropMarks() {
    QFile::remove(LastSaveMarkPath());
    QFile::remove(SameBoutMarkPath());
}

// Keeps `bytes`, the last save of status.kaq, as its copy, marked so. The marks are taken away before
// the copy is written and the mark put back after it: a copy is never marked for bytes it does not
// hold.
void KeepCopy(const QByteArray& bytes) {
    DropMarks();
    if (ReplaceFile(PreviousStatusPath(), bytes)) ReplaceFile(LastSaveMarkPath(), {});
}

// status.kaq replaced by `bytes`, and its copy by the same save when that reads whole: a damaged
// status.kaq is read from its copy, and nothing saved is lost. A save that does not read whole never
// replaces the last good copy. Bytes status.kaq already holds change nothing but a copy that does not
// hold them yet.
bool SaveStatusAndItsCopy(const QByteArray& bytes, QString* error) {
    const QString path = StateFilePath(QStringLiteral("status"));
    const bool inPlace = ReadWholeFile(path) == bytes;
    if (inPlace && QFile::exists(LastSaveMarkPath())) return true;
    if (!inPlace) {
        // Whatever becomes of the copy, the last save is about to be another.
        DropMarks();
        if (!ReplaceFile(path, bytes, error)) return false;
    }
    if (DecodeWhole(bytes)) KeepCopy(bytes);
    return true;
}

// status.kaq as a crash copy names it: the name of the file that stood at the path with the stamp.
struct NamedStatus {
    QByteArray LocalPath;
    std::optional<platform::FileStamp> Stamp;
    QString Name;
};

QString StatusSaveIn(const QString& folder) {
    static NamedStatus named;
    const QByteArray path = QFile::encodeName(folder + StateFileName(QStringLiteral("status")));
    const std::optional<platform::FileStamp> stamp = platform::StampOf(path);
    if (!stamp) return kNoStatusSaved;
    if (named.LocalPath != path || named.Stamp != stamp) {
        const std::optional<QByteArray> bytes = ReadWholeFile(QFile::decodeName(path));
        named = {path, stamp, bytes ? StatusSaveName(*bytes) : kNoStatusSaved};
    }
    return named.Name;
}

// BoutStatus.kaq as this process last wrote it.
struct WrittenFile {
    QString Folder;
    QByteArray LocalPath;  // the file's path, as the file system names it
    QByteArray Bytes;
    std::optional<platform::FileStamp> Stamp;
    // Where the next snapshot is encoded: the bytes written before the last, their room kept.
    QByteArray Next;
};

WrittenFile& LastBoutStatusWritten() {
    static WrittenFile file;
    return file;
}

}  // namespace

QString PreviousStatusPath() {
    return StateFilePath(QStringLiteral("status")) + QStringLiteral(".previous");
}

StatusRecord& SavedStatus() {
    static StatusRecord record;
    return record;
}

BoutStatusRecord& BoutStatusSnapshot() {
    static BoutStatusRecord record;
    return record;
}

CompetitionFiles& CompetitionData() {
    static CompetitionFiles data;
    return data;
}

StatusFileContent StatusToWrite(const HaltHistoryTable& halts) {
    StatusFileContent c;
    c.Record = SavedStatus();
    c.HaltHistory = halts;
    c.Fencers = Competition().Fencers;
    const CompetitionFiles& data = CompetitionData();
    c.CyranoMatches = data.CyranoMatches;
    c.Pool = data.Pool;
    c.DE = data.DE;
    c.Team = data.Team;
    return c;
}

bool WriteStatusFile(const QString& name, const HaltHistoryTable& halts, QString* error) {
    QDir().mkpath(DataFolderPath());
    SavedStatus().Marker = 1;
    const StatusFileContent content = StatusToWrite(halts);
    const QByteArray bytes = EncodeStatusFile(content);
    if (IsStatusName(name) ? !SaveStatusAndItsCopy(bytes, error) : !ReplaceFile(StateFilePath(name), bytes, error))
        return false;
    const QString dataFile = CompetitionDataFileName(content.Record.CompetitionMode, content.Record.DETableSize);
    if (dataFile.isEmpty()) return true;
    return ReplaceFile(DataFolderPath() + dataFile, EncodeCompetitionDataFile(content), error);
}

std::optional<StatusFileContent> ReadStatusFile(const QString& name, bool* missing, QString* why) {
    const QString path = StateFilePath(name);
    if (missing) *missing = !QFile::exists(path);
    if (!QFile::exists(path)) return std::nullopt;
    const auto bytes = ReadWholeFile(path);
    if (!bytes) {
        if (why) *why = QStringLiteral("the file cannot be opened");
        return std::nullopt;
    }
    auto content = DecodeWhole(*bytes, why);
    if (!content && KeepRejectedFile(path) && why)
        *why += QStringLiteral("; a copy was kept as %1.rejected").arg(StateFileName(name));
    // A status read whole whose copy does not hold it (none; an earlier version's, the save before; one
    // a crash cut off before it was written) gets its copy now, not at its next save.
    if (content && IsStatusName(name) &&
        (!QFile::exists(LastSaveMarkPath()) || ReadWholeFile(PreviousStatusPath()) != *bytes))
        KeepCopy(*bytes);
    return content;
}

void DropPreviousStatus() {
    DropMarks();
    QFile::remove(PreviousStatusPath());
}

std::optional<StatusFileContent> RestorePreviousStatus(bool* lastSave, QString* laterSaveOfItsBout) {
    const auto bytes = ReadWholeFile(PreviousStatusPath());
    if (!bytes) return std::nullopt;
    auto content = DecodeWhole(*bytes);
    if (!content) return std::nullopt;
    if (lastSave) *lastSave = QFile::exists(LastSaveMarkPath());
    if (laterSaveOfItsBout) {
        const QString later = QString::fromLatin1(ReadWholeFile(SameBoutMarkPath()).value_or(QByteArray()));
        *laterSaveOfItsBout = IsStatusSaveName(later) && later != kNoStatusSaved ? later : QString();
    }
    ReplaceFile(StateFilePath(QStringLiteral("status")), *bytes);
    return content;
}

bool SaveBoutStatus(QString* error) {
    // The folder is looked up once: each look-up reads the user's folder settings.
    const QString folder = DataFolderPath();
    WrittenFile& last = LastBoutStatusWritten();
    QByteArray& bytes = last.Next;
    EncodeCrashCopy({BoutStatusSnapshot(), StatusSaveIn(folder)}, bytes);
    // Most touches leave the snapshot as it was: the same bytes onto the file this process last
    // wrote, neither replaced nor written since, are not written and synced again.
    if (last.Folder == folder && last.Bytes == bytes && last.Stamp && platform::StampOf(last.LocalPath) == last.Stamp)
        return true;
    const QString path = folder + StateFileName(QStringLiteral("BoutStatus"));
    QDir().mkpath(folder);
    if (!ReplaceFile(path, bytes, error)) {
        last = {};
        return false;
    }
    last.LocalPath = QFile::encodeName(path);
    last.Stamp = platform::StampOf(last.LocalPath);
    last.Folder = folder;
    std::swap(last.Bytes, last.Next);
    return true;
}

QString StatusSaveInPlace() {
    return StatusSaveIn(DataFolderPath());
}

SnapshotTaken RestoreBoutStatus(QString* why, const std::optional<QStringList>& followed,
                                std::optional<qint64> statusSavedNs) {
    const QString path = StateFilePath(QStringLiteral("BoutStatus"));
    if (!QFile::exists(path)) return SnapshotTaken::None;
    const auto bytes = ReadWholeFile(path);
    std::optional<CrashCopy> copy;
    if (bytes) {
        copy = DecodeCrashCopy(*bytes, why);
    } else if (why) {
        *why = QStringLiteral("the file cannot be opened");
    }
    // A step that records a bout saves the status before the crash copy of the board it moved on
    // to: a crash between the two leaves a copy of the bout already recorded, which is no bout to
    // bring back.
    const std::optional<platform::FileStamp> stamp = platform::StampOf(path);
    const bool older = copy && followed &&
                       (copy->Follows ? !followed->contains(*copy->Follows)
                                      : statusSavedNs && stamp && stamp->ModifiedNs < *statusSavedNs);
    if (older) {
        QFile::remove(path);
        return SnapshotTaken::None;
    }
    if (copy)
        if (const QString fault = BoutStatusFault(copy->Record, SavedStatus()); !fault.isEmpty()) {
            if (why) *why = fault;
            copy.reset();
        }
    if (!copy) {
        KeepRejectedFile(path);
        QFile::remove(path);
        return SnapshotTaken::Rejected;
    }
    BoutStatusSnapshot() = copy->Record;
    MergeBoutStatus(copy->Record, SavedStatus());
    QFile::remove(path);
    return SnapshotTaken::Taken;
}

bool KeepRejectedFile(const QString& path) {
    const QString aside = path + QStringLiteral(".rejected");
    QFile::remove(aside);
    return QFile::copy(path, aside);
}

LinkBoxes LinkBoxesFor(bool cyranoOn, bool cyranoProtocolOn) {
    if (cyranoOn && cyranoProtocolOn) return {0, 1, 0};  // the Cyrano link
    if (cyranoOn) return {1, 0, 0};                      // the FencingTime link
    if (cyranoProtocolOn) return {0, 1, 0};
    return {0, 0, 1};  // local control
}

std::optional<int> StripNameAsNumber(const QString& stripName) {
    bool numeric = false;
    const double value = stripName.trimmed().toDouble(&numeric);
    if (!numeric || !std::isfinite(value)) return std::nullopt;
    // The default rounding mode rounds halves to the even neighbour.
    const double whole = std::nearbyint(value);
    if (whole < -32768 || whole > 32767) return std::nullopt;
    return static_cast<int>(whole);
}

std::optional<int> PodStripNumber(const QString& stripName) {
    if (stripName.size() != 2) return std::nullopt;
    const QChar letter = stripName[0];
    const QChar digit = stripName[1];
    if (letter < 'A' || letter > 'Z' || digit < '0' || digit > '9') return std::nullopt;
    return (letter.unicode() - 65) * 10 + (digit.unicode() - '0') + 127;
}

namespace {

// The place of `name` among `names`, letter case not told apart; the count when absent.
// Untraced (and out of line, where the tracing would come back): a scan of a list whose
// names Qt compares whole teaches the fuzzer nothing.
KAQ_UNTRACED qsizetype PlaceOfStripName(const QString& name, const QStringList& names) {
    const QString* const all = names.constData();
    const qsizetype count = names.size();
    for (qsizetype i = 0; i < count; ++i)
        if (all[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return count;
}

}  // namespace

QString StripNumberTextFor(const QString& stripName, const QStringList& stripNames) {
    if (const auto number = StripNameAsNumber(stripName)) return QString::number(*number);
    if (const auto pod = PodStripNumber(stripName)) return QString::number(*pod);
    // "#" and the number written in place: one string made, not two joined.
    char text[24] = {'#'};
    const auto written = std::to_chars(text + 1, text + sizeof text, 512 + PlaceOfStripName(stripName, stripNames));
    return QString::fromLatin1(text, written.ptr - text);
}

const QStringList& StandardRelayOrder() {
    static const QStringList order{"6-3", "5-1", "4-2", "6-1", "4-3", "5-2", "4-1", "6-2", "5-3"};
    return order;
}

QStringList RebuildRelayOrder(const QStringList& stored, bool pairsReversed, bool cyranoProtocolOn) {
    if (!cyranoProtocolOn) return stored;
    QStringList list = StandardRelayOrder();
    if (pairsReversed)
        for (QString& pair : list) std::reverse(pair.begin(), pair.end());
    return list;
}

}  // namespace kaq
