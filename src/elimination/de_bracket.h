#pragma once
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "core/status_record.h"
#include "core/vocabulary.h"

// The shape of a DE tableau, one descriptor per size: which places a bout's fencers stand in,
// where its winner goes, which bouts feed it and the seeds of the first round. In every round the
// upper place of a pair is the right fencer and the lower place the left fencer.
namespace kaq::elimination {

// The fields of a DEBoutRecord, in file order.
using DeField = DEBoutField::Name;
using enum DEBoutField::Name;

inline int Get(const DEBoutRecord& record, DeField field) {
    return record.Fields[field];
}
inline void Set(DEBoutRecord& record, DeField field, int value) {
    record.Fields[field] = static_cast<std::int16_t>(value);
}
inline bool Decided(const DEBoutRecord& record) {
    return Get(record, LeftWon) != 0 || Get(record, RightWon) != 0;
}
// The fencer who won the bout (the left one counts when both flags are set), 0 when undecided.
int WinnerOf(const DEBoutRecord& record);

// The place texts that stand for no fencer.
inline const QString kBye = QStringLiteral("- Bye");
inline const QString kDefaulted = QStringLiteral("- Defaulted -");
// False when either text is exactly one of them (case counts); an empty text is real.
bool IsRealBout(const QString& name1, const QString& name2);

// A name box of a sheet: its column (Name1 = 0, Name2 = 1 ...) and its index in that column.
struct PlaceRef {
    int Column = -1;
    int Index = 0;
    bool Valid() const { return Column >= 0; }
    bool operator==(const PlaceRef&) const = default;
};

struct DeBout {
    PlaceRef Upper;        // the right fencer
    PlaceRef Lower;        // the left fencer
    PlaceRef WinnerPlace;  // where the winner's name goes
    int NextBout = 0;      // the bout the winner fences next on this sheet (0 none)
    Side NextSide = Side::Right;
    Side Tested = Side::Right;     // the side that advances from a bye pairing when it holds a fencer
    std::array<int, 2> Feeders{};  // the bouts whose winners meet here, right then left; 0 first round
    std::array<int, 2> Seeds{};    // first round: the seeds, right then left
};

struct DeBracket {
    int TableSize = 8;
    int BoutCount = 7;
    QString ObjectName;                 // frmDE8, frmDE16
    QString Caption;                    // the window caption
    QString Tag;                        // the tableau label shown when none is given
    std::vector<int> ColumnSizes;       // name boxes per column
    int ScoreColumns = 0;               // the first columns that have score boxes beside them
    std::vector<QString> SeedCaptions;  // Seed1(i)
    std::vector<DeBout> Bouts;          // index 1..BoutCount; 0 holds no bout
    // The bout number once every bout is decided.
    int Finished() const { return BoutCount + 1; }
    const DeBout& Bout(int number) const { return Bouts[number]; }
    bool IsBout(int number) const { return number >= 1 && number <= BoutCount; }
    // The bout whose pair holds a place, 0 for none (the champion's place).
    int BoutAt(PlaceRef place) const;
};

const DeBracket& Table8();
const DeBracket& Table16();
const DeBracket& BracketFor(int tableSize);

// Fills the best-of-3 table (row m-1: left touches, right touches, -1/0/1 for a level match won
// by the left or right fencer) from a bout's match fields; the inverse of PackMatches.
using MatchTable = std::array<std::array<std::int16_t, 3>, 3>;
MatchTable UnpackMatches(const DEBoutRecord& record);
// Writes the match fields of a bout from the table: each match's winner by touches, a level
// match by its priority mark; a level match without one leaves matches 1 and 2 as they were and
// marks match 3 as not fenced (-1).
void PackMatches(DEBoutRecord& record, const MatchTable& table);
// The tableau's text of a best-of-3 bout: the bout winner's touches first in every match, "p"
// after the touches of a match won on priority, matches 2 and 3 after ", "; an unfenced third
// match is left out. `rightWon` is the bout's RightWon flag (-1 or 0); any other value gives "".
QString FormatMatchScores(const DEBoutRecord& record, int rightWon);

}  // namespace kaq::elimination
