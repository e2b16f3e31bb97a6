#pragma once
#include "doublestrip/link_seams.h"

namespace kaq::pool {
class PoolSheet;
}

// The partner's result of a pool bout, written into the master's pool as if fenced here: off the
// list of bouts to go, into the results and the grid (victories and places recounted), its row of
// the order marked fenced.
namespace kaq::doublestrip {

struct PoolResultOutcome {
    bool Recorded = false;  // the result is in the sheet
    bool PoolComplete = false;  // no bout left: the sheet is up with "Make Final"
    bool MasterResumed = false;  // the master, idle at the end of its order, has a bout again
};

// `masterWaiting`: the master stood idle for this result; its first open bout then goes on the
// board. A result for a row that is not open any more (fenced meanwhile) changes nothing.
PoolResultOutcome RecordPoolResult(pool::PoolSheet& sheet, const PartnerResult& result, bool masterWaiting);

}  // namespace kaq::doublestrip
