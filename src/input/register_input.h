#pragma once

namespace kaq::input {

// Puts the key poll, the key flush, the hand-back timer, the score-sheet toggle and the key
// injector where the main loop, the dialogs and the scoreboard call them; loads the installed
// remote code tables and the remote settings window with the other settings windows, and adds
// the remote settings to the factory reset. Called once from main.
void RegisterInput();

}  // namespace kaq::input
