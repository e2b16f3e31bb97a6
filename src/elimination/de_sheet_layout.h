#pragma once
#include <QRect>
#include <QString>
#include <vector>

#include "elimination/de_bracket.h"

// Where a DE sheet's controls stand, in pixels of the window's inside. One window class serves
// both sheets: the layout of a bracket gives every name, score, seed and match box, the bracket
// lines between the rounds, the header and the buttons.
namespace kaq::elimination {

// A bracket line; `Name` is empty for the lines the program never names. `Round`: the column of
// the pairs it joins to their winners' places (0 the first round), shown with that round.
struct DeLine {
    QString Name;
    QRect Where;
    int Round = 0;
};

struct DeSheetLayout {
    const DeBracket* Bracket = nullptr;
    QSize Client;
    std::vector<std::vector<QRect>> Names;   // [column][index]
    std::vector<std::vector<QRect>> Scores;  // [column][index]
    std::vector<std::vector<QRect>> Seeds;   // Seed1, Seed2, Seed3 by column
    std::vector<QRect> Matches;              // Match<b> at [b - 1]
    QRect WinnerCaption;                     // the "Winner" label over Name4 (table of 8)
    std::vector<DeLine> Lines;
    QRect Header;   // the information labels
    QRect Hints;    // the two lines on removing a competitor
    QRect Buttons;  // Done, Make Final or Finish Round, Skip Bout, Back, 5 Mins
    int FontPx = 13;
};

const DeSheetLayout& De8Layout();
const DeSheetLayout& De16Layout();
const DeSheetLayout& LayoutFor(int tableSize);

}  // namespace kaq::elimination
