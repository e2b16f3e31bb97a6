#pragma once
#include <QProcessEnvironment>
#include <QString>

namespace kaq::test {

// The period of the strip's announcement in a program a test starts.
inline constexpr int kAnnouncementMs = 1000;

// The environment a test starts the program in: a HOME and settings of its own, no documents
// folder of the user's, no sound card, and broadcasts only to `broadcast` (nothing leaves the
// machine). Without a `display` the program draws offscreen. The strip announces itself every
// second rather than every 5 s: a test hears it 1 s after its start, and its network remotes'
// listener (the second tick) opens after 2 s instead of 10 s.
inline QProcessEnvironment ProgramEnvironment(const QString& home, const QString& broadcast,
                                              const QString& display = {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home);
    env.insert("XDG_CONFIG_HOME", home + "/.config");
    env.remove("XDG_DOCUMENTS_DIR");
    if (display.isEmpty()) {
        env.insert("QT_QPA_PLATFORM", "offscreen");
    } else {
        env.insert("DISPLAY", display);
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.remove("WAYLAND_DISPLAY");
    }
    env.insert("SDL_AUDIODRIVER", "dummy");
    env.insert("KAQ_BROADCAST_ADDRESS", broadcast);
    env.insert("KAQ_ANNOUNCEMENT_MS", QString::number(kAnnouncementMs));
    return env;
}

}  // namespace kaq::test
