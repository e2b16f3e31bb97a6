// The double-strip connection over real loopback sockets: what is sent just before the link closes
// still reaches the peer, and the link tells how it ended: whether the peer's program read what
// was written.
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>
#include <memory>
#include <optional>
#include <utility>

#include "doublestrip/qt_transport.h"
#include "support/wait_for.h"

namespace kaq::doublestrip {
namespace {

// What the link raised; how the link ended, asked as it dropped.
class Raised final : public Connection::Events {
public:
    explicit Raised(Connection& connection) : connection_(connection) {}
    bool connected = false;
    std::optional<Connection::End> droppedEnd;
    bool ConnectionRequested() override { return false; }
    void LinkTaken() override {}
    void Connected() override { connected = true; }
    void Received(const QByteArray&) override {}
    void Dropped() override { droppedEnd = connection_.HowItEnded(); }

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

// How the link ended is told as it drops: read through when the peer's program read everything and
// ended the link in order; a reset when it ended with the bytes unread, or reset the link outright
// having read them. Nothing is told of a link once its end is through.
TEST_F(QtConnectionTest, HowALinkEndedIsToldAsItDrops) {
    EXPECT_EQ(QtConnection().HowItEnded(), Connection::End::Other) << "no link, and an end told";
    enum class Peer { ReadsAndCloses, ClosesUnread, ReadsAndResets };
    struct Case {
        const char* what;
        Peer peer;
        Connection::End told;
    };
    const Case cases[] = {
        {"the peer reads everything and closes", Peer::ReadsAndCloses, Connection::End::ReadThrough},
        {"the peer's program ends with the bytes unread", Peer::ClosesUnread, Connection::End::Reset},
        {"the peer reads everything and resets the link", Peer::ReadsAndResets, Connection::End::Reset},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!std::exchange(first, false)) ASSERT_NO_FATAL_FAILURE(SetUp());
        raised.droppedEnd.reset();
        if (c.peer == Peer::ClosesUnread) {
            // A descriptor of its own that nothing reads: the bytes stay with the peer's host.
            const int unread = ::dup(static_cast<int>(far->socketDescriptor()));
            ASSERT_GE(unread, 0);
            far->abort();
            ASSERT_TRUE(connection.Send("|KAQDS|DSDone|"));
            ASSERT_TRUE(test::WaitFor([&] {
                int waiting = 0;
                return ::ioctl(unread, FIONREAD, &waiting) == 0 && waiting > 0;
            })) << "the bytes did not reach the peer's host";
            ::close(unread);
        } else {
            ASSERT_TRUE(connection.Send("|KAQDS|DSDone|"));
            QByteArray read;
            ASSERT_TRUE(test::WaitFor([&] {
                read += far->readAll();
                return read == "|KAQDS|DSDone|";
            }));
            if (c.peer == Peer::ReadsAndResets) {
                // Closed with nothing lingering: the system resets the connection.
                const linger none{1, 0};
                setsockopt(static_cast<int>(far->socketDescriptor()), SOL_SOCKET, SO_LINGER, &none, sizeof none);
            }
            far->close();
        }
        ASSERT_TRUE(test::WaitFor([&] { return raised.droppedEnd.has_value(); })) << "no drop was raised";
        EXPECT_EQ(*raised.droppedEnd, c.told);
        EXPECT_EQ(connection.HowItEnded(), Connection::End::Other)
            << "told of the link that ended once its end was through";
    }
}

}  // namespace
}  // namespace kaq::doublestrip
