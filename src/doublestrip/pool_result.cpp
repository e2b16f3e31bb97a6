#include "doublestrip/pool_result.h"

namespace kaq::doublestrip {

PoolResultOutcome RecordPoolResult(pool::PoolSheet& sheet, const PartnerResult& r, bool masterWaiting) {
    const DoneMessage& d = r.Done;
    return pool::RecordPartnerResult(
        sheet, {r.Bout, r.Right, r.Left, d.Right.Score, d.Left.Score, d.Right.Won, d.Left.Won}, masterWaiting);
}

}  // namespace kaq::doublestrip
