#pragma once
#include <QRect>
#include <QString>

// Where the pool sheet's controls stand. One window class serves every sheet size: a layout
// gives its rows, its blocks and whether the grid scrolls inside a smaller viewport.
namespace kaq::pool {

struct SheetLayout {
    QString ObjectName;  // the window's name
    int Rows = 16;       // fencers the grid holds
    // The grid block (numbers, names, cells, V, TS, TR, Ind, Pl) scrolls inside Viewport.
    bool Scrolling = false;
    QRect Viewport;  // scrolling only: the part of the grid block on view
    QSize Client;    // the window's inside, pixels
    // The grid block: its top-left, a header row for the column titles, then one line a row.
    QPoint Grid;
    int HeaderHeight = 22;
    int RowHeight = 21;
    int NumberWidth = 22;  // PoolNum
    int NameWidth = 148;   // FName
    int CellWidth = 28;    // bout<r>(<c>)
    int ResultWidth = 32;  // Vs, TS, TR, Ind, Pl
    QRect Lists;           // the list caption, the two lists, the counter and the two list buttons
    QRect Panel;           // Frame2: next bouts, the previous bout, referee, time and pool
    QRect Buttons;         // Done, Make Final, Back, 5 Mins and the seeding box
    int FontPx = 12;
    int CellFontPx = 14;

    // The grid block's size.
    int GridWidth() const { return NumberWidth + 2 + NameWidth + 6 + Rows * CellWidth + 6 + 5 * ResultWidth; }
    int GridHeight() const { return HeaderHeight + Rows * RowHeight; }
};

// frmPool16: sixteen rows, no scrolling.
const SheetLayout& Pool16Layout();

}  // namespace kaq::pool
