/*
 * Keeps one running copy per data folder. Acquire takes a lock file and, once it holds it, listens
 * on a local socket named after the folder; a copy that cannot get the lock can call
 * AskFirstToActivate, which sends one short message there. In the holder, OnConnection turns that
 * message into activateRequested.
 */
#include "platform/single_instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>

namespace kaq::platform {
namespace {
constexpr char kActivate[] = "activate\n";
}

QString SingleInstance::ServerNameFor(const QString& dataFolder) {
    const QString canonical = QFileInfo(dataFolder).absoluteFilePath();
    const QByteArray digest = QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha1);
    // Sixteen of the digest's forty hex digits give a fixed 20-character name, however long the
    // folder's path is.
    return "kaq-" + QString::fromLatin1(digest.toHex().left(16));
}

SingleInstance::SingleInstance(const QString& dataFolder, QObject* parent)
    : QObject(parent),
      serverName_(ServerNameFor(dataFolder)),
      lock_((QDir().mkpath(dataFolder), QDir(dataFolder).filePath("kaq.lock"))) {
    // Staleness is decided by the holder's process only, never by the lock's age.
    lock_.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() {
    // Closed while the lock is still held, so that a successor cannot already be listening under
    // the same name.
    if (server_) server_->close();
    lock_.unlock();
}

bool SingleInstance::Acquire() {
    if (!lock_.tryLock(0)) return false;
    // We hold the folder: a socket left by a killed copy is ours to replace.
    QLocalServer::removeServer(serverName_);
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_.get(), &QLocalServer::newConnection, this, &SingleInstance::OnConnection);
    server_->listen(serverName_);
    return true;
}

bool SingleInstance::AskFirstToActivate(int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(serverName_);
    if (!socket.waitForConnected(timeoutMs)) return false;
    socket.write(kActivate);
    const bool sent = socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    return sent;
}

void SingleInstance::OnConnection() {
    while (QLocalSocket* peer = server_->nextPendingConnection()) {
        connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
            if (peer->readAll().contains(kActivate)) emit activateRequested();
        });
        connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
        // Bytes that came before the connect above may raise no further readyRead, so they are
        // read here; readAll empties the buffer, so they are not reported twice.
        if (peer->bytesAvailable() > 0 && peer->readAll().contains(kActivate)) emit activateRequested();
    }
}

}  // namespace kaq::platform
