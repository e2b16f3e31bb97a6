#pragma once

namespace kaq::input {

// Puts operator input where the main module, the engine and the board reach it (Input()): the
// key poll, synthetic keys, the score-sheet toggle, the remote code tables and the remote
// settings window with their factory choices, the network remotes and the video-replay feed.
// Called once from main.
void InstallInputProvider();

}  // namespace kaq::input
