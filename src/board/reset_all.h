#pragma once

// Back to the state of a fresh start, for tests and tools (see core/reset_all.h).
namespace kaq::board {

// The engine's state and before it, and the board's own: the fencers shown and the up-next panel.
void ResetAll();

}  // namespace kaq::board
