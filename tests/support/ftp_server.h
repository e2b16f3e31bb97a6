#pragma once
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

#include "support/wait_for.h"

// Picture servers for the tests, on 127.0.0.1 only.
namespace kaq::test {

// A real FTP server (python3-pyftpdlib, run by tests/support/ftp_server.py through the
// system's Python) over `root`, with one account (an empty user: anonymous logins). A machine
// without the package fails the test that needs it, by the package's name.
class FtpServer {
public:
    FtpServer(const QString& root, const QString& user, const QString& password) {
        process_.setProgram(QStringLiteral("/usr/bin/python3"));
        process_.setArguments({QStringLiteral(KAQ_FTP_SERVER_SCRIPT), root, user, password});
        process_.start();
        if (!process_.waitForStarted(kaq::test::kPatienceMs)) {
            error_ = QStringLiteral("cannot start /usr/bin/python3 for the FTP server");
            return;
        }
        // The first line is the port, once it listens.
        while (!process_.canReadLine() && process_.state() == QProcess::Running) process_.waitForReadyRead(100);
        bool ok = false;
        port_ = QString::fromLatin1(process_.readLine()).trimmed().toInt(&ok);
        if (!ok) {
            process_.waitForFinished(2000);
            error_ = QString::fromLocal8Bit(process_.readAllStandardError()).trimmed();
            if (error_.isEmpty()) error_ = QStringLiteral("the FTP server gave no port");
            port_ = 0;
        }
    }
    ~FtpServer() {
        process_.closeWriteChannel();
        if (!process_.waitForFinished(2000)) {
            process_.kill();
            process_.waitForFinished(2000);
        }
    }
    FtpServer(const FtpServer&) = delete;
    FtpServer& operator=(const FtpServer&) = delete;

    bool Started() const { return port_ > 0; }
    QString Error() const { return error_; }
    int Port() const { return port_; }
    QString Address() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }

private:
    QProcess process_;
    QString error_;
    int port_ = 0;
};

// A server that takes the connection and never says a word.
class SilentServer {
public:
    SilentServer() { server_.listen(QHostAddress::LocalHost); }
    QString Address() const { return QStringLiteral("127.0.0.1:%1").arg(server_.serverPort()); }

private:
    QTcpServer server_;
};

// A server that lets anyone log in and then falls silent: it never answers a change of folder.
// It answers from the thread that made it, so that thread must keep running its events.
class SilentAfterLoginServer {
public:
    SilentAfterLoginServer() {
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            while (QTcpSocket* client = server_.nextPendingConnection()) {
                client->write("220 ready\r\n");
                QObject::connect(client, &QTcpSocket::readyRead, client, [client] {
                    while (client->canReadLine()) {
                        const QByteArray command = client->readLine().trimmed().toUpper();
                        if (command.startsWith("USER")) client->write("331 password please\r\n");
                        if (command.startsWith("PASS")) client->write("230 logged in\r\n");
                        if (command.startsWith("PWD")) client->write("257 \"/\" is the current directory\r\n");
                    }
                });
            }
        });
    }
    QString Address() const { return QStringLiteral("127.0.0.1:%1").arg(server_.serverPort()); }

private:
    QTcpServer server_;
};

// Writes `bytes` to root/path, making the folders on the way.
inline bool PutFile(const QString& root, const QString& path, const QByteArray& bytes) {
    const QString full = root + '/' + path;
    QDir().mkpath(full.section('/', 0, -2));
    QFile f(full);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

}  // namespace kaq::test
