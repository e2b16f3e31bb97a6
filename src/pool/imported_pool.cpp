/*
 * Copies an imported pool into the shared competition data and pool progress, replacing what they
 * held. TakeImportedPool stores the order lines through TakeImportedOrder, which by itself leaves
 * the order and result tables alone.
 */
#include "pool/imported_pool.h"

#include "core/status_store.h"
#include "pool/pool_progress.h"

namespace kaq::pool {

void TakeImportedPool(const OrderTable& order, const std::array<PoolBoutRecord, 121>& results,
                      const QStringList& orderLines, int boutsDone) {
    CompetitionData().Pool.BoutResults = results;
    CompetitionData().Pool.PoolBoutOrder = order;
    TakeImportedOrder(orderLines);
    Progress().PoolBoutsDone = boutsDone;
}

void TakeImportedOrder(const QStringList& orderLines) {
    Progress().ImportedOrder = orderLines;
}

}  // namespace kaq::pool
