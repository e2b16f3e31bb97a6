#pragma once
#include <initializer_list>
#include <utility>

#include "core/kaq_state.h"
#include "engine/bout_data.h"

namespace kaq::test {

// Halts recorded as (time left, P-clock mark), row 1 the reset.
inline void SetHalts(std::initializer_list<std::pair<int, int>> halts) {
    auto& h = engine::Clock().HaltHistory;
    h = {};
    int n = 0;
    for (const auto& [left, mark] : halts) {
        ++n;
        h[n][0] = left;
        h[n][1] = mark;
    }
    h[0][0] = n;
}

}  // namespace kaq::test
