// kaq-on-display COMMAND [ARG...]: runs the command on a virtual X display of its own (1920x1080),
// started as the program tests start theirs, and exits with the command's status (1 when no
// display came up or the command crashed).
#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <cstdio>

#include "support/virtual_display.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList command = app.arguments().mid(1);
    if (command.isEmpty()) {
        std::fprintf(stderr, "usage: kaq-on-display COMMAND [ARG...]\n");
        return 2;
    }
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    if (xvfb.isEmpty()) {
        std::fprintf(stderr, "kaq-on-display: Xvfb is needed\n");
        return 1;
    }
    QProcess server;
    const QString display =
        kaq::test::StartVirtualDisplay(server, xvfb, {"-screen", "0", "1920x1080x24", "-nolisten", "tcp"});
    if (display.isEmpty()) {
        std::fprintf(stderr, "kaq-on-display: the virtual display did not start: %s\n",
                     server.readAllStandardError().constData());
        return 1;
    }
    QProcess run;
    run.setProcessChannelMode(QProcess::ForwardedChannels);
    run.setInputChannelMode(QProcess::ForwardedInputChannel);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display);
    env.remove("WAYLAND_DISPLAY");
    run.setProcessEnvironment(env);
    run.start(command.front(), command.mid(1));
    const bool ran = run.waitForStarted(-1) && run.waitForFinished(-1);
    server.terminate();
    server.waitForFinished(5000);
    if (!ran) std::fprintf(stderr, "kaq-on-display: %s did not run\n", qPrintable(command.front()));
    return ran && run.exitStatus() == QProcess::NormalExit ? run.exitCode() : 1;
}
