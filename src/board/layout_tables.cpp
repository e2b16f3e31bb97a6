/*
 * Hands out one shared, empty list of layouts by reference.
 */
#include "board/layout_spec.h"

namespace kaq::board {

const std::vector<LayoutSpec>& FrozenLayouts() {
    static const std::vector<LayoutSpec> layouts;
    return layouts;
}

}  // namespace kaq::board
