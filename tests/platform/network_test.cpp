#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>
#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "platform/network.h"
#include "platform/peer_acknowledgement.h"
#include "support/recorded_datagrams.h"
#include "support/wait_for.h"

namespace kaq::platform {
namespace {

// Sets KAQ_BROADCAST_ADDRESS (or unsets it) for one scope and puts the run's value back.
class BroadcastVariable {
public:
    explicit BroadcastVariable(const std::optional<QByteArray>& value) : saved_(qgetenv("KAQ_BROADCAST_ADDRESS")) {
        if (value)
            qputenv("KAQ_BROADCAST_ADDRESS", *value);
        else
            qunsetenv("KAQ_BROADCAST_ADDRESS");
    }
    ~BroadcastVariable() { qputenv("KAQ_BROADCAST_ADDRESS", saved_); }

private:
    QByteArray saved_;
};

std::string Where(const test::RecordedDatagrams& datagrams) {
    std::string out;
    for (const auto& d : datagrams.sent)
        out += d.to.toString().toStdString() + ":" + std::to_string(d.port) + " " + d.bytes.toStdString() + ";";
    return out;
}

TEST(Broadcast, ADottedAddressInTheVariableTakesTheDatagramsElseTheWholeNetwork) {
    const struct {
        std::optional<QByteArray> value;
        const char* to;
        bool warned;
    } cases[] = {
        {QByteArray("127.0.0.1"), "127.0.0.1", false},      {QByteArray("192.168.10.255"), "192.168.10.255", false},
        {std::nullopt, "255.255.255.255", false},           {QByteArray(""), "255.255.255.255", false},
        {QByteArray("localhost"), "255.255.255.255", true}, {QByteArray("127.1"), "255.255.255.255", true},
        {QByteArray("256.0.0.1"), "255.255.255.255", true}, {QByteArray(" 127.0.0.1"), "255.255.255.255", true},
        {QByteArray("::1"), "255.255.255.255", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value ? c.value->toStdString() : "unset");
        BroadcastVariable variable(c.value);
        test::RecordedDatagrams datagrams;
        QUdpSocket socket;
        testing::internal::CaptureStderr();
        EXPECT_TRUE(SendBroadcast(socket, "hello", 65534));
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(Where(datagrams), std::string(c.to) + ":65534 hello;");
        EXPECT_EQ(err.empty(), !c.warned) << err;
    }
}

TEST(Broadcast, AWrongValueIsToldOnceNotAtEveryDatagram) {
    BroadcastVariable variable(QByteArray("strip-five"));
    test::RecordedDatagrams datagrams;
    QUdpSocket socket;
    testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i) SendBroadcast(socket, "x", 50101);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("strip-five"), std::string::npos);
    EXPECT_EQ(datagrams.sent.size(), 3u);
}

// The machine's own sending: the datagram arrives whole, from the socket's own port, whether the
// socket was bound before (the announcement's and the replay feed's are) or is bound by the send.
TEST(Broadcast, ADatagramLeavesFromTheSocketsOwnPortBoundOrNot) {
    BroadcastVariable variable(QByteArray("127.0.0.1"));
    QUdpSocket receiver;
    ASSERT_TRUE(receiver.bind(QHostAddress::LocalHost, 0));
    for (const bool bound : {true, false}) {
        SCOPED_TRACE(bound ? "bound" : "unbound");
        QUdpSocket socket;
        if (bound) {
            ASSERT_TRUE(socket.bind(QHostAddress::AnyIPv4, 0));
        }
        for (const QByteArray& bytes : {QByteArray("\x01\x14R1\0lamps", 10), QByteArray(1400, 'x')}) {
            ASSERT_TRUE(SendBroadcast(socket, bytes, receiver.localPort()));
            ASSERT_TRUE(receiver.waitForReadyRead(kaq::test::kPatienceMs));
            const QNetworkDatagram got = receiver.receiveDatagram();
            EXPECT_EQ(got.data(), bytes);
            EXPECT_EQ(got.senderPort(), socket.localPort());
        }
    }
}

TEST(Broadcast, TheMachineIsAnnouncedByADottedIPv4Address) {
    const QHostAddress address(LocalIPv4Address());
    EXPECT_EQ(address.protocol(), QAbstractSocket::IPv4Protocol);
    EXPECT_FALSE(address.isNull());
}

// A socket that asks a port nobody listens on and was given that port as its own connects to
// itself; a connection to a listener is a connection to another socket.
TEST(Connections, ASocketConnectedToItselfIsToldFromAConnectionToAListener) {
    QTcpServer listener;
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost));
    QTcpSocket toListener;
    toListener.connectToHost(QHostAddress::LocalHost, listener.serverPort());
    ASSERT_TRUE(toListener.waitForConnected(60000));
    EXPECT_FALSE(ConnectedToItself(toListener));

    // The port is the system's to hand out again once the probe is gone.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close();
    QTcpSocket itself;
    ASSERT_TRUE(itself.bind(QHostAddress::LocalHost, port));
    itself.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(itself.waitForConnected(60000)) << itself.errorString().toStdString();
    EXPECT_TRUE(ConnectedToItself(itself));
}

// A socket connected to `listener`, and the listener's end of it.
struct Pair {
    QTcpSocket near;
    std::unique_ptr<QTcpSocket> far;
};

bool Connect(QTcpServer& listener, Pair& pair) {
    pair.near.connectToHost(QHostAddress::LocalHost, listener.serverPort());
    if (!pair.near.waitForConnected(test::kPatienceMs) || !listener.waitForNewConnection(test::kPatienceMs))
        return false;
    pair.far.reset(listener.nextPendingConnection());
    return pair.far != nullptr;
}

int Option(const QTcpSocket& socket, int level, int name) {
    int value = -1;
    socklen_t size = sizeof value;
    if (getsockopt(static_cast<int>(socket.socketDescriptor()), level, name, &value, &size) != 0) return -1;
    return value;
}

// The system's keep-alive of a connection, read back from its socket, for the lengths the link
// asks for (the program's five seconds, and the shorter ones its tests run with): a peer gone
// without a word is noticed within the length asked (three seconds at least), a probe lost on the
// way once does not end the link, and the bound on data nobody acknowledges is given in
// milliseconds and leaves the probes their time.
TEST(Connections, AVanishedPeerIsNoticedWithinTheTimeAskedAndOneLostProbeEndsNothing) {
    QTcpServer listener;
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost));
    for (const int askedMs : {1000, 2000, 3000, 5000, 10000}) {
        SCOPED_TRACE(askedMs);
        Pair pair;
        ASSERT_TRUE(Connect(listener, pair));
        ASSERT_TRUE(NoticePeerGoneWithin(pair.near, askedMs));
        const int idle = Option(pair.near, IPPROTO_TCP, TCP_KEEPIDLE);
        const int interval = Option(pair.near, IPPROTO_TCP, TCP_KEEPINTVL);
        const int probes = Option(pair.near, IPPROTO_TCP, TCP_KEEPCNT);
        const int userTimeoutMs = Option(pair.near, IPPROTO_TCP, TCP_USER_TIMEOUT);
        const int withinMs = std::max(askedMs, 3000);
        EXPECT_EQ(Option(pair.near, SOL_SOCKET, SO_KEEPALIVE), 1);
        EXPECT_GE(idle, 1);
        EXPECT_GE(interval, 1);
        EXPECT_GE(probes, 2) << "one probe lost on the way ends the link";
        const int probesEndMs = (idle + interval * probes) * 1000;
        EXPECT_LE(probesEndMs, withinMs) << "the last probe fails after the time asked";
        EXPECT_LE(userTimeoutMs, withinMs) << "data unacknowledged ends the link after the time asked";
        EXPECT_GE(userTimeoutMs, probesEndMs) << "the bound on data unacknowledged cuts the probes short";
    }
}

// Writes to `socket`'s descriptor, past its own buffer, until the system takes no more; returns how
// much it took.
qsizetype FillUp(const QTcpSocket& socket) {
    const int fd = static_cast<int>(socket.socketDescriptor());
    const int flags = fcntl(fd, F_GETFL);
    fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    const QByteArray block(64 * 1024, 'x');
    qsizetype written = 0;
    for (ssize_t sent; (sent = ::send(fd, block.constData(), static_cast<size_t>(block.size()), MSG_NOSIGNAL)) > 0;)
        written += sent;
    fcntl(fd, F_SETFL, flags);
    return written;
}

// What the peer's host acknowledged: everything written to a peer that reads, while the
// connection is up and once the peer ended it in order, when the socket's own descriptor is
// closed too; not while the peer leaves more unread than its buffers take, nor once it reset the
// connection, which is closed outright where an orderly end is not.
TEST(Connections, TheSystemTellsWhenThePeersHostHasAcknowledgedEverythingWritten) {
    QTcpServer listener;
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost));
    for (const bool peerResets : {false, true}) {
        SCOPED_TRACE(peerResets ? "the peer resets the connection" : "the peer ends it in order");
        Pair pair;
        ASSERT_TRUE(Connect(listener, pair));
        AcknowledgementWatch watch(pair.near.socketDescriptor());
        EXPECT_TRUE(watch.AllAcknowledged()) << "nothing written yet";
        const qsizetype written = FillUp(pair.near);
        EXPECT_FALSE(watch.AllAcknowledged()) << "the peer reads nothing, and all is acknowledged";
        // The peer reads it all: a peer that closes with bytes unread resets the connection.
        qsizetype read = 0;
        ASSERT_TRUE(test::WaitFor([&] {
            read += pair.far->readAll().size();
            return read == written;
        }));
        EXPECT_TRUE(test::WaitFor([&] { return watch.AllAcknowledged(); })) << "what the peer read is not acknowledged";
        if (peerResets) {
            // Closed with nothing lingering: the system resets the connection.
            const linger none{1, 0};
            setsockopt(static_cast<int>(pair.far->socketDescriptor()), SOL_SOCKET, SO_LINGER, &none, sizeof none);
        }
        EXPECT_FALSE(watch.ClosedOutright()) << "a connection up is closed outright";
        pair.far->close();
        pair.near.abort();
        EXPECT_TRUE(test::WaitFor([&] { return watch.AllAcknowledged() != peerResets; }));
        EXPECT_FALSE(test::HappensWithin([&] { return watch.AllAcknowledged() == peerResets; }, 500));
        EXPECT_EQ(watch.ClosedOutright(), peerResets) << "an orderly end and a reset are told apart";
    }
    EXPECT_FALSE(AcknowledgementWatch(-1).AllAcknowledged()) << "a watch of no connection knows something";
    EXPECT_FALSE(AcknowledgementWatch(-1).ClosedOutright()) << "a watch of no connection knows something";
}

}  // namespace
}  // namespace kaq::platform
