#pragma once

// Back to the state of a fresh start, for tests and tools (see core/reset_all.h).
namespace kaq::engine {

// The main module's state, the bout (TheBout()), the box link, the weapon and program settings,
// the view and the engine's dialogs. Sound buffers stay loaded: they belong to the sound device.
void ResetAll();

}  // namespace kaq::engine
