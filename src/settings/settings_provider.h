#pragma once

namespace kaq::settings {

// Puts the settings windows where the rest of the program reaches them (Settings()). Called
// once from main.
void InstallSettingsProvider();

}  // namespace kaq::settings
