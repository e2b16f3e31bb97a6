/*
 * Works out the pixel rectangles of both DE sheets. The first round is placed by fixed steps, and
 * every later place is centred on the two places that feed it, so the columns must be built from
 * left to right. Scores, seeds, match boxes and lines are then derived from the name boxes. Each
 * layout is built once, on first use, and shared from then on.
 */
#include "elimination/de_sheet_layout.h"

namespace kaq::elimination {
namespace {

constexpr int kBoxHeight = 24;
constexpr int kSeedWidth = 26;
constexpr int kScoreWidth = 36;
constexpr int kGap = 4;
constexpr int kLine = 2;

int Middle(const QRect& r) {
    return r.top() + r.height() / 2;
}

// The lines from the two places of a pair of round `round` (past their score boxes) to the place
// their winner takes: one across from each place, one down between them, one across to the
// winner.
void Join(DeSheetLayout& l, int round, const QRect& upperEnd, const QRect& lowerEnd, const QRect& winner,
          const QString& across, const QString& down, int acrossIndex, int downIndex) {
    // QRect::right() is the last pixel inside the box, hence the + 1. In the table of 8 a
    // first-round score box ends at 251 and the winner's box starts at 300, so the upright stands
    // at 252 + 24 = 276.
    const int x = upperEnd.right() + 1 + (winner.left() - upperEnd.right()) / 2;
    const auto name = [](const QString& array, int index) {
        return array.isEmpty() ? QString() : QStringLiteral("%1(%2)").arg(array).arg(index);
    };
    l.Lines.push_back(
        {name(across, acrossIndex), QRect(upperEnd.right() + 1, Middle(upperEnd), x - upperEnd.right(), kLine), round});
    l.Lines.push_back({name(across, acrossIndex + 1),
                       QRect(lowerEnd.right() + 1, Middle(lowerEnd), x - lowerEnd.right(), kLine), round});
    // The extra kLine makes the upright cover the full thickness of the lower line, which closes
    // the corner.
    l.Lines.push_back(
        {name(down, downIndex), QRect(x, Middle(upperEnd), kLine, Middle(lowerEnd) - Middle(upperEnd) + kLine), round});
    l.Lines.push_back({QString(), QRect(x, Middle(winner), winner.left() - x, kLine), round});
}

DeSheetLayout MakeDe8() {
    DeSheetLayout l;
    l.Bracket = &Table8();
    l.Client = QSize(960, 640);
    l.Header = QRect(12, 8, 936, 52);
    const int nameWidth = 170;
    const int columnX[] = {12 + kSeedWidth + kGap, 300, 560, 800};
    l.Names.resize(4);
    l.Scores.resize(3);
    l.Seeds.resize(3);
    for (int i = 0; i < 8; ++i) {
        // Pairs are 120 apart and the two boxes of a pair 40 apart, so the tops run 84, 124, 204,
        // 244 and so on.
        const int y = 84 + (i / 2) * 120 + (i % 2) * 40;
        l.Names[0].push_back(QRect(columnX[0], y, nameWidth, kBoxHeight));
    }
    for (int c = 1; c < 4; ++c)
        for (int i = 0; i < l.Bracket->ColumnSizes[c]; ++i) {
            // Place i is fed by places 2i and 2i + 1 of the column before. Tops of 84 and 124 have
            // middles 96 and 136, so the winner's box is centred on 116 and starts at 104.
            const QRect& upper = l.Names[c - 1][2 * i];
            const QRect& lower = l.Names[c - 1][2 * i + 1];
            const int y = (Middle(upper) + Middle(lower)) / 2 - kBoxHeight / 2;
            l.Names[c].push_back(QRect(columnX[c], y, c == 3 ? 148 : nameWidth, kBoxHeight));
        }
    // The champion's column is left out, as it has neither score nor seed.
    for (int c = 0; c < 3; ++c)
        for (const QRect& name : l.Names[c]) {
            l.Scores[c].push_back(QRect(name.right() + 1 + kGap, name.top(), kScoreWidth, kBoxHeight));
            l.Seeds[c].push_back(QRect(name.left() - kGap - kSeedWidth, name.top(), kSeedWidth, kBoxHeight));
        }
    // Seed2(0..3) stand beside Name2(0), Name2(3), Name2(2), Name2(1): the semi-final seeds read
    // 1, 4, 3, 2 from the top.
    l.Seeds[1] = {l.Seeds[1][0], l.Seeds[1][3], l.Seeds[1][2], l.Seeds[1][1]};
    for (int b = 1; b <= 7; ++b) {
        // A match box hangs 3 pixels under the place its winner takes, so it follows that place if
        // the columns move.
        const QRect& winner = l.Names[l.Bracket->Bout(b).WinnerPlace.Column][l.Bracket->Bout(b).WinnerPlace.Index];
        l.Matches.push_back(QRect(winner.left(), winner.bottom() + 3, winner.width(), 20));
    }
    l.WinnerCaption = QRect(l.Names[3][0].left(), l.Names[3][0].top() - 26, 148, 22);
    // Each pair uses two across names and one down name: the last pair, k = 3, gets Line1(6),
    // Line1(7) and Line2(3).
    for (int k = 0; k < 4; ++k)
        Join(l, 0, l.Scores[0][2 * k], l.Scores[0][2 * k + 1], l.Names[1][k], QStringLiteral("Line1"),
             QStringLiteral("Line2"), 2 * k, k);
    for (int k = 0; k < 2; ++k)
        Join(l, 1, l.Scores[1][2 * k], l.Scores[1][2 * k + 1], l.Names[2][k], QStringLiteral("Line3"),
             QStringLiteral("Line4"), 2 * k, k);
    Join(l, 2, l.Scores[2][0], l.Scores[2][1], l.Names[3][0], QString(), QString(), 0, 0);
    l.Hints = QRect(12, 548, 400, 40);
    l.Buttons = QRect(420, 560, 528, 64);
    return l;
}

DeSheetLayout MakeDe16() {
    DeSheetLayout l;
    l.Bracket = &Table16();
    l.Client = QSize(1000, 560);
    l.Header = QRect(12, 8, 976, 52);
    const int nameWidth = 170;
    l.Names.resize(2);
    l.Scores.resize(1);
    l.Seeds.resize(1);
    // Bouts 1 to 4 in the left half, 5 to 8 in the right half.
    for (int i = 0; i < 16; ++i) {
        // Place 13 is row 5 of the right half, so its name box stands at x = 12 + 496 + 30 = 538
        // and y = 84 + 200 + 40 = 324.
        const int half = i / 8;
        const int row = i % 8;
        const int x = 12 + half * 496 + kSeedWidth + kGap;
        const int y = 84 + (row / 2) * 100 + (row % 2) * 40;
        l.Names[0].push_back(QRect(x, y, nameWidth, kBoxHeight));
        l.Scores[0].push_back(QRect(x + nameWidth + kGap, y, kScoreWidth, kBoxHeight));
        l.Seeds[0].push_back(QRect(x - kGap - kSeedWidth, y, kSeedWidth, kBoxHeight));
    }
    for (int k = 0; k < 8; ++k) {
        const QRect& upper = l.Names[0][2 * k];
        const QRect& lower = l.Names[0][2 * k + 1];
        const int y = (Middle(upper) + Middle(lower)) / 2 - kBoxHeight / 2;
        l.Names[1].push_back(QRect(upper.left() + 270, y, nameWidth, kBoxHeight));
        l.Matches.push_back(QRect(upper.left() + 270, y + kBoxHeight + 3, nameWidth, 20));
        Join(l, 0, l.Scores[0][2 * k], l.Scores[0][2 * k + 1], l.Names[1][k], QString(), QString(), 0, 0);
    }
    l.Hints = QRect(12, 488, 420, 40);
    l.Buttons = QRect(440, 480, 548, 64);
    return l;
}

}  // namespace

// The layout lives until the program ends, so a window can hold a reference to it.
const DeSheetLayout& De8Layout() {
    static const DeSheetLayout layout = MakeDe8();
    return layout;
}

const DeSheetLayout& De16Layout() {
    static const DeSheetLayout layout = MakeDe16();
    return layout;
}

// Any size other than 16 gets the table of 8.
const DeSheetLayout& LayoutFor(int tableSize) {
    return tableSize == 16 ? De16Layout() : De8Layout();
}

}  // namespace kaq::elimination
