#include "core/status_record.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <tuple>
#include <type_traits>
#include <utility>

#include "core/file_check.h"
#include "core/record_codec.h"
#include "core/stored_clock.h"
#include "core/touch_limit.h"
#include "platform/untraced.h"

namespace kaq {
namespace {

// The rows of the halt history lie one after another, so a column steps a row's width.
constexpr qsizetype kHaltStride = std::tuple_size_v<HaltHistoryTable::value_type>;
static_assert(sizeof(HaltHistoryTable) == sizeof(std::int32_t) * kHaltStride * std::tuple_size_v<HaltHistoryTable>);
// The same for the pool's bout order and the best-of-3 scores, written column by column too.
using PoolOrderTable = decltype(PoolData::PoolBoutOrder);
constexpr qsizetype kOrderStride = std::tuple_size_v<PoolOrderTable::value_type>;
static_assert(sizeof(PoolOrderTable) == sizeof(std::int16_t) * kOrderStride * std::tuple_size_v<PoolOrderTable>);
using BestOf3ScoreTable = decltype(DEData::BestOf3Scores);
constexpr qsizetype kScoreStride = std::tuple_size_v<BestOf3ScoreTable::value_type>;
static_assert(sizeof(BestOf3ScoreTable) == sizeof(std::int16_t) * kScoreStride * std::tuple_size_v<BestOf3ScoreTable>);

// One field list per record serves both directions: Put writes each field, Get reads it back.
// A status file is some 13 to 16 KB, most of it the halt history; a record alone a few hundred bytes.
constexpr qsizetype kFileBytes = 16 * 1024;
constexpr qsizetype kRecordBytes = 512;

struct Put {
    explicit Put(qsizetype expected, QByteArray room = {}) : w(std::move(room)) { w.Reserve(expected); }
    RecordWriter w;
    void I(const std::int16_t& v) { w.Integer(v); }
    // An enumerator is stored as the Integer it stands for.
    template <class E>
    requires std::is_enum_v<E>
    void I(const E& v) { w.Integer(static_cast<std::int16_t>(v)); }
    void L(const std::int32_t& v) { w.Long(v); }
    void LongColumn(const HaltHistoryTable& table, std::size_t column) {
        w.Longs(table[0].data() + column, static_cast<qsizetype>(table.size()), kHaltStride);
    }
    // A run of Integers in a row (a column of a table, every field of a bout) in one append.
    void Integers(const std::int16_t* first, qsizetype count, qsizetype stride = 1) {
        w.Integers(first, count, stride);
    }
    template <class... F>
    void IntegerRun(const F&... fields) {
        const std::int16_t values[] = {fields...};
        w.Integers(values, sizeof...(F));
    }
    void B(const bool& v) { w.Boolean(v); }
    void S(const QString& v) { w.String(v); }
};

struct Get {
    explicit Get(const QByteArray& bytes) : r(bytes) {}
    RecordReader r;
    // The first value out of range, kept as its parts: most files the fuzzer or a damaged disk
    // brings are rejected, and only a caller that asks why gets the message made.
    enum class Fault { None, Boolean, Range, Score, Said };
    Fault fault = Fault::None;
    const char* faultName = nullptr;
    long long faultValue = 0;
    long long faultMin = 0;
    long long faultMax = 0;
    // A text with numbers to fill in for %1, %2, ... in turn: a fault of a whole row or table, or
    // the row a check is looking at ("bout %1 of the tableau of %2"), named before a field's fault.
    struct Told {
        const char* Text = nullptr;
        std::array<long long, 4> Numbers{};
        std::size_t Count = 0;
        QString Filled() const {
            QString filled = QString::fromLatin1(Text);
            for (std::size_t i = 0; i < Count; ++i) filled = filled.arg(Numbers[i]);
            return filled;
        }
    };
    Told row, faultRow, faultTold;
    void I(std::int16_t& v) { v = r.Integer(); }
    // The Integer is taken as it is; the record's check then rejects the whole file when it
    // names no enumerator, so no such value ever leaves the codec.
    template <class E>
    requires std::is_enum_v<E>
    void I(E& v) { v = static_cast<E>(r.Integer()); }
    void L(std::int32_t& v) { v = r.Long(); }
    void LongColumn(HaltHistoryTable& table, std::size_t column) {
        r.Longs(table[0].data() + column, static_cast<qsizetype>(table.size()), kHaltStride);
    }
    // Read with one check of the length; a short block fails the reader and leaves 0 in the fields.
    void Integers(std::int16_t* first, qsizetype count, qsizetype stride = 1) { r.Integers(first, count, stride); }
    template <class... F>
    void IntegerRun(F&... fields) {
        std::int16_t values[sizeof...(F)] = {};
        r.Integers(values, sizeof...(F));
        const std::int16_t* v = values;
        ((fields = *v++), ...);
    }
    // The program writes only -1 and 0: anything else is not one of its files.
    void B(bool& v) {
        const std::int16_t raw = r.Integer();
        if (raw != 0 && raw != -1) Reject(Fault::Boolean, nullptr, raw);
        v = raw != 0;
    }
    void S(QString& v) { r.String(v); }
    void Reject(Fault why, const char* name = nullptr, long long value = 0, long long min = 0, long long max = 0) {
        if (fault == Fault::None) {
            fault = why;
            faultName = name;
            faultValue = value;
            faultMin = min;
            faultMax = max;
            faultRow = row;
        }
        r.Fail();
    }
    void Range(const char* name, long long value, long long min, long long max) {
        if (value < min || value > max) Reject(Fault::Range, name, value, min, max);
    }
    // A fault of a whole row or table, told by `text` with `numbers` for its %1, %2, ...
    void Said(const char* text, std::initializer_list<long long> numbers) {
        if (fault == Fault::None) faultTold = Tell(text, numbers);
        Reject(Fault::Said);
    }
    // The row the next fields' faults are named by; none after Rowless().
    void LookAt(const char* text, std::initializer_list<long long> numbers) { row = Tell(text, numbers); }
    void Rowless() { row = {}; }
    static Told Tell(const char* text, std::initializer_list<long long> numbers) {
        Told told{text};
        for (const long long n : numbers)
            if (told.Count < told.Numbers.size()) told.Numbers[told.Count++] = n;
        return told;
    }
    // Why the read failed; `cutShort` when no value was out of range.
    QString Why(const QString& cutShort) const {
        switch (fault) {
        case Fault::Boolean: return QStringLiteral("a true/false field holds %1").arg(faultValue);
        case Fault::Range: {
            const QString field = QStringLiteral("%1 is %2, outside %3..%4")
                                      .arg(QLatin1String(faultName))
                                      .arg(faultValue)
                                      .arg(faultMin)
                                      .arg(faultMax);
            return faultRow.Text ? faultRow.Filled() + QStringLiteral(": ") + field : field;
        }
        case Fault::Score: return QStringLiteral("a score is not a number of touches");
        case Fault::Said: return faultTold.Filled();
        case Fault::None: break;
        }
        return cutShort;
    }
    template <class E>
    requires std::is_enum_v<E>
    void Range(const char* name, E value, E min, E max) {
        Range(name, static_cast<long long>(value), static_cast<long long>(min), static_cast<long long>(max));
    }
    bool ok() const { return r.ok(); }
};

// The codec functions take the record as const for writing and non-const for reading; the
// field lists are written once for a non-const record and the writer casts its copy.
template <class IO>
void BestOf3UndoFields(IO& io, BestOf3UndoRecord& u) {
    io.I(u.ScoreLeft);
    io.I(u.ScoreRight);
    io.L(u.TimeLeftMs);
    io.I(u.Priority);
    io.I(u.CardLeft);
    io.I(u.CardRight);
    io.I(u.BestOf3WinsLeft);
    io.I(u.BestOf3WinsRight);
    io.I(u.BestOf3Match);
    io.B(u.PriorityMinute);
}

template <class IO>
void PCardUndoFields(IO& io, PCardUndoRecord& u) {
    io.I(u.PCardLeft);
    io.I(u.PCardRight);
    io.I(u.ScoreLeft);
    io.I(u.ScoreRight);
    io.L(u.TimeLeftMs);
    io.L(u.PClockMarkMs);
}

template <class IO>
void StatusFields(IO& io, StatusRecord& s) {
    io.I(s.PeriodCount);
    io.I(s.CurrentPeriod);
    io.B(s.BoutOver);
    io.B(s.PriorityMinute);
    io.S(s.ScoreLeftText);
    io.S(s.ScoreRightText);
    io.I(s.CardLeft);
    io.I(s.CardRight);
    io.B(s.PriorityRight);
    io.B(s.PriorityLeft);
    io.L(s.TimeLeftMs);
    io.L(s.TimeLeftAtStartMs);
    io.I(s.Weapon);
    io.L(s.Marker);
    io.I(s.TeamBout);
    io.I(s.ShownTeamBout);
    io.I(s.LptRepeaterOn);
    io.S(s.LptPortText);
    io.I(s.ReplayOn);
    io.S(s.ReplayComPortText);
    io.I(s.Reserved1);
    io.I(s.OnlyThisRemote);
    io.S(s.RemoteCode);
    io.S(s.StripName);
    io.I(s.FencerCount);
    io.I(s.DEFencerCount);
    io.I(s.CompetitionMode);
    io.I(s.BoutType);
    io.I(s.CurrentPoolBout);
    io.I(s.PoolBoutsToGo);
    io.S(s.TournamentID);
    io.S(s.AssignmentEventIDText);
    io.S(s.PoolID);
    io.S(s.FencerListSource);
    io.I(s.BoutListIndex);
    io.I(s.SkippedListIndex);
    io.B(s.SkippedListShown);
    io.I(s.DE8BoutNumber);
    io.I(s.DE16BoutNumber);
    io.I(s.DETableSize);
    io.I(s.DEBoutCount);
    io.I(s.DE16RoundOneDone);
    io.B(s.BestOf3Decided);
    io.I(s.TeamBScore);
    io.I(s.TeamAScore);
    BestOf3UndoFields(io, s.BestOf3Undo);
    io.I(s.BestOf3WinsLeft);
    io.I(s.BestOf3WinsRight);
    io.I(s.BestOf3Match);
    io.B(s.SidesFlipped);
    io.I(s.FenceAll9);
    io.I(s.PClockState);
    io.L(s.PClockMarkMs);
    io.B(s.PCardUndoPending);
    PCardUndoFields(io, s.PCardUndo);
    io.B(s.TeamBSubstituted);
    io.B(s.TeamASubstituted);
    io.I(s.PoolSize);
    io.I(s.PoolBoutTotal);
    io.B(s.NetRemoteOn);
    io.S(s.FullNamesText);
    io.S(s.ReverseNamesText);
    io.B(s.TeamSidesSwapped);
    io.I(s.PoolMaxScore);
    io.I(s.PrevBoutFencer1);
    io.I(s.PrevBoutFencer2);
    io.I(s.PrevBoutScore1);
    io.I(s.PrevBoutScore2);
    io.I(s.PCardRight);
    io.I(s.PCardLeft);
    io.B(s.CyranoOn);
    io.B(s.CyranoProtocolOn);
    io.S(s.CyranoStateText);
    io.S(s.DoubleStripKept);
    io.S(s.FTDEBout);
    io.B(s.AssignmentLoaded);
}

template <class IO>
void BoutStatusFields(IO& io, BoutStatusRecord& b) {
    io.I(b.PeriodCount);
    io.I(b.CurrentPeriod);
    io.B(b.BoutOver);
    io.B(b.PriorityMinute);
    io.S(b.ScoreLeftText);
    io.S(b.ScoreRightText);
    io.I(b.CardLeft);
    io.I(b.CardRight);
    io.B(b.PriorityRight);
    io.B(b.PriorityLeft);
    io.L(b.TimeLeftMs);
    io.L(b.TimeLeftAtStartMs);
    io.I(b.Weapon);
    io.B(b.SidesFlipped);
    io.I(b.PClockState);
    io.L(b.PClockMarkMs);
    io.I(b.PCardRight);
    io.I(b.PCardLeft);
}

template <class IO>
void FencerFields(IO& io, FencerRecord& f) {
    io.S(f.LastName);
    io.S(f.FirstName);
    io.S(f.MiddleName);
    io.S(f.DisplayName);
    io.S(f.FTText1);
    io.S(f.CountryCode);
    io.S(f.FlagName);
    io.S(f.ClubName);
    io.S(f.ClubAbbrev);
    io.S(f.FTText2);
    io.IntegerRun(f.Withdrawn, f.BlackCard);
    io.S(f.FTFencerID);
    io.I(f.FTFlag);
}

// Fixed arrays go element by element with the first index varying fastest: each column of the
// halt history is one block of Longs.
template <class IO>
void HaltHistoryFields(IO& io, HaltHistoryTable& h) {
    for (std::size_t column = 0; column < h[0].size(); ++column) io.LongColumn(h, column);
}

template <class IO>
void CyranoFields(IO& io, CyranoRecord& c) {
    for (QString& field : c.Header) io.S(field);
    for (QString& field : c.RightFencer) io.S(field);
    for (QString& field : c.LeftFencer) io.S(field);
}

// A pool bout's seven Integers lie in memory as in the file, and so do the DE bouts' 18: each
// table of bouts is one block.
constexpr qsizetype kPoolBoutFields = 7;
static_assert(std::is_standard_layout_v<PoolBoutRecord> && offsetof(PoolBoutRecord, BoutNumber) == 0 &&
              offsetof(PoolBoutRecord, RightWon) == sizeof(std::int16_t) * (kPoolBoutFields - 1) &&
              sizeof(PoolBoutRecord) == sizeof(std::int16_t) * kPoolBoutFields);
constexpr qsizetype kDEBoutFields = std::tuple_size_v<decltype(DEBoutRecord::Fields)>;
static_assert(sizeof(DEBoutRecord) == sizeof(std::int16_t) * kDEBoutFields);

template <class IO>
void PoolFields(IO& io, PoolData& p) {
    io.Integers(&p.BoutResults[0].BoutNumber, std::ssize(p.BoutResults) * kPoolBoutFields);
    for (qsizetype column = 0; column < kOrderStride; ++column)
        io.Integers(p.PoolBoutOrder[0].data() + column, std::ssize(p.PoolBoutOrder), kOrderStride);
}

template <class IO>
void DEFields(IO& io, DEData& d) {
    io.Integers(d.DE8Bouts[0].Fields.data(), std::ssize(d.DE8Bouts) * kDEBoutFields);
    io.Integers(d.DE16Bouts[0].Fields.data(), std::ssize(d.DE16Bouts) * kDEBoutFields);
    for (qsizetype column = 0; column < kScoreStride; ++column)
        io.Integers(d.BestOf3Scores[0].data() + column, std::ssize(d.BestOf3Scores), kScoreStride);
}

template <class IO>
void TeamBoutFields(IO& io, TeamBoutRecord& t) {
    io.IntegerRun(t.BoutNumber, t.FencerB, t.FencerA, t.ScoreA, t.ScoreB);
    io.S(t.FencerNameB);
    io.S(t.FencerNameA);
    io.IntegerRun(t.WonA, t.WonB);
}

constexpr int kRelayPairs = 9;
constexpr int kMaxCyranoIndex = 120;

// The competition's counters as its sheets keep them. A pool has at most 16 fencers and 120
// bouts, and once all are fenced its current bout is the one after the last (Make Final leaves it
// there); a tableau of 8 counts its 7 bouts and then its end, the first round of 16 its 8 bouts
// and then its end. A team match counts its 9 bouts, then its end, and once more as its sheet
// comes up again over that end (kMostTeamBout); a team's score box takes any whole number, never
// below 0.
constexpr int kMostPoolFencers = 16;
constexpr int kMostPoolBouts = 120;
constexpr int kTableauOf8End = 8;
constexpr int kFirstRoundOf16End = 9;
constexpr int kMostInteger = 32767;

bool ScoreTextOk(const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok && value >= 0 && value <= kMostTouches;
}

// A clock the strip writes: never below 0, never past its longest clock. (The P-clock's mark is
// not one: the time editor puts it where the P-clock it was given says, past either end.)
void ClockMs(Get& in, const char* name, std::int32_t ms) {
    in.Range(name, ms, 0, LongestClockMs());
}

void Score(Get& in, const char* name, std::int16_t score) {
    in.Range(name, score, 0, kMostTouches);
}

// A priority holder as stored: -1 left, 0 none, 1 right.
void PriorityHolder(Get& in, const char* name, std::int16_t code) {
    in.Range(name, code, -1, 1);
}

void CheckBestOf3Undo(Get& in, const BestOf3UndoRecord& u) {
    Score(in, "the match undo's left score", u.ScoreLeft);
    Score(in, "the match undo's right score", u.ScoreRight);
    ClockMs(in, "the match undo's clock", u.TimeLeftMs);
    PriorityHolder(in, "the match undo's priority", u.Priority);
    in.Range("the match undo's left card", u.CardLeft, 0, 2);
    in.Range("the match undo's right card", u.CardRight, 0, 2);
}

void CheckPCardUndo(Get& in, const PCardUndoRecord& u) {
    in.Range("the P-card undo's left level", u.PCardLeft, 0, 4);
    in.Range("the P-card undo's right level", u.PCardRight, 0, 4);
    Score(in, "the P-card undo's left score", u.ScoreLeft);
    Score(in, "the P-card undo's right score", u.ScoreRight);
    ClockMs(in, "the P-card undo's clock", u.TimeLeftMs);
}

// The bout fields the status record and the snapshot share.
template <class R>
void CheckBoutFields(Get& in, const R& b) {
    in.Range("PeriodCount", b.PeriodCount, 1, 3);
    in.Range("CurrentPeriod", b.CurrentPeriod, 0, 9);
    in.Range("CardLeft", b.CardLeft, 0, 2);
    in.Range("CardRight", b.CardRight, 0, 2);
    ClockMs(in, "TimeLeftMs", b.TimeLeftMs);
    ClockMs(in, "TimeLeftAtStartMs", b.TimeLeftAtStartMs);
    in.Range("Weapon", b.Weapon, Weapon::Foil, Weapon::Sabre);
    in.Range("PClockState", b.PClockState, 0, 2);
    in.Range("PCardLeft", b.PCardLeft, 0, 4);
    in.Range("PCardRight", b.PCardRight, 0, 4);
    if (!ScoreTextOk(b.ScoreLeftText) || !ScoreTextOk(b.ScoreRightText)) in.Reject(Get::Fault::Score);
}

// The board's scores, of a bout of the status's competition: never past what such a bout reaches.
template <class R>
void CheckReachable(Get& in, const R& board, const StatusRecord& s) {
    const int most = MostTouchesOf(s.CompetitionMode, s.PoolMaxScore, s.TeamBout);
    for (const QString* text : {&board.ScoreLeftText, &board.ScoreRightText})
        if (const int score = text->toInt(); score > most)
            in.Said("the score %1 is past %2, the most a bout of this competition reaches", {score, most});
}

void CheckStatusRecord(Get& in, const StatusRecord& s) {
    if (!in.ok()) return;
    CheckBoutFields(in, s);
    in.Range("FencerCount", s.FencerCount, 0, 16);
    in.Range("CompetitionMode", s.CompetitionMode, CompetitionMode::SingleBout, CompetitionMode::Team);
    in.Range("BoutType", s.BoutType, BoutType::SingleBout, BoutType::DeYouth10);
    in.Range("BestOf3Match", s.BestOf3Match, 0, 4);
    if (s.DETableSize != 0 && s.DETableSize != 8 && s.DETableSize != 16) in.Range("DETableSize", s.DETableSize, 0, 0);
    CheckBestOf3Undo(in, s.BestOf3Undo);
    CheckPCardUndo(in, s.PCardUndo);
    Score(in, "PrevBoutScore1", s.PrevBoutScore1);
    Score(in, "PrevBoutScore2", s.PrevBoutScore2);
    in.Range("PoolSize", s.PoolSize, 0, kMostPoolFencers);
    in.Range("PoolBoutTotal", s.PoolBoutTotal, 0, kMostPoolBouts);
    in.Range("PoolBoutsToGo", s.PoolBoutsToGo, 0, kMostPoolBouts);
    in.Range("CurrentPoolBout", s.CurrentPoolBout, 0, kMostPoolBouts + 1);
    in.Range("DE8BoutNumber", s.DE8BoutNumber, 0, kTableauOf8End);
    in.Range("DE16BoutNumber", s.DE16BoutNumber, 0, kFirstRoundOf16End);
    in.Range("TeamBout", s.TeamBout, 0, kMostTeamBout);
    in.Range("ShownTeamBout", s.ShownTeamBout, 0, kMostTeamBout);
    in.Range("TeamAScore", s.TeamAScore, 0, kMostInteger);
    in.Range("TeamBScore", s.TeamBScore, 0, kMostInteger);
    in.Range("PoolMaxScore", s.PoolMaxScore, kFewestPoolTouches, kMostPoolTouches);
    if (!in.ok()) return;
    CheckReachable(in, s, s);
    if (s.CompetitionMode == CompetitionMode::Pool)
        in.Range("CurrentPoolBout", s.CurrentPoolBout, 0, s.PoolBoutTotal + 1);
}

bool OutOfPool(const FencerRecord& fencer) {
    return fencer.DisplayName.isEmpty() || fencer.Withdrawn != 0;
}

// The pool's recorded bouts as its sheets write them: a row never written is all 0; a written one
// is row k's (its bout number k, one of the pool's bouts), between two fencers of the pool, each
// score from 0 to the pool's limit, each winner mark true or false, never two winners, never one
// fencer on both sides, never two fencers recorded twice. Between two fencers still in the pool, a
// fenced bout (its order row -1) has its winner, who has no fewer touches than the loser: a
// withdrawal takes the marks of a fencer's bouts away, and the tournament software may give a
// victory to the fencer who did not abandon. The order names fencers of the pool, -1 for a bout
// fenced, 0 for one taken out.
void CheckPoolBouts(Get& in, const StatusRecord& s, const FencerTable& fencers, const PoolData& p) {
    if (!in.ok()) return;
    const int limit = s.PoolMaxScore;
    const int total = std::clamp<int>(s.PoolBoutTotal, 0, kMostPoolBouts);
    const int size = std::clamp<int>(s.PoolSize, 0, kMostPoolFencers);
    for (int k = 0; k < static_cast<int>(p.BoutResults.size()) && in.ok(); ++k) {
        const PoolBoutRecord& b = p.BoutResults[static_cast<std::size_t>(k)];
        if (b == PoolBoutRecord{}) continue;
        if (k == 0 || k > total)
            in.Range("a recorded pool bout's row", k, 1, total);
        else
            in.Range("a recorded pool bout's number", b.BoutNumber, k, k);
        in.Range("a recorded pool bout's right fencer", b.RightFencer, 1, size);
        in.Range("a recorded pool bout's left fencer", b.LeftFencer, 1, size);
        in.Range("a recorded pool bout's right score", b.RightScore, 0, limit);
        in.Range("a recorded pool bout's left score", b.LeftScore, 0, limit);
        in.Range("a recorded pool bout's right winner mark", b.RightWon, -1, 0);
        in.Range("a recorded pool bout's left winner mark", b.LeftWon, -1, 0);
        if (!in.ok()) break;
        const bool inPool = !OutOfPool(fencers[static_cast<std::size_t>(b.RightFencer - 1)]) &&
                            !OutOfPool(fencers[static_cast<std::size_t>(b.LeftFencer - 1)]);
        const auto& order = p.PoolBoutOrder[static_cast<std::size_t>(k - 1)];
        if (b.LeftFencer == b.RightFencer)
            in.Said("pool bout %1 has fencer %2 on both sides", {k, b.LeftFencer});
        else if (b.LeftWon && b.RightWon)
            in.Said("pool bout %1 has two winners", {k});
        else if (inPool && ((b.LeftWon && b.LeftScore < b.RightScore) || (b.RightWon && b.RightScore < b.LeftScore)))
            in.Said("pool bout %1's winner has fewer touches than its loser", {k});
        else if (inPool && order[0] == -1 && order[1] == -1 && !b.LeftWon && !b.RightWon)
            in.Said("pool bout %1 is fenced and has no winner", {k});
        for (int earlier = 1; earlier < k && in.ok(); ++earlier) {
            const PoolBoutRecord& e = p.BoutResults[static_cast<std::size_t>(earlier)];
            if (std::minmax(e.LeftFencer, e.RightFencer) == std::minmax(b.LeftFencer, b.RightFencer))
                in.Said("pool bout %1 records the fencers of bout %2 again", {k, earlier});
        }
    }
    for (int row = 0; row < total && in.ok(); ++row)
        for (int side = 0; side < 2; ++side)
            in.Range("a fencer of the pool's order",
                     p.PoolBoutOrder[static_cast<std::size_t>(row)][static_cast<std::size_t>(side)], -1, size);
}

// A tableau's bouts as its sheets write them (a bout fenced, passed by a bye or a withdrawal, or
// its result sent by the tournament software, whose record names no fencer): bout k in row k, its
// number k or none yet, its fencers 1 to 16 or none, never one fencer on both sides, its scores
// those of a DE bout, its winner and withdrawal marks true or false, never two winners, each match
// of a best-of-3 bout won by one of its fencers, its third not fenced (-1) or not yet. The rows
// before the first bout and past the last are never written.
void CheckTableau(Get& in, const DEBoutRecord* rows, int count, int end, int size) {
    using F = DEBoutField;
    static const char* const kMatchScores[3][2] = {{"its match 1 left score", "its match 1 right score"},
                                                   {"its match 2 left score", "its match 2 right score"},
                                                   {"its match 3 left score", "its match 3 right score"}};
    const int most = MostTouchesOf(CompetitionMode::DirectElimination, 0, 0);
    for (int k = 0; k < count && in.ok(); ++k) {
        const auto& f = rows[k].Fields;
        if (k == 0 || k >= end) {
            if (rows[k] != DEBoutRecord{}) in.Said("the tableau of %1 holds a row %2, which no bout has", {size, k});
            continue;
        }
        in.LookAt("bout %1 of the tableau of %2", {k, size});
        if (f[F::BoutNumber] != 0) in.Range("its number", f[F::BoutNumber], k, k);
        in.Range("its left fencer", f[F::LeftFencer], 0, kMostPoolFencers);
        in.Range("its right fencer", f[F::RightFencer], 0, kMostPoolFencers);
        in.Range("its left score", f[F::LeftScore], 0, most);
        in.Range("its right score", f[F::RightScore], 0, most);
        in.Range("its left winner mark", f[F::LeftWon], -1, 0);
        in.Range("its right winner mark", f[F::RightWon], -1, 0);
        in.Range("its left withdrawal mark", f[F::LeftDefaulted], -1, 0);
        in.Range("its right withdrawal mark", f[F::RightDefaulted], -1, 0);
        for (int m = 0; m < 3; ++m) {
            in.Range(kMatchScores[m][0], f[static_cast<std::size_t>(F::Match1Left + 3 * m)], 0, kMostTouches);
            in.Range(kMatchScores[m][1], f[static_cast<std::size_t>(F::Match1Right + 3 * m)], 0, kMostTouches);
        }
        in.Rowless();
        if (!in.ok()) break;
        if (f[F::LeftFencer] != 0 && f[F::LeftFencer] == f[F::RightFencer])
            in.Said("bout %1 of the tableau of %2 has fencer %3 on both sides", {k, size, f[F::LeftFencer]});
        else if (f[F::LeftWon] && f[F::RightWon])
            in.Said("bout %1 of the tableau of %2 has two winners", {k, size});
        for (int m = 0; m < 3 && in.ok(); ++m) {
            const int winner = f[static_cast<std::size_t>(F::Match1Winner + 3 * m)];
            if (winner != 0 && winner != -1 && winner != f[F::LeftFencer] && winner != f[F::RightFencer])
                in.Said("bout %1 of the tableau of %2: match %3 is won by fencer %4, who does not fence it",
                        {k, size, m + 1, winner});
        }
    }
}

// A relay match's bouts as its sheet writes them: a row not yet written holds nothing; bout k in
// row k, each team's member a fencer of the table or none, each team's running score one its relay
// reaches (5 x k, where the relay ends; a bout of five of nine ends at 5), winner marks true or
// false, never two winners nor a winner with fewer touches (a relay may end level, and one the
// tournament software sent carries no marks).
void CheckRelays(Get& in, const TeamData& t) {
    for (int k = 0; k < static_cast<int>(t.TeamBouts.size()) && in.ok(); ++k) {
        const TeamBoutRecord& r = t.TeamBouts[static_cast<std::size_t>(k)];
        const int bout = k + 1;
        if (r.BoutNumber == 0) {
            if (r != TeamBoutRecord{}) in.Said("relay row %1 holds a result but no bout number", {bout});
            continue;
        }
        in.LookAt("relay bout %1", {bout});
        in.Range("its number", r.BoutNumber, bout, bout);
        in.Range("team A's member", r.FencerA, -1, kMostPoolFencers - 1);
        in.Range("team B's member", r.FencerB, -1, kMostPoolFencers - 1);
        const int reached = std::min(TouchLimitOf(BoutType::TeamRelay, 0, bout), kMostTouches);
        in.Range("team A's score", r.ScoreA, 0, reached);
        in.Range("team B's score", r.ScoreB, 0, reached);
        in.Range("team A's winner mark", r.WonA, -1, 0);
        in.Range("team B's winner mark", r.WonB, -1, 0);
        in.Rowless();
        if (!in.ok()) break;
        if (r.WonA && r.WonB)
            in.Said("relay bout %1 has two winners", {bout});
        else if ((r.WonA && r.ScoreA < r.ScoreB) || (r.WonB && r.ScoreB < r.ScoreA))
            in.Said("relay bout %1's winner has fewer touches than its loser", {bout});
    }
}

void CheckBoutStatus(Get& in, const BoutStatusRecord& b) {
    if (!in.ok()) return;
    CheckBoutFields(in, b);
}

// The three matches of a best-of-3 bout: two scores and the priority holder each.
void CheckBestOf3Scores(Get& in, const BestOf3ScoreTable& scores) {
    if (!in.ok()) return;
    for (const auto& match : scores) {
        Score(in, "a best-of-3 match's left score", match[0]);
        Score(in, "a best-of-3 match's right score", match[1]);
        PriorityHolder(in, "a best-of-3 match's priority", match[2]);
    }
}

void WriteModeBlock(Put& out, const StatusFileContent& c) {
    auto& content = const_cast<StatusFileContent&>(c);
    switch (c.Record.CompetitionMode) {
    case CompetitionMode::Pool: PoolFields(out, content.Pool); break;
    case CompetitionMode::DirectElimination: DEFields(out, content.DE); break;
    case CompetitionMode::Team: {
        for (TeamBoutRecord& t : content.Team.TeamBouts) TeamBoutFields(out, t);
        // Always nine pairs, so the reader finds every one; then the closing empty String.
        for (const QString& pair : c.Team.RelayOrder) out.S(pair);
        for (qsizetype k = c.Team.RelayOrder.size(); k < kRelayPairs; ++k) out.S(QString());
        out.S(QString());
        break;
    }
    case CompetitionMode::SingleBout: break;
    }
}

void ReadModeBlock(Get& in, StatusFileContent& c) {
    switch (c.Record.CompetitionMode) {
    case CompetitionMode::Pool:
        PoolFields(in, c.Pool);
        CheckPoolBouts(in, c.Record, c.Fencers, c.Pool);
        break;
    case CompetitionMode::DirectElimination:
        DEFields(in, c.DE);
        CheckBestOf3Scores(in, c.DE.BestOf3Scores);
        CheckTableau(in, c.DE.DE8Bouts.data(), std::ssize(c.DE.DE8Bouts), kTableauOf8End, 8);
        CheckTableau(in, c.DE.DE16Bouts.data(), std::ssize(c.DE.DE16Bouts), kFirstRoundOf16End, 16);
        break;
    case CompetitionMode::Team: {
        for (TeamBoutRecord& t : c.Team.TeamBouts) TeamBoutFields(in, t);
        c.Team.RelayOrder.clear();
        c.Team.RelayOrder.reserve(kRelayPairs);
        for (int k = 0; k < kRelayPairs; ++k) in.S(c.Team.RelayOrder.emplaceBack());
        // The closing String is read too, though it holds nothing: a file cut inside it is cut.
        QString closing;
        in.S(closing);
        while (!c.Team.RelayOrder.isEmpty() && c.Team.RelayOrder.last().isEmpty()) c.Team.RelayOrder.removeLast();
        if (in.ok()) CheckRelays(in, c.Team);
        break;
    }
    case CompetitionMode::SingleBout: break;
    }
}

void WriteHead(Put& out, const StatusFileContent& c) {
    auto& content = const_cast<StatusFileContent&>(c);
    StatusRecord record = c.Record;
    record.Marker = 1;
    StatusFields(out, record);
    HaltHistoryFields(out, content.HaltHistory);
    for (FencerRecord& f : content.Fencers) FencerFields(out, f);
}

void ReadHead(Get& in, StatusFileContent& c) {
    StatusFields(in, c.Record);
    CheckStatusRecord(in, c.Record);
    HaltHistoryFields(in, c.HaltHistory);
    if (in.ok()) in.Range("the halt count", c.HaltHistory[0][0], 0, 1024);
    for (FencerRecord& f : c.Fencers) FencerFields(in, f);
}

// The content is read straight into the optional that is returned, so a file of some 20 KB in
// memory is not moved once more on its way out.
void Finish(Get& in, std::optional<StatusFileContent>& c, QString* why) {
    if (in.ok()) return;
    c.reset();
    if (why) *why = in.Why(QStringLiteral("the file ends before its content is complete"));
}

}  // namespace

KAQ_UNTRACED StatusFileContent::StatusFileContent() = default;
KAQ_UNTRACED StatusFileContent::~StatusFileContent() = default;

QByteArray EncodeStatusRecord(const StatusRecord& record) {
    Put out(kRecordBytes);
    StatusFields(out, const_cast<StatusRecord&>(record));
    return out.w.data();
}

QByteArray EncodeStatusFile(const StatusFileContent& content) {
    Put out(kFileBytes);
    WriteHead(out, content);
    // The reader takes at most 121 matches; writing more would make the whole file unreadable.
    const auto count =
        std::min<std::int32_t>(static_cast<std::int32_t>(content.CyranoMatches.size()) - 1, kMaxCyranoIndex);
    out.L(count);
    for (std::int32_t i = 0; i <= count; ++i) CyranoFields(out, const_cast<CyranoRecord&>(content.CyranoMatches[i]));
    WriteModeBlock(out, content);
    // Written whole, empty when the link keeps nothing: a reader that knows them reads them and
    // passes over the check that follows.
    const StatusRecord& r = content.Record;
    for (const QString* text : {&r.LinkEndUnanswered, &r.LinkBoutEnded, &r.LinkServerHost, &r.LinkMatchTold})
        out.S(*text);
    const auto before = std::min<std::int32_t>(static_cast<std::int32_t>(r.LinkEndsBefore.size()), kMaxLinkEndsBefore);
    out.L(before);
    for (std::int32_t i = 0; i < before; ++i) out.S(r.LinkEndsBefore[i]);
    QByteArray bytes = out.w.data();
    AppendFileCheck(bytes);
    return bytes;
}

QByteArray EncodeCompetitionDataFile(const StatusFileContent& content) {
    Put out(kFileBytes);
    WriteHead(out, content);
    WriteModeBlock(out, content);
    return out.w.data();
}

namespace {

const char* const kCheckCut = "the file's check is cut short";

// The status file's content; `unchecked` when it came with no check (an earlier version's file).
std::optional<StatusFileContent> DecodeStatusContent(const QByteArray& bytes, bool unchecked, QString* why) {
    Get in(bytes);
    std::optional<StatusFileContent> content(std::in_place);
    StatusFileContent& c = *content;
    ReadHead(in, c);
    std::int32_t count = 0;
    in.L(count);
    if (in.ok()) in.Range("the match count", count, -1, kMaxCyranoIndex);
    c.CyranoMatches.clear();
    // Room for every match at once, each read in place: a match is 39 texts to move otherwise.
    if (in.ok()) c.CyranoMatches.reserve(static_cast<std::size_t>(count) + 1);
    for (std::int32_t i = 0; in.ok() && i <= count; ++i) CyranoFields(in, c.CyranoMatches.emplace_back());
    c.CyranoMatchesRead = count >= 0;
    ReadModeBlock(in, c);
    // A file written without the link's kept record ends here, one of an earlier version after
    // its first two texts.
    if (in.ok() && !in.r.atEnd()) {
        in.S(c.Record.LinkEndUnanswered);
        in.S(c.Record.LinkBoutEnded);
    }
    if (in.ok() && !in.r.atEnd()) {
        in.S(c.Record.LinkServerHost);
        in.S(c.Record.LinkMatchTold);
    }
    const auto checkCut = [&] { return unchecked && StartsACheck(QByteArrayView(bytes).sliced(in.r.position())); };
    if (in.ok() && !in.r.atEnd() && !checkCut()) {
        std::int32_t before = 0;
        in.L(before);
        if (in.ok()) in.Range("the count of the link's ends before the last", before, 0, kMaxLinkEndsBefore);
        for (std::int32_t i = 0; in.ok() && i < before; ++i) in.S(c.Record.LinkEndsBefore.emplace_back());
    }
    if (in.ok() && checkCut()) in.Said(kCheckCut, {});
    // What a save of this version writes ends here, before its check: bytes left are tables of
    // another mode than the one the record names. (A file of an earlier version may carry the bytes
    // of a longer one it was written over.)
    if (in.ok() && !unchecked && !in.r.atEnd())
        in.Said("%1 bytes follow what a status of its mode holds: the mode is not the one its tables were written in",
                {bytes.size() - in.r.position()});
    Finish(in, content, why);
    return content;
}

}  // namespace

std::optional<StatusFileContent> DecodeStatusFile(const QByteArray& bytes, QString* why) {
    const std::optional<FileContent> file = ContentOf(bytes, why);
    if (!file) return std::nullopt;
    return DecodeStatusContent(file->Bytes, !file->Checked, why);
}

std::optional<StatusFileContent> DecodeCompetitionDataFile(const QByteArray& bytes, QString* why) {
    Get in(bytes);
    std::optional<StatusFileContent> content(std::in_place);
    StatusFileContent& c = *content;
    ReadHead(in, c);
    c.CyranoMatchesRead = false;
    ReadModeBlock(in, c);
    Finish(in, content, why);
    return content;
}

QByteArray EncodeBoutStatus(const BoutStatusRecord& record) {
    Put out(kRecordBytes);
    BoutStatusFields(out, const_cast<BoutStatusRecord&>(record));
    return out.w.data();
}

void EncodeCrashCopy(const CrashCopy& copy, QByteArray& into) {
    Put out(kRecordBytes, std::move(into));
    BoutStatusFields(out, const_cast<BoutStatusRecord&>(copy.Record));
    if (copy.Follows) out.S(*copy.Follows);
    into = out.w.data();
    AppendFileCheck(into);
}

std::optional<CrashCopy> DecodeCrashCopy(const QByteArray& file, QString* why) {
    const std::optional<FileContent> content = ContentOf(file, why);
    if (!content) return std::nullopt;
    const QByteArray& bytes = content->Bytes;
    Get in(bytes);
    std::optional<CrashCopy> copy(std::in_place);
    BoutStatusFields(in, copy->Record);
    CheckBoutStatus(in, copy->Record);
    if (!in.ok()) {
        if (why) *why = in.Why(QStringLiteral("the file ends before the record is complete"));
        return std::nullopt;
    }
    // What follows the record names the save it follows, or is what a longer record of an earlier
    // version left there.
    const QByteArray rest = bytes.sliced(in.r.position());
    RecordReader after(rest);
    const QString follows = after.String();
    if (after.ok() && IsStatusSaveName(follows)) copy->Follows = follows;
    if (!content->Checked && StartsACheck(QByteArrayView(rest).sliced(copy->Follows ? after.position() : 0))) {
        if (why) *why = QLatin1String(kCheckCut);
        return std::nullopt;
    }
    return copy;
}

std::optional<BoutStatusRecord> DecodeBoutStatus(const QByteArray& bytes, QString* why) {
    std::optional<CrashCopy> copy = DecodeCrashCopy(bytes, why);
    if (!copy) return std::nullopt;
    return std::move(copy->Record);
}

QString StatusSaveName(const QByteArray& statusBytes) {
    return QString::fromLatin1(QCryptographicHash::hash(statusBytes, QCryptographicHash::Md5).toHex());
}

bool IsStatusSaveName(const QString& text) {
    static const QRegularExpression name(QStringLiteral("\\A(-|[0-9a-f]{32})\\z"));
    return name.match(text).hasMatch();
}

QString BoutStatusFault(const BoutStatusRecord& snapshot, const StatusRecord& status) {
    const QByteArray nothing;
    Get in(nothing);
    CheckReachable(in, snapshot, status);
    return in.fault == Get::Fault::None ? QString() : in.Why(QString());
}

void MergeBoutStatus(const BoutStatusRecord& snapshot, StatusRecord& status) {
    status.ScoreLeftText = snapshot.ScoreLeftText;
    status.ScoreRightText = snapshot.ScoreRightText;
    status.CardLeft = snapshot.CardLeft;
    status.CardRight = snapshot.CardRight;
    status.PriorityLeft = snapshot.PriorityLeft;
    status.PriorityRight = snapshot.PriorityRight;
    status.TimeLeftMs = snapshot.TimeLeftMs;
    status.TimeLeftAtStartMs = snapshot.TimeLeftAtStartMs;
    status.Weapon = snapshot.Weapon;
    status.PeriodCount = snapshot.PeriodCount;
    status.CurrentPeriod = snapshot.CurrentPeriod;
    status.BoutOver = snapshot.BoutOver;
    status.PriorityMinute = snapshot.PriorityMinute;
    status.SidesFlipped = snapshot.SidesFlipped;
    status.PClockState = snapshot.PClockState;
    status.PClockMarkMs = snapshot.PClockMarkMs;
}

std::int32_t& LongestClockMs() {
    static std::int32_t longest = kLongestEditedClockMs;
    return longest;
}

QString CompetitionDataFileName(CompetitionMode competitionMode, int deTableSize) {
    switch (competitionMode) {
    case CompetitionMode::Pool: return QStringLiteral("PoolData.kaqs");
    case CompetitionMode::DirectElimination:
        return deTableSize == 8 ? QStringLiteral("DE8Data.kaqs") : QStringLiteral("DE16Data.kaqs");
    case CompetitionMode::Team: return QStringLiteral("TeamData.kaqs");
    case CompetitionMode::SingleBout: break;
    }
    return {};
}

}  // namespace kaq
