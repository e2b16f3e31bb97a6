#pragma once

namespace kaq::platform {
class FtdiDevices;
}

// The USB devices the hand-held remotes arrive through: their receivers and the lamp repeater
// boards, all FTDI devices.
namespace kaq::input {

// The FTDI devices the hot-plug check counts: the machine's own unless others are given
// (tests); null gives the machine's back.
void UseFtdiDevices(platform::FtdiDevices* devices);
platform::FtdiDevices& FtdiDevicesInUse();

}  // namespace kaq::input
