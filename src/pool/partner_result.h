#pragma once
#include "sheets/partner_bout_result.h"

namespace kaq::pool {

class PoolSheet;

struct PartnerResultOutcome {
    bool Recorded = false;       // the result is in the sheet
    bool PoolComplete = false;   // no bout left: the sheet is up with "Make Final"
    bool MasterResumed = false;  // the master, idle at the end of its order, has a bout again
};

// A pool bout's result (`TableSize` 0) written into the pool as if fenced here: off the list of bouts to go, into
// the results and the grid (victories and places recounted), its row of the order marked fenced.
// `masterWaiting`: this strip stood idle for this result; its first open bout then goes on the
// board, as it does when the result is of the bout on the board (one the board had not begun,
// which the result replaces). A result for a row that is not open any more (fenced meanwhile)
// changes nothing.
PartnerResultOutcome RecordPartnerResult(PoolSheet& sheet, const sheets::PartnerBoutResult& result, bool masterWaiting);

// The first open bout of the order is the current one, its fencers on the board and selected in
// `sheet`'s lists (one a partner may bring back fenced only when no other is open); none open, the
// current bout is past the end. Whether there was one.
bool TakeUpFirstOpenBout(PoolSheet& sheet);

}  // namespace kaq::pool
