#include "platform/network.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <QAbstractSocket>
#include <QNetworkInterface>
#include <QRegularExpression>
#include <QUdpSocket>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace kaq::platform {
namespace {

class MachineDatagrams final : public DatagramSender {
public:
    bool Send(QUdpSocket& socket, const QByteArray& datagram, const QHostAddress& to, quint16 port) override {
        // Straight to the system where the socket has its descriptor: Qt's own road costs the
        // replay feed's lamp record about ten microseconds more, in the pass that lit the lamps.
        // Qt made the socket and allowed broadcasts on it; a datagram the system refused takes
        // Qt's road, which tries once more and sets the socket's error.
        bool ipv4 = false;
        const quint32 address = to.toIPv4Address(&ipv4);
        const qintptr fd = socket.socketDescriptor();
        if (ipv4 && fd != -1) {
            sockaddr_in at{};
            at.sin_family = AF_INET;
            at.sin_port = htons(port);
            at.sin_addr.s_addr = htonl(address);
            const ssize_t sent =
                ::sendto(static_cast<int>(fd), datagram.constData(), static_cast<size_t>(datagram.size()), 0,
                         reinterpret_cast<const sockaddr*>(&at), sizeof at);
            if (sent == datagram.size()) return true;
        }
        return socket.writeDatagram(datagram, to, port) == datagram.size();
    }
};

DatagramSender* gSender = nullptr;

// Four numbers of 0..255 with dots between them, nothing else.
bool DottedIPv4(const QString& text) {
    static const QRegularExpression form(QStringLiteral("^(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch()) return false;
    for (int i = 1; i <= 4; ++i)
        if (m.captured(i).toInt() > 255) return false;
    return true;
}

// The address KAQ_BROADCAST_ADDRESS holds, or the limited broadcast address.
QHostAddress ParseBroadcastAddress(const QByteArray& value) {
    static QByteArray warnedAbout;
    if (value.isEmpty()) return QHostAddress(QHostAddress::Broadcast);
    const QString text = QString::fromLatin1(value);
    if (DottedIPv4(text)) return QHostAddress(text);
    // One line for each value met, not one per datagram.
    if (value != warnedAbout) {
        warnedAbout = value;
        std::fprintf(stderr,
                     "KAQ_BROADCAST_ADDRESS '%s' is not a dotted IPv4 address; broadcasting to 255.255.255.255\n",
                     value.constData());
    }
    return QHostAddress(QHostAddress::Broadcast);
}

}  // namespace

QHostAddress BroadcastAddress() {
    // Looked at on every call, but parsed only when it changed: the replay feed sends a
    // datagram per lamp change.
    static std::string seen;
    static QHostAddress address(QHostAddress::Broadcast);
    const char* raw = std::getenv("KAQ_BROADCAST_ADDRESS");
    const std::string_view now = raw ? raw : "";
    if (now == seen) return address;
    seen = now;
    address = ParseBroadcastAddress(QByteArray(now.data(), static_cast<qsizetype>(now.size())));
    return address;
}

DatagramSender& Datagrams() {
    static MachineDatagrams machine;
    return gSender ? *gSender : machine;
}

DatagramSender* UseDatagramSender(DatagramSender* sender) {
    DatagramSender* previous = gSender;
    gSender = sender;
    return previous;
}

bool SendBroadcast(QUdpSocket& socket, const QByteArray& datagram, quint16 port) {
    return Datagrams().Send(socket, datagram, BroadcastAddress(), port);
}

bool ConnectedToItself(const QAbstractSocket& socket) {
    return socket.localPort() == socket.peerPort() && socket.localAddress() == socket.peerAddress();
}

bool NoticePeerGoneWithin(QAbstractSocket& socket, int ms) {
    const qintptr descriptor = socket.socketDescriptor();
    if (descriptor < 0) return false;
    const auto fd = static_cast<int>(descriptor);
    // Probes a second apart after a quiet spell, so that the last one fails about `ms` after the
    // peer was last heard; the system counts these in whole seconds. Two probes at least, so that
    // one lost on the way does not end a link whose peer is there.
    const int seconds = std::max(3, ms / 1000);
    const int probes = std::min(3, seconds - 1);
    const int idle = seconds - probes;
    const int interval = 1;
    const int on = 1;
    const auto timeout = static_cast<unsigned>(seconds * 1000);
    return setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on) == 0 &&
           setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle) == 0 &&
           setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval) == 0 &&
           setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &probes, sizeof probes) == 0 &&
           setsockopt(fd, IPPROTO_TCP, TCP_USER_TIMEOUT, &timeout, sizeof timeout) == 0;
}

QString LocalIPv4Address() {
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& i : interfaces) {
        const auto flags = i.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) || flags.testFlag(QNetworkInterface::IsLoopBack)) continue;
        for (const QNetworkAddressEntry& entry : i.addressEntries())
            if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol) return entry.ip().toString();
    }
    return QStringLiteral("127.0.0.1");
}

}  // namespace kaq::platform
