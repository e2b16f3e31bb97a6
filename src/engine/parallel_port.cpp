/*
 * Sends each byte from Out32 to the port set by SetLampPort, or to the system port while none is
 * set.
 */
#include "engine/parallel_port.h"

#include "platform/lamp_port.h"

namespace kaq::engine {
namespace {
platform::LampPort* gPort = nullptr;
}

void SetLampPort(platform::LampPort* port) {
    gPort = port;
}

platform::LampPort& LampPortInUse() {
    return gPort ? *gPort : platform::SystemLampPort();
}

void Out32(std::uint16_t address, std::uint8_t value) {
    LampPortInUse().Write(address, value);
}

}  // namespace kaq::engine
