#pragma once

namespace kaq::settings {

// Puts the configuration screen, quick set-up, the competition format and the weapon-parameter,
// password and picture windows where the rest of the program reaches them (Settings()). Called
// once from main.
void InstallSettingsProvider();

}  // namespace kaq::settings
