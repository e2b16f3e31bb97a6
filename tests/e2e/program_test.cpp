// Starts build/bin/kaq under Xvfb, fences with real key presses (xdotool), kills it with
// SIGKILL and starts it again: the bout must come back as it stood. On a small screen, watches
// the start itself: the splash in front, then only the board (and the black backdrop when it
// is asked for). A network remote scores a touch, and the strip's announcement and the replay
// feed are heard on the loopback.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLayout>
#include <QNetworkDatagram>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QUdpSocket>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "board/remote_endpoint.h"
#include "competition/fencer_entry_window.h"
#include "competition/sheet_dispatcher.h"
#include "core/competition_sheets.h"
#include "core/data_folder.h"
#include "core/provider.h"
#include "core/state_file.h"
#include "core/status_record.h"
#include "core/status_store.h"
#include "elimination/team_mode_sheet.h"
#include "engine/bout_data.h"
#include "engine/bout_reset.h"
#include "engine/status_files.h"
#include "input/key_poll.h"
#include "input/remote_command_notice.h"
#include "link/fake_cyrano_server.h"
#include "pool/pool_progress.h"
#include "pool/sheet_layout.h"
#include "settings/competition_format.h"
#include "stack_history.h"
#include "support/de_sheet_controls.h"
#include "support/net_remote_stream.h"
#include "support/program_environment.h"
#include "support/virtual_display.h"
#include "support/wait_for.h"

namespace kaq {
namespace {

using test::WaitFor;

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        xvfb_ = QStandardPaths::findExecutable("Xvfb");
        xdotool_ = QStandardPaths::findExecutable("xdotool");
        if (xvfb_.isEmpty() || xdotool_.isEmpty()) GTEST_SKIP() << "Xvfb and xdotool are needed";
        // A white root, so that what no window covers is told from the black backdrop.
        display_ =
            test::StartVirtualDisplay(server_, xvfb_, {"-screen", "0", Screen() + "x24", "-nolisten", "tcp", "-wr"});
        ASSERT_FALSE(display_.isEmpty()) << "the virtual display did not start";
        ASSERT_TRUE(WaitFor([&] { return Xdotool({"getdisplaygeometry"}).has_value(); }))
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
        QProcessEnvironment env = test::ProgramEnvironment(home_.path(), "127.0.0.1", display_, protocolPercent_);
        if (!pathFirst_.isEmpty()) env.insert("PATH", pathFirst_ + ":" + env.value("PATH"));
        if (announcementMs_ > 0) env.insert("KAQ_ANNOUNCEMENT_MS", QString::number(announcementMs_));
        return env;
    }

    virtual QString Screen() const { return "1920x1080"; }

    // Starts the program with no scoring box and waits for nothing it shows: a remote's test
    // calls the strip while it still starts.
    void LaunchWithoutWaiting() {
        program_.setProcessEnvironment(Environment());
        program_.start(QCoreApplication::applicationDirPath() + "/kaq", {"--no-box"});
        ASSERT_TRUE(program_.waitForStarted(test::kPatienceMs));
    }

    // What an X client run on the virtual display writes, or nothing when it fails.
    std::optional<QByteArray> Tool(const QString& program, const QStringList& args) const {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display_);
        p.setProcessEnvironment(env);
        p.start(program, args);
        if (!p.waitForFinished(test::kPatienceMs) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            return std::nullopt;
        return p.readAllStandardOutput();
    }

    std::optional<QString> Xdotool(const QStringList& args) const {
        const auto out = Tool(xdotool_, args);
        if (!out) return std::nullopt;
        return QString::fromUtf8(*out).trimmed();
    }

    // The visible window named `name`, once it is up (empty when it never comes).
    QString Shown(const QString& name) const {
        QString window;
        WaitFor([&] {
            window = Xdotool({"search", "--onlyvisible", "--name", name}).value_or("");
            return !window.isEmpty();
        });
        return window.split('\n').last();
    }

    // Starts the program and gives its scoreboard the keyboard. The splash and the backdrop come
    // up first and go again: only the window whose title names the strip is the scoreboard.
    // Under load the virtual display now and then refuses a new client for a moment after one
    // was killed; a start that ends on that is tried again. `whileStarting` looks at the screen
    // between the looks for the scoreboard.
    void StartProgram(QProcess& process, const std::function<void()>& whileStarting = {}) {
        QString& window = window_;
        window.clear();
        std::string ended;
        for (int attempt = 0; attempt < 3 && window.isEmpty(); ++attempt) {
            process.setProcessEnvironment(Environment());
            process.start(QCoreApplication::applicationDirPath() + "/kaq", {"--no-box"});
            ASSERT_TRUE(process.waitForStarted(test::kPatienceMs));
            WaitFor([&] {
                if (process.waitForFinished(0)) return true;
                if (whileStarting) whileStarting();
                const auto found = Xdotool({"search", "--all", "--onlyvisible", "--pid",
                                            QString::number(process.processId()), "--name", "Strip"});
                if (!found || found->isEmpty()) return false;
                window = found->split('\n').last();
                return true;
            });
            if (!window.isEmpty() || process.state() != QProcess::NotRunning) break;
            ended = process.readAllStandardError().toStdString();
            if (ended.find("could not connect to display") == std::string::npos) break;
            QThread::msleep(500);
        }
        ASSERT_FALSE(window.isEmpty()) << "no scoreboard appeared; " << ended;
        board_ = window.toULongLong();
        ASSERT_TRUE(Xdotool({"windowfocus", "--sync", window}).has_value());
    }

    void Press(const QString& key) {
        ASSERT_TRUE(Xdotool({"key", key}).has_value());
        QThread::msleep(250);  // one press, then a quiet gap: two presses never form a combination
    }

    // Presses `key` until `done`: for a key the window may not take yet (the board takes the
    // keys a moment after a sheet goes), and whose repeat does no harm once `done` holds.
    bool PressUntil(const QString& key, const std::function<bool()>& done) {
        return test::RepeatUntil([&] { Xdotool({"key", key}); }, done);
    }

    // Presses `key` on the board until its snapshot shows `left`-`right`, each press waited for
    // before the next: two presses the program sees in one pass would count as one touch.
    bool ScoreTo(const QString& key, int left, int right) {
        for (;;) {
            const auto s = Snapshot();
            const int nowLeft = s ? s->ScoreLeftText.toInt() : 0, nowRight = s ? s->ScoreRightText.toInt() : 0;
            if (nowLeft == left && nowRight == right) return true;
            if (nowLeft > left || nowRight > right) {
                ADD_FAILURE() << "the board went past " << left << "-" << right << " to " << nowLeft << "-" << nowRight;
                return false;
            }
            const bool counted = PressUntil(key, [&] {
                const auto after = Snapshot();
                return after && (after->ScoreLeftText.toInt() != nowLeft || after->ScoreRightText.toInt() != nowRight);
            });
            if (!counted) return false;
        }
    }

    // A left click at `at` in `window`, then a quiet gap.
    void Click(const QString& window, QPoint at) {
        ASSERT_TRUE(
            Xdotool({"mousemove", "--window", window, QString::number(at.x()), QString::number(at.y()), "click", "1"})
                .has_value());
        QThread::msleep(250);
    }

    std::optional<BoutStatusRecord> Snapshot() const {
        const auto bytes = ReadWholeFile(dataFolder_ + "BoutStatus.kaq");
        if (!bytes) return std::nullopt;
        return DecodeBoutStatus(*bytes);
    }

    std::optional<StatusFileContent> Status() const {
        const auto bytes = ReadWholeFile(dataFolder_ + "status.kaq");
        if (!bytes) return std::nullopt;
        return DecodeStatusFile(*bytes);
    }

    bool SnapshotShows(const QString& left, const QString& right) const {
        const auto s = Snapshot();
        return s && s->ScoreLeftText == left && s->ScoreRightText == right;
    }

    // The scoreboard's title, as the window system has it.
    QString Title() const { return Xdotool({"getwindowname", window_}).value_or(QString()); }

    QTemporaryDir home_;
    QString xvfb_, xdotool_, display_, dataFolder_, window_;
    QString pathFirst_;       // a folder searched for programs before the usual ones
    int announcementMs_ = 0;  // another period of the strip's announcement than the tests' own
    int protocolPercent_ = test::ProgramProtocolPercent();  // the share of their length its protocol timers run at
    QProcess server_, program_;
    quint64 board_ = 0;  // the scoreboard's window, once started
};

TEST_F(ProgramTest, ABoutScoredByKeysSurvivesAKill) {
    ASSERT_NO_FATAL_FAILURE(StartProgram(program_));
    ASSERT_TRUE(ScoreTo("Right", 0, 2) && ScoreTo("Left", 1, 2)) << "the touches did not score";
    ASSERT_TRUE(PressUntil("comma", [&] { return Snapshot()->CardLeft == 1; })) << "no yellow card to the left";

    // A second start while the first runs only brings the first forward.
    QProcess second;
    second.setProcessEnvironment(Environment());
    second.start(QCoreApplication::applicationDirPath() + "/kaq", {"--no-box"});
    ASSERT_TRUE(second.waitForFinished(test::kPatienceMs));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(program_.state(), QProcess::Running);

    ::kill(static_cast<pid_t>(program_.processId()), SIGKILL);
    ASSERT_TRUE(program_.waitForFinished(test::kPatienceMs));

    QProcess again;
    ASSERT_NO_FATAL_FAILURE(StartProgram(again));
    // One more touch: only a board that came back at 1-2 makes it 1-3.
    EXPECT_TRUE(ScoreTo("Right", 1, 3)) << "the restarted program did not resume the bout";
    EXPECT_EQ(Snapshot()->CardLeft, 1);
    again.kill();
    again.waitForFinished(5000);
}

// The status is saved at bout boundaries, the crash copy at every touch: which of the two a start
// takes is told by what the program wrote in them. A clock set back during the bout (a time
// server correcting it) dates the crash copy before the status, and the bout still comes back.
TEST_F(ProgramTest, ACrashCopyDatedBeforeTheStatusStillBringsTheBoutBack) {
    ASSERT_NO_FATAL_FAILURE(StartProgram(program_));
    ASSERT_TRUE(ScoreTo("Right", 0, 2) && ScoreTo("Left", 1, 2)) << "the touches did not score";
    ::kill(static_cast<pid_t>(program_.processId()), SIGKILL);
    ASSERT_TRUE(program_.waitForFinished(test::kPatienceMs));

    const QDateTime statusSaved = QFileInfo(dataFolder_ + "status.kaq").lastModified();
    ASSERT_TRUE(statusSaved.isValid()) << "the program left no status";
    QFile copy(dataFolder_ + "BoutStatus.kaq");
    ASSERT_TRUE(copy.open(QIODevice::ReadWrite)) << "the program left no crash copy";
    ASSERT_TRUE(copy.setFileTime(statusSaved.addSecs(-10), QFileDevice::FileModificationTime));
    copy.close();

    QProcess again;
    ASSERT_NO_FATAL_FAILURE(StartProgram(again));
    // One more touch: only a board that came back at 1-2 makes it 1-3.
    EXPECT_TRUE(ScoreTo("Right", 1, 3)) << "the restarted board did not come back at 1-2";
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
        return WaitFor([&] {
            while (socket.hasPendingDatagrams()) {
                QByteArray datagram(static_cast<int>(socket.pendingDatagramSize()), '\0');
                socket.readDatagram(datagram.data(), datagram.size());
                if (wanted(datagram)) return true;
            }
            return false;
        });
    };
    EXPECT_TRUE(heard(announcement, [&](const QByteArray& d) { return d == "++" + dataFolder_.toLatin1(); }));
    EXPECT_TRUE(heard(replay, [](const QByteArray& d) { return d.startsWith('\x01') && d.endsWith('\x04'); }));

    // The listener comes with the announcement's second tick.
    QTcpSocket remote;
    ASSERT_TRUE(WaitFor([&] {
        remote.abort();
        remote.connectToHost(QHostAddress::LocalHost, 65535);
        return remote.waitForConnected(500);
    }));
    QByteArray stream;
    // The messages up to and including the first that `wanted` takes; none when it never comes.
    auto upTo = [&](const std::function<bool(const QByteArray&)>& wanted) {
        std::vector<QByteArray> got;
        WaitFor([&] {
            // The events the wait lets run may already have read what came into the socket:
            // take it whether or not more arrives now.
            remote.waitForReadyRead(100);
            stream += remote.readAll();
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
        });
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
    EXPECT_TRUE(WaitFor([&] { return SnapshotShows("1", "0"); }));
}

// The start on a 1280 x 720 screen, where the board (the 1024 x 600 layout) leaves the screen's
// edges free.
class SmallScreenProgramTest : public ProgramTest {
protected:
    QString Screen() const override { return "1280x720"; }

    struct Window {
        quint64 id;
        QString name;
        QRect geometry;
    };
    // The program's mapped windows, the top-most first.
    std::vector<Window> ShownWindows() const {
        std::vector<Window> shown;
        const auto visible =
            Xdotool({"search", "--onlyvisible", "--pid", QString::number(program_.processId()), "--name", ""});
        const auto tree = Tool("xwininfo", {"-root", "-children"});
        if (!visible || !tree) return shown;
        const QStringList ids = visible->split('\n', Qt::SkipEmptyParts);
        // xwininfo lists the root's children from the top of the stack down:
        //      0x200006 " ": ("kaq" "kaq")  1280x720+0+0  +0+0
        static const QRegularExpression line(R"re(^\s+(0x[0-9a-f]+) "(.*)": \(.*\)\s+(\d+)x(\d+)\+(-?\d+)\+(-?\d+))re");
        for (const QString& text : QString::fromUtf8(*tree).split('\n')) {
            const auto m = line.match(text);
            if (!m.hasMatch()) continue;
            const quint64 id = m.captured(1).toULongLong(nullptr, 16);
            if (!ids.contains(QString::number(id))) continue;
            shown.push_back(
                {id, m.captured(2),
                 QRect(m.captured(5).toInt(), m.captured(6).toInt(), m.captured(3).toInt(), m.captured(4).toInt())});
        }
        return shown;
    }
    std::optional<QImage> Screenshot() const {
        const auto png = Tool("import", {"-window", "root", "png:-"});
        if (!png) return std::nullopt;
        QImage image;
        if (!image.loadFromData(*png, "PNG")) return std::nullopt;
        return image.convertToFormat(QImage::Format_RGB32);
    }
    // What of the screen is not black: the splash picture while the backdrop is in front.
    static QRect Lit(const QImage& image) {
        QRect lit;
        for (int y = 0; y < image.height(); y += 2)
            for (int x = 0; x < image.width(); x += 2)
                if (qGray(image.pixel(x, y)) > 40) lit |= QRect(x, y, 1, 1);
        return lit;
    }
};

TEST_F(SmallScreenProgramTest, TheSplashIsInFrontThenOnlyTheBoardOrTheBlackBackdropIsSeen) {
    ASSERT_TRUE(QStandardPaths::findExecutable("import").size() && QStandardPaths::findExecutable("xwininfo").size());
    // The splash for its whole 3 s: the looks see it shrink.
    protocolPercent_ = 100;
    const QPoint corners[] = {{0, 0}, {1279, 0}, {0, 719}, {1279, 719}};
    // The display may refuse a new client for a moment, as it does after one was killed.
    std::unique_ptr<test::StackHistory> stack;
    ASSERT_TRUE(WaitFor([&] {
        stack = std::make_unique<test::StackHistory>(display_);
        return stack->Connected();
    })) << "no history of the display's windows";
    // A window's caption as the window system has it, spaces and all.
    const auto caption = [&](quint64 window) {
        return QString::fromUtf8(Tool(xdotool_, {"getwindowname", QString::number(window)}).value_or("?\n")).chopped(1);
    };
    for (const bool black : {false, true}) {
        SCOPED_TRACE(black ? "Black Background ticked" : "Black Background unticked");
        if (black) {
            // Line 10 of the start-up defaults is "Black Background".
            QDir().mkpath(dataFolder_);
            QFile defaults(dataFolder_ + "defaults.kaq");
            ASSERT_TRUE(defaults.open(QIODevice::WriteOnly));
            for (const char* line : {"5", "3", "180", "Foil", "0", "3 Periods", "Relay", "0", "1", "1"})
                defaults.write('"' + QByteArray(line) + "\"\r\n");
        }

        const std::size_t before = stack->Fronts().size();
        // While the program starts: each time a look finds the backdrop the top-most window, the
        // size of the picture on it.
        std::vector<QRect> splash;
        ASSERT_NO_FATAL_FAILURE(StartProgram(program_, [&] {
            auto top = ShownWindows();
            if (top.empty() || top.front().name != " ") return;
            const auto shot = Screenshot();
            top = ShownWindows();
            if (!shot || top.empty() || top.front().name != " ") return;
            EXPECT_EQ(top.front().geometry, QRect(0, 0, 1280, 720)) << "the backdrop covers the screen";
            const QRect lit = Lit(*shot);
            if (!lit.isEmpty()) splash.push_back(lit);
        }));
        // The windows in front in turn during this start: first the backdrop over the whole
        // screen, the board in front last.
        const auto& all = stack->Fronts();
        const std::vector<test::StackHistory::Front> fronts(all.begin() + static_cast<std::ptrdiff_t>(before),
                                                            all.end());
        const auto inFront = [&] {
            QStringList names;
            for (const auto& f : fronts)
                names << QString("%1 \"%2\" %3x%4+%5+%6")
                             .arg(f.Window)
                             .arg(caption(f.Window))
                             .arg(f.Geometry.width())
                             .arg(f.Geometry.height())
                             .arg(f.Geometry.x())
                             .arg(f.Geometry.y());
            return names.join(", ").toStdString();
        };
        ASSERT_GE(fronts.size(), 2u) << "not the backdrop, then the board: " << inFront();
        EXPECT_EQ(caption(fronts.front().Window), " ") << "the backdrop was not the first in front: " << inFront();
        EXPECT_EQ(fronts.front().Geometry, QRect(0, 0, 1280, 720)) << "the backdrop covers the screen";
        EXPECT_EQ(fronts.back().Window, board_) << "the board is not in front: " << inFront();
        // The looks take screenshots: a busy machine may allow none or only one within the
        // splash's wait, so the picture is checked only as far as the looks saw it (the splash's
        // own tests check every step).
        if (splash.size() >= 2) {
            EXPECT_LT(splash.back().width(), splash.front().width()) << "the splash did not shrink";
            EXPECT_LT(splash.back().width(), 1200);
        }
        for (const QRect& picture : splash) {
            EXPECT_NEAR(picture.center().x(), 640, 4);
            EXPECT_NEAR(picture.center().y(), 360, 4);
        }

        // Afterwards: the board on top, and under it either nothing of the program or the
        // black backdrop with its one-space caption.
        auto shown = ShownWindows();
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.front().id, board_);
        EXPECT_TRUE(shown.front().name.contains("Strip")) << shown.front().name.toStdString();
        ASSERT_EQ(shown.size(), black ? 2u : 1u);
        EXPECT_EQ(shown.back().name, black ? " " : shown.front().name);
        const QRect board = shown.front().geometry;
        const QRgb around = black ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
        // A window is shown before it has painted: wait for the corners to take their colour.
        std::optional<QImage> shot;
        WaitFor([&] {
            shot = Screenshot();
            return shot && std::all_of(std::begin(corners), std::end(corners),
                                       [&](QPoint corner) { return shot->pixel(corner) == around; });
        });
        ASSERT_TRUE(shot.has_value());
        for (const QPoint corner : corners) {
            EXPECT_FALSE(board.contains(corner));
            EXPECT_EQ(shot->pixel(corner), around) << corner.x() << "," << corner.y();
        }
        int others = 0;
        QPoint first;
        for (int y = 0; y < shot->height(); y += 3)
            for (int x = 0; x < shot->width(); x += 3)
                if (!board.contains(x, y) && shot->pixel(x, y) != around && others++ == 0) first = {x, y};
        EXPECT_EQ(others, 0) << "something else around the board, first at " << first.x() << "," << first.y();

        if (black) {
            // The backdrop sends itself back every 5 s and never takes the keyboard.
            QThread::msleep(5500);
            EXPECT_EQ(stack->Fronts().size(), before + fronts.size()) << "the backdrop came in front of the board";
            shown = ShownWindows();
            ASSERT_EQ(shown.size(), 2u);
            EXPECT_EQ(shown.front().id, board_);
            EXPECT_EQ(Xdotool({"getwindowfocus"}).value_or(""), QString::number(board_));
        }
        program_.kill();
        program_.waitForFinished(5000);
    }
}

// The strip a program starts on: the defaults file's, unless a saved status names its own; a
// strip without network ports is refused and the first strip stays.
TEST_F(ProgramTest, TheStripComesFromTheDefaultsOrTheSavedStatus) {
    const struct {
        const char* defaultStrip;
        const char* savedStrip;  // nullptr: no saved status
        const char* title;
    } cases[] = {{"C2", nullptr, "Strip C2 (149)"}, {"C2", "# B3", "Strip B3 (140)"}, {"0", nullptr, "Strip 1"}};
    for (const auto& c : cases) {
        QDir(dataFolder_).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(dataFolder_));
        // defaults.kaq: 16 quoted items; the ninth is the default strip.
        QByteArray defaults;
        for (int item = 0; item < 16; ++item)
            defaults += (item == 8 ? QByteArray("\"") + c.defaultStrip + "\"" : QByteArray("\"\"")) + "\r\n";
        ASSERT_TRUE(ReplaceFile(dataFolder_ + "defaults.kaq", defaults));
        if (c.savedStrip) {
            StatusFileContent saved;
            saved.Record.StripName = c.savedStrip;
            saved.CyranoMatches.resize(1);
            ASSERT_TRUE(ReplaceFile(dataFolder_ + "status.kaq", EncodeStatusFile(saved)));
        }
        QProcess program;
        ASSERT_NO_FATAL_FAILURE(StartProgram(program));
        EXPECT_TRUE(WaitFor([&] { return Title().endsWith(c.title); }))
            << c.defaultStrip << ": the title reads \"" << Title().toStdString() << "\"";
        program.kill();
        program.waitForFinished(5000);
    }
}

// A pool of three with its last bout (3 vs. 2) on the board, as the program saves it: bout 1
// won by ALPHA Ann 5-3 over BRAVO Bea, bout 2 by CHARLIE Cy 5-2 over ALPHA Ann.
StatusFileContent PoolOfThreeAtItsLastBout() {
    StatusFileContent saved;
    StatusRecord& r = saved.Record;
    r.CompetitionMode = CompetitionMode::Pool;
    r.BoutType = BoutType::Pool;
    r.FencerCount = 3;
    r.PoolSize = 3;
    r.PoolBoutTotal = 3;
    r.CurrentPoolBout = 3;
    r.PoolBoutsToGo = 1;
    r.PoolMaxScore = 5;
    r.PrevBoutFencer1 = 3;
    r.PrevBoutFencer2 = 1;
    r.PrevBoutScore1 = 5;
    r.PrevBoutScore2 = 2;
    const char* names[] = {"ALPHA Ann", "BRAVO Bea", "CHARLIE Cy"};
    for (int i = 0; i < 16; ++i) {
        if (i < 3)
            saved.Fencers[i].DisplayName = names[i];
        else
            saved.Fencers[i].Withdrawn = -1;
    }
    saved.CyranoMatches.resize(1);
    saved.Pool.BoutResults[1] = {1, 1, 2, 5, 3, -1, 0};
    saved.Pool.BoutResults[2] = {2, 1, 3, 2, 5, 0, -1};
    saved.Pool.PoolBoutOrder[0] = {-1, -1, 0, 0};
    saved.Pool.PoolBoutOrder[1] = {-1, -1, 0, 0};
    saved.Pool.PoolBoutOrder[2] = {3, 2, 0, 0};
    return saved;
}

// The results file of that pool once its last bout went 5-0 to CHARLIE Cy; bout 1 as given.
QString PoolOfThreeResults(const char* bout1Left, const char* bout1Right, bool bout1LeftWon) {
    const QString won = bout1LeftWon ? "\"Win\",\"Lose\"" : "\"Lose\",\"Win\"";
    return "\"Bout ID\",\"# vs. #\",\"Left\",\"Right\",\"Left Score\",\"Right Score\",\"Left Win/Lose\",\" Right "
           "Win/Lose\"\r\n"
           "\"1\",\"2 vs. 1\",\"ALPHA Ann\",\"BRAVO Bea\",\"" +
           QString(bout1Left) + "\",\"" + bout1Right + "\"," + won +
           "\r\n"
           "\"2\",\"3 vs. 1\",\"ALPHA Ann\",\"CHARLIE Cy\",\"2\",\"5\",\"Lose\",\"Win\"\r\n"
           "\"3\",\"3 vs. 2\",\"BRAVO Bea\",\"CHARLIE Cy\",\"0\",\"5\",\"Lose\",\"Win\"\r\n"
           "\r\n"
           "\"Withdrawals: \"\r\n"
           "\r\n"
           "\"Blackcards: \"\r\n";
}

// The pool sheet of a saved pool of three, as the program brings it back.
class PoolOfThreeProgramTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(QDir().mkpath(dataFolder_));
        ASSERT_TRUE(ReplaceFile(dataFolder_ + "status.kaq", EncodeStatusFile(PoolOfThreeAtItsLastBout())));
    }

    bool Gone(const QString& name) const {
        return WaitFor([&] { return Xdotool({"search", "--onlyvisible", "--name", name}).value_or("").isEmpty(); });
    }
    // A click into a score cell of the compact sheet: `fencer`'s score against `opponent`.
    void ClickCell(const QString& sheet, int fencer, int opponent) {
        const pool::SheetLayout& l = pool::Pool8Layout();
        const int x = l.Grid.x() + l.CellX + (opponent - 1) * l.CellWidth + l.CellWidth / 2;
        const int y = l.Grid.y() + l.RowTop + (fencer - 1) * l.RowHeight + l.RowHeight / 2;
        ASSERT_TRUE(Xdotool({"mousemove", "--window", sheet, QString::number(x), QString::number(y), "click", "1"})
                        .has_value());
        QThread::msleep(250);
    }

    // Done on the sheet, the last bout fenced 0-5 with keys and recorded by Next: the sheet that
    // comes back, empty when it does not.
    QString FenceTheLastBout(const QString& sheet) {
        QString again;
        [&] {
            ASSERT_TRUE(Xdotool({"windowfocus", "--sync", sheet}).has_value());
            Press("Return");
            ASSERT_TRUE(Gone("Pool Score Sheet")) << "Done did not close the sheet";
            ASSERT_TRUE(Xdotool({"windowfocus", "--sync", QString::number(board_)}).has_value());
            ASSERT_TRUE(ScoreTo("Right", 0, 5)) << "the touches did not score";
            Press("n");
            again = Shown("Pool Score Sheet");
            ASSERT_FALSE(again.isEmpty()) << "the sheet did not come back after the last bout";
        }();
        return again;
    }
    // Make Final, which answers a click only: the results file's text, empty when none came. The
    // click is given again while the sheet just shown does not take it yet.
    QString MakeFinal(const QString& sheet) {
        QStringList written;
        // The compact sheet's Make Final stands in its right-hand column.
        test::RepeatUntil(
            [&] {
                Xdotool({"mousemove", "--window", sheet, "577", "298", "click", "1"});
            },
            [&] {
                written = QDir(dataFolder_).entryList({"Strip_1_*_Pool_Results.csv"}, QDir::Files);
                return !written.isEmpty();
            },
            10000);
        if (written.size() != 1) return {};
        return QString::fromLatin1(ReadWholeFile(dataFolder_ + written.front()).value_or(QByteArray()));
    }
};

// The program comes back on the pool sheet, the bout is fenced with keys, and Make Final writes
// the results file.
TEST_F(PoolOfThreeProgramTest, ASavedPoolIsFencedToItsEndAndItsResultsWritten) {
    ASSERT_NO_FATAL_FAILURE(StartProgram(program_));
    const QString sheet = Shown("Pool Score Sheet");
    ASSERT_FALSE(sheet.isEmpty()) << "the pool sheet did not come back";
    const QString last = FenceTheLastBout(sheet);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(MakeFinal(last).toStdString(), PoolOfThreeResults("5", "3", true).toStdString());
    EXPECT_EQ(QDir(dataFolder_).entryList({"PoolData_*.kaqs"}, QDir::Files).size(), 1);
    program_.kill();
    program_.waitForFinished(5000);
}

// A cell typed to a tie raises "Who Won?". While it waits, a click and keys into the sheet
// beneath change nothing; the answer (Yes: ALPHA Ann keeps the bout) is what the sheet, the
// status file and the results file hold.
TEST_F(PoolOfThreeProgramTest, WhileTheTieQuestionWaitsTheSheetTakesNoInput) {
    ASSERT_NO_FATAL_FAILURE(StartProgram(program_));
    const QString sheet = Shown("Pool Score Sheet");
    ASSERT_FALSE(sheet.isEmpty()) << "the pool sheet did not come back";
    ASSERT_TRUE(Xdotool({"windowfocus", "--sync", sheet}).has_value());
    // BRAVO Bea's 3 against ALPHA Ann becomes 5. The sheet brought back at the start may still
    // be putting its focus on Done when the click comes: the cell is then typed into again
    // (the same keys once more make the same 5, and under the question the sheet takes none).
    QString question;
    test::RepeatUntil(
        [&] {
            ClickCell(sheet, 2, 1);
            for (const char* key : {"End", "BackSpace", "5"}) Press(key);
        },
        [&] {
            question = Xdotool({"search", "--onlyvisible", "--name", "Who Won?"}).value_or("").split('\n').last();
            return !question.isEmpty();
        },
        10000);
    ASSERT_FALSE(question.isEmpty()) << "no tie question";

    // Into the tied cell and into ALPHA Ann's 2 against CHARLIE Cy, with the sheet given the keys.
    for (const auto& [fencer, opponent] : {std::pair{2, 1}, std::pair{1, 3}}) {
        ASSERT_NO_FATAL_FAILURE(ClickCell(sheet, fencer, opponent));
        Xdotool({"windowfocus", "--sync", sheet});
        Press("End");
        Press("BackSpace");
        Press("1");
    }
    EXPECT_FALSE(Shown("Who Won?").isEmpty()) << "the question went without an answer";

    ASSERT_TRUE(Xdotool({"windowfocus", "--sync", question}).has_value());
    Press("Return");  // Yes
    ASSERT_TRUE(Gone("Who Won?")) << "Enter did not answer the question";

    const QString last = FenceTheLastBout(sheet);
    ASSERT_FALSE(HasFatalFailure());
    std::optional<StatusFileContent> status;
    ASSERT_TRUE(WaitFor([&] {
        status = Status();
        return status && status->Pool.BoutResults[3].BoutNumber == 3;
    })) << "the last bout was not saved";
    EXPECT_EQ(status->Pool.BoutResults[1], (PoolBoutRecord{1, 1, 2, 5, 5, -1, 0}));
    EXPECT_EQ(status->Pool.BoutResults[2], (PoolBoutRecord{2, 1, 3, 2, 5, 0, -1}));
    EXPECT_EQ(MakeFinal(last).toStdString(), PoolOfThreeResults("5", "5", true).toStdString());
    program_.kill();
    program_.waitForFinished(5000);
}

// Where a control of the competitor entry stands in that window when it is `size` big: the
// window is laid out by its layouts, so this process lays out one of its own and asks.
QPoint EntryControl(const char* name, QSize size) {
    QWidget* window = competition::EntryWindow();
    window->resize(size);
    window->show();
    window->layout()->activate();
    const QWidget* control = window->findChild<QWidget*>(QLatin1String(name));
    const QPoint centre = control ? control->mapTo(window, control->rect().center()) : QPoint();
    competition::DestroyEntryWindow();
    return centre;
}

// Four fencers entered and the competition not begun; the configuration chooses a team relay,
// whose Done is refused for too few fencers. While the refusal waits (it confirms itself after
// 5 s), the type is cycled to Pool and Done pressed: once the refusal goes, the pool sheet is
// whole (its order, its counts) and the status file holds the pool.
TEST_F(ProgramTest, APoolStartedUnderTheEntrysRefusalIsWholeWhenTheRefusalGoes) {
    StatusFileContent saved;
    saved.Record.FencerCount = 4;
    const char* names[] = {"ALPHA Ann", "BRAVO Bea", "CHARLIE Cy", "DELTA Di"};
    for (int i = 0; i < 4; ++i) saved.Fencers[i].DisplayName = names[i];
    saved.CyranoMatches.resize(1);
    ASSERT_TRUE(QDir().mkpath(dataFolder_));
    ASSERT_TRUE(ReplaceFile(dataFolder_ + "status.kaq", EncodeStatusFile(saved)));
    ASSERT_NO_FATAL_FAILURE(StartProgram(program_));

    Press("c");
    const QString config = Shown("Configuration and Settings");
    ASSERT_FALSE(config.isEmpty()) << "the configuration screen did not come up";
    ASSERT_NO_FATAL_FAILURE(Click(config, {214, 37}));   // Team
    ASSERT_NO_FATAL_FAILURE(Click(config, {203, 87}));   // Relay
    ASSERT_NO_FATAL_FAILURE(Click(config, {206, 291}));  // Setup Competitors
    const QString entry = Shown("Enter the Competitors Information");
    ASSERT_FALSE(entry.isEmpty()) << "the competitor entry did not come up";
    QThread::msleep(500);
    const QStringList geometry = Xdotool({"getwindowgeometry", "--shell", entry}).value_or("").split('\n');
    QSize size;
    for (const QString& line : geometry) {
        if (line.startsWith("WIDTH=")) size.setWidth(line.mid(6).toInt());
        if (line.startsWith("HEIGHT=")) size.setHeight(line.mid(7).toInt());
    }
    ASSERT_TRUE(size.isValid());
    const QPoint done = EntryControl("cmdDone", size);
    const QPoint changeType = EntryControl("cmdChangeType", size);
    ASSERT_FALSE(done.isNull() || changeType.isNull());

    ASSERT_NO_FATAL_FAILURE(Click(entry, done));
    ASSERT_FALSE(Shown("Not Enough Fencers").isEmpty()) << "Done was not refused";
    // Relay, then nine bouts, then Pool.
    ASSERT_NO_FATAL_FAILURE(Click(entry, changeType));
    ASSERT_NO_FATAL_FAILURE(Click(entry, changeType));
    ASSERT_NO_FATAL_FAILURE(Click(entry, done));
    EXPECT_FALSE(Xdotool({"search", "--onlyvisible", "--name", "Not Enough Fencers"}).value_or("").isEmpty())
        << "the refusal went before the pool was started";
    EXPECT_FALSE(Shown("Pool Score Sheet").isEmpty()) << "no pool sheet";

    std::optional<StatusFileContent> status;
    EXPECT_TRUE(WaitFor([&] {
        status = Status();
        return status && status->Record.CompetitionMode == CompetitionMode::Pool;
    })) << "no status file of the pool";
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(status->Record.PoolSize, 4);
    EXPECT_EQ(status->Record.PoolBoutTotal, 6);
    EXPECT_EQ(status->Record.PoolBoutsToGo, 6);
    EXPECT_EQ(status->Record.CurrentPoolBout, 1);
    for (int bout = 0; bout < 6; ++bout) {
        const auto& order = status->Pool.PoolBoutOrder[bout];
        EXPECT_TRUE(order[0] >= 1 && order[0] <= 4 && order[1] >= 1 && order[1] <= 4 && order[0] != order[1])
            << "bout " << bout + 1 << " of the order: " << order[0] << " vs. " << order[1];
    }
    program_.kill();
    program_.waitForFinished(5000);
}

// Strip B3 is number 140: it announces to port 65536 - 280 and network remotes connect to the
// port above. A remote's "Call Med" is announced as a medical call (for the minute after it, which
// the configuration's tests show on the program's clock).
TEST_F(ProgramTest, AStripAnnouncesOnItsPortsAndARemotesCallIsAnnounced) {
    ASSERT_TRUE(QDir().mkpath(dataFolder_));
    QByteArray defaults;
    for (int item = 0; item < 16; ++item) defaults += (item == 8 ? QByteArray("\"B3\"") : QByteArray("\"\"")) + "\r\n";
    ASSERT_TRUE(ReplaceFile(dataFolder_ + "defaults.kaq", defaults));
    // remote.kaq: network remotes allowed (its twelfth line).
    ASSERT_TRUE(ReplaceFile(dataFolder_ + "remote.kaq",
                            "0\r\n\"6E\"\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n#TRUE#\r\n"));

    QUdpSocket announcements;
    ASSERT_TRUE(
        announcements.bind(QHostAddress::LocalHost, 65256, QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint));
    // The announcement's datagrams as they come.
    std::vector<QByteArray> heard;
    // Reads until `wanted` takes a datagram read from now on; true when one did.
    auto hear = [&](const std::function<bool(const QByteArray&)>& wanted) {
        return WaitFor(
            [&] {
                bool found = false;
                while (announcements.hasPendingDatagrams()) {
                    heard.push_back(announcements.receiveDatagram().data());
                    found = found || wanted(heard.back());
                }
                return found;
            },
            test::kPatienceMs, 10);
    };

    ASSERT_NO_FATAL_FAILURE(StartProgram(program_));
    ASSERT_TRUE(hear([](const QByteArray&) { return true; })) << "nothing announced to the strip's port";

    QTcpSocket remote;
    ASSERT_TRUE(WaitFor([&] {
        if (remote.state() == QAbstractSocket::ConnectedState) return true;
        remote.abort();
        remote.connectToHost(QHostAddress::LocalHost, 65257);
        return remote.waitForConnected(500);
    })) << "no listener on the strip's port";
    const QByteArray command("\x01");
    remote.write(command + "RemoteAuth");
    // Control granted first: sent with the handshake's text, the call would spoil the handshake.
    QByteArray answers;
    ASSERT_TRUE(WaitFor([&] {
        remote.waitForReadyRead(100);
        answers += remote.readAll();
        return answers.contains(QByteArray("\x05Okay", 5));
    })) << "the remote was not granted control";
    remote.write(command + "Call Med");
    ASSERT_TRUE(remote.waitForBytesWritten(test::kPatienceMs));
    ASSERT_TRUE(hear([](const QByteArray& d) { return d.contains("Med to Strip"); })) << "the call was not announced";
    EXPECT_EQ(heard.back(), "!!Med to Strip B3");
}

// The Cyrano link on and "Auto Begin" unticked: a HELLO naming a competition is answered but asks
// for nothing; a click on "Begin" asks for it with the full NEXT, once.
TEST_F(ProgramTest, BeginAsksForTheAssignmentTheHelloNamed) {
    link::test::FakeCyranoServer server;
    ASSERT_TRUE(server.Bound());
    {
        QSettings settings(home_.path() + "/.config/KAQ/kaq2 - tv.ini", QSettings::IniFormat);
        settings.setValue("Settings/CyranoServerPort", QString::number(server.Port()));
    }
    StatusFileContent linked;
    linked.Record.CyranoOn = linked.Record.CyranoProtocolOn = true;  // "Cyrano<>KAQ"
    linked.CyranoMatches.resize(1);
    ASSERT_TRUE(QDir().mkpath(dataFolder_));
    ASSERT_TRUE(ReplaceFile(dataFolder_ + "status.kaq", EncodeStatusFile(linked)));
    ASSERT_NO_FATAL_FAILURE(StartProgram(program_));
    Press("c");
    const QString config = Shown("Configuration and Settings");
    ASSERT_FALSE(config.isEmpty()) << "the configuration screen did not come up";
    const QPoint autoBegin{406, 171}, begin{324, 200};
    ASSERT_NO_FATAL_FAILURE(Click(config, autoBegin));

    server.Send(link::test::Efp1({"HELLO", "1", "C1"}));
    server.Listen(2000);
    ASSERT_EQ(server.Count("NEXT"), 0) << "asked for the assignment with Auto Begin unticked";
    ASSERT_NO_FATAL_FAILURE(Click(config, begin));
    ASSERT_TRUE(server.WaitFor([&] { return server.Count("NEXT") == 1; })) << "Begin asked for nothing";
    QByteArray next;
    for (const QByteArray& d : server.received)
        if (d.startsWith("|EFP1|NEXT|")) next = d;
    EXPECT_TRUE(next.startsWith("|EFP1|NEXT|1|C1|")) << next.toStdString();
    EXPECT_EQ(next.count('|'), 43);
    // Asked once: the button waits for the next assignment.
    ASSERT_NO_FATAL_FAILURE(Click(config, begin));
    server.Listen(1500);
    EXPECT_EQ(server.Count("NEXT"), 1);
}

// The link to FencingTime on: a tournament server on the loopback (its address is the FencingTime
// host) and a scripted FencingTime service on 127.0.0.1:50712. A DE assignment not yet named
// pops the key pad up; closed without a number it stays down until K brings it back. The number
// typed goes out as exactly the DE bout request, and the reply becomes the DE bout.
TEST_F(ProgramTest, TheKeyPadsNumberGoesToFencingTimeAndTheReplyIsTheBout) {
    link::test::FakeCyranoServer server;
    ASSERT_TRUE(server.Bound());
    QTcpServer service;
    ASSERT_TRUE(service.listen(QHostAddress::LocalHost, 50712));
    {
        QSettings settings(home_.path() + "/.config/KAQ/kaq2 - tv.ini", QSettings::IniFormat);
        settings.setValue("Settings/CyranoServerPort", QString::number(server.Port()));
    }
    StatusFileContent linked;
    linked.Record.CyranoOn = true;  // "FT<>KAQ"
    linked.CyranoMatches.resize(1);
    ASSERT_TRUE(QDir().mkpath(dataFolder_));
    ASSERT_TRUE(ReplaceFile(dataFolder_ + "status.kaq", EncodeStatusFile(linked)));
    ASSERT_NO_FATAL_FAILURE(StartProgram(program_));

    const auto keyPad = [&] {
        return Xdotool({"search", "--all", "--onlyvisible", "--pid", QString::number(program_.processId()), "--name",
                        "Enter the DE Bout Number"})
            .value_or("");
    };
    const auto keyPadUp = [&] { return !keyPad().isEmpty(); };
    // The virtual display has no window manager: the keys go to the window the test focuses.
    const auto focusKeyPad = [&] {
        return Xdotool({"windowfocus", "--sync", keyPad().split('\n').last()}).has_value();
    };
    // The connection the strip opens for FencingTime, and what arrives on it.
    QTcpSocket* peer = nullptr;
    const auto nextPeer = [&] {
        peer = service.waitForNewConnection(test::kPatienceMs) ? service.nextPendingConnection() : nullptr;
        return peer != nullptr;
    };

    server.Send(link::test::Efp1({"DISP", "1", "EV7", "2", "X"}));
    ASSERT_TRUE(nextPeer()) << "the strip did not connect to FencingTime";
    ASSERT_TRUE(WaitFor(keyPadUp)) << "the key pad did not pop up";
    ASSERT_TRUE(focusKeyPad());
    Press("Return");  // no number: closed as cancelled
    ASSERT_TRUE(WaitFor([&] { return !keyPadUp(); }));
    server.Send(link::test::Efp1({"DISP", "1", "EV7", "2", "X"}));
    QThread::msleep(1500);
    EXPECT_FALSE(keyPadUp()) << "a cancelled key pad popped up by itself";

    ASSERT_TRUE(Xdotool({"windowfocus", "--sync", window_}).has_value());
    Press("k");
    ASSERT_TRUE(WaitFor(keyPadUp)) << "K did not bring the key pad";
    ASSERT_TRUE(focusKeyPad());
    for (const char* key : {"0", "0", "7", "KP_8", "Return"}) Press(key);  // the number pad's 8 is no digit here

    ASSERT_TRUE(nextPeer()) << "no fresh connection for the DE bout request";
    QByteArray request;
    WaitFor([&] {
        peer->waitForReadyRead(100);
        request += peer->readAll();
        return request.contains("\r\n\r\n");
    });
    EXPECT_EQ(request, "GET /kaq/debout/007/ HTTP/1.0\r\nHost: 127.0.0.1:50712\r\n\r\n");

    QFile fixture(qEnvironmentVariable("KAQ_FIXTURES") + "/link/reply_pool_de.txt");
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const QByteArray all = fixture.readAll();
    peer->write("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + all.mid(all.indexOf("DE\r\nAssignment")));
    ASSERT_TRUE(peer->waitForBytesWritten(test::kPatienceMs));
    const auto saved = [&]() -> std::optional<StatusFileContent> {
        const auto bytes = ReadWholeFile(dataFolder_ + "status.kaq");
        return bytes ? DecodeStatusFile(*bytes) : std::nullopt;
    };
    ASSERT_TRUE(WaitFor([&] {
        const auto s = saved();
        return s && s->Record.CompetitionMode == CompetitionMode::DirectElimination;
    })) << "the reply was not imported";
    const auto s = saved();
    EXPECT_EQ(s->Record.FencerCount, 2);
    EXPECT_EQ(s->Record.FTDEBout, "T16-3");
    EXPECT_EQ(s->Fencers[0].LastName, "Brown");
    EXPECT_EQ(s->Fencers[1].LastName, "Green");
    EXPECT_EQ(program_.state(), QProcess::Running);
}

// A DE saved as a status file: the fencers, the record and the tables as the program writes them.
class DEProgramTest : public ProgramTest {
protected:
    StatusFileContent saved;

    void Fencers(int count) {
        const char* names[] = {"ALPHA Ann", "BRAVO Bea", "CHARLIE Cy", "DELTA Di",  "ECHO Eve", "FOXTROT Flo",
                               "GOLF Gil",  "HOTEL Hal", "INDIA Ida",  "JULIET Jo", "KILO Kit", "LIMA Lu"};
        for (int i = 0; i < 16; ++i) {
            if (i < count)
                saved.Fencers[i].DisplayName = names[i];
            else
                saved.Fencers[i].Withdrawn = -1;
        }
        StatusRecord& r = saved.Record;
        r.CompetitionMode = CompetitionMode::DirectElimination;
        r.BoutType = BoutType::DeThreePeriods;
        r.PeriodCount = 3;
        r.FencerCount = static_cast<std::int16_t>(count);
        r.DEFencerCount = static_cast<std::int16_t>(count);
        r.DETableSize = count > 8 ? 16 : 8;
        saved.CyranoMatches.resize(1);
    }
    // A decided bout: number, right and left fencer, their scores and whether the right one won.
    static DEBoutRecord Bout(int number, int right, int left, int rightScore, int leftScore, bool rightWon) {
        DEBoutRecord r;
        r.Fields[0] = static_cast<std::int16_t>(number);
        r.Fields[1] = static_cast<std::int16_t>(left);
        r.Fields[2] = static_cast<std::int16_t>(right);
        r.Fields[12] = static_cast<std::int16_t>(leftScore);
        r.Fields[13] = static_cast<std::int16_t>(rightScore);
        (rightWon ? r.Fields[15] : r.Fields[14]) = -1;
        return r;
    }
    void Save() {
        ASSERT_TRUE(QDir().mkpath(dataFolder_));
        ASSERT_TRUE(ReplaceFile(dataFolder_ + "status.kaq", EncodeStatusFile(saved)));
    }
    // The sheet of 8 comes back; Done gives the board the keys.
    void BackToTheBoard() {
        QString sheet;
        ASSERT_TRUE(WaitFor([&] {
            sheet = Xdotool({"search", "--onlyvisible", "--name", "DE Final Score Sheet"}).value_or("");
            return !sheet.isEmpty();
        })) << "the DE sheet did not come back";
        ASSERT_TRUE(Xdotool({"windowfocus", "--sync", sheet}).has_value());
        Press("Return");
        ASSERT_TRUE(WaitFor([&] {
            return Xdotool({"search", "--onlyvisible", "--name", "DE Final Score Sheet"}).value_or("").isEmpty();
        })) << "Done did not close the sheet";
        ASSERT_TRUE(Xdotool({"windowfocus", "--sync", QString::number(board_)}).has_value());
    }
};

// Twelve fencers, the round of 16 fenced and bout 1 of the table of 8: the program comes back on
// that table of 8, and its next bout pairs the winners of bouts 3 and 4 of the round of 16.
TEST_F(DEProgramTest, ATableOf8FedByATableOf16ComesBackAsThatTable) {
    Fencers(12);
    StatusRecord& r = saved.Record;
    r.DETableSize = 8;
    r.DE16BoutNumber = 9;
    r.DE8BoutNumber = 2;
    r.DEBoutCount = 7;
    // Winners in bout order: 1, 8, 12, 4, 3, 11, 10, 2.
    const int pairs[][2] = {{1, 16}, {9, 8}, {5, 12}, {13, 4}, {3, 14}, {11, 6}, {7, 10}, {15, 2}};
    const bool rightWins[] = {true, false, false, false, true, true, false, false};
    for (int k = 1; k <= 8; ++k) {
        const auto [right, left] = std::pair(pairs[k - 1][0], pairs[k - 1][1]);
        const bool bye = right > 12 || left > 12;
        const bool rightWon = rightWins[k - 1];
        saved.DE.DE16Bouts[k] = bye ? Bout(k, right, left, 0, 0, rightWon)
                                    : Bout(k, right, left, rightWon ? 15 : 9, rightWon ? 9 : 15, rightWon);
    }
    saved.DE.DE8Bouts[1] = Bout(1, 1, 8, 15, 10, true);
    ASSERT_NO_FATAL_FAILURE(Save());
    ASSERT_NO_FATAL_FAILURE(StartProgram(program_));
    ASSERT_NO_FATAL_FAILURE(BackToTheBoard());
    ASSERT_TRUE(ScoreTo("Right", 0, 15)) << "the touches did not score";
    Press("n");
    std::optional<StatusFileContent> now;
    ASSERT_TRUE(WaitFor([&] {
        now = Status();
        return now && now->Record.DE8BoutNumber == 3;
    })) << "the bout was not recorded";
    const DEBoutRecord& bout2 = now->DE.DE8Bouts[2];
    EXPECT_EQ(bout2.Fields[2], 12);  // the right fencer: the winner of bout 3 of the round of 16
    EXPECT_EQ(bout2.Fields[1], 4);   // the left fencer: the winner of bout 4
    EXPECT_EQ(bout2.Fields[15], -1);
    EXPECT_EQ(now->Record.DETableSize, 8);
    EXPECT_EQ(now->DE.DE16Bouts, saved.DE.DE16Bouts);
    program_.kill();
    program_.waitForFinished(5000);
}

// Six fencers, bout 3 saved at 15-9 on the board: the sheet records it as it comes up, the bye of
// bout 4 passes and the first semi-final is next.
TEST_F(DEProgramTest, ABoutAtItsLimitIsRecordedWhenTheSheetComesUp) {
    Fencers(6);
    StatusRecord& r = saved.Record;
    r.DE8BoutNumber = 3;
    r.DEBoutCount = 5;
    r.ScoreLeftText = "9";
    r.ScoreRightText = "15";
    saved.DE.DE8Bouts[1] = Bout(1, 1, 8, 0, 0, true);
    saved.DE.DE8Bouts[2] = Bout(2, 5, 4, 11, 15, false);
    ASSERT_NO_FATAL_FAILURE(Save());
    ASSERT_NO_FATAL_FAILURE(StartProgram(program_));
    std::optional<StatusFileContent> now;
    ASSERT_TRUE(WaitFor([&] {
        now = Status();
        return now && now->Record.DE8BoutNumber == 5;
    })) << "the bout on the board was not recorded";
    const DEBoutRecord& bout3 = now->DE.DE8Bouts[3];
    EXPECT_EQ(bout3.Fields[2], 3);
    EXPECT_EQ(bout3.Fields[1], 6);
    EXPECT_EQ(bout3.Fields[13], 15);
    EXPECT_EQ(bout3.Fields[12], 9);
    EXPECT_EQ(bout3.Fields[15], -1);
    EXPECT_EQ(now->DE.DE8Bouts[4].Fields[14], -1);  // seed 2 over the bye
    EXPECT_EQ(now->DE.DE8Bouts[1], saved.DE.DE8Bouts[1]);
    EXPECT_EQ(now->DE.DE8Bouts[2], saved.DE.DE8Bouts[2]);
    EXPECT_EQ(now->Record.ScoreLeftText, "0");
    EXPECT_EQ(now->Record.ScoreRightText, "0");
    program_.kill();
    program_.waitForFinished(5000);
}

// A start over a crash copy, or a status, cut 18 bytes short: the program comes up and runs, the
// file is refused with its notice and kept aside as it was found.
TEST_F(DEProgramTest, AStartOverAFileCutShortRefusesItWithItsNotice) {
    Fencers(2);
    saved.Record.DE8BoutNumber = 7;
    BoutStatusRecord ended;
    ended.PeriodCount = 3;
    ended.ScoreLeftText = "15";
    ended.ScoreRightText = "3";
    const struct {
        const char* name;
        const char* file;
    } cases[] = {{"the crash copy", "BoutStatus.kaq"}, {"the status", "status.kaq"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(dataFolder_).removeRecursively();
        ASSERT_NO_FATAL_FAILURE(Save());
        const QByteArray whole = QString(c.file) == "status.kaq" ? EncodeStatusFile(saved) : EncodeBoutStatus(ended);
        const QByteArray cut = whole.chopped(18);
        ASSERT_TRUE(ReplaceFile(dataFolder_ + c.file, cut));
        ASSERT_NO_FATAL_FAILURE(StartProgram(program_));
        EXPECT_FALSE(Shown("Saved Status").isEmpty()) << "no notice of the file refused";
        EXPECT_EQ(ReadWholeFile(dataFolder_ + c.file + ".rejected").value_or("?"), cut);
        EXPECT_EQ(program_.state(), QProcess::Running) << program_.readAllStandardError().toStdString();
        program_.kill();
        program_.waitForFinished(5000);
    }
}

// A best-of-3 semi-final saved in its second match: after a restart the same bout stands with its
// first match and the wins.
TEST_F(DEProgramTest, ABestOf3BoutComesBackWithItsMatchesAndWins) {
    Fencers(4);
    StatusRecord& r = saved.Record;
    r.BoutType = BoutType::DeBestOf3;
    r.PeriodCount = 1;
    r.DE8BoutNumber = 5;
    r.DEBoutCount = 3;
    r.BestOf3Match = 2;
    r.BestOf3WinsLeft = 1;
    r.ScoreLeftText = "2";
    r.ScoreRightText = "1";
    saved.DE.BestOf3Scores[0] = {5, 3, 0};
    const int byes[][3] = {{1, 1, 8}, {2, 5, 4}, {3, 3, 6}, {4, 7, 2}};
    for (const auto& b : byes) {
        saved.DE.DE8Bouts[b[0]] = Bout(b[0], b[1], b[2], 0, 0, b[1] <= 4);
        saved.DE.DE8Bouts[b[0]].Fields[11] = -1;
    }
    ASSERT_NO_FATAL_FAILURE(Save());
    ASSERT_NO_FATAL_FAILURE(StartProgram(program_));
    ASSERT_NO_FATAL_FAILURE(BackToTheBoard());
    std::optional<StatusFileContent> now = Status();
    ASSERT_TRUE(now.has_value());
    EXPECT_EQ(now->Record.DE8BoutNumber, 5);
    EXPECT_EQ(now->Record.BestOf3Match, 2);
    EXPECT_EQ(now->Record.BestOf3WinsLeft, 1);
    EXPECT_EQ(now->Record.BestOf3WinsRight, 0);
    EXPECT_EQ(now->DE.BestOf3Scores, saved.DE.BestOf3Scores);
    EXPECT_EQ(now->Record.ScoreLeftText, "2");
    EXPECT_EQ(now->Record.ScoreRightText, "1");
    EXPECT_EQ(now->DE.DE8Bouts, saved.DE.DE8Bouts);
    program_.kill();
    program_.waitForFinished(5000);
}

// A DE of four on strip B3 with the link on, fenced to its final and saved there: Make Final is
// clicked twice while its file's window waits, then that window's OK. The one results file holds
// every bout, and the strip is left a status that keeps it and its link, so a kill then brings it
// back as strip B3.
TEST_F(DEProgramTest, MakeFinalClickedTwiceWritesEveryBoutAndLeavesTheStripItsStatus) {
    Fencers(4);
    StatusRecord& r = saved.Record;
    r.StripName = "# B3";
    r.CyranoOn = true;
    r.DE8BoutNumber = 8;
    r.DEBoutCount = 3;
    const int byes[][3] = {{1, 1, 8}, {2, 5, 4}, {3, 3, 6}, {4, 7, 2}};
    for (const auto& b : byes) saved.DE.DE8Bouts[b[0]] = Bout(b[0], b[1], b[2], 0, 0, b[1] <= 4);
    saved.DE.DE8Bouts[5] = Bout(5, 1, 4, 15, 9, true);
    saved.DE.DE8Bouts[6] = Bout(6, 3, 2, 12, 15, false);
    saved.DE.DE8Bouts[7] = Bout(7, 1, 2, 15, 14, true);
    ASSERT_NO_FATAL_FAILURE(Save());
    ASSERT_NO_FATAL_FAILURE(StartProgram(program_));
    const QString sheet = Shown("DE Final Score Sheet");
    ASSERT_FALSE(sheet.isEmpty()) << "the DE sheet did not come back";

    const QPoint makeFinal = test::DeSheetControl(8, "cmdFinalize");
    QString chooser;
    ASSERT_TRUE(test::RepeatUntil(
        [&] { Click(sheet, makeFinal); },
        [&] {
            chooser = Xdotool({"search", "--onlyvisible", "--name", "^Write File"}).value_or("").split('\n').last();
            return !chooser.isEmpty();
        }))
        << "Make Final brought no file window";
    ASSERT_NO_FATAL_FAILURE(Click(sheet, makeFinal));  // again, the file window still up
    ASSERT_FALSE(Shown("^Write File").isEmpty());
    ASSERT_TRUE(test::RepeatUntil(
        [&] {
            Xdotool({"windowfocus", "--sync", chooser});
            Press("Return");
        },
        [&] {
            return Xdotool({"search", "--onlyvisible", "--name", "^Write File"}).value_or("").isEmpty();
        }))
        << "OK did not close the file window";
    QStringList written;
    ASSERT_TRUE(WaitFor([&] {
        written = QDir(dataFolder_).entryList({"Strip_B3_*_DE_Results.csv"}, QDir::Files);
        return !written.isEmpty();
    })) << "no results file";
    // A touch on the board, counted, comes after whatever Make Final still had to do.
    ASSERT_TRUE(Xdotool({"windowfocus", "--sync", QString::number(board_)}).has_value());
    ASSERT_TRUE(ScoreTo("Right", 0, 1)) << "the board took no touch";
    ASSERT_EQ(written.size(), 1) << written.join(' ').toStdString();
    const QByteArray results = ReadWholeFile(dataFolder_ + written.front()).value_or("");
    for (const char* line :
         {"\r\n\"5\",\"DELTA Di\",\"ALPHA Ann\",\"9\",\"15\"", "\r\n\"6\",\"BRAVO Bea\",\"CHARLIE Cy\",\"15\",\"12\"",
          "\r\n\"7\",\"BRAVO Bea\",\"ALPHA Ann\",\"14\",\"15\""})
        EXPECT_TRUE(results.contains(line)) << line << " missing from\n" << results.toStdString();
    EXPECT_EQ(QDir(dataFolder_).entryList({"DE8Data_*.kaqs"}, QDir::Files).size(), 1);

    // The status is there, keeping the strip and the link.
    auto after = Status();
    ASSERT_TRUE(after.has_value()) << "no status.kaq after Make Final";
    EXPECT_EQ(after->Record.StripName.remove('#').trimmed(), "B3");
    EXPECT_TRUE(after->Record.CyranoOn);
    EXPECT_EQ(after->Record.FencerCount, 0);
    program_.kill();
    program_.waitForFinished(5000);
    ASSERT_NO_FATAL_FAILURE(StartProgram(program_));
    EXPECT_TRUE(WaitFor([&] { return Title().endsWith("Strip B3 (140)"); }))
        << "the title reads \"" << Title().toStdString() << "\"";
    EXPECT_TRUE(Status().has_value() && Status()->Record.CyranoOn) << "the link did not come back on";
    program_.kill();
    program_.waitForFinished(5000);
}

// A network remote as a controller uses it: connected to strip 1, granted control, its stream
// framed into messages with the time each was read.
class ControllingRemote {
public:
    bool Connect() {
        return WaitFor([&] {
            if (socket_.state() == QAbstractSocket::ConnectedState) return true;
            socket_.abort();
            socket_.connectToHost(QHostAddress::LocalHost, 65535);
            return socket_.waitForConnected(500);
        });
    }
    void Send(const QByteArray& text) {
        socket_.write("\x01" + text);
        socket_.waitForBytesWritten(2000);
        sinceSent_.start();
    }
    // A remote in use speaks well within the strip's 10 s time-out of a silent controller: called
    // as often as a wait likes, it sends "Null" once 2 s have passed since its last command.
    void KeepSpeaking() {
        if (!sinceSent_.isValid() || sinceSent_.elapsed() >= 2000) Send("Null");
    }
    // Reads for up to `ms` (or until `wanted` takes a message); every message read is kept.
    bool ReadUntil(const std::function<bool(const QByteArray&)>& wanted, int ms = test::kPatienceMs) {
        QElapsedTimer timer;
        timer.start();
        do {
            if (socket_.bytesAvailable() > 0 || socket_.waitForReadyRead(5)) stream_ += socket_.readAll();
            const test::NetRemoteStream framed = test::FrameNetRemoteStream(stream_);
            stream_ = framed.rest;
            bool found = false;
            for (const QByteArray& m : framed.messages) {
                received_.push_back({clock_.elapsed(), m});
                if (wanted && wanted(m)) found = true;
            }
            if (found) return true;
        } while (timer.elapsed() < ms);
        return false;
    }
    // The strip's answer to "RemoteAuth"; empty when none comes.
    QByteArray AskForControl() {
        Send("RemoteAuth");
        QByteArray reply;
        ReadUntil([&](const QByteArray& m) {
            if (m[0] == 5) reply = m;
            return !reply.isEmpty();
        });
        return reply;
    }
    // Connects to strip 1 and is granted control.
    void ConnectInControl() {
        ASSERT_TRUE(Connect()) << "no listener on strip 1's port";
        ASSERT_EQ(AskForControl(), QByteArray("\x05Okay", 6));
    }
    struct Message {
        qint64 atMs;
        QByteArray bytes;
    };
    std::vector<Message> received_;
    QElapsedTimer clock_;
    ControllingRemote() { clock_.start(); }

private:
    QTcpSocket socket_;
    QByteArray stream_;
    QElapsedTimer sinceSent_;
};

// The program's resident memory in kB, from /proc.
qint64 ResidentKb(qint64 pid) {
    QFile status(QString("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}

void AllowNetworkRemotes(const QString& dataFolder) {
    ASSERT_TRUE(QDir().mkpath(dataFolder));
    ASSERT_TRUE(ReplaceFile(dataFolder + "remote.kaq",
                            "0\r\n\"6E\"\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n#TRUE#\r\n"));
}

// One remote floods 0xFF and reads nothing while another holds control and the clock runs: the
// controller is answered at once, the clock keeps its cadence, memory stays put and the flooding
// connection is closed.
TEST_F(ProgramTest, ARemoteThatFloodsAndReadsNothingCannotStallTheStrip) {
    ASSERT_NO_FATAL_FAILURE(AllowNetworkRemotes(dataFolder_));
    ASSERT_NO_FATAL_FAILURE(StartProgram(program_));
    ControllingRemote controller;
    ASSERT_NO_FATAL_FAILURE(controller.ConnectInControl());
    controller.Send("Go");  // the clock runs
    ASSERT_TRUE(controller.ReadUntil([](const QByteArray& m) { return m[0] == 4; })) << "no clock message";
    // Every Left+ comes back scored, flood or not. How long it takes (the remote's quiet time and
    // the key combination's gap are in it) is printed, not checked: a busy machine sets it.
    int left = 0;
    auto scoreLeft = [&] {
        QElapsedTimer answer;
        answer.start();
        controller.Send("Left+");
        const int expected = ++left;
        EXPECT_TRUE(controller.ReadUntil([&](const QByteArray& m) {
            return m[0] == 2 && static_cast<unsigned char>(m[4]) == expected;
        })) << "Left+ number "
            << expected << " was not taken";
        return answer.elapsed();
    };
    auto median = [](std::vector<qint64> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    std::vector<qint64> quiet;
    for (int i = 0; i < 5; ++i) {
        quiet.push_back(scoreLeft());
        controller.ReadUntil({}, 200);
    }
    const qint64 before = ResidentKb(program_.processId());

    const int flooder = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(flooder, 0);
    const int small = 4096;
    setsockopt(flooder, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(65535);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(flooder, reinterpret_cast<const sockaddr*>(&to), sizeof to), 0);
    fcntl(flooder, F_SETFL, O_NONBLOCK);

    const QByteArray chunk(256 * 1024, '\xFF');
    qint64 flooded = 0;
    qint64 peakKb = before;
    bool closed = false;
    std::vector<qint64> latencies;
    const qint64 floodStart = controller.clock_.elapsed();
    QElapsedTimer all;
    all.start();
    while (all.elapsed() < 600000 && (!closed || latencies.size() < 5 || flooded < 10 * 1024 * 1024)) {
        if (!closed) {
            const ssize_t n = ::send(flooder, chunk.constData(), static_cast<size_t>(chunk.size()), MSG_NOSIGNAL);
            if (n > 0) flooded += n;
            if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) closed = true;
            char byte;
            if (::recv(flooder, &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0) closed = true;
        }
        controller.ReadUntil({}, 20);
        peakKb = std::max(peakKb, ResidentKb(program_.processId()));
        if (all.elapsed() > 1000 * static_cast<qint64>(latencies.size() + 1) && latencies.size() < 8)
            latencies.push_back(scoreLeft());
    }
    const qint64 floodEnd = controller.clock_.elapsed();
    ::close(flooder);

    EXPECT_TRUE(closed) << "the flooding connection stayed open after " << flooded << " bytes";
    EXPECT_GE(flooded, 10 * 1024 * 1024);
    ASSERT_GE(latencies.size(), 5u);
    RecordProperty("LeftPlusMedianMs", static_cast<int>(median(quiet)));
    RecordProperty("LeftPlusMedianDuringFloodMs", static_cast<int>(median(latencies)));
    std::vector<qint64> clockTimes;
    for (const auto& m : controller.received_)
        if (m.bytes[0] == 4 && m.atMs >= floodStart && m.atMs <= floodEnd) clockTimes.push_back(m.atMs);
    ASSERT_GE(clockTimes.size(), 3u) << "the clock messages stopped during the flood";
    qint64 longest = 0;
    for (std::size_t i = 1; i < clockTimes.size(); ++i) longest = std::max(longest, clockTimes[i] - clockTimes[i - 1]);
    RecordProperty("LongestClockGapDuringFloodMs", static_cast<int>(longest));
    std::printf("Left+ median %lld ms quiet, %lld ms during the flood (key path %lld ms); longest clock gap %lld ms\n",
                static_cast<long long>(median(quiet)), static_cast<long long>(median(latencies)),
                static_cast<long long>(board::RemoteEndpoint::kQuietMs + input::kCombinationGapMs),
                static_cast<long long>(longest));
#if !defined(KAQ_SANITIZED)
    // The sanitizer's quarantine keeps every freed read buffer, so only a plain build shows the
    // program's own growth.
    EXPECT_LT(peakKb - before, 5 * 1024) << "the program's memory grew (kB)";
#endif
    program_.kill();
    program_.waitForFinished(5000);
}

// A remote that connects on its own, as a flood's connections do, and asks for everything.
struct Newcomer {
    QTcpSocket socket;
    QByteArray stream;
    std::vector<QByteArray> messages;

    void Read() {
        if (socket.bytesAvailable() > 0 || socket.waitForReadyRead(5)) stream += socket.readAll();
        const test::NetRemoteStream framed = test::FrameNetRemoteStream(stream);
        messages.insert(messages.end(), framed.messages.begin(), framed.messages.end());
        stream = framed.rest;
    }
    const QByteArray* Last(int type) const {
        for (auto m = messages.rbegin(); m != messages.rend(); ++m)
            if (m->at(0) == type) return &*m;
        return nullptr;
    }
    bool Open() const { return socket.state() == QAbstractSocket::ConnectedState; }
};

// The referee's remote holds control and speaks as a remote does while 60 more remotes come one
// after another, each asking for everything: more than the strip's 51 slots. Every newcomer is
// served, the last ones too: the connections heard from longest ago make room, never the
// controller's. No newcomer is granted control or scores; the controller keeps its connection and
// its control, and its Left+ is the only touch.
TEST_F(ProgramTest, AFloodOfRemotesLocksNoRemoteOutAndNeverTakesTheControllersPlace) {
    ASSERT_NO_FATAL_FAILURE(AllowNetworkRemotes(dataFolder_));
    ASSERT_NO_FATAL_FAILURE(StartProgram(program_));
    ControllingRemote controller;
    ASSERT_NO_FATAL_FAILURE(controller.ConnectInControl());
    const auto keepController = [&] {
        controller.KeepSpeaking();
        controller.ReadUntil({}, 0);
    };

    constexpr int kNewcomers = board::RemoteEndpoint::kSlots + 9;
    constexpr int kMadeRoom = kNewcomers - (board::RemoteEndpoint::kSlots - 1);
    std::vector<std::unique_ptr<Newcomer>> newcomers;
    std::string unserved;
    for (int i = 0; i < kNewcomers; ++i) {
        newcomers.push_back(std::make_unique<Newcomer>());
        Newcomer& n = *newcomers.back();
        n.socket.connectToHost(QHostAddress::LocalHost, 65535);
        n.socket.write("\xFF");
        // Served, or refused or closed: a newcomer is not tried again.
        WaitFor(
            [&] {
                keepController();
                n.Read();
                return n.Last(8) != nullptr || n.socket.state() == QAbstractSocket::UnconnectedState;
            },
            test::kPatienceMs, 5);
        if (n.Last(8) == nullptr)
            unserved += " " + std::to_string(i) + " (" + n.socket.errorString().toStdString() + ")";
    }
    ASSERT_TRUE(unserved.empty()) << "newcomers not served:" << unserved;
    // The first ones made room for the last; nobody else went.
    EXPECT_TRUE(WaitFor([&] {
        keepController();
        for (int i = 0; i < kMadeRoom; ++i) {
            newcomers[i]->Read();
            if (newcomers[i]->Open()) return false;
        }
        return true;
    })) << "the first newcomers still hold their slots";
    for (int i = kMadeRoom; i < kNewcomers; ++i)
        EXPECT_TRUE(newcomers[i]->Open()) << "newcomer " << i << " lost its connection";

    // Each newcomer still connected asks for control and then scores: refused, and not heard.
    for (int i = kMadeRoom; i < kNewcomers; ++i) {
        Newcomer& n = *newcomers[i];
        n.socket.write("\x01RemoteAuth\x01Left+");
        ASSERT_TRUE(WaitFor(
            [&] {
                keepController();
                n.Read();
                return n.Last(5) != nullptr || !n.Open();
            },
            test::kPatienceMs, 5))
            << "newcomer " << i;
        ASSERT_NE(n.Last(5), nullptr) << "newcomer " << i << " got no answer";
        EXPECT_EQ(*n.Last(5), QByteArray("\x05Nope", 6)) << "newcomer " << i << " was granted control";
    }
    for (const auto& m : controller.received_) {
        if (m.bytes[0] == 2) {
            EXPECT_EQ(int(m.bytes[4]), 0) << "a newcomer's Left+ scored";
        }
    }

    // The controller is still connected and in control: its Left+ scores, the first touch.
    controller.Send("Left+");
    QByteArray scored;
    ASSERT_TRUE(controller.ReadUntil([&](const QByteArray& m) {
        if (m[0] == 2 && m[4] != 0) scored = m;
        return !scored.isEmpty();
    })) << "the controller's Left+ was not taken";
    EXPECT_EQ(int(scored[4]), 1);
    program_.kill();
    program_.waitForFinished(5000);
}

// A network "Shut-Off PC" puts up the notice; Esc cancels it and the power-off never runs. Left
// alone, the next one runs it after 10 s (here a stand-in that only leaves a mark).
TEST_F(ProgramTest, ANetworkShutOffWaitsBehindANoticeThatEscCancels) {
    ASSERT_NO_FATAL_FAILURE(AllowNetworkRemotes(dataFolder_));
    const QString bin = home_.path() + "/bin";
    const QString mark = home_.path() + "/powered-off";
    ASSERT_TRUE(QDir().mkpath(bin));
    ASSERT_TRUE(ReplaceFile(bin + "/systemctl", ("#!/bin/sh\necho \"$@\" >> '" + mark + "'\n").toUtf8()));
    QFile::setPermissions(bin + "/systemctl", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    pathFirst_ = bin;
    // Esc has to reach the notice before the command is carried out: half its 10 s leave it time.
    protocolPercent_ = std::max(test::ProgramProtocolPercent(), 50);
    const int delayMs = static_cast<int>(test::ProtocolMs(input::kRemoteCommandDelayMs, protocolPercent_));
    ASSERT_NO_FATAL_FAILURE(StartProgram(program_));

    ControllingRemote controller;
    ASSERT_NO_FATAL_FAILURE(controller.ConnectInControl());
    auto notice = [&] { return Xdotool({"search", "--onlyvisible", "--name", "Network Remote Command"}).value_or(""); };

    controller.Send("Shut-Off PC");
    ASSERT_TRUE(WaitFor([&] { return !notice().isEmpty(); })) << "no notice came up";
    ASSERT_TRUE(Xdotool({"windowfocus", "--sync", QString::number(board_)}).has_value());
    Press("Escape");
    EXPECT_TRUE(WaitFor([&] { return notice().isEmpty(); })) << "Esc did not take the notice down";
    // The remote keeps its control (10 s without a command end it) while the command's time passes.
    auto keepControl = [&](int ms) {
        for (int waited = 0; waited < ms; waited += 2000) {
            controller.Send("Null");
            QThread::msleep(2000);
        }
    };
    keepControl(delayMs + 2000);
    EXPECT_FALSE(QFile::exists(mark)) << "the cancelled power-off ran";
    EXPECT_EQ(program_.state(), QProcess::Running);

    // Taken before the command is sent: the program's time cannot begin before it.
    QElapsedTimer sinceCommand;
    sinceCommand.start();
    controller.Send("Shut-Off PC");
    ASSERT_TRUE(WaitFor([&] { return !notice().isEmpty(); })) << "no notice came up the second time";
    EXPECT_TRUE(WaitFor([&] {
        controller.KeepSpeaking();
        // The stand-in's file exists a moment before its line is in it.
        return !ReadWholeFile(mark).value_or("").isEmpty();
    })) << "the power-off never ran";
    // Seen no sooner than it ran; only a busy machine can make it later.
    EXPECT_GT(sinceCommand.elapsed(), delayMs - 10) << "the power-off ran before its time";
    EXPECT_EQ(ReadWholeFile(mark).value_or("").trimmed(), "poweroff");
    program_.kill();
    program_.waitForFinished(5000);
}

// A busy machine's slow start, brought on by an announcement every 10 ms: a remote calls while the
// start still runs and is granted control as soon as the strip takes remotes. Once the start is
// over (it has saved its status) that remote still has control: its touch scores, and another
// remote asking for control is told no.
TEST_F(ProgramTest, ARemoteGrantedControlWhileTheStripStartsKeepsIt) {
    ASSERT_NO_FATAL_FAILURE(AllowNetworkRemotes(dataFolder_));
    announcementMs_ = 10;
    ASSERT_NO_FATAL_FAILURE(LaunchWithoutWaiting());

    ControllingRemote first;
    ASSERT_TRUE(first.Connect()) << "no listener on strip 1's port";
    ASSERT_EQ(first.AskForControl(), QByteArray("\x05Okay", 6));
    const bool grantedWhileStarting = !QFile::exists(dataFolder_ + "status.kaq");
    SCOPED_TRACE(grantedWhileStarting ? "granted while the strip started" : "granted after the start");
    ASSERT_TRUE(WaitFor([&] {
        first.KeepSpeaking();
        return QFile::exists(dataFolder_ + "status.kaq");
    })) << "the start never saved its status";

    ControllingRemote second;
    ASSERT_TRUE(second.Connect());
    EXPECT_EQ(second.AskForControl(), QByteArray("\x05Nope", 6)) << "a second remote took control";
    // A Left+ sent before the board took the input scores nothing: the controller sends it again.
    EXPECT_TRUE(test::RepeatUntil(
        [&] { first.Send("Left+"); },
        [&] { return first.ReadUntil([](const QByteArray& m) { return m[0] == 2 && m[4] >= 1; }, 0); }))
        << "the controller's touch was not taken";
    program_.kill();
    program_.waitForFinished(5000);
}

// A strip killed at 3-0 and started again as slowly as a busy machine starts it (an announcement
// every 10 ms, so that a listener opened at its second tick would open while the start runs): the
// first score a remote calling at once is told is the board brought back, 3-0, never the blank
// board of the start.
TEST_F(ProgramTest, ARemoteCallingWhileTheStripStartsIsToldTheBoardBroughtBack) {
    ASSERT_NO_FATAL_FAILURE(AllowNetworkRemotes(dataFolder_));
    ASSERT_NO_FATAL_FAILURE(LaunchWithoutWaiting());
    {
        ControllingRemote remote;
        ASSERT_TRUE(remote.Connect()) << "no listener on strip 1's port";
        ASSERT_EQ(remote.AskForControl(), QByteArray("\x05Okay", 6));
        for (int touch = 1; touch <= 3; ++touch)
            ASSERT_TRUE(test::RepeatUntil(
                [&] { remote.Send("Left+"); },
                [&] { return remote.ReadUntil([&](const QByteArray& m) { return m[0] == 2 && m[4] == touch; }, 0); }))
                << "touch " << touch << " was not scored";
    }
    program_.kill();
    program_.waitForFinished(5000);

    announcementMs_ = 10;
    ASSERT_NO_FATAL_FAILURE(LaunchWithoutWaiting());
    ControllingRemote remote;
    ASSERT_TRUE(remote.Connect()) << "no listener on strip 1's port after the restart";
    remote.Send("RemoteAuth");
    QByteArray scores;
    ASSERT_TRUE(remote.ReadUntil([&](const QByteArray& m) {
        if (m[0] == 2 && scores.isEmpty()) scores = m;
        return !scores.isEmpty();
    })) << "no scores came";
    EXPECT_EQ(int(scores[4]), 3) << "the remote was told a left score other than the board's";
    EXPECT_EQ(int(scores[5]), 0);
    program_.kill();
    program_.waitForFinished(5000);
}

// A relay match played in this process to its third bout ("4-2"; team B 8, team A 10), then
// turned as asked, and saved as the program saves it: the status file's bytes.
struct SavedRelay {
    bool swapped, switched, substituted;
};
QByteArray SaveRelayAtBoutThree(const SavedRelay& how) {
    pool::ResetAll();
    competition::SheetDispatcher dispatcher;
    ScopedProvider<CompetitionSheets> installed(&dispatcher);
    elimination::TeamModeSheet sheet;
    competition::RegisterTeamSheet(&sheet);
    const char* names[] = {"A1 Ada", "A2 Bea", "A3 Cy", "B4 Dov", "B5 Eli", "B6 Fay", "A7 Gus", "B8 Hal"};
    auto& competition = Competition();
    for (int i = 0; i < 8; ++i) competition.Fencers[i].DisplayName = names[i];
    competition.FencerCount = 8;
    competition.CompetitionMode = CompetitionMode::Team;
    settings::TheFormat().Select(settings::FormatOption::Team);
    settings::TheFormat().Select(settings::FormatOption::Relay);
    competition.BoutType = BoutType::TeamRelay;
    Sheets().SetUpNewSheet();
    for (auto [left, right] : {std::pair{5, 3}, std::pair{8, 10}}) {
        engine::Bout().ScoreLeft = left;
        engine::Bout().ScoreRight = right;
        sheet.Match().Activate();
    }
    if (how.swapped) sheet.Match().SwitchTeamSides();
    if (how.switched) sheet.Match().SwitchTeamNumbers();
    if (how.substituted) sheet.Match().Substitute(elimination::Team::B);
    sheet.Match().Done();
    const auto bytes = ReadWholeFile(StateFilePath("status"));
    competition::RegisterTeamSheet(nullptr);
    pool::ResetAll();
    return bytes.value_or(QByteArray());
}

// A relay match saved at its third bout: the restarted program shows the sheet at that bout; the
// bout is fenced with keys to team A's 15 and Next records it with the fencers who were up,
// marks it fenced and moves on; a one-bout substitution is taken back after its bout.
TEST_F(ProgramTest, ASavedRelayMatchGoesOnAtTheSameBout) {
    const struct {
        const char* name;
        SavedRelay how;
        const char* key;  // team A's side of the board
        int fencerA, fencerB;
        const char* nameB;
    } cases[] = {
        {"standard", {false, false, false}, "Right", 1, 3, "B4 Dov"},
        {"switched and substituted", {true, true, true}, "Left", 3, 1, "B8 Hal"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray saved = SaveRelayAtBoutThree(c.how);
        ASSERT_FALSE(saved.isEmpty());
        QDir(dataFolder_).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(dataFolder_));
        ASSERT_TRUE(ReplaceFile(dataFolder_ + "status.kaq", saved));

        QProcess program;
        ASSERT_NO_FATAL_FAILURE(StartProgram(program));
        QString sheet;
        ASSERT_TRUE(WaitFor([&] {
            sheet = Xdotool({"search", "--onlyvisible", "--name", "Team Round"}).value_or("");
            return !sheet.isEmpty();
        })) << "the team sheet did not come back";
        ASSERT_TRUE(Xdotool({"windowfocus", "--sync", sheet}).has_value());
        Press("Return");
        ASSERT_TRUE(WaitFor([&] {
            return Xdotool({"search", "--onlyvisible", "--name", "Team Round"}).value_or("").isEmpty();
        })) << "Done did not close the sheet";
        ASSERT_TRUE(Xdotool({"windowfocus", "--sync", QString::number(board_)}).has_value());
        const bool aOnLeft = c.how.swapped;
        ASSERT_TRUE(aOnLeft ? ScoreTo(c.key, 15, 8) : ScoreTo(c.key, 8, 15)) << "the touches did not score";
        Press("n");

        std::optional<StatusFileContent> status;
        ASSERT_TRUE(WaitFor([&] {
            const auto bytes = ReadWholeFile(dataFolder_ + "status.kaq");
            status = bytes ? DecodeStatusFile(*bytes) : std::nullopt;
            return status && status->Record.TeamBout == 4;
        })) << "the bout was not recorded";
        const TeamBoutRecord& r = status->Team.TeamBouts[2];
        EXPECT_EQ(r.BoutNumber, 3);
        EXPECT_EQ(r.ScoreA, 15);
        EXPECT_EQ(r.ScoreB, 8);
        EXPECT_EQ(r.WonA, -1);
        EXPECT_EQ(r.FencerA, c.fencerA);
        EXPECT_EQ(r.FencerB, c.fencerB);
        EXPECT_EQ(r.FencerNameA, "A2 Bea");
        EXPECT_EQ(r.FencerNameB, c.nameB);
        EXPECT_EQ(status->Team.RelayOrder[2], "---");
        EXPECT_FALSE(status->Record.TeamBSubstituted);
        EXPECT_EQ(status->Fencers[7].DisplayName, "B8 Hal");
        program.kill();
        program.waitForFinished(5000);
    }
}

// A relay bout under way, team B 9 with a yellow card on the left, team A 14 on the right: the
// sheet's Switch Sides puts each team's score and card on the other side, and a crash right after
// brings the board back switched, as the sheet has it.
TEST_F(ProgramTest, ARelayBoutKilledRightAfterItsSidesSwitchedComesBackSwitched) {
    const QByteArray saved = SaveRelayAtBoutThree({false, false, false});
    ASSERT_FALSE(saved.isEmpty());
    ASSERT_TRUE(QDir().mkpath(dataFolder_));
    ASSERT_TRUE(ReplaceFile(dataFolder_ + "status.kaq", saved));
    auto sheet = [&] { return Xdotool({"search", "--onlyvisible", "--name", "Team Round"}).value_or(""); };
    // The sheet's Done, and the keyboard back to the board.
    auto done = [&] {
        ASSERT_TRUE(Xdotool({"windowfocus", "--sync", sheet()}).has_value());
        Press("Return");
        ASSERT_TRUE(WaitFor([&] { return sheet().isEmpty(); })) << "Done did not close the sheet";
        ASSERT_TRUE(Xdotool({"windowfocus", "--sync", QString::number(board_)}).has_value());
    };

    ASSERT_NO_FATAL_FAILURE(StartProgram(program_));
    ASSERT_TRUE(WaitFor([&] { return !sheet().isEmpty(); })) << "the team sheet did not come up";
    ASSERT_NO_FATAL_FAILURE(done());
    ASSERT_TRUE(ScoreTo("Left", 9, 10) && ScoreTo("Right", 9, 14)) << "the touches did not score";
    ASSERT_TRUE(PressUntil("comma", [&] { return Snapshot()->CardLeft == 1; })) << "no yellow card to the left";
    Press("b");
    ASSERT_TRUE(WaitFor([&] { return !sheet().isEmpty(); })) << "B did not bring the sheet up";
    ASSERT_NO_FATAL_FAILURE(Click(sheet(), {242, 21}));  // << Switch Sides >>
    ASSERT_TRUE(WaitFor([&] {
        const auto status = Status();
        return status && status->Record.TeamSidesSwapped;
    })) << "the sides were not switched";
    ASSERT_NO_FATAL_FAILURE(done());
    ::kill(static_cast<pid_t>(program_.processId()), SIGKILL);
    ASSERT_TRUE(program_.waitForFinished(test::kPatienceMs));

    QProcess again;
    ASSERT_NO_FATAL_FAILURE(StartProgram(again));
    ASSERT_TRUE(WaitFor([&] { return !sheet().isEmpty(); })) << "the team sheet did not come back";
    ASSERT_NO_FATAL_FAILURE(done());
    // Team A's touch on the left: only a board that came back at 14-9 makes it 15-9.
    EXPECT_TRUE(ScoreTo("Left", 15, 9)) << "the restarted board has the teams' scores on the old sides";
    EXPECT_EQ(Snapshot()->CardLeft, 0);
    EXPECT_EQ(Snapshot()->CardRight, 1);
    again.kill();
    again.waitForFinished(5000);
}

}  // namespace
}  // namespace kaq
