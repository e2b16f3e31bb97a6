// Starts build/bin/kaq under Xvfb, fences with real key presses (xdotool), kills it with
// SIGKILL and starts it again: the bout must come back as it stood.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <optional>

#include "core/state_file.h"
#include "core/status_record.h"
#include "core/status_store.h"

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
        // What the program announces stays on this machine.
        env.insert("KAQ_BROADCAST_ADDRESS", "127.0.0.1");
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
        QString& window = window_;
        window.clear();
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

    // The scoreboard's title, as the window system has it.
    QString Title() const { return Xdotool({"getwindowname", window_}).value_or(QString()); }

    QTemporaryDir home_;
    QString xvfb_, xdotool_, display_, dataFolder_, window_;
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
        EXPECT_TRUE(WaitFor([&] { return Title().endsWith(c.title); }, 5000))
            << c.defaultStrip << ": the title reads \"" << Title().toStdString() << "\"";
        program.kill();
        program.waitForFinished(5000);
    }
}

}  // namespace
}  // namespace kaq
