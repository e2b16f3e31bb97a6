/*
 * Asks the desktop over the session bus to hold off its screen saver, and keeps the returned
 * cookie to lift that request later. Repeated calls with the same value do nothing.
 */
#include "platform/screen_saver.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>

namespace kaq::platform {
namespace {
quint32 gCookie = 0;
bool gInhibited = false;
}  // namespace

void InhibitScreenSaver(bool inhibit) {
    if (inhibit == gInhibited) return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    QDBusInterface saver("org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver",
                         bus);
    if (!saver.isValid()) return;
    if (inhibit) {
        QDBusReply<quint32> reply = saver.call("Inhibit", "kaq", "a bout is on the scoreboard");
        // Returning before gInhibited changes lets a later call try again.
        if (!reply.isValid()) return;
        gCookie = reply.value();
    } else {
        saver.call("UnInhibit", gCookie);
    }
    gInhibited = inhibit;
}

}  // namespace kaq::platform
