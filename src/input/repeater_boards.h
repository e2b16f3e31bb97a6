#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The lamp repeaters on USB and serial: the 11-character lamp string of the engine is split in
// its relay part (characters 1..4, a letter lights that relay) for the four-relay boards and
// its I/O part (characters 5..11, a digit lights that output) for the eight-channel boards.
namespace kaq::input {

std::string RelayPart(const std::string& lights);
std::string IoPart(const std::string& lights);

// Relay `relay` (1..4) is lit: relay 1 the left valid lamp, 2 the right valid lamp, 3 the right
// off-target or white lamp, 4 the left off-target or white lamp.
bool RelayLit(const std::string& relayPart, int relay);

// What an FT245R takes: 0xFF, 0x00, then the mask whose bit j lights data line j (D0 left
// off-target, D1 right off-target, D2 right valid, D3 left valid).
std::vector<std::uint8_t> Ft245rBytes(const std::string& relayPart);

// The feature report that switches one relay of a HID relay board.
inline constexpr int kRelayReportSize = 9;
std::array<std::uint8_t, kRelayReportSize> RelayFeatureReport(int relay, bool on);

// Sends the lamps to every repeater board: the FTDI boards in the order of the bus, then each
// HID relay board its four relays, all through the device thread in this order; the serial
// board as well.
void WriteRelayRepeaters(const std::string& lights);

}  // namespace kaq::input
