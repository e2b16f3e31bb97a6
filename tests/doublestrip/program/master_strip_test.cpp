// The real program as a master strip under a virtual X display, its window worked with the pointer
// (xdotool), and a scripted partner strip on the loopback: the partner is heard, chosen and
// connected to, fences the bout handed out and sends its result back; the next bout goes out with
// a new token; the partner vanishing leaves the master fencing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QUdpSocket>
#include <functional>
#include <optional>

#include "core/state_file.h"
#include "core/status_record.h"
#include "doublestrip/ds_messages.h"

namespace kaq::doublestrip {
namespace {

bool Until(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (done()) return true;
        QThread::msleep(20);
    }
    return done();
}

class MasterStrip : public ::testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("KAQ_BIN")) GTEST_SKIP() << "KAQ_BIN names the program's folder";
        xvfb_ = QStandardPaths::findExecutable("Xvfb");
        xdotool_ = QStandardPaths::findExecutable("xdotool");
        if (xvfb_.isEmpty() || xdotool_.isEmpty()) GTEST_SKIP() << "Xvfb and xdotool are needed";
        display_ = QString(":%1").arg(700 + getpid() % 200);
        server_.start(xvfb_, {display_, "-screen", "0", "1920x1080x24", "-nolisten", "tcp"});
        ASSERT_TRUE(server_.waitForStarted(5000));
        ASSERT_TRUE(Until([&] { return Xdotool({"getdisplaygeometry"}).has_value(); }, 10000));
        data_ = home_.path() + "/Documents/REZIRader/";
        ASSERT_TRUE(QDir().mkpath(data_));
    }
    void TearDown() override {
        for (QProcess* p : {&program_, &server_}) {
            p->kill();
            p->waitForFinished(5000);
        }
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
    QString Window(const QString& name, int timeoutMs = 10000) {
        QString found;
        Until(
            [&] {
                found = Xdotool({"search", "--onlyvisible", "--name", name}).value_or("").split('\n').last();
                return !found.isEmpty();
            },
            timeoutMs);
        return found;
    }
    void Press(const QString& key) {
        Xdotool({"key", key});
        QThread::msleep(300);
    }
    void Click(const QString& window, int x, int y) {
        ASSERT_TRUE(Xdotool({"mousemove", "--window", window, QString::number(x), QString::number(y), "click", "1"}));
        QThread::msleep(300);
    }

    // A pool of five (order 1-2, 3-4, 5-1, 2-3, 5-4, ...) not begun, on strip A1, which uses a
    // double strip chosen automatically.
    void SavePool() {
        QByteArray defaults;
        for (int item = 0; item < 16; ++item) defaults += (item == 8 ? QByteArray("\"A1\"") : QByteArray("\"\"")) + "\r\n";
        ASSERT_TRUE(ReplaceFile(data_ + "defaults.kaq", defaults));
        ASSERT_TRUE(ReplaceFile(data_ + "DSdefaults.kaq", "\"True\"\r\n\"50110\"\r\n\"1\"\r\n\"True\"\r\n"));
        StatusFileContent saved;
        StatusRecord& r = saved.Record;
        r.StripName = "# A1";
        r.CompetitionMode = CompetitionMode::Pool;
        r.BoutType = BoutType::Pool;
        r.FencerCount = 5;
        r.PoolSize = 5;
        r.PoolBoutTotal = 10;
        r.CurrentPoolBout = 1;
        r.PoolBoutsToGo = 10;
        r.PoolMaxScore = 5;
        const char* names[] = {"ALPHA Ann", "BRAVO Bea", "CHARLIE Cy", "DELTA Di", "ECHO Eve"};
        for (int i = 0; i < 16; ++i) {
            if (i < 5)
                saved.Fencers[i].DisplayName = names[i];
            else
                saved.Fencers[i].Withdrawn = -1;
        }
        saved.CyranoMatches.resize(1);
        const int order[10][2] = {{1, 2}, {3, 4}, {5, 1}, {2, 3}, {5, 4}, {1, 3}, {2, 5}, {4, 1}, {3, 5}, {4, 2}};
        for (int i = 0; i < 10; ++i)
            saved.Pool.PoolBoutOrder[i] = {static_cast<std::int16_t>(order[i][0]),
                                           static_cast<std::int16_t>(order[i][1]), 0, 0};
        ASSERT_TRUE(ReplaceFile(data_ + "status.kaq", EncodeStatusFile(saved)));
    }
    void Start() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home_.path());
        env.insert("XDG_CONFIG_HOME", home_.path() + "/.config");
        env.remove("XDG_DOCUMENTS_DIR");
        env.insert("DISPLAY", display_);
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("SDL_AUDIODRIVER", "dummy");
        env.insert("KAQ_BROADCAST_ADDRESS", "127.0.0.1");
        env.remove("WAYLAND_DISPLAY");
        program_.setProcessEnvironment(env);
        program_.start(qEnvironmentVariable("KAQ_BIN") + "/kaq", {"--no-box"});
        ASSERT_TRUE(program_.waitForStarted(5000));
    }
    std::optional<StatusFileContent> Saved() const {
        QFile file(data_ + "status.kaq");
        if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
        return DecodeStatusFile(file.readAll());
    }

    QTemporaryDir home_;
    QString xvfb_, xdotool_, display_, data_;
    QProcess server_, program_;
};

TEST_F(MasterStrip, HandsOutABoutTakesItsResultAndHandsOutTheNext) {
    ASSERT_NO_FATAL_FAILURE(SavePool());
    // The scripted partner A2: it listens and says so.
    QTcpServer partner;
    ASSERT_TRUE(partner.listen(QHostAddress::LocalHost, 50110));
    QUdpSocket presence;
    const auto announce = [&] { presence.writeDatagram("%% A2 DSAvail", QHostAddress::LocalHost, 50112); };
    ASSERT_NO_FATAL_FAILURE(Start());

    // The pool sheet comes back; Done hands the keys to the board, C opens the configuration.
    const QString sheet = Window("Pool Score Sheet", 20000);
    ASSERT_FALSE(sheet.isEmpty()) << "the pool did not come back";
    announce();
    Xdotool({"windowfocus", "--sync", sheet});
    Press("Return");
    ASSERT_TRUE(Until([&] { return Xdotool({"search", "--onlyvisible", "--name", "Pool Score Sheet"}).value_or("").isEmpty(); }, 5000));
    announce();
    // The scoreboard takes the keys back half a second after a sheet closes.
    const QString board = Xdotool({"search", "--onlyvisible", "--pid", QString::number(program_.processId()), "--name",
                                   "Strip"}).value_or("").split('\n').last();
    Xdotool({"windowfocus", "--sync", board});
    QThread::msleep(1000);
    Press("c");
    const QString config = Window("Configuration and Settings");
    ASSERT_FALSE(config.isEmpty()) << "no configuration screen";
    Click(config, 340, 291);  // "Double Strip"
    const QString window = Window("Double Strip");
    ASSERT_FALSE(window.isEmpty()) << "no double-strip window";
    announce();
    QThread::msleep(800);
    Click(window, 300, 255);  // "Do it!"

    QTcpSocket* link = nullptr;
    ASSERT_TRUE(Until([&] { return (link = partner.nextPendingConnection()) != nullptr || partner.hasPendingConnections(); }, 10000))
        << "the master did not connect";
    if (!link) link = partner.nextPendingConnection();
    ASSERT_NE(link, nullptr);
    QByteArray got;
    ASSERT_TRUE(Until([&] { got += link->readAll(); return got.count('|') >= 26; }, 10000)) << got.toStdString();
    const QStringList todo = SplitFields(QString::fromLatin1(got));
    ASSERT_EQ(todo.size(), 25) << got.toStdString();
    EXPECT_EQ(todo.mid(1, 3), QStringList({"DSToDo", "A1", "A2"}));
    EXPECT_EQ(todo[7], "CHARLIE Cy");  // row 2: 3 against 4
    EXPECT_EQ(todo[16], "DELTA Di");

    // The partner's result: 5 to 2 for fencer 3, sent in two pieces.
    const QByteArray done = BuildDSDoneMessage({"A2", "A1", 2, {"CHARLIE Cy", "", "", "", 5, false, false, true},
                                                {"DELTA Di", "", "", "", 2, false, false, false}, todo[24]})
                                .toLatin1();
    link->write(done.left(30));
    link->flush();
    QThread::msleep(200);
    link->write(done.mid(30) + done);  // and once more: recorded once only
    link->flush();
    got.clear();
    ASSERT_TRUE(Until([&] { got += link->readAll(); return got.count('|') >= 26; }, 10000)) << "no second bout";
    const QStringList next = SplitFields(QString::fromLatin1(got));
    ASSERT_EQ(next.size(), 25);
    EXPECT_NE(next[24], todo[24]);
    EXPECT_EQ(next[7], "ECHO Eve");  // row 5: 5 against 4
    std::optional<StatusFileContent> saved;
    ASSERT_TRUE(Until([&] { return (saved = Saved()) && saved->Pool.PoolBoutOrder[1][0] == -1; }, 5000));
    EXPECT_EQ(saved->Pool.BoutResults[2].RightScore, 5);
    EXPECT_EQ(saved->Pool.BoutResults[2].LeftScore, 2);
    EXPECT_EQ(saved->Pool.BoutResults[2].RightFencer, 3);

    // The partner vanishes with a bout out: the master goes on, the bout is its own again.
    link->abort();
    QThread::msleep(1500);
    EXPECT_EQ(program_.state(), QProcess::Running);
    ASSERT_TRUE(saved = Saved());
    EXPECT_EQ(saved->Pool.PoolBoutOrder[4][0], 5);  // row 5 is still to fence
}

}  // namespace
}  // namespace kaq::doublestrip
