#pragma once
#include "doublestrip/link_seams.h"
#include "pool/partner_result.h"

// A partner's result of a pool bout, as the master's pool takes it (pool::RecordPartnerResult).
namespace kaq::doublestrip {

using PoolResultOutcome = pool::PartnerResultOutcome;

// `masterWaiting`: the master stood idle for this result; its first open bout then goes on the
// board. A result for a row that is not open any more (fenced meanwhile) changes nothing.
PoolResultOutcome RecordPoolResult(pool::PoolSheet& sheet, const PartnerResult& result, bool masterWaiting);

}  // namespace kaq::doublestrip
