#include "link/qt_sockets.h"

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QScopedValueRollback>
#include <QTimer>
#include <algorithm>
#include <optional>

#include "core/kaq_state.h"
#include "link/cyrano_link.h"
#include "link/ft_client.h"
#include "platform/network.h"

namespace kaq::link {

// The largest datagram read whole; a longer one arrives cut and is refused by its sections.
constexpr qint64 kMaxDatagram = 65507;
// How many of the datagrams sent to the link's own port are kept to know them if they come back.
constexpr std::size_t kRecentlySent = 32;
// Datagrams kept while the strip starts; a server sends a few, anything beyond is dropped.
constexpr std::size_t kHeldWhileStarting = 64;
// How often a strip still starting looks whether it may hand on what it holds.
constexpr int kStartingRetryMs = 100;

UdpCyranoSocket::UdpCyranoSocket(quint16 port) : port_(port) {
    connect(&socket_, &QUdpSocket::readyRead, this, [this] { ReadAll(); });
    connect(&socket_, &QUdpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        // A refused send (ICMP port unreachable from a machine with no server) is no failure of
        // the socket itself.
        if (socket_.error() == QAbstractSocket::ConnectionRefusedError) return;
        if (link_) link_->OnSocketError();
    });
}

bool UdpCyranoSocket::Open() {
    if (socket_.state() == QAbstractSocket::BoundState) return true;
    return socket_.bind(QHostAddress::AnyIPv4, port_, QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint);
}

bool UdpCyranoSocket::IsOpen() const {
    return socket_.state() == QAbstractSocket::BoundState;
}

void UdpCyranoSocket::Close() {
    socket_.close();
}

bool UdpCyranoSocket::Send(const QByteArray& datagram, const QString& host, quint16 port) {
    const QHostAddress to(host);
    if (to.isNull()) return false;
    if (port == socket_.localPort()) {
        recentlySent_.push_back(datagram);
        if (recentlySent_.size() > kRecentlySent) recentlySent_.pop_front();
    }
    return socket_.writeDatagram(datagram, to, port) == datagram.size();
}

bool UdpCyranoSocket::OwnEcho(const QNetworkDatagram& d) const {
    if (d.senderPort() != socket_.localPort() || recentlySent_.empty()) return false;
    const QByteArray data = d.data();
    if (std::find(recentlySent_.begin(), recentlySent_.end(), data) == recentlySent_.end()) return false;
    bool ok = false;
    const QHostAddress from(d.senderAddress().toIPv4Address(&ok));
    if (!ok) return false;
    if (from.isLoopback()) return true;
    const QList<QHostAddress> own = QNetworkInterface::allAddresses();
    return own.contains(from);
}

void UdpCyranoSocket::ReadWaiting() {
    if (!reading_) ReadAll();
}

void UdpCyranoSocket::ReadAll() {
    // The port is bound before the strip has its saved status back: until then the link has no
    // mode and would drop an assignment sent while the strip starts. What comes waits for it.
    if (MainModule().StartingUp) return HoldWhileStarting();
    const QScopedValueRollback reading(reading_, true);
    // The datagrams read in one go are one pass: the bout's state goes once for all of them.
    std::optional<CyranoLink::OwnChanges> hold;
    if (link_) hold.emplace(*link_);
    std::deque<QNetworkDatagram> held;
    held.swap(held_);
    for (const QNetworkDatagram& d : held) Hand(d);
    while (socket_.hasPendingDatagrams()) Hand(socket_.receiveDatagram(kMaxDatagram));
}

void UdpCyranoSocket::HoldWhileStarting() {
    while (socket_.hasPendingDatagrams()) {
        QNetworkDatagram d = socket_.receiveDatagram(kMaxDatagram);
        if (held_.size() < kHeldWhileStarting) held_.push_back(std::move(d));
    }
    if (held_.empty() || retryDue_) return;
    retryDue_ = true;
    QTimer::singleShot(kStartingRetryMs, this, [this] {
        retryDue_ = false;
        ReadAll();
    });
}

void UdpCyranoSocket::Hand(const QNetworkDatagram& d) {
    if (!link_) return;
    if (OwnEcho(d)) {
        link_->OnOwnEcho();
        return;
    }
    // Senders are dotted IPv4 text, also when the socket reports them mapped into IPv6.
    bool ok = false;
    const quint32 v4 = d.senderAddress().toIPv4Address(&ok);
    link_->OnDatagram(d.data(), ok ? QHostAddress(v4).toString() : d.senderAddress().toString());
}

TcpFencingTimeSocket::TcpFencingTimeSocket() {
    connect(&socket_, &QTcpSocket::connected, this, [this] {
        if (platform::ConnectedToItself(socket_)) {
            // Nobody listened: the attempt failed, as when it is refused.
            socket_.abort();
            return Failed();
        }
        if (link_) link_->FencingTimeSettled();
        if (client_) client_->Connected();
    });
    connect(&socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) { Failed(); });
    connect(&socket_, &QTcpSocket::stateChanged, this, [this](QAbstractSocket::SocketState state) {
        const bool settled = state == QAbstractSocket::ConnectedState || state == QAbstractSocket::UnconnectedState;
        if (link_ && settled) link_->FencingTimeConnectionChanged();
    });
    connect(&socket_, &QTcpSocket::readyRead, this, [this] {
        const QByteArray piece = socket_.readAll();
        if (client_) client_->Data(piece);
    });
    connect(&socket_, &QTcpSocket::disconnected, this, [this] {
        if (client_) client_->Closed();
    });
}

TcpFencingTimeSocket::~TcpFencingTimeSocket() {
    link_ = nullptr;
    client_ = nullptr;
}

void TcpFencingTimeSocket::Failed() {
    if (link_) link_->FencingTimeSettled();
    if (!client_) return;
    // Before the connection this is a failed attempt; after it, the end of the reply's wait.
    client_->ConnectFailed();
    client_->Closed();
}

bool TcpFencingTimeSocket::Connected() const {
    return socket_.state() == QAbstractSocket::ConnectedState;
}

bool TcpFencingTimeSocket::Connecting() const {
    return socket_.state() == QAbstractSocket::HostLookupState || socket_.state() == QAbstractSocket::ConnectingState;
}

void TcpFencingTimeSocket::Connect(const QString& host, quint16 port) {
    socket_.connectToHost(host, port);
}

void TcpFencingTimeSocket::Close() {
    socket_.abort();
}

void TcpFencingTimeSocket::Send(const QByteArray& bytes) {
    if (Connected()) socket_.write(bytes);
}

}  // namespace kaq::link
