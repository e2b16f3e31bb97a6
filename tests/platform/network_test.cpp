#include <gtest/gtest.h>

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>
#include <optional>
#include <string>

#include "platform/network.h"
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

}  // namespace
}  // namespace kaq::platform
