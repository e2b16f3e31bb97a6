#pragma once
#include <array>
#include <cstdint>

namespace kaq::cipher {

// The published Blowfish starting tables: the hexadecimal fraction of pi, in order.
extern const std::array<uint32_t, 18> kInitialP;
extern const std::array<std::array<uint32_t, 256>, 4> kInitialS;

}  // namespace kaq::cipher
