#pragma once
#include <QString>
#include <cstdint>

namespace kaq::platform {
class SoundPlayer;
}

// Start-up wiring of the scoring engine: the box transport and repeater updates into the main
// loop's services, the touch pipeline's outputs onto the sound table, the box link and the
// parallel port, and the sound device with its default tones.
namespace kaq::engine {

// The lamp-repeater settings of the sound and game-pad window ("Use LPT Repeater Port (Hex)").
struct RepeaterPortSettings {
    bool UseLptRepeater = false;
    std::uint16_t LptPort = 888;  // 0x378, the first parallel port
};

RepeaterPortSettings& RepeaterPorts();

// The sounds sub-folder of the data folder, with a trailing slash.
QString SoundsFolderPath();

// Called once from main before the loop starts. `player` is the sound output (the machine's own
// when null). A missing sound device leaves the program running, silent.
void RegisterScoringEngine(platform::SoundPlayer* player = nullptr);

}  // namespace kaq::engine
