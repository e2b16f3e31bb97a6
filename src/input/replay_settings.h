#pragma once

// The video-replay output as the sound, repeater and replay settings screen sets it: on or off,
// over a serial port or the network, the COM port and the UDP port.
namespace kaq::input {

struct ReplaySettings {
    bool On = true;          // chkReplay
    bool UseSerial = false;  // optUseCommPort; otherwise optUseUDP
    int ComPort = 1;         // COM n: the n-th serial port of the machine's sorted list
    int UdpPort = 50101;     // the last port the UDP-port check accepted
};
ReplaySettings& Replay();

}  // namespace kaq::input
