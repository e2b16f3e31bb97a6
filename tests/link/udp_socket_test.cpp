#include <gtest/gtest.h>

#include <QUdpSocket>

#include "core/kaq_state.h"
#include "link/qt_sockets.h"
#include "link_fixture.h"
#include "support/wait_for.h"

namespace kaq::link::test {
namespace {

// The link's own UDP socket on a free loopback port, with a server that sends to it.
class UdpCyranoSocketTest : public ::testing::Test {
protected:
    static quint16 FreePort() {
        QUdpSocket probe;
        return probe.bind(QHostAddress::LocalHost, 0) ? probe.localPort() : 0;
    }

    quint16 port = FreePort();
    UdpCyranoSocket socket{port};
    FakeFencingTime fencingTime;
    RecordingImport import;
    LinkProvider provider{socket, fencingTime};
    ScopedProvider<TournamentLink> installed{&provider};
    ScopedProvider<AssignmentImport> importInstalled{&import};
    QUdpSocket server;

    void SetUp() override {
        ASSERT_NE(port, 0);
        socket.Deliver(&provider.Controller());
        provider.Controller().Reset();
        ASSERT_TRUE(socket.Open());
    }
    void TearDown() override {
        MainModule().StartingUp = false;
        settings::TheConfigScreen().ClickModeBox(settings::ConfigScreen::ModeBox::Local, true);
    }

    const TrafficCounts& Traffic() { return provider.Controller().Data().Traffic; }
    void SendHello() {
        CyranoRecord message = Msg("HELLO");
        const QByteArray hello = platform::ToCp1252(SerializeCyranoMessage(message, 'F'));
        ASSERT_EQ(server.writeDatagram(hello, QHostAddress::LocalHost, port), hello.size());
    }
    static void TurnLinkOn() {
        settings::TheConfigScreen().ClickModeBox(settings::ConfigScreen::ModeBox::Cyrano, true);
    }
};

// The port is bound before the saved status turns the link on: a server's message that comes
// meanwhile is handed on once the program has started, not dropped by a link still off.
TEST_F(UdpCyranoSocketTest, AMessageThatComesWhileTheStripStartsIsTakenOnceItHasStarted) {
    MainModule().StartingUp = true;
    SendHello();
    // The program runs events while it starts (the splash's wait among them).
    kaq::test::WaitFor([] { return false; }, 300);
    EXPECT_EQ(Traffic().Taken, 0);
    TurnLinkOn();
    MainModule().StartingUp = false;
    EXPECT_TRUE(kaq::test::WaitFor([&] { return Traffic().Taken == 1; }));
    EXPECT_EQ(Traffic().LinkOff, 0);
}

// Once started, what comes is handed on as it comes, and to a link that is off it is dropped.
TEST_F(UdpCyranoSocketTest, OnceStartedAMessageIsHandedOnAsItComes) {
    SendHello();
    EXPECT_TRUE(kaq::test::WaitFor([&] { return Traffic().LinkOff == 1; }));
    TurnLinkOn();
    SendHello();
    EXPECT_TRUE(kaq::test::WaitFor([&] { return Traffic().Taken == 1; }));
}

}  // namespace
}  // namespace kaq::link::test
