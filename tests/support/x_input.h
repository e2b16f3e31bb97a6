#pragma once
// Input made by the X server itself (xdotool), for the tests that run on an Xvfb of their own: it
// reaches the program as the operator's would, queued and routed by the window system.
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>

#include "support/wait_for.h"

namespace kaq::test {

// Why such input cannot be made here; empty when it can.
inline QString XInputMissing() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return QStringLiteral("needs an X display");
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) return QStringLiteral("needs xdotool");
    return {};
}

inline bool Xdotool(const QStringList& args) {
    QProcess p;
    p.start(QStandardPaths::findExecutable(QStringLiteral("xdotool")), args);
    return p.waitForFinished(kPatienceMs) && p.exitCode() == 0;
}

// xdotool on the X display `display` (another process's, a program's under test): what it wrote, or
// nothing when it failed.
inline std::optional<QString> XdotoolOn(const QString& display, const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    p.setProcessEnvironment(env);
    p.start(QStandardPaths::findExecutable(QStringLiteral("xdotool")), args);
    if (!p.waitForFinished(kPatienceMs) || p.exitCode() != 0) return std::nullopt;
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// A click of the X server's own on the middle of `target`.
inline bool XClick(const QWidget* target) {
    const QPoint at = target->mapTo(target->window(), target->rect().center());
    return Xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), QString::number(target->window()->winId()),
                    QString::number(at.x()), QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")});
}

}  // namespace kaq::test
