#include "engine/line_state.h"

namespace kaq::engine {

std::int32_t ShiftLeft(std::int32_t value, int bits) {
    if (bits <= 0) return value;
    if (bits >= 32) return 0;
    // Shift the unsigned pattern so the arithmetic never overflows a signed value.
    const std::uint32_t shifted = static_cast<std::uint32_t>(value) << bits;
    return static_cast<std::int32_t>(shifted);
}

}  // namespace kaq::engine
