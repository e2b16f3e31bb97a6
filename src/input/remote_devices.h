#pragma once

#include "core/vocabulary.h"

namespace kaq::platform {
class FtdiDevices;
}

// What the remotes arrive through: the USB receivers of the hand-held remotes and the lamp
// repeater boards (all FTDI devices), and the connections of the network remotes.
namespace kaq::input {

// The FTDI devices the hot-plug check counts: the machine's own unless others are given
// (tests); null gives the machine's back.
void UseFtdiDevices(platform::FtdiDevices* devices);
platform::FtdiDevices& FtdiDevicesInUse();

// The scan for USB remote receivers and repeater boards ("Re-scan" and the hot-plug check).
// The receivers and USB repeaters are not driven yet: there is nothing to open, so it does
// nothing until they are.
void ScanDevices();

// Drops the connection of a network remote that lost control. The network remotes' server is
// not built yet: there is no connection to drop until it is.
void CloseNetRemoteSocket(int socket);

// A message to the network remotes (the remote in control answered, the clock or the P-cards
// changed). The network remotes' server is not built yet: there is no remote to tell until it
// is.
void SendNetRemote(NetRemoteMessage kind, int param = net_event::Other);

}  // namespace kaq::input
