#pragma once

// Back to the state of a fresh start, for tests and tools (see core/reset_all.h).
namespace kaq::input {

// The board's state and before it, and input's own: the key poll, the remote code tables, the
// network-remote switches and the replay feed's switches and stamps.
void ResetAll();

}  // namespace kaq::input
