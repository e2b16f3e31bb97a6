#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/kaq_state.h"

// The saved bout and competition state (status.kaq, undo.kaq, unreset.kaq, the competition
// data files) and the crash-recovery snapshot (BoutStatus.kaq): the records and their codecs.
// The codecs are pure functions over bytes; they read a file whole or reject it whole.
namespace kaq {

// The saved state, left and right as the scoreboard displayed them; SidesFlipped says whether
// that display was swapped. Field order is file order.
struct StatusRecord {
    std::int16_t PeriodCount = 1;
    std::int16_t CurrentPeriod = 1;
    bool BoutOver = false;
    bool PriorityMinute = false;
    QString ScoreLeftText = QStringLiteral("0");
    QString ScoreRightText = QStringLiteral("0");
    std::int16_t CardLeft = 0;
    std::int16_t CardRight = 0;
    bool PriorityRight = false;
    bool PriorityLeft = false;
    std::int32_t TimeLeftMs = 180000;
    std::int32_t TimeLeftAtStartMs = 180000;
    kaq::Weapon Weapon = kaq::Weapon::Foil;
    std::int32_t Marker = 1;
    std::int16_t TeamBout = 0;
    std::int16_t ShownTeamBout = 0;
    std::int16_t LptRepeaterOn = 0;
    QString LptPortText = QStringLiteral("&H378");
    std::int16_t ReplayOn = 0;
    QString ReplayComPortText = QStringLiteral("1");
    std::int16_t Reserved1 = 0;
    std::int16_t OnlyThisRemote = 0;
    QString RemoteCode;
    QString StripName = QStringLiteral("# 1");
    std::int16_t FencerCount = 0;
    std::int16_t DEFencerCount = 0;
    kaq::CompetitionMode CompetitionMode = kaq::CompetitionMode::SingleBout;
    kaq::BoutType BoutType = kaq::BoutType::SingleBout;
    std::int16_t CurrentPoolBout = 0;
    std::int16_t PoolBoutsToGo = 0;
    QString TournamentID;
    QString AssignmentEventIDText;
    QString PoolID;
    QString FencerListSource = QStringLiteral("KAQ");
    std::int16_t BoutListIndex = 0;
    std::int16_t SkippedListIndex = 0;
    bool SkippedListShown = false;
    std::int16_t DE8BoutNumber = 0;
    std::int16_t DE16BoutNumber = 0;
    std::int16_t DETableSize = 0;
    std::int16_t DEBoutCount = 0;
    std::int16_t DE16RoundOneDone = 0;
    bool BestOf3Decided = false;
    std::int16_t TeamBScore = 0;
    std::int16_t TeamAScore = 0;
    BestOf3UndoRecord BestOf3Undo;
    std::int16_t BestOf3WinsLeft = 0;
    std::int16_t BestOf3WinsRight = 0;
    std::int16_t BestOf3Match = 1;
    bool SidesFlipped = false;
    std::int16_t FenceAll9 = 0;
    std::int16_t PClockState = 0;
    std::int32_t PClockMarkMs = 180000;
    bool PCardUndoPending = false;
    PCardUndoRecord PCardUndo;
    bool TeamBSubstituted = false;
    bool TeamASubstituted = false;
    std::int16_t PoolSize = 0;
    std::int16_t PoolBoutTotal = 0;
    bool NetRemoteOn = false;
    QString FullNamesText = QStringLiteral("0");
    QString ReverseNamesText = QStringLiteral("0");
    bool TeamSidesSwapped = false;
    std::int16_t PoolMaxScore = 5;
    std::int16_t PrevBoutFencer1 = 0;
    std::int16_t PrevBoutFencer2 = 0;
    std::int16_t PrevBoutScore1 = 0;
    std::int16_t PrevBoutScore2 = 0;
    std::int16_t PCardRight = 0;
    std::int16_t PCardLeft = 0;
    bool CyranoOn = false;
    bool CyranoProtocolOn = false;
    QString CyranoStateText = QStringLiteral("Off");
    // What a double strip keeps for its master: the handed-out bout it holds, a result the master
    // has not taken (the double strip's own text); empty when none.
    QString DoubleStripKept;
    QString FTDEBout;
    bool AssignmentLoaded = false;
    // What the tournament link owes its server and knows of it through a restart (its own texts):
    // the end message the server has not answered yet, the bout the last end told, the server's
    // host, and the match the server named for the bout the strip reports. A status file keeps
    // them after the competition block, in that order, empty when none is set, where the readers
    // of earlier versions pass over them; a file of an earlier version keeps none of them, or the
    // first two only. After them, the bouts whose ends went before the last, as those ends told
    // them: a count, then a text for each (none in a file of an earlier version).
    QString LinkEndUnanswered;
    QString LinkBoutEnded;
    QString LinkServerHost;
    QString LinkMatchTold;
    QStringList LinkEndsBefore;
};
// The most ends before the last a status keeps: a pool's bouts.
inline constexpr int kMaxLinkEndsBefore = 120;

// The fields of a message of the tournament-software link: its header, and a part for each fencer.
inline constexpr int kCyranoHeaderFields = 17;
inline constexpr int kCyranoFencerFields = 11;
using CyranoPart = std::array<QString, kCyranoFencerFields>;

// One message of the tournament-software link as its fields: the header, then the right
// fencer's part, then the left fencer's.
struct CyranoRecord {
    // Made, copied and dropped out of line and untraced: thirty-nine texts one by one, a block
    // copy the fuzzer learns nothing from, and the link copies records on every message it takes.
    CyranoRecord();
    CyranoRecord(const CyranoRecord&);
    CyranoRecord(CyranoRecord&&) noexcept;
    CyranoRecord& operator=(const CyranoRecord&);
    CyranoRecord& operator=(CyranoRecord&&) noexcept;
    ~CyranoRecord();

    std::array<QString, kCyranoHeaderFields> Header;
    CyranoPart RightFencer;
    CyranoPart LeftFencer;
    bool operator==(const CyranoRecord&) const = default;
};

// One pool bout's result; the left fencer first.
struct PoolBoutRecord {
    std::int16_t BoutNumber = 0;
    std::int16_t LeftFencer = 0;
    std::int16_t RightFencer = 0;
    std::int16_t LeftScore = 0;
    std::int16_t RightScore = 0;
    std::int16_t LeftWon = 0;
    std::int16_t RightWon = 0;
    bool operator==(const PoolBoutRecord&) const = default;
};

// One DE bout: 18 short integers, kept in file order for the tableau sheets.
struct DEBoutRecord {
    std::array<std::int16_t, 18> Fields{};
    bool operator==(const DEBoutRecord&) const = default;
};
// The fields of a DEBoutRecord, in file order.
struct DEBoutField {
    enum Name : int {
        BoutNumber,
        LeftFencer,
        RightFencer,
        Match1Left,
        Match1Right,
        Match1Winner,
        Match2Left,
        Match2Right,
        Match2Winner,
        Match3Left,
        Match3Right,
        Match3Winner,
        LeftScore,
        RightScore,
        LeftWon,
        RightWon,
        LeftDefaulted,
        RightDefaulted,
    };
};

// One relay bout of a team match; team B's field before team A's.
struct TeamBoutRecord {
    std::int16_t BoutNumber = 0;
    std::int16_t FencerB = 0;
    std::int16_t FencerA = 0;
    std::int16_t ScoreA = 0;
    std::int16_t ScoreB = 0;
    QString FencerNameB;
    QString FencerNameA;
    std::int16_t WonA = 0;
    std::int16_t WonB = 0;
    bool operator==(const TeamBoutRecord&) const = default;
};

using HaltHistoryTable = std::array<std::array<std::int32_t, 3>, 1025>;
using FencerTable = std::array<FencerRecord, 16>;

// The competition data of the three sheets, kept whole for the status file.
struct PoolData {
    std::array<PoolBoutRecord, 121> BoutResults{};
    // Row i is bout i + 1 of the order: column 0 the right fencer, 1 the left, 2 and 3 the lists.
    std::array<std::array<std::int16_t, 4>, 121> PoolBoutOrder{};
    bool operator==(const PoolData&) const = default;
};
struct DEData {
    std::array<DEBoutRecord, 9> DE8Bouts{};
    std::array<DEBoutRecord, 10> DE16Bouts{};
    std::array<std::array<std::int16_t, 3>, 3> BestOf3Scores{};
    bool operator==(const DEData&) const = default;
};
struct TeamData {
    std::array<TeamBoutRecord, 10> TeamBouts{};
    QStringList RelayOrder;  // the relay pairs in list order ("4-1", "---", ...)
    bool operator==(const TeamData&) const = default;
};

// Everything one status file holds.
struct StatusFileContent {
    // Made and dropped out of line, untraced by the fuzzer: some 20 KB of fields and tables set up
    // the same way for every file read.
    StatusFileContent();
    ~StatusFileContent();
    StatusFileContent(const StatusFileContent&) = default;
    StatusFileContent(StatusFileContent&&) = default;
    StatusFileContent& operator=(const StatusFileContent&) = default;
    StatusFileContent& operator=(StatusFileContent&&) = default;

    StatusRecord Record;
    HaltHistoryTable HaltHistory{};
    FencerTable Fencers{};
    // Only the status file carries the match list; the competition data file has none.
    std::vector<CyranoRecord> CyranoMatches;
    // A count outside 0..120 read from a file: the list is left as it was.
    bool CyranoMatchesRead = true;
    PoolData Pool;
    DEData DE;
    TeamData Team;
};

// The status file: record, halt history, competitors, the link's match list, the mode block,
// the link's kept record, then the check of all that (core/file_check.h).
QByteArray EncodeStatusFile(const StatusFileContent& content);
// The competition data file: the same without the match list.
QByteArray EncodeCompetitionDataFile(const StatusFileContent& content);
// Reads a status file. Nothing (with the reason in *why) for a file whose check does not hold, that
// ends early, or whose values lie outside what the program ever writes: a file is taken whole or not
// at all. A file of an earlier version, with no check, is read with the field checks alone.
std::optional<StatusFileContent> DecodeStatusFile(const QByteArray& bytes, QString* why = nullptr);
// The same for a competition data file.
std::optional<StatusFileContent> DecodeCompetitionDataFile(const QByteArray& bytes, QString* why = nullptr);

// Just the record, as it opens every status file (tests and the fuzz targets).
QByteArray EncodeStatusRecord(const StatusRecord& record);

// The crash-recovery snapshot as an earlier version wrote it: the one record and nothing else.
QByteArray EncodeBoutStatus(const BoutStatusRecord& record);
// Nothing for a short or out-of-range record; bytes after the record are ignored.
std::optional<BoutStatusRecord> DecodeBoutStatus(const QByteArray& bytes, QString* why = nullptr);

// The crash copy as the program writes it: the snapshot's record, then the status save it was
// written after, named by StatusSaveName of that status file's bytes ("-" when there was none),
// then the check of both (core/file_check.h).
// Which of the two files is newer is told by that name, never by file times: a reader of an earlier
// version reads the record alone, and a copy of an earlier version names no save.
struct CrashCopy {
    BoutStatusRecord Record;
    std::optional<QString> Follows;
};
inline const QString kNoStatusSaved = QStringLiteral("-");
// Into `into`, over the bytes it holds: a caller that saves the copy at every touch gives the last
// copy's bytes back and allocates nothing.
void EncodeCrashCopy(const CrashCopy& copy, QByteArray& into);
// Nothing for a copy whose check does not hold, or a short or out-of-range record. Bytes after it
// that name no save (what a longer record of an earlier version left) leave Follows empty.
std::optional<CrashCopy> DecodeCrashCopy(const QByteArray& bytes, QString* why = nullptr);
// The name of the status save whose file holds `statusBytes`: a digest of them.
QString StatusSaveName(const QByteArray& statusBytes);
bool IsStatusSaveName(const QString& text);

// Why `snapshot` is no board of the competition `status` holds (a score past what its bouts
// reach); empty when it can be one.
QString BoutStatusFault(const BoutStatusRecord& snapshot, const StatusRecord& status);

// Puts a snapshot's bout fields into the status record; the rest of it stays. Both records hold
// the display's sides with their own SidesFlipped, so the fields are copied straight.
void MergeBoutStatus(const BoutStatusRecord& snapshot, StatusRecord& status);

// The competition data file's name for a mode ("PoolData.kaqs" ...), empty in single-bout mode.
QString CompetitionDataFileName(CompetitionMode competitionMode, int deTableSize);

}  // namespace kaq
