#pragma once
#include <QString>
#include <array>
#include <optional>

#include "core/status_record.h"

// Which bout the master strip hands its partner next. A pool bout shares no fencer with the
// master's own; a tableau bout is neither the master's, nor decided, nor short of a fencer, and the
// final of the tableau of 8 always stays on the master.
namespace kaq::doublestrip {

// A bout handed out: its fencers, the right one first, and its number (the pool order's row
// counted from 1, or the tableau's bout number).
struct Pick {
    int Right = 0;
    int Left = 0;
    int Bout = 0;
    bool operator==(const Pick&) const = default;
};

// The pool's order, column 0 the right fencer and 1 the left; -1 fenced, 0 not fenced here.
using PoolOrder = std::array<std::array<std::int16_t, 4>, 121>;

// The master's own bout: row `currentBout` (counted from 1) of rows 1..`total` when both its
// fencers are real; none otherwise (every bout left is out or shares a fencer with the partner's).
std::optional<Pick> MasterPoolBout(const PoolOrder& order, int total, int currentBout);
// The first of rows 1..`total` with both fencers real and neither in the master's current bout
// (row `currentBout`, counted from 1; none when out of range).
std::optional<Pick> PickPoolBout(const PoolOrder& order, int total, int currentBout);
// Whether any open row is left for the partner beside the master's bout `right`-`left`.
bool PoolBoutLeftBeside(const PoolOrder& order, int total, int right, int left);

// One tableau bout as the tableau keeps it.
struct TableauBout {
    int Right = 0;  // fencer numbers
    int Left = 0;
    bool RightWon = false;
    bool LeftWon = false;
    bool Decided() const { return RightWon || LeftWon; }
    // The winner's fencer number, 0 while undecided (the right side when both are marked).
    int Winner() const { return RightWon ? Right : (LeftWon ? Left : 0); }
};

// What a tableau shows the hand-out.
struct TableauFacts {
    int TableSize = 8;                     // 8 or 16
    int MasterBout = 0;                    // the bout on the master strip
    bool FedFromSixteen = false;           // the tableau of 8 takes the winners of the tableau of 16
    std::array<TableauBout, 8> Eight{};    // bouts 1..7 at index 1..7
    std::array<TableauBout, 9> Sixteen{};  // bouts 1..8 at index 1..8
    // The tableau of 8's name slots: quarter-finals (8) and semi-finals (4); a slot is filled when
    // it holds a name other than "- Bye".
    std::array<QString, 8> QuarterSlots{};
    std::array<QString, 4> SemiSlots{};
    // The tableau of 16's winner slots, bout k at k - 1.
    std::array<QString, 8> SixteenWinners{};
    // Fencer numbers 1..16 (index 1..16) that fence: a seed without a fencer is a bye.
    std::array<bool, 17> Present{};
    // Bouts 1..8 (index 1..8) not to hand out now: a partner may bring their result back.
    std::array<bool, 9> HeldBack{};
};

// The pick, and the bout number the master's own choice then skips ("8" or "9" when none was left
// in a tableau of 8 or 16).
struct TableauPick {
    std::optional<Pick> Bout;
    int SkipNumber = 0;
};
TableauPick PickTableauBout(const TableauFacts& facts);

}  // namespace kaq::doublestrip
