#pragma once

namespace kaq::platform {

// Keeps the screen saver and screen blanking off while the scoreboard runs
// (the desktop's org.freedesktop.ScreenSaver service; nothing happens without one).
void InhibitScreenSaver(bool inhibit);

}  // namespace kaq::platform
