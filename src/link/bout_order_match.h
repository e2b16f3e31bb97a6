#pragma once
#include <QString>
#include <array>
#include <vector>

#include "pool/bout_order.h"

// Whether a received pool, its bouts naming the fencers by the tournament software's ids, follows
// a candidate bout order, so the fencers can take that order's numbers.
namespace kaq::link {

// One received bout: [0] the right fencer's id, [1] the left fencer's.
using IdPair = std::array<QString, 2>;

// Column by column, every two bouts naming the same id (compared exactly) must carry the same
// number in the candidate; the right column is tested first. A list longer than the order table
// fits nothing.
bool MatchOrder(const std::vector<IdPair>& boutOrder, const pool::OrderTable& testList);

}  // namespace kaq::link
