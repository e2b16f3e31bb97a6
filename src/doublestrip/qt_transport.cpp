#include "doublestrip/qt_transport.h"

#include <QNetworkDatagram>

#include "core/protocol_time.h"
#include "platform/network.h"

namespace kaq::doublestrip {

namespace {

// How the link of `socket` ended, as it reports its end and as the system keeps the connection.
Connection::End EndOf(const QTcpSocket& socket, const platform::AcknowledgementWatch& watch) {
    // An orderly end and a reset both read as the other end closing; a link given up does not.
    if (socket.error() != QAbstractSocket::RemoteHostClosedError) return Connection::End::Other;
    if (watch.ClosedOutright()) return Connection::End::Reset;
    return socket.bytesToWrite() == 0 && watch.AllAcknowledged() ? Connection::End::ReadThrough
                                                                 : Connection::End::Other;
}

}  // namespace

QtConnection::QtConnection(QObject* parent) : QObject(parent) {
    connect(&server_, &QTcpServer::newConnection, this, &QtConnection::TakePending);
}

QtConnection::~QtConnection() {
    events_ = nullptr;
    Close();
}

bool QtConnection::Listen(quint16 port) {
    server_.close();
    return server_.listen(QHostAddress::AnyIPv4, port);
}

bool QtConnection::Listening() const {
    return server_.isListening();
}

void QtConnection::StopListening() {
    server_.close();
}

void QtConnection::ConnectTo(const QString& address, quint16 port) {
    Close();
    auto* socket = new QTcpSocket(this);
    Adopt(socket);
    connect(socket, &QTcpSocket::connected, this, [this, socket] {
        if (socket != socket_) return;
        // Nobody listened: the attempt failed, as when it is refused.
        if (platform::ConnectedToItself(*socket)) return Lost();
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        platform::NoticePeerGoneWithin(*socket, static_cast<int>(ProtocolMs(kPeerGoneMs)));
        Watch(*socket);
        if (events_) events_->Connected();
    });
    socket->connectToHost(address, port);
}

void QtConnection::TakePending() {
    while (QTcpSocket* incoming = server_.nextPendingConnection()) {
        const bool take = events_ && events_->ConnectionRequested();
        if (!take) {
            incoming->abort();
            incoming->deleteLater();
            continue;
        }
        // One connection only: further requests are refused while it lasts, and a link left open
        // beside the listener goes.
        server_.close();
        if (QTcpSocket* replaced = socket_) {
            socket_ = nullptr;
            watch_.reset();
            replaced->disconnect(this);
            replaced->abort();
            replaced->deleteLater();
        }
        incoming->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        platform::NoticePeerGoneWithin(*incoming, static_cast<int>(ProtocolMs(kPeerGoneMs)));
        Adopt(incoming);
        Watch(*incoming);
        if (events_) events_->LinkTaken();
    }
}

void QtConnection::Adopt(QTcpSocket* socket) {
    socket_ = socket;
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
        if (socket != socket_) return;
        const QByteArray bytes = socket->readAll();
        if (events_ && !bytes.isEmpty()) events_->Received(bytes);
    });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
        if (socket == socket_) Lost();
    });
    connect(socket, &QTcpSocket::errorOccurred, this, [this, socket] {
        if (socket == socket_) Lost();
    });
}

void QtConnection::Watch(QTcpSocket& socket) {
    watch_ = std::make_unique<platform::AcknowledgementWatch>(socket.socketDescriptor());
}

void QtConnection::Lost() {
    QTcpSocket* socket = socket_;
    socket_ = nullptr;
    // Asked before the watch lets the connection go: the socket's own descriptor may be closed.
    ended_ = socket && watch_ ? EndOf(*socket, *watch_) : End::Other;
    watch_.reset();
    if (socket) {
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
    if (events_) events_->Dropped();
    ended_ = End::Other;
}

void QtConnection::Close() {
    server_.close();
    CloseLink();
}

void QtConnection::CloseLink() {
    Release();
}

void QtConnection::Release() {
    watch_.reset();
    QTcpSocket* socket = socket_;
    if (!socket) return;
    socket_ = nullptr;
    socket->disconnect(this);
    // What was written still goes out before the socket closes: the socket goes once it has.
    socket->flush();
    socket->disconnectFromHost();
    if (socket->state() == QAbstractSocket::UnconnectedState)
        socket->deleteLater();
    else
        connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
}

Connection::State QtConnection::CurrentState() const {
    if (socket_) {
        switch (socket_->state()) {
        case QAbstractSocket::ConnectedState: return State::Connected;
        case QAbstractSocket::HostLookupState:
        case QAbstractSocket::ConnectingState: return State::Connecting;
        case QAbstractSocket::UnconnectedState: return State::Closed;
        default: return State::Other;
        }
    }
    return server_.isListening() ? State::Listening : State::Closed;
}

bool QtConnection::Send(const QByteArray& bytes) {
    if (!socket_ || socket_->state() != QAbstractSocket::ConnectedState) return false;
    if (socket_->write(bytes) != bytes.size()) return false;
    // To the system at once: a link closed next leaves nothing behind in the socket's own buffer.
    socket_->flush();
    return true;
}

QString QtConnection::PeerAddress() const {
    if (!socket_ || socket_->state() != QAbstractSocket::ConnectedState) return {};
    const QHostAddress peer = socket_->peerAddress();
    // A peer reached over IPv6 as an IPv4 host is named as IPv4 hosts are.
    bool v4 = false;
    const quint32 ipv4 = peer.toIPv4Address(&v4);
    return v4 ? QHostAddress(ipv4).toString() : peer.toString();
}

QtPresenceSockets::QtPresenceSockets(QObject* parent) : QObject(parent) {
    connect(&receive_, &QUdpSocket::readyRead, this, &QtPresenceSockets::Read);
}

void QtPresenceSockets::Bind(quint16 port) {
    Close();
    port_ = port;
    BindUnbound();
}

void QtPresenceSockets::BindUnbound() {
    const auto mode = QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint;
    // The any-address: a socket bound to 127.0.0.1 never hears 127.255.255.255.
    if (send_.state() != QAbstractSocket::BoundState)
        send_.bind(QHostAddress::AnyIPv4, static_cast<quint16>(port_ + 1), mode);
    if (receive_.state() != QAbstractSocket::BoundState)
        receive_.bind(QHostAddress::AnyIPv4, static_cast<quint16>(port_ + 2), mode);
}

void QtPresenceSockets::Broadcast(const QByteArray& datagram) {
    if (port_ == 0) return;
    // A port another socket of the machine held at the last try is tried again at each beacon.
    BindUnbound();
    if (send_.state() != QAbstractSocket::BoundState) return;
    platform::SendBroadcast(send_, datagram, static_cast<quint16>(port_ + 2));
}

void QtPresenceSockets::Close() {
    port_ = 0;
    send_.close();
    receive_.close();
}

void QtPresenceSockets::Read() {
    // A flood is read in bounded rounds so the loop keeps scoring meanwhile.
    for (int i = 0; i < 64 && receive_.hasPendingDatagrams(); ++i) {
        const QNetworkDatagram d = receive_.receiveDatagram(4096);
        if (events_ && d.isValid()) events_->DatagramArrived(d.data(), d.senderAddress().toString());
    }
    if (receive_.hasPendingDatagrams()) QMetaObject::invokeMethod(this, &QtPresenceSockets::Read, Qt::QueuedConnection);
}

}  // namespace kaq::doublestrip
