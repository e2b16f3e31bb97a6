#pragma once

// When the settings windows of the weapon parameters, the access password and the pictures come
// and go in the run of the program (the settings provider calls these).
namespace kaq::settings {

// Before start-up: the weapon-parameter window, loaded hidden, with the boxes it comes with
// ticked in force (the hit sound limited to 2 s, the P-card's automatic halt and penalty,
// automatic épée scoring), until the saved defaults say otherwise.
void LoadSettingsWindows();
// With the other hidden windows of start-up: the password window.
void PreloadSettingsWindows();
// Start-up read FtpDefaults.kaq: the panel takes every saved setting, checks the sources once
// and the picture sync builds its lists, all in the background.
void ApplySavedPictureSources();
// The quit: checks and transfers under way end, the windows go.
void UnloadSettingsWindows();

}  // namespace kaq::settings
