#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include "support/wait_for.h"

namespace kaq::test {

// Starts the X server `xvfb` on a display number no other server of this machine holds and returns
// ":<n>", or "" when none came up within `timeoutMs`.
//
// Left to pick its own number (-displayfd alone), a server takes the first whose socket is free; in
// a network namespace of its own (as each program test runs) every number is free, so servers
// started at once all take :0 and overwrite each other's keymap, which is compiled to a file named
// after the number: one of them ends before it reports. So the number is chosen here: claimed by a
// lock on a file of its own, which the server inherits and so holds for as long as it lives, however
// it ends; a number with an X lock file is left to its server. The server reports on -displayfd
// once it is up, and one that ends first is tried again on the next number.
//
// The server does not reset when its last client leaves: a program killed, or a look between two
// starts, would otherwise leave the next client connecting to a server in the middle of its reset,
// which breaks the connection.
inline QString StartVirtualDisplay(QProcess& server, const QString& xvfb, const QStringList& args,
                                   int timeoutMs = kPatienceMs) {
    server.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer waited;
    waited.start();
    for (int number = 1; number < 10000 && waited.elapsed() < timeoutMs; ++number) {
        if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number))) continue;
        // Beside the X lock files, in the one folder every test's servers share whatever its TMPDIR.
        const QByteArray claimPath = QStringLiteral("/tmp/.kaq-display-%1").arg(number).toLocal8Bit();
        const int claim = ::open(claimPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (claim < 0) continue;
        if (::flock(claim, LOCK_EX | LOCK_NB) != 0) {
            ::close(claim);
            continue;
        }
        // Only this server inherits the claim: no other child started meanwhile holds it.
        server.setChildProcessModifier([claim] { ::fcntl(claim, F_SETFD, 0); });
        server.start(xvfb, QStringList{QStringLiteral(":%1").arg(number), "-displayfd", "1", "-noreset"} + args);
        const bool started = server.waitForStarted(timeoutMs);
        server.setChildProcessModifier({});
        ::close(claim);
        if (!started) return {};
        QByteArray out;
        while (!out.contains('\n') && waited.elapsed() < timeoutMs && server.state() == QProcess::Running) {
            server.waitForReadyRead(1000);
            out += server.readAllStandardOutput();
        }
        out += server.readAllStandardOutput();
        if (out.trimmed() == QByteArray::number(number)) return QStringLiteral(":%1").arg(number);
        if (server.state() != QProcess::NotRunning) return {};  // up too late, or a report of another number
    }
    return {};
}

}  // namespace kaq::test
