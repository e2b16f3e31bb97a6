// Two copies of the real program under one virtual X display, on the loopback broadcast address:
// A1, a master strip in a pool, and A2, a strip that offers itself as its partner. The master is
// linked with the pointer (its "Do it!" answers a click only), the partner fences with keys sent
// to its own scoreboard. Every step waits for what it must bring about (a window, a file, a
// datagram) and a click that found nothing to act on is given again, so the load on the machine
// only makes the test slower.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QNetworkDatagram>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QUdpSocket>
#include <functional>
#include <optional>

#include "core/state_file.h"
#include "core/status_record.h"
#include "doublestrip/ds_messages.h"
#include "scripted_master.h"
#include "support/program_environment.h"
#include "support/virtual_display.h"
#include "support/wait_for.h"

namespace kaq::doublestrip {
namespace {

bool Until(const std::function<bool()>& done) {
    return test::WaitFor(done);
}

// One copy of the program as a strip, with its own home.
struct Strip {
    QTemporaryDir home;
    QString data;
    QProcess process;

    explicit Strip(const QString& name) : data(home.path() + "/Documents/REZIRader/") {
        QDir().mkpath(data);
        // defaults.kaq: 16 quoted items; the ninth is the strip.
        QByteArray defaults;
        for (int item = 0; item < 16; ++item)
            defaults += (item == 8 ? "\"" + name.toLatin1() + "\"" : QByteArray("\"\"")) + "\r\n";
        ReplaceFile(data + "defaults.kaq", defaults);
    }
    ~Strip() { Kill(); }
    void Start(const QString& display) {
        process.setProcessEnvironment(kaq::test::ProgramEnvironment(home.path(), "127.255.255.255", display));
        process.start(qEnvironmentVariable("KAQ_BIN") + "/kaq", {"--no-box"});
    }
    void Kill() {
        if (process.state() == QProcess::NotRunning) return;
        process.kill();
        process.waitForFinished(5000);
    }
    QString Pid() const { return QString::number(process.processId()); }
    std::optional<StatusFileContent> Status() const {
        const auto bytes = ReadWholeFile(data + "status.kaq");
        if (!bytes) return std::nullopt;
        return DecodeStatusFile(*bytes);
    }
    std::optional<BoutStatusRecord> Board() const {
        const auto bytes = ReadWholeFile(data + "BoutStatus.kaq");
        if (!bytes) return std::nullopt;
        return DecodeBoutStatus(*bytes);
    }
    bool BoardShows(const QString& left, const QString& right) const {
        const auto b = Board();
        return b && b->ScoreLeftText == left && b->ScoreRightText == right;
    }
};

class MasterAndPartner : public ::testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("KAQ_BIN")) GTEST_SKIP() << "KAQ_BIN names the program's folder";
        xvfb_ = QStandardPaths::findExecutable("Xvfb");
        xdotool_ = QStandardPaths::findExecutable("xdotool");
        if (xvfb_.isEmpty() || xdotool_.isEmpty()) GTEST_SKIP() << "Xvfb and xdotool are needed";
        display_ = test::StartVirtualDisplay(server_, xvfb_, {"-screen", "0", "1920x1080x24", "-nolisten", "tcp"});
        ASSERT_FALSE(display_.isEmpty()) << "the virtual display did not start";
        ASSERT_TRUE(Until([&] { return Xdotool({"getdisplaygeometry"}).has_value(); }));
        presence_.bind(QHostAddress::AnyIPv4, 50112, QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint);
    }
    void TearDown() override {
        master_.Kill();
        partner_.Kill();
        server_.kill();
        server_.waitForFinished(5000);
    }

    std::optional<QString> Xdotool(const QStringList& args) const {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display_);
        p.setProcessEnvironment(env);
        p.start(xdotool_, args);
        if (!p.waitForFinished(test::kPatienceMs) || p.exitCode() != 0) return std::nullopt;
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }
    // The visible window of `strip` whose title matches `title` (a pattern), or "".
    QString Window(const Strip& strip, const QString& title) const {
        return Xdotool({"search", "--all", "--onlyvisible", "--pid", strip.Pid(), "--name", title})
            .value_or("")
            .split('\n')
            .last();
    }
    // The titles of `strip`'s visible windows, for a failure's message.
    QString Shown(const Strip& strip) const {
        QStringList titles;
        const QString ids =
            Xdotool({"search", "--all", "--onlyvisible", "--pid", strip.Pid(), "--name", "."}).value_or("");
        for (const QString& id : ids.split('\n', Qt::SkipEmptyParts))
            titles << "\"" + Xdotool({"getwindowname", id}).value_or("?") + "\"";
        return titles.join(", ");
    }
    QString AwaitWindow(const Strip& strip, const QString& title) const {
        QString found;
        Until([&] { return !(found = Window(strip, title)).isEmpty(); });
        return found;
    }
    // Keys typed into `window`, each alone: two presses never form a combination.
    void Keys(const QString& window, const QStringList& keys) {
        ASSERT_TRUE(Xdotool({"windowfocus", "--sync", window}).has_value());
        for (const QString& key : keys) {
            ASSERT_TRUE(Xdotool({"key", key}).has_value());
            QThread::msleep(250);
        }
    }
    // Types `key` into `window` until `done` (test::RepeatUntil).
    bool KeyUntil(const QString& window, const QString& key, const std::function<bool()>& done) {
        return test::RepeatUntil(
            [&] {
                Xdotool({"windowfocus", "--sync", window});
                Xdotool({"key", key});
            },
            done);
    }
    // Clicks (x, y) of `window` until `done` (test::RepeatUntil).
    bool ClickUntil(const QString& window, int x, int y, const std::function<bool()>& done) {
        return test::RepeatUntil(
            [&] {
                Xdotool({"mousemove", "--window", window, QString::number(x), QString::number(y), "click", "1"});
            },
            done);
    }
    bool Heard(const QByteArray& text) {
        while (presence_.hasPendingDatagrams()) heard_ << presence_.receiveDatagram().data();
        return heard_.contains(text);
    }
    // The scoreboard of `strip`, given the keyboard.
    QString Board(const Strip& strip) { return AwaitWindow(strip, " Strip A[0-9]"); }
    // Touches to the right fencer on `strip`'s board, from `scored` on, until `to`; `left` touches
    // stand on the left.
    void ScoreRight(const Strip& strip, int scored, int to, const QString& left = "0") {
        const QString board = Board(strip);
        ASSERT_FALSE(board.isEmpty());
        // Each touch is typed until the board's snapshot counts it: a key that went astray while
        // the other copy took the focus back is typed again.
        for (int touch = scored + 1; touch <= to; ++touch)
            ASSERT_TRUE(KeyUntil(board, "Right", [&] { return strip.BoardShows(left, QString::number(touch)); }))
                << "touch " << touch << " did not score";
    }
    // Touches to the right fencer on `strip`'s board, from `scored` on, until five, then Next.
    void FenceFiveToNil(const Strip& strip, int scored = 0, const QString& left = "0") {
        ASSERT_NO_FATAL_FAILURE(ScoreRight(strip, scored, 5, left));
        ASSERT_NO_FATAL_FAILURE(Keys(Board(strip), {"n"}));
    }

    // A pool of five on A1 (order 1-2, 3-4, 5-1, 2-3, 5-4, ...) not begun; A1 is a master strip
    // using a double strip chosen automatically.
    void SaveMastersPool() {
        ASSERT_TRUE(ReplaceFile(master_.data + "DSdefaults.kaq", "\"True\"\r\n\"50110\"\r\n\"1\"\r\n\"True\"\r\n"));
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
        ASSERT_TRUE(ReplaceFile(master_.data + "status.kaq", EncodeStatusFile(saved)));
    }

    // The master's pool comes back on its start, and the pointer links it to A2: the sheet's Done
    // (clicked) hands the keys to the board, C opens the configuration, its button the double-strip
    // window, "Do it!" connects. The partner then sets up the bout handed to it.
    void LinkMaster() {
        const QString sheet = AwaitWindow(master_, "Pool Score Sheet");
        ASSERT_FALSE(sheet.isEmpty()) << "the pool did not come back";
        ASSERT_TRUE(ClickUntil(sheet, 577, 370, [&] { return Window(master_, "Pool Score Sheet").isEmpty(); }))
            << "Done did not close the sheet";
        ASSERT_NO_FATAL_FAILURE(LinkFromBoard());
    }
    // The master's board opens the configuration, its button the double-strip window, and "Do it!"
    // connects; the partner sets up the bout handed to it.
    void LinkFromBoard() {
        const QString board = Board(master_);
        ASSERT_FALSE(board.isEmpty());
        // The board takes the keys back half a second after a sheet goes.
        ASSERT_TRUE(KeyUntil(board, "c", [&] { return !Window(master_, "Configuration and Settings").isEmpty(); }))
            << "no configuration screen; the keyboard is with \""
            << Xdotool({"getwindowname", Xdotool({"getwindowfocus"}).value_or("0")}).value_or("?").toStdString()
            << "\"; the master shows: " << Shown(master_).toStdString();
        const QString config = Window(master_, "Configuration and Settings");
        ASSERT_TRUE(ClickUntil(config, 340, 291, [&] { return !Window(master_, "^Double Strip$").isEmpty(); }))
            << "no double-strip window";
        const QString window = Window(master_, "^Double Strip$");

        // "Do it!" is enabled once A2 has been heard; it connects and closes the window. The partner
        // sets the bout up: its board's snapshot is written afresh.
        QFile::remove(partner_.data + "BoutStatus.kaq");
        ASSERT_TRUE(ClickUntil(window, 300, 255, [&] { return Window(master_, "^Double Strip$").isEmpty(); }))
            << "Do it! did not act";
        ASSERT_TRUE(Until([&] { return partner_.Board().has_value(); })) << "no bout reached the partner";
        // The master's board takes the keyboard back once its window is gone: given a moment, so
        // that the partner's keys seldom go astray; one that does is typed again (KeyUntil).
        const QString masterBoard = Board(master_);
        test::WaitFor([&] { return Xdotool({"getwindowfocus"}).value_or("") == masterBoard; }, 5000);
    }

    // The partner started and offering itself, `master` connected to it as a scripted master, and a
    // bout of `boutType` between ANN and BEA handed to it.
    void HandThePartnerABout(test::ScriptedMaster& master, int boutType) {
        partner_.Start(display_);
        ASSERT_TRUE(Until([&] { return Heard("%% A2 DSAvail"); })) << "A2 does not offer itself";
        ASSERT_TRUE(Until([&] { return master.Connect(); }));
        const FencerBlock right{"ANN A.", "ANN", "Ann", "", "Club", "CLB", "FRA", ""};
        const FencerBlock left{"BEA B.", "BEA", "Bea", "", "Club", "CLB", "ITA", ""};
        master.Send(BuildDSToDoMessage({"M1", "A2", "epee", boutType, right, left, "0.5"}).toLatin1());
    }

    QString xvfb_, xdotool_, display_;
    QProcess server_;
    QUdpSocket presence_;
    QList<QByteArray> heard_;
    Strip master_{"A1"};
    Strip partner_{"A2"};
};

TEST_F(MasterAndPartner, ABoutGoesOutItsResultComesBackAndAVanishedPartnerGivesItsBoutBack) {
    ASSERT_NO_FATAL_FAILURE(SaveMastersPool());
    partner_.Start(display_);
    ASSERT_TRUE(Until([&] { return Heard("%% A2 DSAvail"); })) << "A2 does not offer itself";
    master_.Start(display_);
    ASSERT_NO_FATAL_FAILURE(LinkMaster());

    // The partner fences row 2 (3 against 4, fencer 3 on its right) and makes it final.
    ASSERT_NO_FATAL_FAILURE(FenceFiveToNil(partner_));
    const QString partnerSheet = AwaitWindow(partner_, "Pool Score Sheet");
    ASSERT_FALSE(partnerSheet.isEmpty()) << "the partner's sheet did not come up with Make Final";
    std::optional<StatusFileContent> saved;
    ASSERT_TRUE(ClickUntil(partnerSheet, 577, 298, [&] {
        return (saved = master_.Status()) && saved->Pool.PoolBoutOrder[1][0] == -1;
    })) << "the result did not reach the master's sheet";
    const PoolBoutRecord& result = saved->Pool.BoutResults[2];
    EXPECT_EQ(result.RightFencer, 3);
    EXPECT_EQ(result.LeftFencer, 4);
    EXPECT_EQ(result.RightScore, 5);
    EXPECT_EQ(result.LeftScore, 0);
    EXPECT_EQ(result.RightWon, -1);
    EXPECT_EQ(saved->Record.CurrentPoolBout, 1);  // the master's own bout is untouched

    // The next bout went out at once: row 5, 5 against 4 (rows 3 and 4 share a fencer with the
    // master's 1-2). The partner fences it; its saved status names the two.
    ASSERT_TRUE(Until([&] { return Window(partner_, "Pool Score Sheet").isEmpty(); }));
    ASSERT_NO_FATAL_FAILURE(FenceFiveToNil(partner_));
    std::optional<StatusFileContent> partnerSaved;
    ASSERT_TRUE(Until([&] {
        partnerSaved = partner_.Status();
        return partnerSaved && partnerSaved->Fencers[0].DisplayName == "ECHO Eve";
    })) << "the second bout did not reach the partner";
    EXPECT_EQ(partnerSaved->Fencers[1].DisplayName, "DELTA Di");

    // The partner vanishes before its Make Final: the master says so, and 5-4 is its own again.
    partner_.Kill();
    ASSERT_FALSE(AwaitWindow(master_, "^Double Strip$").isEmpty()) << "no notice of the lost link";
    ASSERT_NO_FATAL_FAILURE(FenceFiveToNil(master_));
    // With 5-4 back, the first open row after 1-2 sharing no fencer with a partner bout is 5-1.
    ASSERT_TRUE(Until([&] { return (saved = master_.Status()) && saved->Pool.PoolBoutOrder[0][0] == -1; }));
    EXPECT_EQ(saved->Record.CurrentPoolBout, 3);
    EXPECT_EQ(saved->Pool.PoolBoutOrder[4][0], 5);  // row 5 is still to fence
    EXPECT_EQ(master_.process.state(), QProcess::Running);
}

// The master vanishes while its bout is fenced on the partner: the partner keeps the bout, makes it
// final (the result has nowhere to go) and offers itself again, so a master started anew links to
// it and hands it a bout.
TEST_F(MasterAndPartner, APartnerThatLostItsMasterOffersItselfAgainOnceItsBoutIsFinal) {
    ASSERT_NO_FATAL_FAILURE(SaveMastersPool());
    partner_.Start(display_);
    ASSERT_TRUE(Until([&] { return Heard("%% A2 DSAvail"); })) << "A2 does not offer itself";
    master_.Start(display_);
    ASSERT_NO_FATAL_FAILURE(LinkMaster());

    master_.Kill();
    ASSERT_FALSE(AwaitWindow(partner_, "^Double Strip$").isEmpty()) << "the partner did not see the link go";
    ASSERT_NO_FATAL_FAILURE(FenceFiveToNil(partner_));
    const QString partnerSheet = AwaitWindow(partner_, "Pool Score Sheet");
    ASSERT_FALSE(partnerSheet.isEmpty()) << "the partner's sheet did not come up with Make Final";
    Heard("");
    heard_.clear();
    ASSERT_TRUE(ClickUntil(partnerSheet, 577, 298, [&] { return Window(partner_, "Pool Score Sheet").isEmpty(); }))
        << "Make Final did not act";
    ASSERT_TRUE(Until([&] { return Heard("%% A2 DSAvail"); }))
        << "A2 does not offer itself again; it says " << heard_.join(' ').toStdString();

    heard_.clear();
    master_.Start(display_);
    ASSERT_NO_FATAL_FAILURE(LinkMaster());
    EXPECT_TRUE(Until([&] { return Heard("%% DS:A1"); })) << "A2 does not serve the new master";
    std::optional<StatusFileContent> partnerSaved;
    EXPECT_TRUE(Until([&] {
        return (partnerSaved = partner_.Status()) && partnerSaved->Fencers[0].DisplayName == "CHARLIE Cy";
    })) << "the bout left out (3 against 4) did not go to the partner again";
}

// A master hands the partner a DE bout and stops it while the partner's DE sheet is up: the partner
// acknowledges, clears itself three seconds later, and its board counts a touch again.
TEST_F(MasterAndPartner, APartnerStoppedWithItsTableauUpTakesKeysAgain) {
    test::ScriptedMaster master;
    ASSERT_NO_FATAL_FAILURE(HandThePartnerABout(master, 3));
    ASSERT_FALSE(AwaitWindow(partner_, "DE Final Score Sheet").isEmpty()) << "no DE sheet on the partner";

    master.Send(BuildDSStopMessage("A2", "0.5").toLatin1());
    ASSERT_TRUE(Until([&] { return master.Received() == "|KAQDS|DSAck|DSStop|0.5|"; }))
        << master.Received().toStdString();
    ASSERT_TRUE(Until([&] { return Window(partner_, "DE Final Score Sheet").isEmpty(); })) << "the sheet stayed up";
    const QString board = Board(partner_);
    ASSERT_FALSE(board.isEmpty());
    EXPECT_TRUE(KeyUntil(board, "Right", [&] { return partner_.BoardShows("0", "1"); }))
        << "the board takes no touch; the partner shows: " << Shown(partner_).toStdString();
}

// The partner dies with a touch scored in the bout a master handed it, and starts again: it keeps
// the bout with both fencers and its score, tells the operator the result stays here, and does not
// offer itself while it holds it. Once the bout is final it offers itself again and takes a master.
TEST_F(MasterAndPartner, APartnerRestartedAfterACrashKeepsItsBoutWholeUntilItIsFinal) {
    test::ScriptedMaster master;
    ASSERT_NO_FATAL_FAILURE(HandThePartnerABout(master, 2));
    ASSERT_TRUE(Until([&] { return Heard("%% DS:M1"); })) << "A2 does not serve M1";
    const QString board = Board(partner_);
    ASSERT_FALSE(board.isEmpty());
    ASSERT_TRUE(KeyUntil(board, "Right", [&] { return partner_.BoardShows("0", "1"); })) << "the touch did not score";

    partner_.Kill();
    master.Close();
    Heard("");
    heard_.clear();
    partner_.Start(display_);
    // The notice hides itself a few seconds after the start: looked for at once.
    EXPECT_FALSE(AwaitWindow(partner_, "^Double Strip$").isEmpty()) << "no notice of the bout kept";
    ASSERT_TRUE(Until([&] { return Heard("%% A2 DSAvail") || Heard("%% A2 DSNotAvail"); }))
        << "A2 is not heard after its restart";
    EXPECT_FALSE(Heard("%% A2 DSAvail")) << "A2 offers itself while it holds a bout";
    const std::optional<StatusFileContent> saved = partner_.Status();
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->Record.CompetitionMode, CompetitionMode::Pool);
    EXPECT_EQ(saved->Fencers[0].DisplayName, "ANN A.");
    EXPECT_EQ(saved->Fencers[1].DisplayName, "BEA B.");
    EXPECT_TRUE(partner_.BoardShows("0", "1")) << "the restarted board lost the bout's score";

    ASSERT_NO_FATAL_FAILURE(FenceFiveToNil(partner_, 1));
    const QString partnerSheet = AwaitWindow(partner_, "Pool Score Sheet");
    ASSERT_FALSE(partnerSheet.isEmpty()) << "the partner's sheet did not come up with Make Final";
    ASSERT_TRUE(ClickUntil(partnerSheet, 577, 298, [&] { return Window(partner_, "Pool Score Sheet").isEmpty(); }))
        << "Make Final did not act";
    heard_.clear();
    EXPECT_TRUE(Until([&] { return Heard("%% A2 DSAvail"); }))
        << "A2 does not offer itself once its bout is final; it says " << heard_.join(' ').toStdString();
    test::ScriptedMaster next;
    EXPECT_TRUE(Until([&] { return next.Connect(); })) << "A2 takes no master";
}

// The partner dies with the master's 3-4 (row 2) begun, at 1-0 or at 5-0 before Next; the master
// takes 3-4 back. Restarted, the partner fences it to 5-1 or 5-0 and makes it final: the result is
// kept in sight with both names and the score, and goes to A1 when A1 links to it again. A1 records
// it once and hands out 5-4 next, not 3-4 again.
struct RestartCase {
    const char* what;
    int scoredBeforeKill;  // touches to the right fencer
    int leftScore;         // touches to the left fencer after the restart
};

void PrintTo(const RestartCase& c, std::ostream* os) {
    *os << c.what;
}

class RestartedPartner : public MasterAndPartner, public ::testing::WithParamInterface<RestartCase> {};

TEST_P(RestartedPartner, AResultFencedOnARestartedPartnerReachesItsMasterOnce) {
    const RestartCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(SaveMastersPool());
    partner_.Start(display_);
    ASSERT_TRUE(Until([&] { return Heard("%% A2 DSAvail"); })) << "A2 does not offer itself";
    master_.Start(display_);
    ASSERT_NO_FATAL_FAILURE(LinkMaster());
    ASSERT_TRUE(Until([&] {
        const auto s = partner_.Status();
        return s && s->Fencers[0].DisplayName == "CHARLIE Cy";
    })) << "3-4 did not go to the partner";

    ASSERT_NO_FATAL_FAILURE(ScoreRight(partner_, 0, c.scoredBeforeKill));
    partner_.Kill();
    // The master takes 3-4 back; its notice hides itself a few seconds later.
    ASSERT_FALSE(AwaitWindow(master_, "^Double Strip$").isEmpty()) << "no notice of the lost link";
    ASSERT_TRUE(Until([&] { return Window(master_, "^Double Strip$").isEmpty(); }));

    partner_.Start(display_);
    ASSERT_TRUE(Until([&] { return partner_.BoardShows("0", QString::number(c.scoredBeforeKill)); }))
        << "the restarted partner lost the bout's score";
    const QString left = QString::number(c.leftScore);
    if (c.leftScore > 0) {
        ASSERT_TRUE(KeyUntil(Board(partner_), "Left",
                             [&] { return partner_.BoardShows(left, QString::number(c.scoredBeforeKill)); }));
    }
    ASSERT_NO_FATAL_FAILURE(FenceFiveToNil(partner_, c.scoredBeforeKill, left));
    const QString partnerSheet = AwaitWindow(partner_, "Pool Score Sheet");
    ASSERT_FALSE(partnerSheet.isEmpty()) << "the partner's sheet did not come up with Make Final";
    ASSERT_TRUE(ClickUntil(partnerSheet, 577, 298, [&] { return Window(partner_, "Pool Score Sheet").isEmpty(); }))
        << "Make Final did not act";

    // Kept in sight, and not for a moment only: still up after two more beacons (ten seconds).
    EXPECT_FALSE(AwaitWindow(partner_, "^Double Strip Result$").isEmpty())
        << "no result kept in sight; the partner shows: " << Shown(partner_).toStdString();
    for (int beacon = 0; beacon < 2; ++beacon) {
        heard_.clear();
        ASSERT_TRUE(Until([&] { return Heard("%% A2 DSAvail"); })) << "A2 does not offer itself";
    }
    EXPECT_FALSE(Window(partner_, "^Double Strip Result$").isEmpty()) << "the kept result hid itself";
    const auto kept = partner_.Status();
    ASSERT_TRUE(kept.has_value());
    EXPECT_TRUE(kept->Record.DoubleStripKept.contains("CHARLIE Cy")) << "the kept result is not saved";

    // A1 links again and takes the result; the partner's window goes with it.
    ASSERT_NO_FATAL_FAILURE(LinkFromBoard());
    std::optional<StatusFileContent> saved;
    ASSERT_TRUE(Until([&] { return (saved = master_.Status()) && saved->Pool.PoolBoutOrder[1][0] == -1; }))
        << "the result did not reach the master's sheet";
    const PoolBoutRecord& result = saved->Pool.BoutResults[2];
    EXPECT_EQ(result.RightFencer, 3);
    EXPECT_EQ(result.LeftFencer, 4);
    EXPECT_EQ(result.RightScore, 5);
    EXPECT_EQ(result.LeftScore, c.leftScore);
    EXPECT_EQ(result.RightWon, -1);
    EXPECT_EQ(saved->Record.PoolBoutsToGo, 9) << "recorded once";
    EXPECT_EQ(saved->Record.CurrentPoolBout, 1) << "the master's own bout is untouched";
    std::optional<StatusFileContent> partnerSaved;
    EXPECT_TRUE(Until([&] {
        return (partnerSaved = partner_.Status()) && partnerSaved->Fencers[0].DisplayName == "ECHO Eve" &&
               partnerSaved->Fencers[1].DisplayName == "DELTA Di";
    })) << "the partner was not handed 5-4 next; it has "
        << (partnerSaved ? partnerSaved->Fencers[0].DisplayName.toStdString() : "nothing");
    EXPECT_TRUE(Until([&] { return Window(partner_, "^Double Strip Result$").isEmpty(); }))
        << "the delivered result is still shown as kept";
}

INSTANTIATE_TEST_SUITE_P(KilledMidBoutOrAtItsEnd, RestartedPartner,
                         ::testing::Values(RestartCase{"KilledAtOneNil", 1, 1}, RestartCase{"KilledAtFiveNil", 5, 0}),
                         [](const auto& info) { return std::string(info.param.what); });

// The partner dies serving a bout and its status.kaq is found cut short at the restart: the notice
// that the status came back from its copy and the notice that the bout stays here both reach the
// operator, in one window under both captions, neither replacing the other unseen.
TEST_F(MasterAndPartner, ARestartedPartnersTwoNoticesAreBothShown) {
    test::ScriptedMaster master;
    ASSERT_NO_FATAL_FAILURE(HandThePartnerABout(master, 2));
    ASSERT_TRUE(Until([&] { return Heard("%% DS:M1"); })) << "A2 does not serve M1";
    ASSERT_TRUE(Until([&] { return partner_.Status() && partner_.Status()->Fencers[0].DisplayName == "ANN A."; }));

    partner_.Kill();
    master.Close();
    const auto bytes = ReadWholeFile(partner_.data + "status.kaq");
    ASSERT_TRUE(bytes.has_value());
    ASSERT_TRUE(ReplaceFile(partner_.data + "status.kaq", bytes->left(bytes->size() - 1)));
    partner_.Start(display_);
    EXPECT_FALSE(AwaitWindow(partner_, "^Saved Status / Double Strip$").isEmpty())
        << "one notice replaced the other; the partner shows: " << Shown(partner_).toStdString();
}

}  // namespace
}  // namespace kaq::doublestrip
