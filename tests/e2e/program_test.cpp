// Starts build/bin/kaq under Xvfb, fences with real key presses (xdotool), kills it with
// SIGKILL and starts it again: the bout must come back as it stood. A network remote scores a
// touch, and the strip's announcement and the replay feed are heard on the loopback.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QUdpSocket>
#include <functional>
#include <optional>

#include "core/state_file.h"
#include "core/status_record.h"
#include "support/net_remote_stream.h"

namespace kaq {
namespace {

bool WaitFor(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        if (done()) return true;
        QThread::msleep(50);
    }
    return done();
}

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        xvfb_ = QStandardPaths::findExecutable("Xvfb");
        xdotool_ = QStandardPaths::findExecutable("xdotool");
        if (xvfb_.isEmpty() || xdotool_.isEmpty()) GTEST_SKIP() << "Xvfb and xdotool are needed";
        display_ = QString(":%1").arg(200 + getpid() % 500);
        server_.start(xvfb_, {display_, "-screen", "0", "1920x1080x24", "-nolisten", "tcp"});
        ASSERT_TRUE(server_.waitForStarted(5000));
        ASSERT_TRUE(WaitFor([&] { return Xdotool({"getdisplaygeometry"}).has_value(); }, 10000))
            << "the virtual display did not come up";
        dataFolder_ = home_.path() + "/Documents/REZIRader/";
    }

    void TearDown() override {
        for (QProcess* p : {&program_, &server_}) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
    }

    QProcessEnvironment Environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home_.path());
        env.insert("XDG_CONFIG_HOME", home_.path() + "/.config");
        env.remove("XDG_DOCUMENTS_DIR");
        env.insert("DISPLAY", display_);
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("SDL_AUDIODRIVER", "dummy");
        env.remove("WAYLAND_DISPLAY");
        return env;
    }

    std::optional<QString> Xdotool(const QStringList& args) const {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display_);
        p.setProcessEnvironment(env);
        p.start(xdotool_, args);
        if (!p.waitForFinished(5000) || p.exitCode() != 0) return std::nullopt;
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }

    // Starts the program and gives its scoreboard the keyboard. The splash and the backdrop come
    // up first and go again: only the window whose title names the strip is the scoreboard.
    // Under load the virtual display now and then refuses a new client for a moment after one
    // was killed; a start that ends on that is tried again.
    void StartProgram(QProcess& process) {
        QString window;
        std::string ended;
        for (int attempt = 0; attempt < 3 && window.isEmpty(); ++attempt) {
            process.setProcessEnvironment(Environment());
            process.start(QCoreApplication::applicationDirPath() + "/kaq", {"--no-box"});
            ASSERT_TRUE(process.waitForStarted(5000));
            WaitFor(
                [&] {
                    if (process.waitForFinished(0)) return true;
                    const auto found = Xdotool({"search", "--all", "--onlyvisible", "--pid",
                                                QString::number(process.processId()), "--name", "Strip"});
                    if (!found || found->isEmpty()) return false;
                    window = found->split('\n').last();
                    return true;
                },
                15000);
            if (!window.isEmpty() || process.state() != QProcess::NotRunning) break;
            ended = process.readAllStandardError().toStdString();
            if (ended.find("could not connect to display") == std::string::npos) break;
            QThread::msleep(500);
        }
        ASSERT_FALSE(window.isEmpty()) << "no scoreboard appeared; " << ended;
        ASSERT_TRUE(Xdotool({"windowfocus", "--sync", window}).has_value());
        QThread::msleep(500);
    }

    void Press(const QString& key) {
        ASSERT_TRUE(Xdotool({"key", key}).has_value());
        QThread::msleep(250);  // one press, then a quiet gap: two presses never form a combination
    }

    std::optional<BoutStatusRecord> Snapshot() const {
        const auto bytes = ReadWholeFile(dataFolder_ + "BoutStatus.kaq");
        if (!bytes) return std::nullopt;
        return DecodeBoutStatus(*bytes);
    }

    bool SnapshotShows(const QString& left, const QString& right) const {
        const auto s = Snapshot();
        return s && s->ScoreLeftText == left && s->ScoreRightText == right;
    }

    QTemporaryDir home_;
    QString xvfb_, xdotool_, display_, dataFolder_;
    QProcess server_, program_;
};

TEST_F(ProgramTest, ABoutScoredByKeysSurvivesAKill) {
    ASSERT_NO_FATAL_FAILURE(StartProgram(program_));
    Press("Right");
    Press("Right");
    Press("Left");
    Press("comma");  // yellow card to the left
    ASSERT_TRUE(WaitFor([&] { return SnapshotShows("1", "2"); }, 5000)) << "the touches did not score";
    EXPECT_EQ(Snapshot()->CardLeft, 1);

    // A second start while the first runs only brings the first forward.
    QProcess second;
    second.setProcessEnvironment(Environment());
    second.start(QCoreApplication::applicationDirPath() + "/kaq", {"--no-box"});
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(program_.state(), QProcess::Running);

    ::kill(static_cast<pid_t>(program_.processId()), SIGKILL);
    ASSERT_TRUE(program_.waitForFinished(5000));

    QProcess again;
    ASSERT_NO_FATAL_FAILURE(StartProgram(again));
    // One more touch: only a board that came back at 1-2 makes it 1-3.
    Press("Right");
    EXPECT_TRUE(WaitFor([&] { return SnapshotShows("1", "3"); }, 5000))
        << "the restarted program did not resume the bout";
    EXPECT_EQ(Snapshot()->CardLeft, 1);
    again.kill();
    again.waitForFinished(5000);
}

// A remote on the strip's port (strip 1: 65535) with network remotes allowed in remote.kaq: it
// asks for everything, takes control and scores a touch; the announcement (to port 65534) and
// the replay feed (to port 50101) reach receivers on the loopback.
TEST_F(ProgramTest, ANetworkRemoteScoresAndTheStripIsHeardOnTheNetwork) {
    ASSERT_TRUE(QDir().mkpath(dataFolder_));
    QFile remoteSettings(dataFolder_ + "remote.kaq");
    ASSERT_TRUE(remoteSettings.open(QIODevice::WriteOnly));
    remoteSettings.write("0\r\n\"6E\"\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n#TRUE#\r\n");
    remoteSettings.close();
    QUdpSocket announcement, replay;
    ASSERT_TRUE(announcement.bind(QHostAddress::LocalHost, 65534));
    ASSERT_TRUE(replay.bind(QHostAddress::LocalHost, 50101));

    ASSERT_NO_FATAL_FAILURE(StartProgram(program_));
    auto heard = [](QUdpSocket& socket, const std::function<bool(const QByteArray&)>& wanted) {
        return WaitFor(
            [&] {
                while (socket.hasPendingDatagrams()) {
                    QByteArray datagram(static_cast<int>(socket.pendingDatagramSize()), '\0');
                    socket.readDatagram(datagram.data(), datagram.size());
                    if (wanted(datagram)) return true;
                }
                return false;
            },
            15000);
    };
    EXPECT_TRUE(heard(announcement, [&](const QByteArray& d) { return d == "++" + dataFolder_.toLatin1(); }));
    EXPECT_TRUE(heard(replay, [](const QByteArray& d) { return d.startsWith('\x01') && d.endsWith('\x04'); }));

    // The listener comes with the announcement's second tick.
    QTcpSocket remote;
    ASSERT_TRUE(WaitFor(
        [&] {
            remote.abort();
            remote.connectToHost(QHostAddress::LocalHost, 65535);
            return remote.waitForConnected(500);
        },
        20000));
    QByteArray stream;
    // The messages up to and including the first that `wanted` takes; none when it never comes.
    auto upTo = [&](const std::function<bool(const QByteArray&)>& wanted) {
        std::vector<QByteArray> got;
        WaitFor(
            [&] {
                if (remote.waitForReadyRead(100)) stream += remote.readAll();
                const test::NetRemoteStream framed = test::FrameNetRemoteStream(stream);
                qsizetype used = 0;
                for (const QByteArray& m : framed.messages) {
                    used += m.size();
                    if (!wanted(m)) continue;
                    got.assign(framed.messages.begin(), framed.messages.begin() + (&m - framed.messages.data()) + 1);
                    stream.remove(0, used);
                    return true;
                }
                return false;
            },
            10000);
        return got;
    };

    remote.write("\xFF");
    const auto everything = upTo([](const QByteArray& m) { return m[0] == 8; });
    std::vector<int> types;
    for (const QByteArray& m : everything) types.push_back(m[0]);
    EXPECT_EQ(types, (std::vector<int>{6, 1, 2, 3, 4, 8}));

    remote.write("\x01RemoteAuth");
    const auto reply = upTo([](const QByteArray& m) { return m[0] == 5; });
    ASSERT_FALSE(reply.empty());
    EXPECT_EQ(reply.back(), QByteArray("\x05Okay", 6));

    remote.write("\x01Left+");
    const auto scores = upTo([](const QByteArray& m) { return m[0] == 2 && m[4] == 1; });
    ASSERT_FALSE(scores.empty()) << "no scores message with the left fencer's touch";
    EXPECT_EQ(scores.back()[5], 0);
    EXPECT_EQ(scores.back()[9], 5) << "a touch given to the left fencer";
    EXPECT_TRUE(WaitFor([&] { return SnapshotShows("1", "0"); }, 5000));
}

}  // namespace
}  // namespace kaq
