#pragma once
#include <cstdint>

namespace kaq::engine {

// Logical left shift of a 32-bit pattern held in a signed integer: bits shifted out above bit 31
// are lost, zeros come in at the bottom, and the bit that lands in bit 31 makes the result
// negative. No overflow for any input: bits <= 0 leaves the value, bits >= 32 gives 0.
std::int32_t ShiftLeft(std::int32_t value, int bits);

}  // namespace kaq::engine
