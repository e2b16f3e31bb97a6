#pragma once

namespace kaq::pool {

class PoolSheet;

// A bout of this pool fenced on a partner strip: its row of the order (from 1), the two fencers
// and their scores, and who won.
struct PartnerPoolResult {
    int Bout = 0;
    int Right = 0;
    int Left = 0;
    int RightScore = 0;
    int LeftScore = 0;
    bool RightWon = false;
    bool LeftWon = false;
};

struct PartnerResultOutcome {
    bool Recorded = false;       // the result is in the sheet
    bool PoolComplete = false;   // no bout left: the sheet is up with "Make Final"
    bool MasterResumed = false;  // the master, idle at the end of its order, has a bout again
};

// The partner's result written into the pool as if fenced here: off the list of bouts to go, into
// the results and the grid (victories and places recounted), its row of the order marked fenced.
// `masterWaiting`: this strip stood idle for this result; its first open bout then goes on the
// board. A result for a row that is not open any more (fenced meanwhile) changes nothing.
PartnerResultOutcome RecordPartnerResult(PoolSheet& sheet, const PartnerPoolResult& result, bool masterWaiting);

// The first open bout of the order is the current one, its fencers on the board; none open, the
// current bout is past the end. Whether there was one.
bool TakeUpFirstOpenBout();

}  // namespace kaq::pool
