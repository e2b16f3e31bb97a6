/*
 * Tests a bout list against one candidate order by comparing its bouts pairwise, stopping at the
 * first conflict.
 */
#include "link/bout_order_match.h"

namespace kaq::link {

bool MatchOrder(const std::vector<IdPair>& boutOrder, const pool::OrderTable& testList) {
    const int rows = static_cast<int>(boutOrder.size());
    if (rows > pool::kOrderRows) return false;
    for (int column = 0; column < 2; ++column) {
        for (int i = 0; i < rows; ++i) {
            const QString& id = boutOrder[i][column];
            for (int j = 0; j < rows; ++j) {
                // Ids A, B, A against numbers 1, 2, 3 fail at i = 0, j = 2.
                if (boutOrder[j][column] == id && testList[j][column] != testList[i][column]) return false;
            }
        }
    }
    return true;
}

}  // namespace kaq::link
