// The program started offscreen with the link on from its saved status, against a fake
// tournament server on the loopback: what it answers, what it refuses, and how it walks the
// server through a pool.
#include <QTcpServer>

#include "link/cyrano_link.h"
#include "link/ft_reply.h"
#include "link/program/program_fixture.h"
#include "support/port_probe.h"

namespace kaq::link::test {
namespace {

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
    ASSERT_TRUE(server.WaitFor([&] { return server.Count("NEXT") == 1; }))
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
    ASSERT_TRUE(server.WaitFor([&] {
        for (; seen < server.received.size(); ++seen) {
            const QString command = server.Commands(seen).front();
            if (command != "PREV" && command != "NEXT") continue;
            steps << command;
            if (++requests == 3) continue;  // lost on the way
            at = command == "NEXT" ? std::min(at + 1, 3) : std::max(at - 1, 1);
            server.Send(match(at));
        }
        return steps.size() >= 9;
    })) << steps.join(',').toStdString();
    EXPECT_EQ(steps.join(','), "PREV,PREV,NEXT,NEXT,NEXT,NEXT,PREV,PREV,PREV");
    // Answered: nothing waits any more.
    const std::size_t quiet = server.received.size();
    server.Listen(ResendMs() + 1500);
    EXPECT_EQ(server.Count("PREV", quiet) + server.Count("NEXT", quiet), 0);
}

// No FencingTime service: the walk collects the pool and the import puts the pool of three on
// the sheet; answered, the strip sends no further step.
TEST_F(FencingTimeProgramTest, APoolWalkEndsWithThePoolOfThree) {
    Start(false);
    ASSERT_NO_FATAL_FAILURE(TakeUpThePoolOfThree());
    const auto s = Saved();
    // Numbered as the installed order of three has them; each id once.
    QStringList ids;
    for (int i = 0; i < 3; ++i) ids << s->Fencers[i].FTFencerID;
    ids.sort();
    EXPECT_EQ(ids, (QStringList{"A", "B", "C"}));
    EXPECT_EQ(s->Pool.BoutResults[1].RightWon, -1);
    const std::size_t quiet = server.received.size();
    server.Listen(ResendMs() + 1500);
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
    ASSERT_TRUE(Pump([&] {
        if (!peer && service.hasPendingConnections()) peer = service.nextPendingConnection();
        if (peer) request += peer->readAll();
        return request.contains("\r\n\r\n");
    }));
    EXPECT_EQ(request, EventRequest("C1", "1", "3", "127.0.0.1"));
    const QByteArray reply = FixtureBytes("reply_pool.txt");
    const qsizetype end = reply.indexOf("MessageEnd");
    for (const QByteArray& piece : {reply.left(60), reply.mid(60, end + 5 - 60), reply.mid(end + 5)}) {
        peer->write(piece);
        peer->flush();
        Pump([] { return false; }, 150);
    }
    ASSERT_TRUE(Pump([&] { return PoolOfThreeSaved(); }));
    EXPECT_TRUE(Pump([&] { return peer->state() == QAbstractSocket::UnconnectedState; }));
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
        ASSERT_TRUE(Pump([&] {
            if (!peer && service.hasPendingConnections()) peer = service.nextPendingConnection();
            return peer && peer->bytesAvailable() > 0;
        }));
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
    ASSERT_TRUE(http.waitForStarted(kaq::test::kPatienceMs));
    ASSERT_TRUE(kaq::test::WaitFor([] { return kaq::test::SomethingListensOn(50712); }))
        << "the HTTP server did not come up";
    Start(false);
    server.Send(PoolOfThree(2));
    // Each look takes one reading of the file and the checks use that same reading: the strip
    // saves again after the import, and the file is never missing in between.
    std::optional<StatusFileContent> saved;
    bool everMissing = false;
    const bool imported = Pump([&] {
        saved = Saved();
        everMissing = everMissing || !saved;
        return saved && saved->Record.FencerCount == 3 && saved->Record.CompetitionMode == CompetitionMode::Pool;
    });
    http.kill();
    http.waitForFinished(5000);
    ASSERT_TRUE(imported) << http.readAllStandardError().toStdString();
    EXPECT_EQ(saved->Fencers[2].CountryCode, "IRL");
    // The file stays whole after the import's last save too.
    Pump(
        [&] {
            const auto now = Saved();
            everMissing = everMissing || !now;
            return false;
        },
        1500);
    EXPECT_FALSE(everMissing);
    const auto last = Saved();
    ASSERT_TRUE(last);
    EXPECT_EQ(last->Fencers[2].CountryCode, "IRL");
}

// The pool's bout on the strip and its clock run by a remote: each time the clock shown changes,
// an INFO with that time follows, and none between.
TEST_F(FencingTimeProgramTest, AnInfoFollowsEachDisplayedClockChange) {
    allowRemotes = true;
    Start(false);
    ASSERT_NO_FATAL_FAILURE(TakeUpThePoolOfThree());
    StripRemote remote;
    ASSERT_TRUE(remote.Connect()) << "no network remote on strip 1";
    remote.CloseTheSheet();
    server.Listen(300);
    const qsizetype from = remote.clocks.size();
    const std::size_t before = server.received.size();
    ASSERT_TRUE(remote.StartClock()) << "the clock did not start";
    // The clock runs at least 3.5 s: the time shown changes at least three times.
    remote.Read({}, 3500);
    remote.Send("Go");
    ASSERT_TRUE(remote.Read([](const QByteArray& m) { return m[0] == 2 && (m[2] & 1) != 0; }))
        << "the clock did not halt";

    // The changes: every time shown after the assignment's 3:00. Whether the start repeats the
    // standing 3:00 to the remote or the server is not a change.
    QStringList shown = WithoutRepeats(remote.clocks.mid(from));
    shown.removeAll("3:00");
    QStringList reported;
    const auto reportedNow = [&] {
        reported = WithoutRepeats(FieldOf(server, "INFO", kStopwatch, before));
        reported.removeAll("3:00");
        return reported;
    };
    // The INFOs follow the changes: up to the time the clock halted at.
    server.WaitFor([&] { return !shown.isEmpty() && reportedNow().contains(shown.last()); });
    // A repeat of the halt's time may follow it.
    server.Listen(1000);
    reportedNow();
    ASSERT_GE(shown.size(), 3) << shown.join(',').toStdString();
    EXPECT_EQ(reported, shown) << "reported " << reported.join(',').toStdString() << "; shown "
                               << shown.join(',').toStdString();
    // Each INFO is sent once for its time, and the halt's INFO repeats the time it halted at.
    QStringList all = FieldOf(server, "INFO", kStopwatch, before);
    all.removeAll("3:00");
    EXPECT_LE(all.size(), shown.size() + 1) << all.join(',').toStdString();
}

// The end of the pool's bout is reported and the strip steps the server to its next match at
// once: the end message and the NEXT both arrive, each is sent again while unanswered, and each
// stops once its own answer came.
TEST_F(FencingTimeProgramTest, AnEndMessageAndANextBeforeItsAckBothArrive) {
    allowRemotes = true;
    Start(false);
    ASSERT_NO_FATAL_FAILURE(TakeUpThePoolOfThree());
    StripRemote remote;
    std::size_t before = 0;
    ASSERT_NO_FATAL_FAILURE(FenceTheBoutToItsEnd(server, remote, before));
    ASSERT_TRUE(server.WaitFor([&] { return server.Count("NEXT", before) >= 1; }))
        << server.Commands(before).join(',').toStdString();
    const QStringList ended = FieldOf(server, "INFO", kState, before);
    ASSERT_TRUE(ended.contains("E")) << ended.join(',').toStdString();
    // The end message of match 2 went first, the NEXT after it.
    std::size_t endAt = 0, nextAt = 0;
    for (std::size_t i = before; i < server.received.size(); ++i) {
        const QString text = QString::fromLatin1(server.received[i]);
        if (!endAt && text.section('|', 2, 2) == "INFO" && text.section('|', kState, kState) == "E") {
            endAt = i;
            EXPECT_EQ(text.section('|', kMatch, kMatch), "2");
            EXPECT_EQ(text.section('|', 0, -1).count("|%|"), 3);
        }
        if (!nextAt && text.section('|', 2, 2) == "NEXT") nextAt = i;
    }
    EXPECT_LT(endAt, nextAt);

    // No answer: both come again.
    const std::size_t unanswered = server.received.size();
    EXPECT_TRUE(server.WaitFor([&] {
        return FieldOf(server, "INFO", kState, unanswered).count("E") >= 1 && server.Count("NEXT", unanswered) >= 1;
    })) << server.Commands(unanswered).join(',').toStdString();

    // The ACK releases the end message only: while the NEXT comes again three times, the end
    // message comes once more at most (when it fell due before the ACK was read).
    const std::size_t acked = server.received.size();
    server.Send(Efp1({"ACK", "1", "C1", "1", "P3", "2"}));
    EXPECT_TRUE(server.WaitFor([&] { return server.Count("NEXT", acked) >= 3; }))
        << server.Commands(acked).join(',').toStdString();
    EXPECT_LE(FieldOf(server, "INFO", kState, acked).count("E"), 1);
    // The DISP of match 3 releases the NEXT: the one due before the DISP was read at most, then
    // nothing again.
    const std::size_t answered = server.received.size();
    server.Send(PoolOfThree(3));
    server.Listen(ResendMs() + 1500);
    EXPECT_EQ(FieldOf(server, "INFO", kState, answered).count("E"), 0);
    EXPECT_LE(server.Count("NEXT", answered) + server.Count("PREV", answered), 1)
        << server.Commands(answered).join(',').toStdString();
    EXPECT_EQ(program.state(), QProcess::Running);
}

// A single bout taken straight from the server's DISPs: after each, the bout on the board and
// saved has the server's clock, scores, weapon, priority and cards.
TEST_F(FencingTimeProgramTest, ASingleBoutTakesTheServersValuesFromEachDisp) {
    struct Case {
        QByteArray disp;
        int timeLeftMs;
        QString clock, right, left;
        bool priorityLeft, priorityRight;
        int cardLeft, cardRight;
    };
    const Case cases[] = {
        {"|EFP1|DISP|5|EVT1|3|T16|12|1|11:00|2:05|I|S|L|H|R17|SMITH John|USA|%|"
         "201|DOE Jane|FRA|4|U|1|1|0|0|0|N|%|202|ROE Ann|GER|3|U|0|0|0|0|0|N|%|",
         125000, "2:05", "4", "3", true, false, 0, 2},
        // A later DISP: the right fencer scored and holds priority now, the left got a yellow card.
        {"|EFP1|DISP|5|EVT1|3|T16|12|1|11:00|1:10|I|S|R|H|R17|SMITH John|USA|%|"
         "201|DOE Jane|FRA|5|U|1|1|0|0|0|N|%|202|ROE Ann|GER|3|U|1|0|0|0|0|N|%|",
         70000, "1:10", "5", "3", false, true, 1, 2},
    };
    Start(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clock.toStdString());
        server.Send(c.disp);
        const auto taken = [&] {
            const auto s = Saved();
            return s && s->Record.CompetitionMode == CompetitionMode::DirectElimination &&
                   s->Record.TimeLeftMs == c.timeLeftMs;
        };
        ASSERT_TRUE(server.WaitFor(taken))
            << "saved: " << (Saved() ? Saved()->Record.TimeLeftMs : -1) << " ms; last sent "
            << (server.received.empty() ? std::string() : server.received.back().toStdString());
        const StatusRecord saved = Saved()->Record;
        EXPECT_EQ(saved.ScoreRightText, c.right);
        EXPECT_EQ(saved.ScoreLeftText, c.left);
        EXPECT_EQ(saved.Weapon, Weapon::Sabre);
        EXPECT_EQ(saved.PriorityLeft, c.priorityLeft);
        EXPECT_EQ(saved.PriorityRight, c.priorityRight);
        EXPECT_EQ(saved.CardLeft, c.cardLeft);
        EXPECT_EQ(saved.CardRight, c.cardRight);
    }
    EXPECT_EQ(program.state(), QProcess::Running);
}

// A server on this machine at the link's own port 50100. Once it has gone and the strip has
// fallen silent ("Off"), what the strip reports comes back to its own socket: the strip must not
// take its own report as the server's, which would put it back to waiting and hold every
// further report back from a server that comes back.
TEST_F(FencingTimeProgramTest, TheStripsOwnReportsComingBackAreNotTheServer) {
    allowRemotes = true;
    serverOnLinkPort = true;
    Start(false);
    const auto onLinkPort = [](QUdpSocket& socket) {
        return socket.bind(QHostAddress::LocalHost, 50100, QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint);
    };
    {
        QUdpSocket local;
        ASSERT_TRUE(onLinkPort(local));
        const QByteArray hello = Efp1({"HELLO", "1"});
        ASSERT_EQ(local.writeDatagram(hello, QHostAddress("127.0.0.2"), 50100), hello.size());
        server.Listen(1000);
    }
    QStringList commands;
    const auto reportedTo = [&](QUdpSocket& socket) {
        return [&] {
            while (socket.hasPendingDatagrams())
                commands << QString::fromLatin1(socket.receiveDatagram().data()).section('|', 2, 2);
            return commands.contains("INFO");
        };
    };
    // Silent past the 41 s watchdog (as the program runs it): the link is off, and a touch reports
    // to where the server was. The watchdog counts from the strip's taking of the HELLO, which a
    // slow start puts later than its sending: touched again until a report comes.
    server.Listen(static_cast<int>(kaq::test::ProtocolMs(kSilentOffMs)) + 2000);
    StripRemote remote;
    ASSERT_TRUE(remote.Connect()) << "no network remote on strip 1";
    {
        QUdpSocket watch;
        ASSERT_TRUE(onLinkPort(watch));
        ASSERT_TRUE(kaq::test::RepeatUntil([&] { remote.TouchLeft(); }, reportedTo(watch)))
            << "the link never went off: " << commands.join(',').toStdString();
    }
    // This touch's report comes back to the strip's own socket.
    ASSERT_TRUE(remote.TouchLeft());
    server.Listen(1000);

    commands.clear();
    QUdpSocket back;
    ASSERT_TRUE(onLinkPort(back));
    ASSERT_TRUE(remote.TouchLeft());
    server.WaitFor(reportedTo(back));
    EXPECT_TRUE(commands.contains("INFO"))
        << "the report of the touch after its own came back was held back: " << commands.join(',').toStdString();
    EXPECT_EQ(program.state(), QProcess::Running);
}

}  // namespace
}  // namespace kaq::link::test
