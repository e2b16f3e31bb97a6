#pragma once

namespace kaq::platform {
class SoundPlayer;
}

// Start-up wiring of the engine: the box poll, the bout operations and the status files into
// the main loop's services, and the sound device with its default tones.
namespace kaq::engine {

// Called once from main before the loop starts. `player` is the sound output (the machine's own
// when null). A missing sound device leaves the program running, silent.
void RegisterScoringEngine(platform::SoundPlayer* player = nullptr);

}  // namespace kaq::engine
