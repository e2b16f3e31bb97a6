#pragma once
#include <QRect>
#include <QString>
#include <array>
#include <vector>

// Where the pool sheet's controls stand. One window class serves every sheet size: a layout
// gives its rows, its blocks and whether the grid scrolls inside a smaller viewport.
namespace kaq::pool {

// A control put where the layout wants it, after the blocks are built: its rect in the
// window's coordinates, in twips (15 to a pixel), and optionally the container it moves into.
struct ControlPlace {
    const char* Name;
    QRect Twips;
    const char* Parent = nullptr;
};

struct SheetLayout {
    QString ObjectName;  // the window's name
    int Rows = 16;       // fencers the grid holds
    // The grid block (numbers, names, cells, V, TS, TR, Ind, Pl) scrolls inside Viewport, with
    // the two bars beside it (VBar right of it, HBar below it).
    bool Scrolling = false;
    QRect Viewport;  // scrolling only: the part of the grid block on view
    QRect VBar;
    QRect HBar;
    int ScrollStep = 7;  // an arrow click
    QSize Client;        // the window's inside, pixels
    // The grid block: its top-left, a header row for the column titles, then one line a row.
    // Positions below are inside the block.
    QPoint Grid;
    QSize GridFrame;  // the block's size when it is not just what the grid needs
    int HeaderTop = 2;
    int HeaderHeight = 20;
    int RowTop = 24;  // the first row
    int RowHeight = 21;
    int NumberX = 2;
    int NumberWidth = 22;  // PoolNum
    int NameX = 26;
    int NameWidth = 148;  // FName
    int CellX = 180;
    int CellWidth = 28;  // bout<r>(<c>): the pitch; the box is one pixel narrower
    // V, TS, TR, Ind, Pl: left edges and widths
    std::array<int, 5> ResultX{634, 666, 698, 730, 762};
    std::array<int, 5> ResultWidth{32, 32, 32, 32, 32};
    QRect Lists;    // the list caption, the two lists, the counter and the two list buttons
    QRect Panel;    // Frame2: next bouts, the previous bout, referee, time and pool
    QRect Buttons;  // Done, Make Final, Back, 5 Mins and the seeding box
    int FontPx = 12;
    int CellFontPx = 14;
    int ButtonFontPx = 16;             // Done and Make Final
    int SmallButtonFontPx = 0;         // the other buttons, when not the window's font
    std::vector<ControlPlace> Places;  // controls that stand elsewhere than their block says

    // What the grid needs, and the block's size.
    int GridWidth() const { return ResultX[4] + ResultWidth[4] - 2; }
    int GridHeight() const { return RowTop - 2 + Rows * RowHeight; }
    QSize GridFrameSize() const { return GridFrame.isValid() ? GridFrame : QSize(GridWidth() + 4, GridHeight() + 4); }
};

// frmPool16: sixteen rows, no scrolling.
const SheetLayout& Pool16Layout();
// frmPool8: eight rows on a compact window.
const SheetLayout& Pool8Layout();
// frmPool16scroll: sixteen rows seen through a viewport, for screens of 640 x 480 and up.
const SheetLayout& Pool16ScrollLayout();

// The sheet a pool of `poolSize` gets on a layout chosen for a screen `rezWidth` wide: up to
// eight fencers the compact sheet; more, the scrolling sheet up to 800 pixels, else the large one.
const SheetLayout& ChooseSheetLayout(int poolSize, int rezWidth);

}  // namespace kaq::pool
