#pragma once

namespace kaq::platform {
class SoundPlayer;
}

// Start-up wiring of the engine: the sound device with its default tones. (The main module
// reaches the engine itself through Engine(), see InstallEngineProvider.)
namespace kaq::engine {

// Called once from main before the loop starts. `player` is the sound output (the machine's own
// when null). A missing sound device leaves the program running, silent.
void WireEngineSounds(platform::SoundPlayer* player = nullptr);

}  // namespace kaq::engine
