#pragma once

// A bout of the master's pool or tableau fenced on a partner strip, as its result came back: the
// fencers and scores, the right one first. The pool and the DE sheet each take it into their own
// tables.
namespace kaq::sheets {

struct PartnerBoutResult {
    int TableSize = 0;  // the tableau's size (8 or 16) for a DE bout; 0 for a pool bout
    int Bout = 0;       // the pool's row of the order (from 1), or the tableau's bout number
    int Right = 0;
    int Left = 0;
    int RightScore = 0;
    int LeftScore = 0;
    bool RightWon = false;
    bool LeftWon = false;
};

}  // namespace kaq::sheets
