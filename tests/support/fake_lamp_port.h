#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/lamp_port.h"

namespace kaq::test {

// The machine's parallel ports as the test gives them; every byte written is recorded with its
// address.
class FakeLampPort final : public platform::LampPort {
public:
    std::vector<std::uint16_t> addresses;
    std::vector<std::pair<std::uint16_t, std::uint8_t>> writes;

    void Write(std::uint16_t address, std::uint8_t value) override { writes.emplace_back(address, value); }
    std::vector<std::uint16_t> Addresses() override { return addresses; }
};

}  // namespace kaq::test
