#pragma once

// Back to the state of a fresh start, for tests and tools (see core/reset_all.h).
namespace kaq::settings {

// Input's state and before it, and the settings' own: the competition format, the
// configuration screen and quick set-up.
void ResetAll();

}  // namespace kaq::settings
