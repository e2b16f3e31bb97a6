#pragma once

namespace kaq::input {

// Puts the key poll, the key flush and the hand-back timer where the main loop and the dialogs
// call them; loads the installed remote code tables and the remote settings window with the
// other settings windows, and adds the remote settings to the factory reset. Called once from
// main.
void RegisterInput();

}  // namespace kaq::input
