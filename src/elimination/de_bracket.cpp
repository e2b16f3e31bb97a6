/*
 * Builds the two fixed tableaux and translates a bout record's best-of-3 fields to and from a
 * small table of touches. Each tableau is built once, on first use, and then shared as a constant.
 * Its bouts refer to places and to one another by number, so a change to one entry has to be
 * matched in the bouts that feed it and the bout it leads to. Text for the sheet is made from the
 * unpacked table, not from the fields directly.
 */
#include "elimination/de_bracket.h"

namespace kaq::elimination {
namespace {

DeBout FirstRound(int bout, int rightSeed, int leftSeed, PlaceRef winnerPlace, int next, Side nextSide, Side tested) {
    DeBout b;
    // Bout k holds places 2k - 2 and 2k - 1 of the first column: bout 3 holds 4 and 5.
    b.Upper = {0, 2 * bout - 2};
    b.Lower = {0, 2 * bout - 1};
    b.WinnerPlace = winnerPlace;
    b.NextBout = next;
    b.NextSide = nextSide;
    b.Tested = tested;
    b.Seeds = {rightSeed, leftSeed};
    return b;
}

DeBout Later(int column, int upper, int right, int left, PlaceRef winnerPlace, int next, Side nextSide) {
    DeBout b;
    b.Upper = {column, upper};
    b.Lower = {column, upper + 1};
    b.WinnerPlace = winnerPlace;
    b.NextBout = next;
    b.NextSide = nextSide;
    b.Tested = Side::Right;
    b.Feeders = {right, left};
    return b;
}

DeBracket MakeTable8() {
    DeBracket t;
    t.TableSize = 8;
    t.BoutCount = 7;
    t.ObjectName = QStringLiteral("frmDE8");
    t.Caption = QStringLiteral("DE Final Score Sheet");
    t.Tag = QStringLiteral("T8");
    t.ColumnSizes = {8, 4, 2, 1};
    t.ScoreColumns = 3;
    t.SeedCaptions = {"1", "8", "5", "4", "3", "6", "7", "2"};
    // One entry more than there are bouts, because they are numbered from 1.
    t.Bouts.resize(8);
    t.Bouts[1] = FirstRound(1, 1, 8, {1, 0}, 5, Side::Right, Side::Right);
    t.Bouts[2] = FirstRound(2, 5, 4, {1, 1}, 5, Side::Left, Side::Left);
    t.Bouts[3] = FirstRound(3, 3, 6, {1, 2}, 6, Side::Right, Side::Right);
    t.Bouts[4] = FirstRound(4, 7, 2, {1, 3}, 6, Side::Left, Side::Left);
    // The pair must be the places its feeders send their winners to: bouts 1 and 2 fill {1, 0} and
    // {1, 1}, the two places this bout starts from.
    t.Bouts[5] = Later(1, 0, 1, 2, {2, 0}, 7, Side::Right);
    t.Bouts[6] = Later(1, 2, 3, 4, {2, 1}, 7, Side::Left);
    // The final leads to no further bout. Its winner's place, {3, 0}, belongs to no pair, so
    // BoutAt gives 0 for it.
    t.Bouts[7] = Later(2, 0, 5, 6, {3, 0}, 0, Side::Right);
    return t;
}

DeBracket MakeTable16() {
    DeBracket t;
    t.TableSize = 16;
    t.BoutCount = 8;
    t.ObjectName = QStringLiteral("frmDE16");
    t.Caption = QStringLiteral("Table of Sixteen");
    t.Tag = QStringLiteral("T16");
    t.ColumnSizes = {16, 8};
    t.ScoreColumns = 1;
    t.SeedCaptions = {"1", "16", "9", "8", "5", "12", "13", "4", "3", "14", "11", "6", "7", "10", "15", "2"};
    t.Bouts.resize(9);
    for (int k = 1; k <= 8; ++k) {
        // The captions are the only source of the seeds here. Bout 3 reads entries 4 and 5, so
        // seed 5 is right, seed 12 is left, and the left side is tested.
        const int right = t.SeedCaptions[2 * k - 2].toInt();
        const int left = t.SeedCaptions[2 * k - 1].toInt();
        // The higher seed number is tested: the odd bouts' left, the even bouts' right.
        t.Bouts[k] = FirstRound(k, right, left, {1, k - 1}, 0, Side::Right, k % 2 ? Side::Left : Side::Right);
    }
    return t;
}

}  // namespace

int WinnerOf(const DEBoutRecord& record) {
    int winner = 0;
    if (Get(record, RightWon) != 0) winner = Get(record, RightFencer);
    if (Get(record, LeftWon) != 0) winner = Get(record, LeftFencer);
    return winner;
}

bool IsRealBout(const QString& name1, const QString& name2) {
    const auto real = [](const QString& name) { return name != kBye && name != kDefaulted; };
    return real(name1) && real(name2);
}

int DeBracket::BoutAt(PlaceRef place) const {
    for (int b = 1; b <= BoutCount; ++b)
        if (Bouts[b].Upper == place || Bouts[b].Lower == place) return b;
    return 0;
}

const DeBracket& Table8() {
    static const DeBracket table = MakeTable8();
    return table;
}

const DeBracket& Table16() {
    static const DeBracket table = MakeTable16();
    return table;
}

const DeBracket& BracketFor(int tableSize) {
    // Any size but 16 gets the table of 8, so a size of 0 still yields a usable bracket.
    return tableSize == 16 ? Table16() : Table8();
}

MatchTable UnpackMatches(const DEBoutRecord& record) {
    MatchTable table{};
    const int left = Get(record, LeftFencer);
    const int right = Get(record, RightFencer);
    for (int m = 0; m < 3; ++m) {
        // Relies on each match's fields lying three apart in the record, in the same order for all
        // three matches.
        const int l = Get(record, static_cast<DeField>(Match1Left + 3 * m));
        const int r = Get(record, static_cast<DeField>(Match1Right + 3 * m));
        const int winner = Get(record, static_cast<DeField>(Match1Winner + 3 * m));
        table[m] = {static_cast<std::int16_t>(l), static_cast<std::int16_t>(r), 0};
        // Touches that differ already name the winner, so the mark is set only for a level match.
        // A stored winner of -1 equals neither fencer's number and leaves the mark at 0.
        if (l == r) {
            if (winner == left)
                table[m][2] = -1;
            else if (winner == right)
                table[m][2] = 1;
        }
    }
    return table;
}

void PackMatches(DEBoutRecord& record, const MatchTable& table) {
    // Both fencers must be in the record before this runs, as their numbers are what the winner
    // fields receive.
    const int left = Get(record, LeftFencer);
    const int right = Get(record, RightFencer);
    for (int m = 0; m < 3; ++m) {
        const int l = table[m][0];
        const int r = table[m][1];
        Set(record, static_cast<DeField>(Match1Left + 3 * m), l);
        Set(record, static_cast<DeField>(Match1Right + 3 * m), r);
        const auto winnerField = static_cast<DeField>(Match1Winner + 3 * m);
        if (l > r)
            Set(record, winnerField, left);
        else if (r > l)
            Set(record, winnerField, right);
        else if (table[m][2] == -1)
            Set(record, winnerField, left);
        else if (table[m][2] == 1)
            Set(record, winnerField, right);
        else if (m == 2)
            Set(record, winnerField, -1);
    }
}

QString FormatMatchScores(const DEBoutRecord& record, int rightWon) {
    if (rightWon != 0 && rightWon != -1) return QString();
    const MatchTable table = UnpackMatches(record);
    QString text;
    for (int m = 0; m < 3; ++m) {
        const auto& row = table[m];
        // A 0-0 third match with a priority mark was fenced and is kept: won by the right fencer,
        // who also won the bout, it reads 0p-0.
        if (m == 2 && row[0] == 0 && row[1] == 0 && row[2] == 0) break;
        QString l = QString::number(row[0]);
        QString r = QString::number(row[1]);
        if (row[2] == -1) l += QLatin1Char('p');
        if (row[2] == 1) r += QLatin1Char('p');
        if (m > 0) text += QStringLiteral(", ");
        // With 3 touches left and 5 right, the match reads 5-3 if the right fencer won the bout
        // and 3-5 if the left one did.
        text += rightWon == -1 ? r + QLatin1Char('-') + l : l + QLatin1Char('-') + r;
    }
    return text;
}

}  // namespace kaq::elimination
