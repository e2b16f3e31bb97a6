#pragma once

namespace kaq::board {

// Puts the board where the engine shows the bout: the scoreboard as engine::View() and the
// board's windows around the bout as engine::Windows(). Called once from main.
void InstallEngineViews();

}  // namespace kaq::board
