#include <gtest/gtest.h>

#include "platform/ftdi_devices.h"
#include "platform/game_controllers.h"
#include "platform/lamp_port.h"
#include "platform/serial_ports.h"

namespace kaq::platform {
namespace {

// The machine's own device layers, whatever this machine has: no device, no library support or
// no permission is an answer like any other, never a failure.
TEST(MachineDevices, AskingForDevicesTheMachineMayNotHaveNeverFails) {
    FtdiDevices& ftdi = SystemFtdiDevices();
    const auto count = ftdi.Count();
    const auto listed = ftdi.List();
    if (count && listed) {
        EXPECT_EQ(static_cast<int>(listed->size()), *count);
    }
    EXPECT_EQ(ftdi.Open(listed ? static_cast<int>(listed->size()) : 0), nullptr) << "beyond the list";
    EXPECT_EQ(ftdi.Open(-1), nullptr);

    for (const SerialPortInfo& port : SystemSerialPorts().List()) EXPECT_FALSE(port.Location.isEmpty());
    EXPECT_EQ(SystemSerialPorts().Open("/dev/kaq-no-such-port", 9600), nullptr);

    GameControllers& pads = SystemGameControllers();
    pads.Update();
    EXPECT_EQ(pads.Open("{no such pad}"), nullptr);

    for (const std::uint16_t address : SystemLampPort().Addresses()) EXPECT_NE(address, 0);
}

TEST(MachineDevices, SerialPortsAreListedInNameOrder) {
    const auto ports = SystemSerialPorts().List();
    for (std::size_t i = 1; i < ports.size(); ++i) EXPECT_LE(ports[i - 1].Name, ports[i].Name);
}

}  // namespace
}  // namespace kaq::platform
