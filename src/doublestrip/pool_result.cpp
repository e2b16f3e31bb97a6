/*
 * Converts a partner's result with SheetResult and lets the pool sheet record it.
 */
#include "doublestrip/pool_result.h"

namespace kaq::doublestrip {

PoolResultOutcome RecordPoolResult(pool::PoolSheet& sheet, const PartnerResult& r, bool masterWaiting) {
    return pool::RecordPartnerResult(sheet, SheetResult(r), masterWaiting);
}

}  // namespace kaq::doublestrip
