// The program started offscreen with the link on from its saved status, against a fake
// tournament server on the loopback: what it answers, what it refuses, and how it walks the
// server through a pool.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include "core/state_file.h"
#include "core/status_record.h"
#include "link/fake_cyrano_server.h"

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

}  // namespace
}  // namespace kaq::link::test
