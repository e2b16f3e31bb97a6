// The program started offscreen with the link on from its saved status, against a fake
// tournament server on the loopback: what it answers, what it refuses, and how it walks the
// server through a pool.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <optional>

#include "core/state_file.h"
#include "core/status_record.h"
#include "link/fake_cyrano_server.h"
#include "link/ft_reply.h"

namespace kaq::link::test {
namespace {

class LinkProgramTest : public ::testing::Test {
protected:
    QTemporaryDir home;
    FakeCyranoServer server;
    QProcess program;

    void TearDown() override {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(5000);
        }
    }

    // The server's port in the settings file, the link mode in the saved status, then the
    // program, waited for until its strip announces itself.
    void Start(bool protocol) {
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(server.Bound());
        {
            QSettings settings(home.path() + "/.config/KAQ/kaq2 - tv.ini", QSettings::IniFormat);
            settings.setValue("Settings/CyranoServerPort", QString::number(server.Port()));
        }
        StatusFileContent saved;
        saved.Record.CyranoOn = true;
        saved.Record.CyranoProtocolOn = protocol;
        saved.CyranoMatches.resize(1);
        const QString data = home.path() + "/Documents/REZIRader/";
        ASSERT_TRUE(QDir().mkpath(data));
        ASSERT_TRUE(ReplaceFile(data + "status.kaq", EncodeStatusFile(saved)));

        QUdpSocket announcements;
        ASSERT_TRUE(announcements.bind(QHostAddress::LocalHost, 65534,
                                       QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home.path());
        env.insert("XDG_CONFIG_HOME", home.path() + "/.config");
        env.remove("XDG_DOCUMENTS_DIR");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("SDL_AUDIODRIVER", "dummy");
        env.insert("KAQ_BROADCAST_ADDRESS", "127.0.0.1");
        program.setProcessEnvironment(env);
        program.start(QCoreApplication::applicationDirPath() + "/kaq", {"--no-box"});
        ASSERT_TRUE(program.waitForStarted(5000));
        QElapsedTimer t;
        t.start();
        bool up = false;
        while (!up && t.elapsed() < 20000 && program.state() == QProcess::Running)
            up = announcements.waitForReadyRead(200);
        ASSERT_TRUE(up) << "the program did not come up";
    }
};

// Junk, a message without sections, an oversized one, another host and a flood change nothing:
// the one HELLO with a competition is answered by exactly the Begin NEXT.
TEST_F(LinkProgramTest, HelloGetsExactlyTheBeginNextWhateverElseArrives) {
    Start(true);
    server.Send("hello");
    server.Send("|EFP1|DISP|1|C9|1|P1|");
    server.Send("|EFP1|DISP|" + QByteArray(40000, 'x') + "|%|");
    server.Listen(500);
    EXPECT_TRUE(server.received.empty());

    server.Send(Efp1({"HELLO", "1", "C1"}));
    ASSERT_TRUE(server.WaitFor([&] { return server.Count("NEXT") == 1; }, 10000))
        << program.state() << program.readAllStandardError().toStdString();
    const QByteArray next = server.received.front();
    EXPECT_EQ(next.count('|'), 43);
    EXPECT_TRUE(next.startsWith("|EFP1|NEXT|1|C1|"));

    FakeCyranoServer foreign(QHostAddress("127.0.0.2"));
    ASSERT_TRUE(foreign.Bound());
    foreign.Send(Efp1({"HELLO", "1", "C2"}));
    for (int i = 0; i < 2000; ++i) server.Send(QByteArray::number(i) + "|EFP1|");
    server.Listen(2000);
    foreign.Listen(200);
    EXPECT_EQ(server.Commands(), QStringList{"NEXT"});
    EXPECT_TRUE(foreign.received.empty());
    EXPECT_EQ(program.state(), QProcess::Running);
}

// A server holding a pool of three matches, the second on show. Each step is answered with
// the DISP of the match it moves to; the third request is lost and comes again 5 s later.
TEST_F(LinkProgramTest, PoolWalkStepsThroughTheServerAndStopsOnceAnswered) {
    Start(false);
    const auto match = [](int n) {
        return Efp1({"DISP", "1", "C1", "1", "P3", QString::number(n), "", "", "3:00", "I", "E"},
                    {QString("R%1").arg(n), "RIGHT Rae", "GER", "0", "U"},
                    {QString("L%1").arg(n), "LEFT Lee", "ITA", "0", "U"});
    };
    int at = 2;
    int requests = 0;
    server.Send(match(at));
    std::size_t seen = 0;
    QStringList steps;
    server.WaitFor(
        [&] {
            for (; seen < server.received.size(); ++seen) {
                const QString command = server.Commands(seen).front();
                if (command != "PREV" && command != "NEXT") continue;
                steps << command;
                if (++requests == 3) continue;  // lost on the way
                at = command == "NEXT" ? std::min(at + 1, 3) : std::max(at - 1, 1);
                server.Send(match(at));
            }
            return steps.size() >= 9;
        },
        20000);
    EXPECT_EQ(steps.join(','), "PREV,PREV,NEXT,NEXT,NEXT,NEXT,PREV,PREV,PREV");
    // Answered: nothing waits any more.
    const std::size_t quiet = server.received.size();
    server.Listen(6500);
    EXPECT_EQ(server.Count("PREV", quiet) + server.Count("NEXT", quiet), 0);
}

// A pool assignment on show at the server: match `n` of a pool of three fencers A, B and C.
QByteArray PoolOfThree(int n) {
    const QStringList pairs[] = {{"A", "B"}, {"C", "A"}, {"B", "C"}};
    const QStringList& p = pairs[n - 1];
    return Efp1({"DISP", "1", "C1", "1", "P3", QString::number(n), "", "", "3:00", "I", "E"},
                {p[0], p[0] + " ANN", "GER", n == 1 ? "5" : "0", n == 1 ? "V" : "U"},
                {p[1], p[1] + " BOB", "ITA", n == 1 ? "2" : "0", n == 1 ? "D" : "U"});
}

QByteArray FixtureBytes(const char* name) {
    QFile f(qEnvironmentVariable("KAQ_FIXTURES") + QStringLiteral("/link/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class FencingTimeProgramTest : public LinkProgramTest {
protected:
    QString Data() const { return home.path() + "/Documents/REZIRader/"; }
    // The competition the program saved last.
    std::optional<StatusFileContent> Saved() const {
        const auto bytes = ReadWholeFile(Data() + "status.kaq");
        return bytes ? DecodeStatusFile(*bytes) : std::nullopt;
    }
    bool PoolOfThreeSaved() const {
        const auto s = Saved();
        return s && s->Record.FencerCount == 3 && s->Record.CompetitionMode == CompetitionMode::Pool;
    }
    // Lets this process's sockets work while the server listens for `ms` or until `done`.
    bool Pump(const std::function<bool()>& done, int ms) {
        return server.WaitFor(
            [&] {
                QCoreApplication::processEvents();
                return done();
            },
            ms);
    }
};

// No FencingTime service: the walk collects the pool and the import puts the pool of three on
// the sheet; answered, the strip sends no further step.
TEST_F(FencingTimeProgramTest, APoolWalkEndsWithThePoolOfThree) {
    Start(false);
    int at = 2;
    std::size_t seen = 0;
    server.Send(PoolOfThree(at));
    const bool imported = server.WaitFor(
        [&] {
            for (; seen < server.received.size(); ++seen) {
                const QString command = server.Commands(seen).front();
                if (command != "PREV" && command != "NEXT") continue;
                at = command == "NEXT" ? std::min(at + 1, 3) : std::max(at - 1, 1);
                server.Send(PoolOfThree(at));
            }
            return PoolOfThreeSaved();
        },
        20000);
    ASSERT_TRUE(imported) << program.readAllStandardError().toStdString();
    const auto s = Saved();
    // Numbered as the installed order of three has them; each id once.
    QStringList ids;
    for (int i = 0; i < 3; ++i) ids << s->Fencers[i].FTFencerID;
    ids.sort();
    EXPECT_EQ(ids, (QStringList{"A", "B", "C"}));
    EXPECT_EQ(s->Pool.BoutResults[1].RightWon, -1);
    const std::size_t quiet = server.received.size();
    server.Listen(6500);
    EXPECT_EQ(server.Count("PREV", quiet) + server.Count("NEXT", quiet), 0);
}

// A scripted FencingTime service on the loopback: the DISP brings exactly the event request; the
// reply, in three pieces with its end word cut in two, is imported and the connection closed.
TEST_F(FencingTimeProgramTest, AReplyInPiecesIsImportedAndCopied) {
    QTcpServer service;
    ASSERT_TRUE(service.listen(QHostAddress::LocalHost, 50712));
    Start(false);
    server.Send(PoolOfThree(2));
    QTcpSocket* peer = nullptr;
    QByteArray request;
    ASSERT_TRUE(Pump(
        [&] {
            if (!peer && service.hasPendingConnections()) peer = service.nextPendingConnection();
            if (peer) request += peer->readAll();
            return request.contains("\r\n\r\n");
        },
        15000));
    EXPECT_EQ(request, EventRequest("C1", "1", "3", "127.0.0.1"));
    const QByteArray reply = FixtureBytes("reply_pool.txt");
    const qsizetype end = reply.indexOf("MessageEnd");
    for (const QByteArray& piece : {reply.left(60), reply.mid(60, end + 5 - 60), reply.mid(end + 5)}) {
        peer->write(piece);
        peer->flush();
        Pump([] { return false; }, 150);
    }
    ASSERT_TRUE(Pump([&] { return PoolOfThreeSaved(); }, 10000));
    EXPECT_TRUE(Pump([&] { return peer->state() == QAbstractSocket::UnconnectedState; }, 5000));
    const auto copy = ReadWholeFile(Data() + kScratchFileName);
    ASSERT_TRUE(copy);
    EXPECT_EQ(*copy, ScratchFileBytes(reply));
    EXPECT_EQ(Saved()->Fencers[0].LastName, "Smith");
}

// An error reply, or a close before the end word: nothing is imported.
TEST_F(FencingTimeProgramTest, AnErrorReplyOrAnEarlyCloseChangesNothing) {
    for (const bool close : {false, true}) {
        QTcpServer service;
        ASSERT_TRUE(service.listen(QHostAddress::LocalHost, 50712));
        Start(false);
        server.Send(PoolOfThree(2));
        QTcpSocket* peer = nullptr;
        ASSERT_TRUE(Pump(
            [&] {
                if (!peer && service.hasPendingConnections()) peer = service.nextPendingConnection();
                return peer && peer->bytesAvailable() > 0;
            },
            15000));
        peer->write(close ? QByteArray("HTTP/1.1 200 OK\r\n\r\nPool\r\nAssignment\r\n3\r\n")
                          : QByteArray("HTTP/1.1 404 Bad Request\r\n\r\n"));
        peer->flush();
        if (close) peer->disconnectFromHost();
        Pump([] { return false; }, 1500);
        EXPECT_EQ(program.state(), QProcess::Running) << close;
        EXPECT_FALSE(QFile::exists(Data() + kScratchFileName)) << close;
        const auto s = Saved();
        ASSERT_TRUE(s) << close;
        EXPECT_EQ(s->Record.FencerCount, 0) << close;
        program.kill();
        program.waitForFinished(5000);
    }
}

// A real HTTP server answers the event request with the pool as the index page of its path.
TEST_F(FencingTimeProgramTest, AnHttpServersReplyIsImportedAsAPool) {
    QTemporaryDir site;
    const QString page = site.path() + "/kaq/event/C1/round/1/pool/3/";
    ASSERT_TRUE(QDir().mkpath(page));
    const QByteArray reply = FixtureBytes("reply_pool.txt");
    ASSERT_TRUE(ReplaceFile(page + "index.html", reply.mid(reply.indexOf("Pool\r\n"))));
    QProcess http;
    const QString python = QFile::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    http.start(python, {"-m", "http.server", "50712", "--bind", "127.0.0.1", "--directory", site.path()});
    ASSERT_TRUE(http.waitForStarted(5000));
    bool up = false;
    for (int i = 0; i < 50 && !up; ++i) {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, 50712);
        up = probe.waitForConnected(200);
        if (!up) QThread::msleep(100);
    }
    ASSERT_TRUE(up) << "the HTTP server did not come up";
    Start(false);
    server.Send(PoolOfThree(2));
    const bool imported = Pump([&] { return PoolOfThreeSaved(); }, 20000);
    http.kill();
    http.waitForFinished(5000);
    ASSERT_TRUE(imported) << http.readAllStandardError().toStdString();
    EXPECT_EQ(Saved()->Fencers[2].CountryCode, "IRL");
}

}  // namespace
}  // namespace kaq::link::test
