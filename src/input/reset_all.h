#pragma once

// Back to the state of a fresh start, for tests and tools (see core/reset_all.h).
namespace kaq::input {

// The board's state and before it, and input's own: the key poll, the remote code tables and
// the network-remote switches.
void ResetAll();

}  // namespace kaq::input
