// The presence sockets over real loopback sockets: a port another socket holds when they bind is
// taken at a later broadcast, once it is free.
#include <gtest/gtest.h>

#include <QUdpSocket>
#include <memory>

#include "doublestrip/qt_transport.h"
#include "support/wait_for.h"

namespace kaq::doublestrip {
namespace {

class Heard final : public PresenceSockets::Events {
public:
    QList<QByteArray> datagrams;
    void DatagramArrived(const QByteArray& datagram, const QString&) override { datagrams << datagram; }
};

// A socket holding a port for itself alone, as an outgoing socket of another program does.
std::unique_ptr<QUdpSocket> HoldAPort() {
    auto holder = std::make_unique<QUdpSocket>();
    if (!holder->bind(QHostAddress::AnyIPv4, 0, QAbstractSocket::DontShareAddress)) return nullptr;
    return holder;
}

bool Free(quint16 port) {
    QUdpSocket probe;
    return probe.bind(QHostAddress::AnyIPv4, port, QAbstractSocket::DontShareAddress);
}

// Each of the two ports held in turn: the beacon sent while it is held is lost, the next one after
// it is freed is sent and heard (the strip hears its own broadcast on the loopback).
TEST(QtPresenceSocketsTest, APortHeldWhenBindingIsTakenAtALaterBroadcast) {
    for (const int held : {1, 2}) {
        std::unique_ptr<QUdpSocket> holder;
        quint16 port = 0;
        for (int tries = 0; tries < 20 && port == 0; ++tries) {
            holder = HoldAPort();
            ASSERT_TRUE(holder);
            const quint16 candidate = static_cast<quint16>(holder->localPort() - held);
            if (holder->localPort() > 3 && Free(static_cast<quint16>(candidate + 3 - held))) port = candidate;
        }
        ASSERT_NE(port, 0) << "no free neighbouring port";

        Heard heard;
        QtPresenceSockets presence;
        presence.SetEvents(&heard);
        presence.Bind(port);
        presence.Broadcast("%% A1 DSAvail");

        holder.reset();
        presence.Broadcast("%% A1 DSNotAvail");
        EXPECT_TRUE(test::WaitFor([&] { return heard.datagrams.contains("%% A1 DSNotAvail"); })) << "port P+" << held;
        // The beacon sent while the port was held would have come first.
        EXPECT_EQ(heard.datagrams, QList<QByteArray>{"%% A1 DSNotAvail"}) << "port P+" << held;
        presence.Close();
    }
}

}  // namespace
}  // namespace kaq::doublestrip
