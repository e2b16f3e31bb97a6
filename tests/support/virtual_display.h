#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>

#include "support/wait_for.h"

namespace kaq::test {

// Starts the X server `xvfb` on the first free display number, which it picks and reports
// itself (two tests chosing a number at once could pick the same one). Returns ":<n>", or ""
// when the server did not come up within `timeoutMs`. The server does not reset when its last
// client leaves: a program killed, or a look between two starts, would otherwise leave the next
// client connecting to a server in the middle of its reset, which breaks the connection.
inline QString StartVirtualDisplay(QProcess& server, const QString& xvfb, const QStringList& args,
                                   int timeoutMs = kPatienceMs) {
    server.setProcessChannelMode(QProcess::SeparateChannels);
    server.start(xvfb, QStringList{"-displayfd", "1", "-noreset"} + args);
    if (!server.waitForStarted(timeoutMs)) return {};
    QElapsedTimer waited;
    waited.start();
    QByteArray out;
    while (!out.contains('\n') && waited.elapsed() < timeoutMs && server.state() == QProcess::Running) {
        server.waitForReadyRead(1000);
        out += server.readAllStandardOutput();
    }
    bool ok = false;
    const int number = out.trimmed().toInt(&ok);
    return ok ? QString(":%1").arg(number) : QString();
}

}  // namespace kaq::test
