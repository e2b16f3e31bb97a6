#pragma once
#include <QStringList>
#include <array>

#include "core/status_record.h"
#include "pool/bout_order.h"

namespace kaq::pool {

// A pool the tournament software sent, into the tables before the sheet is set up for it: its
// order (decided rows -1/-1), the results fenced before, the order lines of the bouts to fence and
// how many bouts were fenced.
void TakeImportedPool(const OrderTable& order, const std::array<PoolBoutRecord, 121>& results,
                      const QStringList& orderLines, int boutsDone);

// The pool's bout order read from a pool file, for the set-up of its sheet.
void TakeImportedOrder(const QStringList& orderLines);

}  // namespace kaq::pool
