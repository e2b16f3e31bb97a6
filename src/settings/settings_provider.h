#pragma once

namespace kaq::settings {

// Puts the configuration screen, quick set-up and the competition format where the rest of the
// program reaches them (Settings()). Called once from main.
void InstallSettingsProvider();

}  // namespace kaq::settings
