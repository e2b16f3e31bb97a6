#pragma once

namespace kaq::app {

// Puts every subsystem's operations where the earlier ones call them, as the program does before
// it starts: the engine's sounds and provider, the board's views and windows, the input, the
// settings, the competition sheets, the tournament link and the double strip. Once per process.
void InstallProgramParts();

}  // namespace kaq::app
