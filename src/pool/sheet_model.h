#pragma once
#include <QString>
#include <array>
#include <vector>

#include "pool/bout_order.h"

// What the pool sheet shows, control by control: the window mirrors it and tests read it. Row
// n - 1 belongs to fencer n; the grid cell [r - 1][c - 1] holds what fencer r scored against
// fencer c (bout<r>(<c - 1>) on the window).
namespace kaq::pool {

// A cell's ground: the window's, the black diagonal, the grey of a fencer taken out, and the
// previous bout's cells, the right fencer's green and the left fencer's red, both with white
// text.
enum class Shade { Window, Diagonal, Removed, PreviousRight, PreviousLeft };

struct ScoreCell {
    QString Text;
    bool Locked = true;
    bool Enabled = true;
    Shade Ground = Shade::Window;
};

// The columns beside the grid for one fencer.
struct SheetRow {
    QString Name;          // FName
    bool Removed = false;  // PoolNum and FName greyed
    QString Vs, TS, TR, Ind, Pl;
    bool VsEnabled = true;
};

struct BoutList {
    std::vector<QString> Entries;  // "a-b", the right fencer first
    int Selected = -1;             // ListIndex; -1 none
    bool Enabled = true;
    int Count() const { return static_cast<int>(Entries.size()); }
    bool Empty() const { return Entries.empty(); }
};

// The controls the sheet's logic moves the keyboard focus to.
enum class SheetControl { None, Done, Finalize, Cell };

struct PoolSheetModel {
    std::array<std::array<ScoreCell, kMaxPoolSize>, kMaxPoolSize> Cells{};
    std::array<SheetRow, kMaxPoolSize> Rows{};

    BoutList ToGo;     // lstBoutList
    BoutList Skipped;  // lstSkipped
    bool SkippedInFront = false;
    QString ListCaption = QStringLiteral("Bouts to Go");      // lblBoutsToGo
    QString SkippedCaption = QStringLiteral("Show Skipped");  // cmdSkipped
    bool SkippedEnabled = false;
    bool SkipBoutEnabled = true;  // cmdSkipBout
    bool DoneEnabled = true;
    bool FinalizeEnabled = false;
    bool UndoEnabled = true;  // cmdUndo "Back"

    // The next-bout panel.
    QString OnCaption = QStringLiteral("On Strip Now:");
    QString NextCaption = QStringLiteral("Next:");
    QString HoleCaption = QStringLiteral("Followed By:");
    QString NowRt, NowLt, NextRt, NextLt, HoleRt, HoleLt;

    QString BoutNumber = QStringLiteral("1");                     // lblBoutNumber
    QString NumBouts = QStringLiteral("1");                       // lblNumBouts
    QString PrevBout, PrevScore;                                  // txtPrevBout, txtPrevScore
    QString StripNum = QStringLiteral("#1");                      // lblStripNum
    QString RefName, StartTime, PoolTab;                          // lblRefName, lblStartTime, lblPoolTab
    bool RefShown = false, TimeShown = false, PoolShown = false;  // lblRef, lblTime, lblPool

    bool PoolToDEChecked = false;  // chkPoolToDE
    bool PoolToDEVisible = true;

    bool Visible = false;

    // Where the logic last put the keyboard focus; the window follows each new request once.
    SheetControl Focus = SheetControl::None;
    int FocusRow = 0, FocusColumn = 0;  // fencer numbers of a focused cell
    int FocusRequests = 0;
    // Each request puts the mouse pointer on Done.
    int PointerRequests = 0;
};

}  // namespace kaq::pool
