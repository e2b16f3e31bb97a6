#pragma once

namespace kaq::engine {

// Puts the engine where the main module reaches it (Engine()): the box and clock polls, the
// bout operations, the status files, the sounds, the About window's figures, the factory reset
// and the shutdown steps. Called once from main.
void InstallEngineProvider();

}  // namespace kaq::engine
