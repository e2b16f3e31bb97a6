// The network remotes' endpoint with real sockets on the loopback: the announcement, the
// listener from the second tick on, requests for everything, the handshake and control, the
// time-out, closes and failures, the 51 slots, how deliveries are framed, garbage, and messages
// that leave at once or wait, in order, for a remote that reads slowly.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QFile>
#include <QNetworkDatagram>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QUdpSocket>
#include <algorithm>
#include <cerrno>
#include <functional>
#include <memory>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "board/remote_endpoint.h"
#include "board/strip_announcement.h"
#include "core/data_folder.h"
#include "core/kaq_state.h"
#include "core/operator_input.h"
#include "core/soft_timer.h"
#include "engine/bout_data.h"
#include "engine/box_transport.h"
#include "engine/sample_processing.h"
#include "input/net_remote.h"
#include "input/remote_window.h"
#include "input/replay_feed.h"
#include "input/reset_all.h"
#include "platform/key_state.h"
#include "platform/network.h"
#include "support/call_log.h"
#include "support/fake_ms_clock.h"
#include "support/fake_operator_input.h"
#include "support/fake_settings_windows.h"
#include "support/net_remote_stream.h"
#include "support/port_probe.h"
#include "support/recorded_datagrams.h"
#include "support/wait_for.h"

namespace kaq::input {
namespace {

// A strip far from the usual ones, so a program running beside the tests does not meet them. Its
// ports, and the few below them that the tests take, lie above the system's range for outgoing
// connections, which another socket of the run could hold.
constexpr int kStrip = 2000;
constexpr quint16 kStripPort = 65537 - 2 * kStrip;  // the remotes' port and the announcement's source
constexpr quint16 kAnnouncedTo = 65536 - 2 * kStrip;

// Operator input as the program has it for the network remotes: the announcement's upkeep and
// the messages reach the endpoint; everything is also written into the log.
class NetInput final : public kaq::test::FakeOperatorInput {
public:
    using FakeOperatorInput::FakeOperatorInput;
    void SendNetRemote(NetRemoteMessage kind, int param) override {
        FakeOperatorInput::SendNetRemote(kind, param);
        input::SendNetRemote(kind, param);
    }
    void HoldNetRemote() override { NetRemoteEndpoint().Gather(); }
    void SendHeldNetRemote() override { NetRemoteEndpoint().Flush(); }
    void KeepRemoteListener() override { RestartRemoteListener(); }
};

bool WaitUntil(const std::function<bool()>& done, int timeoutMs = kaq::test::kPatienceMs) {
    return kaq::test::WaitFor(done, timeoutMs, 1);
}

// The bytes the system holds on the connections to and from `port`, sent and not yet read, and
// the connections not yet accepted.
qint64 BytesInFlight(quint16 port) {
    qint64 bytes = 0;
    const auto portOf = [](const QByteArray& address) {
        return address.mid(address.lastIndexOf(':') + 1).toUInt(nullptr, 16);
    };
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        QFile file(QString::fromLatin1(table));
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QList<QByteArray> lines = file.readAll().split('\n');
        // "sl local_address rem_address st tx_queue:rx_queue ...", after a heading.
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QList<QByteArray> fields = lines[i].simplified().split(' ');
            if (fields.size() < 5 || (portOf(fields[1]) != port && portOf(fields[2]) != port)) continue;
            const QList<QByteArray> queues = fields[4].split(':');
            if (queues.size() == 2) bytes += queues[0].toLongLong(nullptr, 16) + queues[1].toLongLong(nullptr, 16);
        }
    }
    return bytes;
}

// The message types in a stream, as a remote frames them; -1 at the end for bytes that do not
// frame.
std::vector<int> Types(const QByteArray& stream) {
    const kaq::test::NetRemoteStream framed = kaq::test::FrameNetRemoteStream(stream);
    std::vector<int> types = kaq::test::NetRemoteTypes(framed);
    if (!framed.rest.isEmpty()) types.push_back(-1);
    return types;
}

const std::vector<int> kEverything = {6, 1, 2, 3, 4, 8};

// One network remote on the loopback.
struct Remote {
    QTcpSocket socket;
    QByteArray received;

    bool Connect(quint16 port = kStripPort) {
        socket.connectToHost(QHostAddress::LocalHost, port);
        return WaitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; });
    }
    void Send(const QByteArray& bytes) {
        socket.write(bytes);
        socket.flush();
    }
    QByteArray Take() {
        received += socket.readAll();
        return std::exchange(received, {});
    }
    std::vector<int> TakeTypes() { return Types(Take()); }
};

class NetEndpointTest : public ::testing::Test {
protected:
    kaq::test::FakeMsClock ms{3'000'000};
    kaq::test::CallLog log;
    kaq::test::CallLog calls;
    NetInput netInput{log};
    kaq::test::FakeSettingsWindows settings{calls};
    ScopedProvider<OperatorInput> inputProvider{&netInput};
    ScopedProvider<SettingsWindows> settingsProvider{&settings};
    QUdpSocket announcer;  // the board's wskBroadcast

    void SetUp() override {
        // The lowest port a test here listens on, and the strip's own.
        for (quint16 port : {static_cast<quint16>(kStripPort - 24), kStripPort, kAnnouncedTo})
            ASSERT_TRUE(kaq::test::OutsideOutgoingPorts(port))
                << "port " << port << " is in the range of outgoing connections: move kStrip";
        input::ResetAll();
        NetRemote() = NetRemoteState{};
        NetRemote().NetRemoteOn = true;
        // Loaded at start-up, as the program loads it: its time-out keeps a remote's control.
        RemoteSettingsWindow();
        platform::Keys().Clear();
        StartNetRemotes();
        SetStripPorts(kStrip);
    }
    void TearDown() override {
        CloseNetRemotes();
        CloseReplay();
        DestroyRemoteWindow();
        WaitUntil([] { return false; }, 50);  // the closed sockets go
        NetRemote() = NetRemoteState{};
        platform::Keys().Clear();
        input::ResetAll();
    }

    static board::RemoteEndpoint& Endpoint() { return NetRemoteEndpoint(); }
    // The announcement's first two ticks: from the second the endpoint listens.
    void NetworkStarted() {
        board::AnnouncementTick(announcer);
        board::AnnouncementTick(announcer);
    }
    // Nothing is on its way between the remotes and the endpoint: every byte sent was read.
    bool Delivered() const {
        for (const Remote* r : remotes_)
            if (r->socket.bytesToWrite() > 0) return false;
        return BytesInFlight(Endpoint().Port()) == 0;
    }
    // The remotes' deliveries are read, the quiet time passes so that texts are taken, and the
    // answers are read: waited for until nothing is on its way once the quiet time has passed.
    void Settle() {
        EXPECT_TRUE(WaitUntil([&] {
            if (!Delivered()) return false;
            ms.Advance(board::RemoteEndpoint::kQuietMs + 1);
            SoftTimer::ServeDue();
            QCoreApplication::processEvents();
            return Delivered();
        })) << "the remotes and the endpoint never fell quiet";
    }
    // Connects `count` remotes, each taken into the next slot. Once one fails the rest are not
    // tried, so a listener on the wrong port fails the test in seconds, not in minutes.
    std::vector<std::unique_ptr<Remote>> Connect(int count) {
        std::vector<std::unique_ptr<Remote>> remotes;
        bool failed = false;
        for (int i = 0; i < count; ++i) {
            remotes.push_back(std::make_unique<Remote>());
            remotes_.push_back(remotes.back().get());
            if (failed) continue;
            if (!remotes.back()->Connect()) {
                ADD_FAILURE() << "remote " << i << " cannot connect to port " << kStripPort;
                failed = true;
            } else if (!WaitUntil([&] { return Endpoint().Connected(i); })) {
                ADD_FAILURE() << "remote " << i << " was not taken into slot " << i;
                failed = true;
            }
        }
        return remotes;
    }
    void GrantControl(Remote& remote, int slot) {
        remote.Send("\x01RemoteAuth");
        Settle();
        ASSERT_EQ(NetRemote().NetRemoteSocket, slot);
        ASSERT_TRUE(NetRemote().ControlGranted);
        remote.Take();
    }
    std::vector<const Remote*> remotes_;  // those Connect made, for Delivered

    static std::set<int> Injected() {
        std::set<int> keys;
        for (int vk = 1; vk < platform::KeyState::kCodes; ++vk)
            if (platform::Keys().Query(vk) & platform::KeyState::kPressedSinceQuery) keys.insert(vk);
        return keys;
    }
};

TEST_F(NetEndpointTest, TheFirstTickAnnouncesTheSecondListens) {
    QUdpSocket receiver;
    ASSERT_TRUE(receiver.bind(QHostAddress::LocalHost, kAnnouncedTo));
    settings.callAnnouncements = {"!!Med to Strip 2000"};
    board::AnnouncementTick(announcer);
    // Another program on the machine may announce itself too: ours names this run's folder.
    std::vector<QByteArray> datagrams;
    const QByteArray folder = "++" + DataFolderPath().toLatin1();
    qsizetype ours = -1;
    ASSERT_TRUE(WaitUntil([&] {
        while (receiver.hasPendingDatagrams()) {
            const QNetworkDatagram d = receiver.receiveDatagram();
            if (d.data() == folder) {
                EXPECT_EQ(d.senderPort(), kStripPort);
                ours = static_cast<qsizetype>(datagrams.size());
            }
            datagrams.push_back(d.data());
        }
        return ours > 0 && static_cast<qsizetype>(datagrams.size()) >= ours + 3;
    }));
    EXPECT_EQ(datagrams[ours - 1], platform::LocalIPv4Address().toLatin1());
    EXPECT_EQ(datagrams[ours + 1], "##DERIZ");
    EXPECT_EQ(datagrams[ours + 2], "!!Med to Strip 2000");

    EXPECT_FALSE(Endpoint().Listening());
    Remote early;
    early.socket.connectToHost(QHostAddress::LocalHost, kStripPort);
    EXPECT_TRUE(WaitUntil([&] { return early.socket.error() == QAbstractSocket::ConnectionRefusedError; }));

    board::AnnouncementTick(announcer);
    EXPECT_TRUE(Endpoint().Listening());
    Remote remote;
    EXPECT_TRUE(remote.Connect());
}

TEST_F(NetEndpointTest, TheWholeNetworkWhenTheVariableIsUnsetOrInvalid) {
    const QByteArray saved = qgetenv("KAQ_BROADCAST_ADDRESS");
    kaq::test::RecordedDatagrams datagrams;
    for (const char* value : {"", "every-strip"}) {
        SCOPED_TRACE(value);
        qputenv("KAQ_BROADCAST_ADDRESS", value);
        datagrams.sent.clear();
        board::AnnouncementTick(announcer);
        OpenReplayPort();
        SendReplayData(ReplayMessage::Weapon);
        ASSERT_EQ(datagrams.sent.size(), 4u);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(datagrams.sent[i].to, QHostAddress(QHostAddress::Broadcast));
            EXPECT_EQ(datagrams.sent[i].port, kAnnouncedTo);
            EXPECT_EQ(datagrams.sent[i].from, kStripPort);
        }
        EXPECT_EQ(datagrams.sent[3].to, QHostAddress(QHostAddress::Broadcast));
        EXPECT_EQ(datagrams.sent[3].port, 50101);
    }
    qputenv("KAQ_BROADCAST_ADDRESS", saved);
}

TEST_F(NetEndpointTest, AStripMovesItsPortsAndAStripOutOfRangeLeavesThem) {
    NetworkStarted();
    auto remotes = Connect(1);
    GrantControl(*remotes[0], 0);
    SetStripPorts(kStrip + 5);
    EXPECT_EQ(board::AnnouncementPorts(), (board::StripPorts{kStripPort - 10, kAnnouncedTo - 10}));
    EXPECT_EQ(Endpoint().Port(), kStripPort - 10);
    EXPECT_EQ(NetRemote().NetRemoteSocket, -1) << "the remote in control loses it";
    EXPECT_TRUE(WaitUntil([&] { return remotes[0]->socket.state() == QAbstractSocket::UnconnectedState; }));
    Remote onNext;
    EXPECT_TRUE(onNext.Connect(kStripPort - 10));
    board::AnnouncementTick(announcer);
    EXPECT_EQ(announcer.localPort(), kStripPort - 10) << "the announcement comes from the new port";
    for (int refused : {0, 32768, -2}) {
        SetStripPorts(refused);
        EXPECT_EQ(Endpoint().Port(), kStripPort - 10) << refused;
        EXPECT_EQ(board::AnnouncementPorts().Local, kStripPort - 10) << refused;
    }
    EXPECT_TRUE(Endpoint().Connected(0));
}

TEST_F(NetEndpointTest, EverythingGoesToTheAskerOnlyInOrder) {
    NetworkStarted();
    auto remotes = Connect(2);
    remotes[1]->Send("\xFF");
    Settle();
    EXPECT_TRUE(remotes[0]->TakeTypes().empty());
    EXPECT_EQ(remotes[1]->TakeTypes(), kEverything);
    // A first byte of neither kind means nothing.
    remotes[0]->Send(QByteArray("\x00\x02", 2));
    Settle();
    EXPECT_TRUE(remotes[0]->Take().isEmpty());
    EXPECT_TRUE(remotes[1]->Take().isEmpty());
}

TEST_F(NetEndpointTest, TheHandshakeGivesControlToOneRemote) {
    NetworkStarted();
    auto remotes = Connect(2);
    const QByteArray okay("\x05Okay", 6), nope("\x05Nope", 6),
        cant(
            "\x05"
            "Cant",
            6);

    NetRemote().NetRemoteOn = false;
    remotes[0]->Send("\x01RemoteAuth");
    Settle();
    EXPECT_EQ(remotes[0]->Take(), cant);
    EXPECT_EQ(NetRemote().NetRemoteSocket, -1);
    remotes[0]->Send("\x01RemoteAuth\x01Go");  // not the bare word: nothing at all
    Settle();
    EXPECT_TRUE(remotes[0]->Take().isEmpty());

    NetRemote().NetRemoteOn = true;
    remotes[0]->Send("\x01RemoteAuth\x01Go");
    Settle();
    EXPECT_EQ(remotes[0]->Take(), okay);
    EXPECT_EQ(NetRemote().NetRemoteSocket, 0);
    EXPECT_EQ(Injected(), std::set<int>{13});

    remotes[1]->Send("\x01RemoteAuth\x01Go");
    Settle();
    EXPECT_EQ(remotes[1]->Take(), nope);
    EXPECT_TRUE(remotes[0]->Take().isEmpty());
    EXPECT_TRUE(Injected().empty());
    EXPECT_EQ(NetRemote().NetRemoteSocket, 0);
}

TEST_F(NetEndpointTest, TenSecondsWithoutACommandEndTheControllersConnection) {
    NetworkStarted();
    auto remotes = Connect(1);
    GrantControl(*remotes[0], 0);
    for (int i = 0; i < 3; ++i) {
        ms.Advance(9000);
        SoftTimer::ServeDue();
        remotes[0]->Send("\x01Null");
        Settle();
    }
    EXPECT_EQ(NetRemote().NetRemoteSocket, 0);
    ms.Advance(10000);
    SoftTimer::ServeDue();
    EXPECT_EQ(NetRemote().NetRemoteSocket, -1);
    EXPECT_TRUE(WaitUntil([&] { return remotes[0]->socket.state() == QAbstractSocket::UnconnectedState; }));
    Remote next;
    EXPECT_TRUE(next.Connect());
}

// A loop held up (a slow start, a busy machine) has not yet heard the command the controller sent
// before its 10 s were up, when its time-out comes: the command is heard first and keeps control,
// whether it still waits in the system or was read while its text was not yet complete.
TEST_F(NetEndpointTest, ACommandSentInTimeKeepsControlThoughTheLoopHearsItLate) {
    for (const bool readBeforeTheTimeOut : {false, true}) {
        SCOPED_TRACE(readBeforeTheTimeOut ? "read, its text not complete" : "waiting in the system");
        NetworkStarted();
        auto remotes = Connect(1);
        GrantControl(*remotes[0], 0);
        ms.Advance(9990);
        remotes[0]->Send("\x01Null");
        if (readBeforeTheTimeOut) {
            ASSERT_TRUE(WaitUntil([&] { return Delivered(); }));
        }
        ms.Advance(10);
        SoftTimer::ServeDue();
        EXPECT_TRUE(Endpoint().Connected(0)) << "the controller was cut off";
        Settle();
        EXPECT_EQ(NetRemote().NetRemoteSocket, 0);
        // Its command started the 10 s again; silent from then on, it loses control.
        ms.Advance(9990);
        SoftTimer::ServeDue();
        EXPECT_EQ(NetRemote().NetRemoteSocket, 0);
        ms.Advance(100);
        SoftTimer::ServeDue();
        EXPECT_EQ(NetRemote().NetRemoteSocket, -1);
        EXPECT_TRUE(WaitUntil([&] { return remotes[0]->socket.state() == QAbstractSocket::UnconnectedState; }));
        remotes_.clear();
    }
}

// On a slow start the listener opens, and a remote is granted control, before the start is over:
// the rest of the start leaves that control alone, so no other remote takes it.
TEST_F(NetEndpointTest, AControlGrantedWhileTheStripStartsOutlastsTheStart) {
    NetworkStarted();
    auto remotes = Connect(2);
    GrantControl(*remotes[0], 0);
    StartNetRemotes();
    remotes[1]->Send("\x01RemoteAuth");
    remotes[0]->Send("\x01Go");
    Settle();
    EXPECT_EQ(remotes[1]->Take(), QByteArray("\x05Nope", 6));
    EXPECT_EQ(NetRemote().NetRemoteSocket, 0);
    EXPECT_EQ(Injected(), std::set<int>{13}) << "the controller's Go was not taken";
}

// The controller falls silent while another remote sends "Null" every 2 s: only the controller's
// own commands keep its control, so 12 s on the referee's remote asking again gets it.
TEST_F(NetEndpointTest, AStrangersCommandsDoNotKeepASilentControllersControl) {
    NetworkStarted();
    auto remotes = Connect(3);
    GrantControl(*remotes[0], 0);
    for (int second = 2; second <= 12; second += 2) {
        ms.Advance(2000);
        SoftTimer::ServeDue();
        remotes[1]->Send("\x01Null");
        Settle();
    }
    EXPECT_EQ(NetRemote().NetRemoteSocket, -1);
    EXPECT_FALSE(Endpoint().Connected(0));
    remotes[2]->Take();  // the refreshes meanwhile
    remotes[2]->Send("\x01RemoteAuth");
    Settle();
    EXPECT_EQ(remotes[2]->Take(), QByteArray("\x05Okay", 6));
    EXPECT_EQ(NetRemote().NetRemoteSocket, 2);
}

TEST_F(NetEndpointTest, ARemoteTakesOverFromOneWhoseConnectionIsGoneButMayNotEndTheProgram) {
    NetworkStarted();
    auto remotes = Connect(1);
    NetRemote().NetRemoteSocket = 7;  // a slot without a connection
    NetRemote().ControlGranted = true;
    remotes[0]->Send("\x01Go\x01QuitKAQ");
    Settle();
    EXPECT_EQ(NetRemote().NetRemoteSocket, 0);
    EXPECT_FALSE(NetRemote().ControlGranted);
    EXPECT_EQ(Injected(), std::set<int>{13});
    EXPECT_EQ(kaq::test::CountOf(log, "CloseSockets"), 0) << "QuitKAQ needs control granted by RemoteAuth";
}

TEST_F(NetEndpointTest, ACloseOrAFailureReleasesControlAndTheListenerStays) {
    NetworkStarted();
    auto remotes = Connect(2);
    GrantControl(*remotes[0], 0);
    remotes[0]->socket.disconnectFromHost();
    EXPECT_TRUE(WaitUntil([] { return NetRemote().NetRemoteSocket == -1; }));
    EXPECT_FALSE(Endpoint().Connected(0));

    // A reset connection: the remote vanishes without a goodbye.
    GrantControl(*remotes[1], 1);
    const linger abrupt{1, 0};
    setsockopt(static_cast<int>(remotes[1]->socket.socketDescriptor()), SOL_SOCKET, SO_LINGER, &abrupt, sizeof abrupt);
    remotes[1]->socket.abort();
    EXPECT_TRUE(WaitUntil([] { return NetRemote().NetRemoteSocket == -1; }));
    EXPECT_TRUE(Endpoint().Listening());
    EXPECT_EQ(Endpoint().FreeSlot(), 0);
}

// The listener takes IPv4 and IPv6 remotes alike; an IPv4 remote is named by its IPv4 address,
// as the operator's notice of its command shows it.
TEST_F(NetEndpointTest, ARemoteIsNamedByTheAddressItCameFrom) {
    NetworkStarted();
    const struct {
        QHostAddress from;
        std::string named;
    } cases[] = {{QHostAddress(QHostAddress::LocalHost), "127.0.0.1"},
                 {QHostAddress(QHostAddress::LocalHostIPv6), "::1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        QTcpSocket remote;
        remote.connectToHost(c.from, kStripPort);
        if (!WaitUntil([&] { return remote.state() == QAbstractSocket::ConnectedState; }, 2000)) {
            // A machine without IPv6 on its loopback has no such remote.
            EXPECT_EQ(c.from.protocol(), QAbstractSocket::IPv6Protocol) << remote.errorString().toStdString();
            continue;
        }
        ASSERT_TRUE(WaitUntil([] { return Endpoint().Connected(0); }));
        EXPECT_EQ(Endpoint().PeerAddress(0).toStdString(), c.named);
        remote.abort();
        ASSERT_TRUE(WaitUntil([] { return !Endpoint().Connected(0); }));
    }
    EXPECT_TRUE(Endpoint().PeerAddress(0).isEmpty()) << "a free slot has no address";
}

// 51 remotes hold every slot, the first in control and silent since the others were heard: a late
// remote still gets in, in the slot of the one heard from longest ago after the controller, and
// is neither granted control nor heard; the controller keeps both, and the upkeep closes nothing
// more. A slot left free is taken before any connection is closed.
TEST_F(NetEndpointTest, ALateRemoteGetsInButNeverTakesTheControllersSlotOrControl) {
    constexpr int kSlots = board::RemoteEndpoint::kSlots;
    NetworkStarted();
    auto remotes = Connect(kSlots);
    GrantControl(*remotes[0], 0);
    // Heard from after the controller, one after the other; the clock stands still meanwhile.
    for (int i = 1; i < kSlots; ++i) {
        remotes[i]->Send("\xFF");
        ASSERT_TRUE(WaitUntil([&] { return Delivered(); })) << i;
    }
    EXPECT_TRUE(Endpoint().Listening()) << "a full endpoint stopped listening";

    Remote late;
    late.socket.connectToHost(QHostAddress::LocalHost, kStripPort);
    ASSERT_TRUE(WaitUntil([&] {
        return late.socket.state() == QAbstractSocket::ConnectedState ||
               late.socket.state() == QAbstractSocket::UnconnectedState;
    }));
    ASSERT_EQ(late.socket.state(), QAbstractSocket::ConnectedState) << "the late remote was refused";
    EXPECT_TRUE(WaitUntil([&] { return remotes[1]->socket.state() == QAbstractSocket::UnconnectedState; }))
        << "the connection heard from longest ago after the controller's stayed";
    late.Send("\x01RemoteAuth\x01Go");
    Settle();
    EXPECT_EQ(late.Take(), QByteArray("\x05Nope", 6));
    EXPECT_TRUE(Injected().empty());
    board::AnnouncementTick(announcer);
    WaitUntil([] { return false; }, 50);
    for (int i = 0; i < kSlots; ++i)
        EXPECT_EQ(remotes[i]->socket.state(),
                  i == 1 ? QAbstractSocket::UnconnectedState : QAbstractSocket::ConnectedState)
            << i;
    for (int slot = 0; slot < kSlots; ++slot) EXPECT_TRUE(Endpoint().Connected(slot)) << slot;
    remotes[0]->Send("\x01Left+");
    Settle();
    EXPECT_EQ(NetRemote().NetRemoteSocket, 0);
    EXPECT_EQ(Injected(), std::set<int>{37}) << "the controller's Left+ was not taken";

    // One leaves: its slot takes the next remote, and nobody else goes.
    remotes[17]->socket.disconnectFromHost();
    EXPECT_TRUE(WaitUntil([] { return !Endpoint().Connected(17); }));
    Remote next;
    EXPECT_TRUE(next.Connect());
    EXPECT_TRUE(WaitUntil([] { return Endpoint().Connected(17); }));
    WaitUntil([] { return false; }, 50);
    EXPECT_EQ(late.socket.state(), QAbstractSocket::ConnectedState);
    for (int i = 0; i < kSlots; ++i) {
        if (i != 1 && i != 17) {
            EXPECT_EQ(remotes[i]->socket.state(), QAbstractSocket::ConnectedState) << i;
        }
    }
}

TEST_F(NetEndpointTest, DeliveriesAreFramedHoweverTheyArrive) {
    NetworkStarted();
    auto remotes = Connect(1);
    GrantControl(*remotes[0], 0);
    Remote& r = *remotes[0];

    r.Send("\x01Left+\x01Right+");  // two commands in one message
    Settle();
    EXPECT_EQ(Injected(), (std::set<int>{37, 39}));

    r.Send("\x01Go");  // two messages that arrive as one delivery
    r.Send("\x01Mute");
    Settle();
    EXPECT_EQ(Injected(), (std::set<int>{13, 81}));

    r.Send("\x01Le");  // one message split over deliveries
    ASSERT_TRUE(WaitUntil([&] { return Delivered(); }));
    EXPECT_TRUE(Injected().empty()) << "the text is not complete yet";
    r.Send("ft+");
    Settle();
    EXPECT_EQ(Injected(), std::set<int>{37});

    r.Send("\x01Go\xFF\xFF");  // a command, then two requests for everything: answered once
    EXPECT_TRUE(WaitUntil([&] {
        return r.received.append(r.socket.readAll()).size() > 0 && Types(r.received).size() >= 6;
    })) << "no answer to a request for everything";
    Settle();
    EXPECT_EQ(Injected(), std::set<int>{13});
    EXPECT_EQ(r.TakeTypes(), kEverything);
}

TEST_F(NetEndpointTest, GarbageAndAFloodAreAbsorbed) {
    NetworkStarted();
    auto remotes = Connect(2);
    GrantControl(*remotes[0], 0);
    QRandomGenerator random(13);
    QByteArray flood(1 << 20, '\0');
    random.fillRange(reinterpret_cast<quint32*>(flood.data()), flood.size() / 4);
    flood.replace("RemoteAuth", "RemoteAuti");  // no chance handshake in the noise
    remotes[1]->Send(flood);
    // Both remotes read what they are sent meanwhile, as remotes do, until nothing more comes.
    Settle();
    EXPECT_TRUE(remotes[0]->TakeTypes().empty()) << "another's requests for everything are not answered here";
    const std::vector<int> answers = remotes[1]->TakeTypes();
    EXPECT_EQ(std::count(answers.begin(), answers.end(), -1), 0) << "every message whole";
    const auto asked = std::count(answers.begin(), answers.end(), 6);
    EXPECT_GE(asked, 1);
    EXPECT_LT(asked, 1000) << "about 4000 requests for everything came: most answered together";
    EXPECT_TRUE(Injected().empty()) << "the noise of a remote without control commands nothing";
    EXPECT_TRUE(Endpoint().Connected(0));
    EXPECT_TRUE(Endpoint().Connected(1));

    remotes[0]->Send("\x01Go");
    Settle();
    EXPECT_EQ(Injected(), std::set<int>{13});
    remotes[1]->Send("\xFF");
    Settle();
    EXPECT_EQ(remotes[1]->TakeTypes(), kEverything);
    EXPECT_TRUE(remotes[0]->TakeTypes().empty());
}

// A remote that asks for everything without end and reads nothing: each pass answers it once,
// the controller's commands are still taken, and once a megabyte waits unsent it is cut off.
TEST_F(NetEndpointTest, ARemoteThatFloodsAndReadsNothingIsCutOffWhileTheControllerIsServed) {
    NetworkStarted();
    auto remotes = Connect(1);
    GrantControl(*remotes[0], 0);
    const int flooder = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(flooder, 0);
    const int small = 4096;
    setsockopt(flooder, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(kStripPort);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(flooder, reinterpret_cast<const sockaddr*>(&to), sizeof to), 0);
    fcntl(flooder, F_SETFL, O_NONBLOCK);
    ASSERT_TRUE(WaitUntil([] { return Endpoint().Connected(1); }));

    const QByteArray chunk(256 * 1024, '\xFF');
    qint64 flooded = 0;
    int commands = 0;
    int taken = 0;
    // Bounded by passes, not by the clock: the cut-off comes after about 1300 of them however
    // slowly they run (under the sanitizers on a busy machine, minutes).
    const int kPassesForTheCutOff = 20000;
    for (int pass = 0; Endpoint().Connected(1) && pass < kPassesForTheCutOff; ++pass) {
        const ssize_t n = ::send(flooder, chunk.constData(), static_cast<size_t>(chunk.size()), MSG_NOSIGNAL);
        if (n > 0) flooded += n;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (pass % 200 == 0) {
            // The controller's command, taken once its remote goes quiet, while the flood goes on.
            remotes[0]->Send("\x01Left+");
            ++commands;
            if (WaitUntil([&] {
                    ::send(flooder, chunk.constData(), static_cast<size_t>(chunk.size()), MSG_NOSIGNAL);
                    ms.Advance(board::RemoteEndpoint::kQuietMs + 1);
                    SoftTimer::ServeDue();
                    return Injected().contains(37);
                }))
                ++taken;
            remotes[0]->Take();
        }
    }
    ::close(flooder);
    EXPECT_FALSE(Endpoint().Connected(1))
        << "still connected after " << flooded << " bytes, " << kPassesForTheCutOff << " passes";
    EXPECT_GT(flooded, 1 << 20);
    EXPECT_EQ(taken, commands) << "the controller's commands were not all taken during the flood";
    EXPECT_TRUE(Endpoint().Connected(0));
    EXPECT_EQ(NetRemote().NetRemoteSocket, 0);
    EXPECT_TRUE(Endpoint().Listening());
}

// A remote on a plain socket, read only when the test says so; its receive buffer is small, so
// the program's writes to it soon find the system's buffers full.
struct SlowRemote {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    QByteArray received;
    bool ended = false;  // the program closed the connection, or it failed

    SlowRemote() {
        const int small = 4096;
        setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    }
    ~SlowRemote() { ::close(fd); }
    bool Connect(quint16 port = kStripPort) {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return ::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0;
    }
    // Reads what has arrived, at most `limit` bytes; the loop does not run meanwhile.
    qsizetype ReadArrived(qsizetype limit = 1 << 30) {
        char buffer[4096];
        qsizetype taken = 0;
        while (taken < limit) {
            const ssize_t n = ::recv(fd, buffer, std::min<qsizetype>(sizeof buffer, limit - taken), MSG_DONTWAIT);
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) ended = true;
            if (n <= 0) break;
            received.append(buffer, n);
            taken += n;
        }
        return taken;
    }
};

// The lamp message of a touch is on every remote's wire before the loop serves another event.
TEST_F(NetEndpointTest, AMessageLeavesForEveryRemoteWithoutWaitingForTheLoop) {
    NetworkStarted();
    std::vector<std::unique_ptr<SlowRemote>> remotes;
    for (int i = 0; i < board::RemoteEndpoint::kSlots; ++i) {
        remotes.push_back(std::make_unique<SlowRemote>());
        ASSERT_TRUE(remotes.back()->Connect()) << "remote " << i;
        ASSERT_TRUE(WaitUntil([&] { return Endpoint().Connected(i); })) << "remote " << i << " not taken";
    }
    WaitUntil([] { return false; }, 20);
    engine::Lamps().LampLeftValid = true;
    SendNetRemote(NetRemoteMessage::Lamps, net_event::HitSoundLeft);
    for (int i = 0; i < board::RemoteEndpoint::kSlots; ++i) {
        pollfd p{remotes[i]->fd, POLLIN, 0};
        ASSERT_EQ(::poll(&p, 1, 60000), 1) << "remote " << i << " got nothing while the loop stood still";
        remotes[i]->ReadArrived();
        EXPECT_EQ(Types(remotes[i]->received), std::vector<int>{3}) << "remote " << i;
    }
}

// A touch while the clock runs tells every remote its lamps and the clock's halt: each remote
// gets them in the order raised, in one write.
TEST_F(NetEndpointTest, ATouchReachesEachRemoteInOneWrite) {
    NetworkStarted();
    constexpr int kRemotes = 5;
    std::vector<std::unique_ptr<SlowRemote>> remotes;
    for (int i = 0; i < kRemotes; ++i) {
        remotes.push_back(std::make_unique<SlowRemote>());
        ASSERT_TRUE(remotes.back()->Connect()) << "remote " << i;
        ASSERT_TRUE(WaitUntil([&] { return Endpoint().Connected(i); })) << "remote " << i << " not taken";
    }
    engine::BoxLink().ScoringBoxOpen = true;
    engine::Bout().Weapon = Weapon::Epee;
    engine::Clock().ClockHalted = false;
    const std::vector<std::uint8_t> portA(10, 0x02), portB(10, 0);  // the left point on target
    log.clear();
    const quint64 writesBefore = Endpoint().SystemWrites();
    ASSERT_TRUE(engine::ProcessSamples(portA.data(), portB.data(), static_cast<int>(portA.size())));
    ASSERT_TRUE(engine::Lamps().LampLeftValid);
    ASSERT_TRUE(engine::Clock().ClockHalted);

    std::vector<int> raised;  // the kinds of the messages, in the order the touch raised them
    for (const std::string& call : log)
        if (call.rfind("NetRemote ", 0) == 0) raised.push_back(std::stoi(call.substr(10)));
    ASSERT_GE(raised.size(), 3u) << "the lamps and the halt's scores and P-cards";
    EXPECT_EQ(raised.front(), 3);
    EXPECT_EQ(Endpoint().SystemWrites() - writesBefore, static_cast<quint64>(kRemotes));
    for (int i = 0; i < kRemotes; ++i) {
        pollfd p{remotes[i]->fd, POLLIN, 0};
        ASSERT_EQ(::poll(&p, 1, 60000), 1) << "remote " << i << " got nothing while the loop stood still";
        remotes[i]->ReadArrived();
        EXPECT_EQ(Types(remotes[i]->received), raised) << "remote " << i;
    }
    engine::BoxLink().ScoringBoxOpen = false;
}

// The countdown's seconds in each break message of a stream, in the order they came.
std::vector<int> CountdownSeconds(const QByteArray& stream) {
    std::vector<int> seconds;
    for (const QByteArray& m : kaq::test::FrameNetRemoteStream(stream).messages)
        if (m[0] == 7) seconds.push_back(m.mid(1, 2).toInt() * 60 + m.mid(4, 2).toInt());
    return seconds;
}

// Messages to a remote whose buffers are full wait, and those sent while some wait go after
// them: the remote, reading slowly now and then, gets every message once, in the order sent.
TEST_F(NetEndpointTest, ARemoteThatReadsSlowlyGetsEveryMessageInOrder) {
    NetworkStarted();
    auto quick = Connect(1);
    SlowRemote slow;
    ASSERT_TRUE(slow.Connect());
    ASSERT_TRUE(WaitUntil([] { return Endpoint().Connected(1); }));
    // A long logo path makes each names message about 2 kB: a few hundred fill every buffer
    // between the program and the slow remote, and stay well below the megabyte of the cut.
    NetRemote().NetRemoteLogoPath = QString(2000, 'p');
    constexpr int kRounds = 300;
    for (int round = 0; round < kRounds; ++round) {
        SendNetRemote(NetRemoteMessage::BreakCountdown, round);
        SendNetRemote(NetRemoteMessage::Names);
        // Now and then the slow remote takes a little: room opens while earlier bytes wait.
        if (round % 50 == 25) {
            slow.ReadArrived(8192);
            QCoreApplication::processEvents();
        }
    }
    const qsizetype expected = kRounds * (NetRemoteMessageBytes(NetRemoteMessage::Names, 0).size() + 7);
    slow.ReadArrived();
    EXPECT_LT(slow.received.size(), expected) << "every byte went at once: nothing had to wait";
    ASSERT_TRUE(WaitUntil([&] {
        slow.ReadArrived();
        quick[0]->received += quick[0]->socket.readAll();
        return slow.received.size() >= expected && quick[0]->received.size() >= expected;
    })) << "the slow remote got "
        << slow.received.size() << " of " << expected << " bytes";
    std::vector<int> sent(kRounds);
    std::iota(sent.begin(), sent.end(), 0);
    for (const QByteArray* stream : {&slow.received, &quick[0]->received}) {
        EXPECT_EQ(stream->size(), expected);
        EXPECT_EQ(CountdownSeconds(*stream), sent);
        const std::vector<int> types = Types(*stream);
        EXPECT_EQ(std::count(types.begin(), types.end(), 1), kRounds);
        EXPECT_EQ(std::count(types.begin(), types.end(), -1), 0);
    }
    EXPECT_TRUE(Endpoint().Connected(1));
}

// What an endpoint reports, written down.
struct RecordingListener final : board::RemoteEndpoint::Listener {
    std::vector<QByteArray> commands;
    int everything = 0;
    std::vector<int> everythingFrom;  // the slot of each ask for everything handed on
    std::set<int> inControl;
    void EverythingRequested(int slot) override {
        ++everything;
        everythingFrom.push_back(slot);
    }
    void CommandReceived(int, const QByteArray& text) override { commands.push_back(text); }
    void ConnectionLost(int) override {}
    bool InControl(int slot) const override { return inControl.count(slot) > 0; }
};

// An endpoint of the test's own, listening on `port`, with what it reports written down.
struct ListeningEndpoint {
    RecordingListener heard;
    board::RemoteEndpoint endpoint{heard};
    explicit ListeningEndpoint(quint16 port) {
        endpoint.SetPort(port);
        EXPECT_TRUE(endpoint.Listen()) << "port " << port;
    }
};

// A delivery of many more requests than one pass hands on: they go over several passes, none
// lost or reordered, and what the remote sent after them is still read.
TEST_F(NetEndpointTest, ABurstOfRequestsIsHandedOnWholeAndInOrder) {
    constexpr quint16 kPort = kStripPort - 20;
    ListeningEndpoint own(kPort);
    board::RemoteEndpoint& endpoint = own.endpoint;
    Remote remote;
    ASSERT_TRUE(remote.Connect(kPort));
    ASSERT_TRUE(WaitUntil([&] { return endpoint.Connected(0); }));
    constexpr int kCount = 20 * board::RemoteEndpoint::kRequestsPerPass;
    QByteArray burst;
    std::vector<QByteArray> expected;
    for (int i = 0; i < kCount; ++i) {
        expected.push_back("c" + QByteArray::number(i));
        burst += "\x01" + expected.back() + "\xFF";
    }
    remote.Send(burst + "\x01tail");
    expected.push_back("tail");
    ASSERT_TRUE(WaitUntil([&] {
        ms.Advance(board::RemoteEndpoint::kQuietMs + 1);
        SoftTimer::ServeDue();
        return own.heard.commands.size() >= expected.size();
    })) << own.heard.commands.size()
        << " of " << expected.size() << " handed on";
    EXPECT_EQ(own.heard.commands, expected);
    EXPECT_GE(own.heard.everything, 1) << "the requests for everything among them went unanswered";
}

// A remote that stops reading until bytes wait for it, then reads them all: once they are sent
// the endpoint no longer watches for room, and an idle loop leaves it alone.
TEST_F(NetEndpointTest, AnEndpointFallsQuietOnceWhatWaitedIsSent) {
    constexpr quint16 kPort = kStripPort - 22;
    ListeningEndpoint own(kPort);
    board::RemoteEndpoint& endpoint = own.endpoint;
    SlowRemote remote;
    ASSERT_TRUE(remote.Connect(kPort));
    ASSERT_TRUE(WaitUntil([&] { return endpoint.Connected(0); }));
    // Well beyond what the system's buffers hold, well below the megabyte of the cut.
    QByteArray sent;
    quint64 messages = 0;
    const quint64 writesBefore = endpoint.SystemWrites();
    for (; sent.size() < 400 * 1024; ++messages) {
        const QByteArray message = "message " + QByteArray::number(messages) + '\n';
        sent += message;
        endpoint.Send(0, message);
    }
    ASSERT_LT(endpoint.SystemWrites() - writesBefore, messages) << "nothing had to wait";
    ASSERT_TRUE(WaitUntil([&] {
        remote.ReadArrived();
        return remote.received.size() >= sent.size();
    })) << "the remote got "
        << remote.received.size() << " of " << sent.size() << " bytes";
    EXPECT_TRUE(remote.received == sent);

    const quint64 served = endpoint.ReadyServed();
    WaitUntil([] { return false; }, 300);
    EXPECT_LE(endpoint.ReadyServed() - served, 3u) << "the idle loop kept serving the endpoint";
    EXPECT_TRUE(endpoint.Connected(0));
}

// With every slot taken a new remote still gets in: the connection heard from longest ago (what
// a remote last sent, or its coming) makes room for it, never one in control, and the listener
// stays open for the next. Only when every connection is in control is the newcomer refused.
TEST_F(NetEndpointTest, WithEverySlotTakenANewRemoteTakesTheSlotOfTheOneHeardFromLongestAgo) {
    constexpr quint16 kPort = kStripPort - 23;
    constexpr int kSlots = board::RemoteEndpoint::kSlots;
    const auto descendingBut = [](int skipped) {
        std::vector<int> order;
        for (int slot = kSlots - 1; slot >= 0; --slot)
            if (slot != skipped) order.push_back(slot);
        return order;
    };
    std::set<int> everySlot;
    for (int slot = 0; slot < kSlots; ++slot) everySlot.insert(slot);
    const struct {
        const char* name;
        std::set<int> inControl;
        std::vector<int> spoke;  // the slots heard from once all had come, in this order
        std::vector<int> taken;  // the slot each newcomer takes, in order; -1 when it is refused
    } cases[] = {
        {"none heard since it came: the first to come goes first", {}, {}, {0, 1, 2}},
        {"the controller came first and fell silent: it stays", {0}, {}, {1, 2, 3}},
        {"the silent one first, then in the order they spoke, the controller skipped",
         {50},
         descendingBut(7),
         {7, 49, 48}},
        {"every connection in control: the newcomer is refused", everySlot, {}, {-1, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ListeningEndpoint own(kPort);
        board::RemoteEndpoint& endpoint = own.endpoint;
        own.heard.inControl = c.inControl;
        std::vector<std::unique_ptr<SlowRemote>> remotes;
        for (int slot = 0; slot < kSlots; ++slot) {
            remotes.push_back(std::make_unique<SlowRemote>());
            ASSERT_TRUE(remotes.back()->Connect(kPort));
            ASSERT_TRUE(WaitUntil([&] { return endpoint.Connected(slot); })) << "remote " << slot << " not taken";
        }
        // One after the other, each read before the next speaks.
        for (const int slot : c.spoke) {
            const std::size_t asked = own.heard.everythingFrom.size();
            ASSERT_EQ(::send(remotes[slot]->fd, "\xFF", 1, MSG_NOSIGNAL), 1);
            ASSERT_TRUE(WaitUntil([&] { return own.heard.everythingFrom.size() > asked; })) << slot << " not heard";
        }
        std::set<int> ended;
        for (const int slot : c.taken) {
            remotes.push_back(std::make_unique<SlowRemote>());
            SlowRemote& newcomer = *remotes.back();
            ASSERT_TRUE(newcomer.Connect(kPort));
            if (slot < 0) {
                EXPECT_TRUE(WaitUntil([&] {
                    newcomer.ReadArrived();
                    return newcomer.ended;
                })) << "the newcomer was not refused";
                ended.insert(static_cast<int>(remotes.size()) - 1);
            } else {
                EXPECT_TRUE(WaitUntil([&] {
                    remotes[slot]->ReadArrived();
                    return remotes[slot]->ended;
                })) << "the remote in slot "
                    << slot << " kept its connection";
                ended.insert(slot);
                // The newcomer's ask comes from the slot it took.
                const std::size_t asked = own.heard.everythingFrom.size();
                ASSERT_EQ(::send(newcomer.fd, "\xFF", 1, MSG_NOSIGNAL), 1);
                ASSERT_TRUE(WaitUntil([&] { return own.heard.everythingFrom.size() > asked; }));
                EXPECT_EQ(own.heard.everythingFrom.back(), slot);
            }
            EXPECT_TRUE(endpoint.Listening());
        }
        for (std::size_t i = 0; i < remotes.size(); ++i) {
            remotes[i]->ReadArrived();
            EXPECT_EQ(remotes[i]->ended, ended.count(static_cast<int>(i)) > 0) << "remote " << i;
        }
        for (int slot = 0; slot < kSlots; ++slot) EXPECT_TRUE(endpoint.Connected(slot)) << slot;
    }
}

// A burst of connections at a full endpoint, all waiting before the loop runs, is taken a share a
// pass, each closing the connection heard from longest ago: every one gets in, and no pass takes
// them all.
TEST_F(NetEndpointTest, ABurstOfConnectionsIsTakenAShareAPass) {
    constexpr quint16 kPort = kStripPort - 24;
    constexpr int kSlots = board::RemoteEndpoint::kSlots;
    constexpr int kBurst = 5 * board::RemoteEndpoint::kConnectionsPerPass;
    ListeningEndpoint own(kPort);
    board::RemoteEndpoint& endpoint = own.endpoint;
    std::vector<std::unique_ptr<SlowRemote>> remotes;
    for (int slot = 0; slot < kSlots; ++slot) {
        remotes.push_back(std::make_unique<SlowRemote>());
        ASSERT_TRUE(remotes.back()->Connect(kPort));
        ASSERT_TRUE(WaitUntil([&] { return endpoint.Connected(slot); })) << "remote " << slot << " not taken";
    }
    const quint64 servedBefore = endpoint.ReadyServed();
    for (int i = 0; i < kBurst; ++i) {
        remotes.push_back(std::make_unique<SlowRemote>());
        ASSERT_TRUE(remotes.back()->Connect(kPort));
    }
    EXPECT_TRUE(WaitUntil([&] {
        for (int i = 0; i < kBurst; ++i) {
            remotes[i]->ReadArrived();
            if (!remotes[i]->ended) return false;
        }
        return true;
    })) << "the burst did not get in";
    for (std::size_t i = 0; i < remotes.size(); ++i) {
        remotes[i]->ReadArrived();
        EXPECT_EQ(remotes[i]->ended, i < static_cast<std::size_t>(kBurst)) << "remote " << i;
    }
    EXPECT_GE(endpoint.ReadyServed() - servedBefore,
              static_cast<quint64>(kBurst / board::RemoteEndpoint::kConnectionsPerPass))
        << "a pass took more than its share";
}

// A connection the program ends still gets, in order, what waited for it, and then its end; one
// whose remote reads nothing is cut once the closing time is up, with the rest unsent.
TEST_F(NetEndpointTest, AClosedConnectionGetsWhatWaitedThenEndsUnlessItReadsNothing) {
    constexpr quint16 kPort = kStripPort - 21;
    ListeningEndpoint own(kPort);
    board::RemoteEndpoint& endpoint = own.endpoint;
    SlowRemote reader;
    SlowRemote deaf;
    ASSERT_TRUE(reader.Connect(kPort));
    ASSERT_TRUE(deaf.Connect(kPort));
    ASSERT_TRUE(WaitUntil([&] { return endpoint.Connected(0) && endpoint.Connected(1); }));
    // Well beyond what the system's buffers hold, well below the megabyte of the cut.
    QByteArray sent;
    for (int i = 0; sent.size() < 400 * 1024; ++i) {
        const QByteArray message = "message " + QByteArray::number(i) + '\n';
        sent += message;
        endpoint.Send(0, message);
        endpoint.Send(1, message);
    }
    endpoint.Close(0);
    endpoint.Close(1);
    EXPECT_FALSE(endpoint.Connected(0));
    EXPECT_EQ(endpoint.FreeSlot(), 0) << "a closing connection keeps its slot";
    ASSERT_TRUE(WaitUntil([&] {
        reader.ReadArrived();
        return reader.ended;
    })) << "the closed connection got "
        << reader.received.size() << " of " << sent.size() << " bytes and no end";
    EXPECT_EQ(reader.received.size(), sent.size());
    EXPECT_TRUE(reader.received == sent) << "what waited came out of order";

    WaitUntil([] { return false; }, board::RemoteEndpoint::kClosingMs + 500);
    ASSERT_TRUE(WaitUntil([&] {
        deaf.ReadArrived();
        return deaf.ended;
    })) << "a remote that read nothing kept its connection past the closing time";
    EXPECT_LT(deaf.received.size(), sent.size());
    EXPECT_TRUE(sent.startsWith(deaf.received));
    EXPECT_TRUE(own.heard.commands.empty());
}

}  // namespace
}  // namespace kaq::input
