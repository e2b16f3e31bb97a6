#pragma once
#include <QString>
#include <cstdint>
#include <vector>

namespace kaq::platform {

// The data byte of a parallel port that drives a lamp repeater.
class LampPort {
public:
    virtual ~LampPort() = default;
    // Writes `value` to the port at I/O address `address` (0x378, 0x278, 0x3BC, ...).
    // An absent or inaccessible port is ignored.
    virtual void Write(std::uint16_t address, std::uint8_t value) = 0;
    // The I/O addresses of the parallel ports the machine has, in the system's order.
    virtual std::vector<std::uint16_t> Addresses() = 0;
};

// The Linux device of a classic port address: 0x378 /dev/parport0, 0x278 /dev/parport1,
// 0x3BC /dev/parport2; any other address /dev/parport0. A port the system lists by its address
// (a card's FEE8, say) is reached through its own device instead.
QString ParportDeviceFor(std::uint16_t address);

// Parallel ports through the kernel's ppdev driver.
LampPort& SystemLampPort();

}  // namespace kaq::platform
