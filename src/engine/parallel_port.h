#pragma once
#include <cstdint>

namespace kaq::platform {
class LampPort;
}

namespace kaq::engine {

// Writes one byte to the parallel port at I/O address `address` (the repeater reads it as its
// lamp pattern). An absent port goes unnoticed.
void Out32(std::uint16_t address, std::uint8_t value);

// The port written to; the machine's own when null (tests put a fake here).
void SetLampPort(platform::LampPort* port);
platform::LampPort& LampPortInUse();

}  // namespace kaq::engine
