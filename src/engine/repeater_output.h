#pragma once
#include <cstdint>
#include <functional>
#include <string>

// The lamp outputs for external repeaters: the parallel-port byte and the 11-character command
// text for the USB repeater boards.

namespace kaq::engine {

struct LampState;

struct RepeaterState {
    std::uint8_t LptLightByte = 0;    // last byte built
    std::string RepeaterLightString;  // last text built
    std::uint8_t LastLightsByte = 0;  // bits 7..4 (touch and SBC lamps) of the previous byte
    std::string LastRepeaterString;   // the text of the previous call; empty at start
};

RepeaterState& Repeaters();

// The lamp-repeater settings of the sound and game-pad window ("Use LPT Repeater Port (Hex)").
struct RepeaterPortSettings {
    bool UseLptRepeater = false;
    std::uint16_t LptPort = 888;  // 0x378, the first parallel port
};

RepeaterPortSettings& RepeaterPorts();

// Parallel-port byte: 128 right valid, 64 right off-target/SBC, 32 left off-target/SBC,
// 16 left valid, 8 right blocking, 4 left blocking, 2 horn; bit 0 always 0.
// The horn sounds for a lit touch lamp (valid or off-target) while sound is on and not auto-muted.
std::uint8_t BuildLptLightByte(const LampState& lamps, bool soundOn);

// Characters 1-4 for a 4-relay board (letter = on, digit = off), 5-11 for an 8-channel board
// (digit = on, letter = off). No lamp lit: "4321IUYTREW".
std::string BuildRepeaterLightString(std::uint8_t lptLightByte);

// Brings every repeater up to date with Lamps(): the parallel port on every call (four writes,
// when enabled), the USB repeaters only when the text changed, and the tournament link when the
// touch or SBC lamps changed. The horn sounds only while SoundOn.
void UpdateRepeaterLights();
// The same, with `afterLampByte` run as soon as the parallel port's byte is out, before the
// slower outputs.
void UpdateRepeaterLights(const std::function<void()>& afterLampByte);

}  // namespace kaq::engine
