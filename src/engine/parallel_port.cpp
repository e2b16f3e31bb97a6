#include "engine/parallel_port.h"

#include "platform/lamp_port.h"

namespace kaq::engine {
namespace {
platform::LampPort* gPort = nullptr;
}

void SetLampPort(platform::LampPort* port) {
    gPort = port;
}

void Out32(std::uint16_t address, std::uint8_t value) {
    (gPort ? *gPort : platform::SystemLampPort()).Write(address, value);
}

}  // namespace kaq::engine
