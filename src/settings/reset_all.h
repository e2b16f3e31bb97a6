#pragma once

// Back to the state of a fresh start, for tests and tools (see core/reset_all.h).
namespace kaq::settings {

// Input's state and before it, and the settings' own: the competition format, the
// configuration screen, quick set-up, the weapon parameters, the password, the picture sources
// and the picture sync (work under way is abandoned).
void ResetAll();

}  // namespace kaq::settings
