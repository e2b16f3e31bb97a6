// Starts build/bin/kaq offscreen, each copy with its own home, as strips that offer themselves as
// double strips on the loopback. A scripted master connects to one and hands it a bout with the
// protocol's bytes, cut and garbled as a network may; the strips' presence is heard on the
// loopback broadcast address.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QNetworkDatagram>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <QUdpSocket>
#include <algorithm>
#include <functional>
#include <memory>

#include "core/state_file.h"
#include "doublestrip/ds_messages.h"
#include "scripted_master.h"
#include "support/port_probe.h"
#include "support/program_environment.h"
#include "support/wait_for.h"

namespace kaq::doublestrip {
namespace {

constexpr quint16 kPort = 50110;

bool WaitFor(const std::function<bool()>& done) {
    return test::WaitFor(done, test::kPatienceMs, 20);
}

// One copy of the program as strip `name`.
class Strip {
public:
    // `masterDefaults`: DSdefaults.kaq makes it a master strip using a double strip chosen
    // automatically.
    explicit Strip(const QString& name, bool masterDefaults = false) {
        const QString data = home_.path() + "/Documents/REZIRader/";
        QDir().mkpath(data);
        if (masterDefaults) ReplaceFile(data + "DSdefaults.kaq", "\"True\"\r\n\"50110\"\r\n\"1\"\r\n\"True\"\r\n");
        // defaults.kaq: 16 quoted items; the ninth is the strip.
        QByteArray defaults;
        for (int item = 0; item < 16; ++item)
            defaults += (item == 8 ? "\"" + name.toLatin1() + "\"" : QByteArray("\"\"")) + "\r\n";
        ReplaceFile(data + "defaults.kaq", defaults);
        process_.setProcessEnvironment(kaq::test::ProgramEnvironment(home_.path(), "127.255.255.255"));
        process_.start(qEnvironmentVariable("KAQ_BIN", QCoreApplication::applicationDirPath()) + "/kaq", {"--no-box"});
    }
    ~Strip() {
        process_.kill();
        process_.waitForFinished(5000);
    }
    bool Running() const { return process_.state() == QProcess::Running; }
    void Kill() {
        process_.kill();
        process_.waitForFinished(5000);
    }

private:
    QTemporaryDir home_;
    QProcess process_;
};

// Hears every presence datagram sent to the double strips' port.
class Listener {
public:
    Listener() {
        socket_.bind(QHostAddress::AnyIPv4, kPort + 2, QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint);
    }
    QList<QByteArray> heard;
    bool Heard(const QByteArray& text) {
        while (socket_.hasPendingDatagrams()) heard << socket_.receiveDatagram().data();
        return heard.contains(text);
    }

private:
    QUdpSocket socket_;
};

using Master = test::ScriptedMaster;

QByteArray ToDo(const QString& token) {
    const FencerBlock right{"ANN A.", "ANN", "Ann", "", "Club", "CLB", "FRA", ""};
    const FencerBlock left{"BEA B.", "BEA", "Bea", "", "Club", "CLB", "ITA", ""};
    return BuildDSToDoMessage({"M1", "A2", "saber", 2, right, left, token}).toLatin1();
}

class TwoStrips : public ::testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("KAQ_BIN")) GTEST_SKIP() << "KAQ_BIN names the program's folder";
    }
};

// A2's port is held by another socket when it starts: it is not offered until the port is free,
// then it listens and offers itself.
TEST_F(TwoStrips, ThePartnerOffersItselfAndTheMasterDoesNot) {
    Listener listener;
    auto holder = std::make_unique<QTcpServer>();
    ASSERT_TRUE(WaitFor([&] { return holder->listen(QHostAddress::LocalHost, kPort); }))
        << "the port stays in use on this machine";
    Strip a2("A2");
    ASSERT_TRUE(WaitFor([&] { return listener.Heard("%% A2 DSNotAvail"); })) << "A2 is not heard";
    holder.reset();
    ASSERT_TRUE(WaitFor([] { return test::SomethingListensOn(kPort); })) << "A2 does not listen";
    Strip a1("A1", true);
    EXPECT_TRUE(WaitFor([&] { return listener.Heard("%% A1 DSNotAvail") && listener.Heard("%% A2 DSAvail"); }))
        << listener.heard.join(' ').toStdString();
    EXPECT_FALSE(listener.Heard("%% A1 DSAvail"));
    EXPECT_TRUE(a1.Running());
    EXPECT_TRUE(a2.Running());
}

TEST_F(TwoStrips, APartnerServesAHandedOutBoutAndAcknowledgesTheStop) {
    Listener listener;
    Strip a2("A2");
    Master master;
    ASSERT_TRUE(WaitFor([&] { return master.Connect(); }));
    // Garbage first, then the message in three pieces.
    const QByteArray todo = ToDo("0.625");
    master.Send("GET / HTTP/1.0\r\n|x|");
    master.Send(todo.left(20));
    QThread::msleep(100);
    master.Send(todo.mid(20, 100));
    QThread::msleep(100);
    master.Send(todo.mid(120));
    EXPECT_TRUE(WaitFor([&] { return listener.Heard("%% DS:M1"); })) << "A2 does not serve M1";

    // A stop with another token is ignored; a repeated hand-out while the bout runs is refused:
    // neither is answered, so the acknowledgement of the right stop, which the partner reads
    // after them, is the first thing to come back.
    master.Send(BuildDSStopMessage("A2", "0.5").toLatin1() + ToDo("0.75"));
    master.Send(BuildDSStopMessage("A2", "0.625").toLatin1());
    EXPECT_TRUE(WaitFor([&] { return master.Received().size() >= 26; })) << "no acknowledgement";
    EXPECT_EQ(master.Received(), "|KAQDS|DSAck|DSStop|0.625|");
    // Three seconds on the partner clears itself and offers itself again.
    EXPECT_TRUE(WaitFor([&] { return master.Closed(); }));
    Master next;
    EXPECT_TRUE(WaitFor([&] { return next.Connect(); }));
    EXPECT_TRUE(a2.Running());
}

TEST_F(TwoStrips, AMasterThatVanishesLeavesThePartnerStanding) {
    Strip a2("A2");
    auto master = std::make_unique<Master>();
    ASSERT_TRUE(WaitFor([&] { return master->Connect(); }));
    // A second master is refused while the first is connected.
    Master second;
    second.Connect();
    EXPECT_TRUE(WaitFor([&] { return second.Closed(); }));
    Listener listener;
    master->Send(ToDo("0.25") + ToDo("0.25"));
    EXPECT_TRUE(WaitFor([&] { return listener.Heard("%% DS:M1"); })) << "A2 does not serve M1";
    master->Close();
    master.reset();
    // A flood of presence datagrams and garbage on the connection port's neighbours.
    QUdpSocket flood;
    for (int i = 0; i < 2000; ++i)
        flood.writeDatagram("%% X" + QByteArray::number(i) + " DSAvail", QHostAddress::LocalHost, kPort + 2);
    for (int i = 0; i < 200; ++i) flood.writeDatagram(QByteArray(i, '%'), QHostAddress::LocalHost, kPort + 2);
    // The partner goes on announcing itself after the flood.
    listener.heard.clear();
    EXPECT_TRUE(WaitFor([&] {
        listener.Heard("");
        return std::count_if(listener.heard.begin(), listener.heard.end(), [](const QByteArray& d) {
                   return d.startsWith("%% DS:M1") || d.startsWith("%% A2 ");
               }) >= 2;
    })) << "A2 went quiet after the flood";
    EXPECT_TRUE(a2.Running());
}

}  // namespace
}  // namespace kaq::doublestrip
