#pragma once
#include <QProcessEnvironment>
#include <QString>
#include <cstdint>

#include "core/protocol_time.h"

namespace kaq::test {

// The period of the strip's announcement in a program a test starts.
inline constexpr int kAnnouncementMs = 250;

// The share of their length the program's protocol timers run at in a program a test starts
// (core/protocol_time.h): the link's re-send every second instead of every 5 s, its silence after
// 8.2 s instead of 41 s, the double strip's answer within a second, its beacon every 2 s, the
// splash 0.6 s. Still far above the few hundred milliseconds a loaded machine may hold a timer up.
inline constexpr int kProtocolPercent = 20;

// What the programs a test starts run at: kProtocolPercent, or KAQ_PROTOCOL_TIME_PERCENT when the
// test runs under it (100 runs a test against the protocol's own times).
inline int ProgramProtocolPercent() {
    static const int percent = qEnvironmentVariableIsSet("KAQ_PROTOCOL_TIME_PERCENT")
                                   ? ProtocolPercentFrom(qgetenv("KAQ_PROTOCOL_TIME_PERCENT"))
                                   : kProtocolPercent;
    return percent;
}

// A protocol timer of `ms` as a program a test starts runs it (at `percent`, when the test starts
// it at another): what a test waits for, or waits past, when it waits for that timer.
inline std::int64_t ProtocolMs(std::int64_t ms, int percent = ProgramProtocolPercent()) {
    return ScaledProtocolMs(ms, percent);
}

// The environment a test starts the program in: a HOME and settings of its own, no documents
// folder of the user's, no sound card, and broadcasts only to `broadcast` (nothing leaves the
// machine). Without a `display` the program draws offscreen. The strip announces itself every
// quarter of a second rather than every 5 s: a test hears it a moment after its start, and its
// network remotes' listener (the second tick) opens after half a second instead of 10 s. Its
// protocol timers run at `protocolPercent` of their length.
inline QProcessEnvironment ProgramEnvironment(const QString& home, const QString& broadcast,
                                              const QString& display = {},
                                              int protocolPercent = ProgramProtocolPercent()) {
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
    env.insert("KAQ_PROTOCOL_TIME_PERCENT", QString::number(protocolPercent));
    return env;
}

}  // namespace kaq::test
