// The double-strip connection over real loopback sockets: what is sent just before the link closes
// still reaches the peer, and the link tells what the peer's host has acknowledged, of a link that
// is up and of one that just ended.
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>
#include <memory>
#include <optional>

#include "doublestrip/qt_transport.h"
#include "support/wait_for.h"

namespace kaq::doublestrip {
namespace {

// What the link raised; whether everything written was acknowledged, asked as it dropped.
class Raised final : public Connection::Events {
public:
    explicit Raised(Connection& connection) : connection_(connection) {}
    bool connected = false;
    std::optional<bool> droppedAcknowledged;
    bool ConnectionRequested() override { return false; }
    void LinkTaken() override {}
    void Connected() override { connected = true; }
    void Received(const QByteArray&) override {}
    void Dropped() override { droppedAcknowledged = connection_.WrittenAcknowledged(); }

private:
    Connection& connection_;
};

// A master's connection to a partner played by the test.
class QtConnectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!partner.isListening()) {
            ASSERT_TRUE(partner.listen(QHostAddress::LocalHost));
        }
        raised.connected = false;
        connection.SetEvents(&raised);
        connection.ConnectTo("127.0.0.1", partner.serverPort());
        ASSERT_TRUE(test::WaitFor([&] { return raised.connected && partner.hasPendingConnections(); }));
        far.reset(partner.nextPendingConnection());
    }
    // What the partner read until the link ended.
    QByteArray ReadToTheEnd() {
        QByteArray read;
        test::WaitFor([&] {
            read += far->readAll();
            return far->state() == QAbstractSocket::UnconnectedState;
        });
        return read + far->readAll();
    }

    QTcpServer partner;
    std::unique_ptr<QTcpSocket> far;
    QtConnection connection;
    Raised raised{connection};
};

// A stop sent as the link closes (Make Final, Clear All): the partner reads it before the end.
TEST_F(QtConnectionTest, AMessageSentAsTheLinkClosesReachesThePeer) {
    for (const bool whole : {false, true}) {
        SCOPED_TRACE(whole ? "the link and the listener close" : "the link closes");
        if (whole) {
            SetUp();
        }
        ASSERT_TRUE(connection.Send("|KAQDS|DSStop|A2|0.5|"));
        if (whole)
            connection.Close();
        else
            connection.CloseLink();
        // The program's loop deletes what was let go before it next writes to a socket.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(ReadToTheEnd(), "|KAQDS|DSStop|A2|0.5|");
    }
}

// Everything written is acknowledged once the peer's host has it, while the link is up and as the
// peer ends it in order; not as it ends with a reset.
TEST_F(QtConnectionTest, WhatThePeersHostAcknowledgedIsTold) {
    EXPECT_FALSE(QtConnection().WrittenAcknowledged()) << "no link, and all acknowledged";
    ASSERT_TRUE(connection.Send("|KAQDS|DSDone|"));
    EXPECT_TRUE(test::WaitFor([&] { return connection.WrittenAcknowledged(); }));
    far->readAll();
    for (const bool reset : {false, true}) {
        SCOPED_TRACE(reset ? "the peer resets the link" : "the peer ends it in order");
        if (reset) {
            SetUp();
            ASSERT_TRUE(connection.Send("|KAQDS|DSDone|"));
            ASSERT_TRUE(test::WaitFor([&] { return far->bytesAvailable() > 0; }));
            // Closed with nothing lingering: the system resets the connection.
            const linger none{1, 0};
            setsockopt(static_cast<int>(far->socketDescriptor()), SOL_SOCKET, SO_LINGER, &none, sizeof none);
        }
        raised.droppedAcknowledged.reset();
        far->close();
        ASSERT_TRUE(test::WaitFor([&] { return raised.droppedAcknowledged.has_value(); })) << "no drop was raised";
        EXPECT_EQ(*raised.droppedAcknowledged, !reset);
        EXPECT_FALSE(connection.WrittenAcknowledged()) << "told of the link that ended once its end was through";
    }
}

}  // namespace
}  // namespace kaq::doublestrip
