#pragma once
#include <QProcessEnvironment>
#include <QString>

namespace kaq::test {

// The environment a test starts the program in: a HOME and settings of its own, no documents
// folder of the user's, no sound card, and broadcasts only to `broadcast` (nothing leaves the
// machine). Without a `display` the program draws offscreen.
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
    return env;
}

}  // namespace kaq::test
