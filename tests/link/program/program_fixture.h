#pragma once
// The program started offscreen with the link on from its saved status, against a fake
// tournament server on the loopback, and what the program tests drive it with: a network remote
// on the strip, a pool of three on show at the server, and readers of what the server received.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <optional>

#include "core/state_file.h"
#include "core/status_record.h"
#include "link/cyrano_link.h"
#include "link/cyrano_message.h"
#include "link/fake_cyrano_server.h"
#include "support/net_remote_stream.h"
#include "support/program_environment.h"
#include "support/virtual_display.h"
#include "support/x_input.h"

namespace kaq::link::test {

// How often the program a test starts sends an unanswered end, NEXT or PREV again: a check that
// one does not come again waits this long and a margin more.
inline int ResendMs() {
    return static_cast<int>(kaq::test::ProtocolMs(kResendMs));
}

class LinkProgramTest : public ::testing::Test {
protected:
    QTemporaryDir home;
    FakeCyranoServer server;
    QProcess program;
    bool allowRemotes = false;      // network remotes may control the strip
    bool serverOnLinkPort = false;  // the server's port is not set: the strip sends to its own port
    // The program draws on a virtual X display, not offscreen. The offscreen platform never gives
    // the keyboard back to a window shown again after it was hidden (it still counts it as the
    // focused one), so a sheet that comes up a second time would not take a remote's Enter.
    bool onDisplay = false;
    QProcess displayServer;
    QString display;

    void TearDown() override {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(5000);
        }
        displayServer.kill();
        displayServer.waitForFinished(5000);
    }

    // The server's port in the settings file, the link mode in the saved status, then the
    // program, waited for until its strip announces itself.
    void Start(bool protocol) {
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(server.Bound());
        if (!serverOnLinkPort) {
            QSettings settings(home.path() + "/.config/KAQ/kaq2 - tv.ini", QSettings::IniFormat);
            settings.setValue("Settings/CyranoServerPort", QString::number(server.Port()));
        }
        StatusFileContent saved;
        saved.Record.CyranoOn = true;
        saved.Record.CyranoProtocolOn = protocol;
        saved.Record.NetRemoteOn = allowRemotes;
        saved.CyranoMatches.resize(1);
        const QString data = home.path() + "/Documents/REZIRader/";
        ASSERT_TRUE(QDir().mkpath(data));
        ASSERT_TRUE(ReplaceFile(data + "status.kaq", EncodeStatusFile(saved)));
        if (allowRemotes) {
            ASSERT_TRUE(ReplaceFile(data + "remote.kaq",
                                    "0\r\n\"6E\"\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n#TRUE#\r\n"));
        }
        Launch();
    }

    // The program killed, then started again on the files it left.
    void KillAndLaunch() {
        program.kill();
        ASSERT_TRUE(program.waitForFinished(kaq::test::kPatienceMs)) << "the killed program did not end";
        Launch();
    }

    // xdotool on the program's display (a test that sets onDisplay): what it wrote, or nothing.
    std::optional<QString> Xdotool(const QStringList& args) const { return kaq::test::XdotoolOn(display, args); }
    // The program's visible window whose title matches `title`; empty if none is up now.
    QString WindowUp(const QString& title) const {
        return Xdotool(
                   {"search", "--all", "--onlyvisible", "--pid", QString::number(program.processId()), "--name", title})
            .value_or("")
            .section('\n', -1);
    }
    // The program's visible window whose title matches `title`, once it is up; empty if it never is.
    QString AwaitWindow(const QString& title) const {
        QString found;
        kaq::test::WaitFor([&] {
            found = WindowUp(title);
            return !found.isEmpty();
        });
        return found;
    }
    // Clicks `at` in `window` until `done`, the window raised first.
    bool ClickUntil(const QString& window, const QPoint& at, const std::function<bool()>& done) const {
        return kaq::test::RepeatUntil(
            [&] {
                Xdotool({"windowraise", window});
                Xdotool(
                    {"mousemove", "--window", window, QString::number(at.x()), QString::number(at.y()), "click", "1"});
            },
            done);
    }

    // The program on the files it finds (again after a kill), waited for until its strip
    // announces itself.
    void Launch() {
        QUdpSocket announcements;
        ASSERT_TRUE(announcements.bind(QHostAddress::LocalHost, 65534,
                                       QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint));
        if (onDisplay && display.isEmpty()) {
            const QString xvfb = QStandardPaths::findExecutable("Xvfb");
            ASSERT_FALSE(xvfb.isEmpty()) << "Xvfb is needed";
            display = kaq::test::StartVirtualDisplay(displayServer, xvfb,
                                                     {"-screen", "0", "1920x1080x24", "-nolisten", "tcp"});
            ASSERT_FALSE(display.isEmpty()) << "the virtual display did not start";
        }
        program.setProcessEnvironment(kaq::test::ProgramEnvironment(home.path(), "127.0.0.1", display));
        program.start(QCoreApplication::applicationDirPath() + "/kaq", {"--no-box"});
        ASSERT_TRUE(program.waitForStarted(kaq::test::kPatienceMs));
        bool up = false;
        kaq::test::WaitFor([&] {
            up = announcements.waitForReadyRead(200);
            return up || program.state() != QProcess::Running;
        });
        ASSERT_TRUE(up) << "the program did not come up (state " << program.state()
                        << "); the end of what it wrote: " << program.readAllStandardError().right(4000).toStdString();
    }
};

// A pool assignment on show at the server: match `n` of a pool of three fencers A, B and C, the
// match's state as the server gives it.
inline QByteArray PoolOfThree(int n, const QString& state = {}) {
    const QStringList pairs[] = {{"A", "B"}, {"C", "A"}, {"B", "C"}};
    const QStringList& p = pairs[n - 1];
    return Efp1({"DISP", "1", "C1", "1", "P3", QString::number(n), "", "", "3:00", "I", "E", "", state},
                {p[0], p[0] + " ANN", "GER", n == 1 ? "5" : "0", n == 1 ? "V" : "U"},
                {p[1], p[1] + " BOB", "ITA", n == 1 ? "2" : "0", n == 1 ? "D" : "U"});
}

inline QByteArray FixtureBytes(const char* name) {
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
    // The crash copy of the bout the program wrote last.
    std::optional<BoutStatusRecord> CrashCopy() const {
        const auto bytes = ReadWholeFile(Data() + "BoutStatus.kaq");
        return bytes ? DecodeBoutStatus(*bytes) : std::nullopt;
    }
    bool PoolOfThreeSaved() const {
        const auto s = Saved();
        return s && s->Record.FencerCount == 3 && s->Record.CompetitionMode == CompetitionMode::Pool;
    }
    // The server shows match 2 of the pool of three and answers each step with the match it
    // moves to, until the strip has the pool (at match 1, the first not fenced).
    void TakeUpThePoolOfThree(const QString& state = {}) {
        int at = 2;
        std::size_t seen = 0;
        server.Send(PoolOfThree(at, state));
        const bool imported = server.WaitFor([&] {
            for (; seen < server.received.size(); ++seen) {
                const QString command = server.Commands(seen).front();
                if (command != "PREV" && command != "NEXT") continue;
                at = command == "NEXT" ? std::min(at + 1, 3) : std::max(at - 1, 1);
                server.Send(PoolOfThree(at, state));
            }
            return PoolOfThreeSaved();
        });
        ASSERT_TRUE(imported) << program.readAllStandardError().toStdString();
    }
    // Lets this process's sockets work while the server listens for `ms` or until `done`.
    bool Pump(const std::function<bool()>& done, int ms = kaq::test::kPatienceMs) {
        return server.WaitFor(
            [&] {
                QCoreApplication::processEvents();
                return done();
            },
            ms);
    }
};

// A network remote that holds control of strip 1: it sends commands and keeps what the strip
// tells it of the clock and the scores.
class StripRemote {
public:
    bool Connect() {
        const bool connected = kaq::test::WaitFor([&] {
            socket_.abort();
            socket_.connectToHost(QHostAddress::LocalHost, 65535);
            return socket_.waitForConnected(500);
        });
        if (!connected) return false;
        return KeepControl();
    }
    // A remote keeps control only while it speaks: its authorisation again, answered. The strip
    // closes the connection of a controller silent for 10 s, which a test's wait for the strip can
    // outlast: a remote whose connection went connects again, as a real one does.
    bool KeepControl() {
        Send("RemoteAuth");
        if (Read([](const QByteArray& m) { return m == QByteArray("\x05Okay", 6); })) return true;
        return socket_.state() != QAbstractSocket::ConnectedState && Connect();
    }
    void Send(const QByteArray& command) {
        socket_.write("\x01" + command);
        socket_.waitForBytesWritten(2000);
    }
    // Asks the strip for everything it shows, read up to the scores that come after the names. The
    // answer opens with the status file's path; scores that come before it (the strip's refresh of
    // every remote, a change of the bout) are no answer, and its mode and names would still be to
    // come.
    bool AskForEverything() {
        socket_.write("\xFF");
        socket_.waitForBytesWritten(2000);
        bool answering = false;
        return Read([&](const QByteArray& m) {
            answering = answering || m[0] == 6;
            return answering && m[0] == 2;
        });
    }
    // Reads for up to `ms`, or until `wanted` takes a message or the connection is gone.
    bool Read(const std::function<bool(const QByteArray&)>& wanted, int ms = kaq::test::kPatienceMs) {
        QElapsedTimer t;
        t.start();
        do {
            if (socket_.bytesAvailable() > 0 || socket_.waitForReadyRead(5)) stream_ += socket_.readAll();
            const kaq::test::NetRemoteStream framed = kaq::test::FrameNetRemoteStream(stream_);
            stream_ = framed.rest;
            bool found = false;
            for (const QByteArray& m : framed.messages) {
                if (m[0] == 4) clocks << QString("%1:%2").arg(int(m[2])).arg(int(m[3]), 2, 10, QChar('0'));
                if (m[0] == 1) {
                    const QStringList texts = Texts(m, 5, 13);
                    leftName = texts.value(1).trimmed();
                    rightName = texts.value(7).trimmed();
                }
                if (m[0] == 6) mode = static_cast<unsigned char>(m[1]);
                if (m[0] == 2) {
                    leftScore = static_cast<unsigned char>(m[4]);
                    rightScore = static_cast<unsigned char>(m[5]);
                    clockRuns = (m[2] & 1) == 0;
                }
                if (wanted && wanted(m)) found = true;
            }
            if (found) return true;
        } while (t.elapsed() < ms && socket_.state() == QAbstractSocket::ConnectedState);
        return false;
    }
    // Enter (the remote's Go) on the pool sheet the import brought up is its Done: the sheet
    // hands the input back to the board.
    void CloseTheSheet() {
        Send("Go");
        Read({}, 1000);
    }
    // Sends `command` until `wanted` takes a message (test::RepeatUntil): a command that a sheet
    // over the board took is given again.
    bool SendUntil(const QByteArray& command, const std::function<bool(const QByteArray&)>& wanted) {
        return kaq::test::RepeatUntil([&] { Send(command); }, [&] { return Read(wanted, 0); });
    }
    // The strip's Next (the remote's "Score Sheet").
    void Next() { Send("Score Sheet"); }
    // The clock runs.
    bool StartClock() {
        return SendUntil("Go", [](const QByteArray& m) { return m[0] == 2 && (m[2] & 1) == 0; });
    }
    // The clock halted: a Go that came after the strip closed its sheet itself started it, and a
    // bout is not reset while its clock runs.
    bool HaltClock() {
        return !clockRuns || SendUntil("Go", [](const QByteArray& m) { return m[0] == 2 && (m[2] & 1) == 1; });
    }
    // One touch for the left fencer, waited for.
    bool TouchLeft() {
        const int expected = leftScore + 1;
        return SendUntil(
            "Left+", [&](const QByteArray& m) { return m[0] == 2 && static_cast<unsigned char>(m[4]) >= expected; });
    }
    // One touch for the right fencer, waited for.
    bool TouchRight() {
        const int expected = rightScore + 1;
        return SendUntil(
            "Right+", [&](const QByteArray& m) { return m[0] == 2 && static_cast<unsigned char>(m[5]) >= expected; });
    }

    QStringList clocks;  // the time of each clock message, "m:ss"
    QString leftName;    // the names on the board, as the strip last told them
    QString rightName;
    int mode = -1;  // the competition mode the strip last told (0 a single bout, 1 a pool, 2 a DE, 3 a team)
    int leftScore = 0;
    int rightScore = 0;
    bool clockRuns = false;

private:
    // The `count` texts (a 32-bit little-endian length, then the bytes) of message `m` from `at` on.
    static QStringList Texts(const QByteArray& m, qsizetype at, int count) {
        QStringList out;
        for (int i = 0; i < count && at + 4 <= m.size(); ++i) {
            quint32 n = 0;
            for (int b = 3; b >= 0; --b) n = n << 8 | static_cast<unsigned char>(m[at + b]);
            out << QString::fromLatin1(m.mid(at + 4, n));
            at += 4 + static_cast<qsizetype>(n);
        }
        return out;
    }

    QTcpSocket socket_;
    QByteArray stream_;
};

// The bout on the strip fenced 5-0 through a remote on the strip and ended by its Reset; `before`
// is where the server's record of the end starts (what the touches brought is taken in first).
inline void FenceTheBoutToItsEnd(FakeCyranoServer& server, StripRemote& remote, std::size_t& before) {
    ASSERT_TRUE(remote.Connect()) << "no network remote on strip 1";
    remote.CloseTheSheet();
    for (int touch = 0; touch < 5; ++touch) ASSERT_TRUE(remote.TouchLeft()) << "touch " << touch + 1;
    ASSERT_TRUE(remote.HaltClock());
    server.Listen(300);
    before = server.received.size();
    remote.Send("Reset");
}

// The messages with `command` received from `from` on, read back.
inline std::vector<CyranoRecord> Records(const FakeCyranoServer& server, const QString& command, std::size_t from = 0) {
    std::vector<CyranoRecord> out;
    for (std::size_t i = from; i < server.received.size(); ++i) {
        const Accepted a = AcceptDatagram(server.received[i]);
        if (a.Record && Field(*a.Record, H::Command) == command) out.push_back(*a.Record);
    }
    return out;
}

// Every message received from `from` on, a line each, for a failure's message.
inline std::string Texts(const FakeCyranoServer& server, std::size_t from) {
    std::string out;
    for (std::size_t i = from; i < server.received.size(); ++i) out += "\n  " + server.received[i].toStdString();
    return out;
}

// A field of each message received from `from` on whose command is `command`.
inline QStringList FieldOf(const FakeCyranoServer& server, const QString& command, int field, std::size_t from = 0) {
    QStringList out;
    for (std::size_t i = from; i < server.received.size(); ++i) {
        const QString text = QString::fromLatin1(server.received[i]);
        if (text.section('|', 2, 2) == command) out << text.section('|', field, field);
    }
    return out;
}

inline QStringList WithoutRepeats(const QStringList& list) {
    QStringList out;
    for (const QString& s : list)
        if (out.isEmpty() || out.last() != s) out << s;
    return out;
}

inline constexpr int kStopwatch = 10;
inline constexpr int kMatch = 7;
inline constexpr int kState = 14;

}  // namespace kaq::link::test
