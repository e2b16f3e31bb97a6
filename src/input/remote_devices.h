#pragma once

namespace kaq::platform {
class FtdiDevices;
}

// What the remotes arrive through: the USB receivers of the hand-held remotes and the lamp
// repeater boards (all FTDI devices).
namespace kaq::input {

// The FTDI devices the hot-plug check counts: the machine's own unless others are given
// (tests); null gives the machine's back.
void UseFtdiDevices(platform::FtdiDevices* devices);
platform::FtdiDevices& FtdiDevicesInUse();

// The scan for USB remote receivers and repeater boards ("Re-scan" and the hot-plug check).
// The receivers and USB repeaters are not driven yet: there is nothing to open, so it does
// nothing until they are.
void ScanDevices();

}  // namespace kaq::input
