#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTcpServer>
#include <QTcpSocket>

#include "competition/mode_sheet.h"
#include "competition/sheet_dispatcher.h"
#include "core/data_folder.h"
#include "core/kaq_state.h"
#include "core/message_box.h"
#include "core/state_file.h"
#include "core/status_record.h"
#include "elimination/de_bracket.h"
#include "elimination/de_mode_sheet.h"
#include "engine/bout_data.h"
#include "link/assignment_import_step.h"
#include "link/ft_reply.h"
#include "link/key_pad_window.h"
#include "link/qt_sockets.h"
#include "link_fixture.h"
#include "pool/pool_mode_sheet.h"
#include "settings/reset_all.h"
#include "support/wait_for.h"

namespace kaq::link::test {
namespace {

QByteArray FixtureBytes(const char* name) {
    QFile f(qEnvironmentVariable("KAQ_FIXTURES") + QStringLiteral("/link/") + QLatin1String(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// Makes the DISP of one match in pool P3 of competition C1. The calls differ in match number, ids
// and statuses, so several of them read as matches of the same pool.
CyranoRecord PoolDisp(int match, const QString& right, const QString& left, const QString& rs = "U",
                      const QString& ls = "U") {
    CyranoRecord r = Msg("DISP", {{H::Competition, "C1"},
                                  {H::Phase, "1"},
                                  {H::PoolTableau, "P3"},
                                  {H::Match, QString::number(match)},
                                  {H::Type, "I"},
                                  {H::Weapon, "E"},
                                  {H::Stopwatch, "3:00"}});
    Field(r.RightFencer, F::Id) = right;
    Field(r.RightFencer, F::Name) = right + " ANN";
    Field(r.RightFencer, F::Status) = rs;
    Field(r.LeftFencer, F::Id) = left;
    Field(r.LeftFencer, F::Name) = left + " BOB";
    Field(r.LeftFencer, F::Status) = ls;
    return r;
}

class FencingTimeLinkTest : public LinkTest {
public:
    void SetUp() override {
        LinkTest::SetUp();
        QDir().mkpath(DataFolderPath());
        // Tests check whether the scratch file exists, so one left by an earlier test must not be
        // there.
        QFile::remove(DataFolderPath() + kScratchFileName);
        ShowToast(QString(), false, 0, QString());
    }
    void TearDown() override {
        DestroyKeyPadWindow();
        DestroyToast();
        // The key pad state outlives the fixture. A Cancelled left in it would keep the pad from
        // coming up by itself in the next test.
        KeyPad() = {};
        LinkTest::TearDown();
    }
    static QString Toast() { return ToastWindow()->findChild<QLabel*>("lblMessage")->text(); }
    FtClient& client() { return provider->FencingTime(); }
};

TEST_F(FencingTimeLinkTest, ADispSendsTheEventRequestAndTheReplyBecomesThePool) {
    FencingTimeMode();
    // With the connection already up, the request goes out as soon as the DISP arrives, without a
    // connect step. The "3" in it comes from the pool name "P3".
    fencingTime.connected = true;
    Receive(PoolDisp(1, "A", "B"));
    EXPECT_EQ(fencingTime.sent, EventRequest("C1", "1", "3", kServer));
    // The reply in three pieces, one cut inside its end word.
    const QByteArray reply = FixtureBytes("reply_pool.txt");
    const qsizetype end = reply.indexOf("MessageEnd");
    // The first piece is 40 bytes. The second runs up to four bytes into the end word, so it stops
    // after "Mess", and the last brings "ageEnd" and the rest. The competition must stay empty
    // until then.
    client().Data(reply.left(40));
    client().Data(reply.mid(40, end + 4 - 40));
    EXPECT_EQ(Competition().FencerCount, 0);
    client().Data(reply.mid(end + 4));
    EXPECT_EQ(Competition().FencerCount, 3);
    EXPECT_EQ(Competition().CompetitionMode, CompetitionMode::Pool);
    EXPECT_EQ(Competition().Fencers[1].LastName, "De");
    EXPECT_EQ(d().CyranoState, LinkState::Active);
    EXPECT_TRUE(d().AssignmentLoaded);
    EXPECT_EQ(screen().AssignedText, "Pool 3");
    EXPECT_EQ(CompetitionData().CyranoMatches.size(), 3u);
    QFile scratch(DataFolderPath() + kScratchFileName);
    ASSERT_TRUE(scratch.open(QIODevice::ReadOnly));
    // The scratch file is compared with the reply as a whole, which shows that the three pieces
    // were joined without loss.
    EXPECT_EQ(scratch.readAll(), ScratchFileBytes(reply));
}

// The reply's referee and start time reach the sheet of each block: the pool's with its pool, both
// DE tables with the tableau; a referee without a nation has no brackets.
TEST_F(FencingTimeLinkTest, TheRepliesRefereeAndStartTimeGoOnTheSheets) {
    // The dispatcher comes first because the provider installed on the next line points to it, and
    // locals go away in reverse order.
    competition::SheetDispatcher dispatcher;
    ScopedProvider<CompetitionSheets> installed{&dispatcher};
    pool::PoolModeSheet poolSheet;
    elimination::DeModeSheet deSheet;
    competition::RegisterModeSheet(CompetitionMode::Pool, &poolSheet);
    competition::RegisterModeSheet(CompetitionMode::DirectElimination, &deSheet);
    FencingTimeMode();
    // No DISP comes in this test, so the pool number is set by hand; it turns up again in "Pool
    // 3".
    d().Assignment.PoolNumber = "3";
    client().Send("GET");
    client().Data(FixtureBytes("reply_pool.txt"));
    ASSERT_EQ(Competition().CompetitionMode, CompetitionMode::Pool);
    const pool::PoolSheetModel& p = poolSheet.Sheet().Model();
    EXPECT_EQ(p.RefName, "JONES Tom (GBR)");
    EXPECT_EQ(p.StartTime, "10:15");
    EXPECT_EQ(p.PoolTab, "Pool 3");
    EXPECT_TRUE(p.RefShown && p.TimeShown);

    QByteArray de = FixtureBytes("reply_pool_de.txt");
    // The nation's line is made empty, not removed, so the lines after it keep their places in the
    // reply.
    de.replace("\r\nCAN\r\n", "\r\n\r\n");
    client().Send("GET");
    client().Data(de);
    ASSERT_EQ(provider->FencingTimeDEBout(), "T16-3");
    // The bout belongs to tableau T16, but the referee and the time are expected on the table of 8
    // as well.
    for (const int size : {8, 16}) {
        const elimination::DeSheetModel& m = deSheet.Tableau().Sheet(size);
        EXPECT_EQ(m.RefName, "LEE Ann") << size;
        EXPECT_EQ(m.StartTime, "11:00") << size;
        EXPECT_TRUE(m.RefNameShown && m.TimeShown) << size;
    }
    EXPECT_EQ(deSheet.Tableau().Sheet(16).PoolTab, "T16");
    // The registry keeps pointers to the two local sheets, so they are taken out before the sheets
    // go out of scope.
    competition::RegisterModeSheet(CompetitionMode::Pool, nullptr);
    competition::RegisterModeSheet(CompetitionMode::DirectElimination, nullptr);
}

// The Key Pad button follows the FencingTime connection as it comes up after a HELLO and as it
// goes down, not only at a DISP or when the configuration screen opens.
TEST_F(FencingTimeLinkTest, TheKeyPadButtonFollowsTheConnection) {
    FencingTimeMode();
    ASSERT_FALSE(provider->KeyPadButtonEnabled());
    CyranoRecord hello = Msg("HELLO", {{H::Piste, "1"}, {H::Competition, "EV7"}});
    link().OnDatagram(platform::ToCp1252(SerializeCyranoMessage(hello, 'F')), kServer);
    // The HELLO names a competition, which makes the link try to connect to FencingTime at the
    // address the HELLO came from.
    ASSERT_EQ(fencingTime.attempts, QStringList{kServer});
    int changes = 0;
    QObject::connect(&screen(), &settings::ConfigScreen::changed, [&] { ++changes; });
    fencingTime.connected = true;
    link().FencingTimeSettled();
    EXPECT_TRUE(provider->KeyPadButtonEnabled());
    EXPECT_GT(changes, 0);
    fencingTime.connected = false;
    link().FencingTimeConnectionChanged();
    EXPECT_FALSE(provider->KeyPadButtonEnabled());
    // The connected lambda holds a reference to the local counter, so it has to be disconnected
    // before the test returns.
    QObject::disconnect(&screen(), &settings::ConfigScreen::changed, nullptr, nullptr);
}

// The same through the program's own TCP socket and a listener on the loopback.
TEST_F(FencingTimeLinkTest, TheKeyPadButtonFollowsARealConnection) {
    QTcpServer service;
    // Port 0 lets the system pick a free port, which Connect is given below.
    ASSERT_TRUE(service.listen(QHostAddress::LocalHost, 0));
    TcpFencingTimeSocket tcp;
    LinkProvider real(socket, tcp);
    ScopedProvider<TournamentLink> realInstalled(&real);
    // The provider needs the socket to be built and the socket needs the provider's controller to
    // report to, so the second half of the wiring is done here, before the first Connect.
    tcp.Deliver(&real.Controller());
    real.Controller().Reset();
    FencingTimeMode();
    ASSERT_FALSE(real.KeyPadButtonEnabled());
    tcp.Connect(kServer, service.serverPort());
    // Connecting and closing both finish some time after the call, so the button is waited for and
    // not read at once.
    EXPECT_TRUE(kaq::test::WaitFor([&] { return real.KeyPadButtonEnabled(); }));
    ASSERT_TRUE(kaq::test::WaitFor([&] { return service.hasPendingConnections(); }));
    QTcpSocket* peer = service.nextPendingConnection();
    peer->close();
    EXPECT_TRUE(kaq::test::WaitFor([&] { return !real.KeyPadButtonEnabled(); }));
}

TEST_F(FencingTimeLinkTest, AnErrorReplyOrAnEarlyCloseLeavesTheCompetition) {
    // Two ways to fail give the same result: an error status, and a connection closed before the
    // end word although the status was 200. The pool of four set up here stands for the
    // competition on the strip, which must survive both.
    for (const bool close : {false, true}) {
        ShowToast(QString(), false, 0, QString());
        Competition().FencerCount = 4;
        Competition().CompetitionMode = CompetitionMode::Pool;
        client().Send("GET");
        if (close) {
            client().Data("HTTP/1.1 200 OK\r\n\r\nPool\r\nAssignment\r\n");
            client().Closed();
        } else {
            client().Data("HTTP/1.1 404 Bad Request\r\n\r\n");
        }
        EXPECT_EQ(Toast(), kNotFoundText) << close;
        EXPECT_EQ(Competition().FencerCount, 4) << close;
        EXPECT_EQ(Competition().CompetitionMode, CompetitionMode::Pool) << close;
        EXPECT_FALSE(QFile::exists(DataFolderPath() + kScratchFileName)) << close;
    }
}

TEST_F(FencingTimeLinkTest, AKeyPadNumberGoesOutAsTheDEBoutRequest) {
    FencingTimeMode();
    Receive(Msg("HELLO", {{H::Piste, "1"}, {H::Competition, "EV7"}}), "127.0.0.1");
    provider->ShowKeyPad();
    EXPECT_TRUE(provider->KeyPadVisible());
    // The digits are kept as text, so 0, 0, 7 goes out as "007" with its leading zeros. Key 11
    // enters the number and closes the pad.
    for (int key : {0, 0, 7, 11}) TheKeyPadWindow()->PressKey(key);
    EXPECT_FALSE(provider->KeyPadVisible());
    ASSERT_FALSE(fencingTime.attempts.isEmpty());
    EXPECT_EQ(fencingTime.attempts.last(), "127.0.0.1");
    // Emptied so that the check below sees just what is sent once the connection is up.
    fencingTime.sent.clear();
    client().Connected();
    EXPECT_EQ(fencingTime.sent, DEBoutRequest("007", "127.0.0.1"));
    EXPECT_FALSE(KeyPad().Cancelled);

    // Entering a number left Cancelled false; dismissing the pad is what sets it.
    provider->DismissKeyPad();
    EXPECT_TRUE(KeyPad().Cancelled);
}

TEST_F(FencingTimeLinkTest, TheKeyPadTakesTheConfigurationScreensPlace) {
    for (const bool connected : {true, false}) {
        KeyPad() = {};
        FencingTimeMode();
        fencingTime.connected = connected;
        screen().Show();
        ASSERT_TRUE(screen().Visible());
        // Set to the wrong value on purpose, so the check below passes only if ShowKeyPad brings
        // it up to date.
        screen().KeyPadEnabled = !connected;
        provider->ShowKeyPad();
        EXPECT_FALSE(screen().Visible()) << connected;
        EXPECT_EQ(screen().KeyPadEnabled, connected);
        // Hidden, not closed: the pad stays up and is not taken as cancelled.
        EXPECT_TRUE(provider->KeyPadVisible()) << connected;
        EXPECT_FALSE(KeyPad().Cancelled) << connected;
        TheKeyPadWindow()->PressKey(11);
    }
}

TEST_F(FencingTimeLinkTest, TheDEBoutLineIsKeptShownAndSaved) {
    FencingTimeMode();
    client().Send("GET");
    client().Data(FixtureBytes("reply_pool_de.txt"));
    EXPECT_EQ(provider->FencingTimeDEBout(), "T16-3");
    EXPECT_EQ(screen().AssignedText, "DE T16-3");
    StatusRecord saved;
    // The line is checked in a record captured directly from the provider, then in the status file
    // that the import wrote on its own.
    provider->CaptureStatus(saved);
    EXPECT_EQ(saved.FTDEBout, "T16-3");
    // The status the import saved holds the link's side of it too.
    const auto file = ReadWholeFile(DataFolderPath() + "status.kaq");
    ASSERT_TRUE(file);
    const auto content = DecodeStatusFile(*file);
    ASSERT_TRUE(content);
    EXPECT_EQ(content->Record.FTDEBout, "T16-3");
    EXPECT_EQ(content->Record.CyranoStateText, "Active");
    EXPECT_TRUE(content->Record.AssignmentLoaded);

    // Both the kept line and the screen text are wiped first, so what is found after RestoreStatus
    // can only come from the record. The restored text is the bare "T16-3", while an import shows
    // "DE T16-3".
    d().Assignment.FTDEBout.clear();
    screen().AssignedText = "Nothing Assigned";
    provider->RestoreStatus(saved);
    EXPECT_EQ(provider->FencingTimeDEBout(), "T16-3");
    EXPECT_EQ(screen().AssignedText, "T16-3");
    // A DE bout reported complete leaves the line of the bout on the strip.
    QByteArray complete = "HTTP/1.1 200 OK\r\n\r\nDE\r\nAssignment\r\n3\r\nT8-1\r\nx\r\nTrue\r\nMessageEnd\r\n";
    client().Send("GET");
    client().Data(complete);
    EXPECT_EQ(provider->FencingTimeDEBout(), "T16-3");
}

// A DE bout already under way at the software (right 10, left 12, neither won) goes on from
// there: its table entry holds the scores and the board shows them.
TEST_F(FencingTimeLinkTest, ADEBoutInProgressKeepsItsScores) {
    elimination::DeModeSheet deSheet;
    competition::RegisterModeSheet(CompetitionMode::DirectElimination, &deSheet);
    competition::SheetDispatcher dispatcher;
    const ScopedProvider<CompetitionSheets> sheets(&dispatcher);
    FencingTimeMode();
    // The cut below starts behind the line break before "Pool", and its length is the distance
    // between the two block markers. It therefore ends right before "DE", and the line break in
    // front stays.
    QByteArray reply = FixtureBytes("reply_pool_de.txt");
    // The DE block alone.
    reply.remove(reply.indexOf("\r\nPool\r\n") + 2, reply.indexOf("\r\nDE\r\n") - reply.indexOf("\r\nPool\r\n"));
    // The label before each number makes the replacement hit the right score; a bare 7 or 5 could
    // stand elsewhere in the reply.
    reply.replace("RightBoutData\r\n7\r\n", "RightBoutData\r\n10\r\n");
    reply.replace("LeftBoutData\r\n5\r\n", "LeftBoutData\r\n12\r\n");
    client().Send("GET");
    client().Data(reply);
    ASSERT_EQ(provider->FencingTimeDEBout(), "T16-3");
    // The scores have to arrive in two places: the bout's entry in the tableau and the running
    // bout that the board shows.
    const DEBoutRecord& entry = CompetitionData().DE.DE8Bouts[7];
    EXPECT_EQ(elimination::Get(entry, elimination::RightScore), 10);
    EXPECT_EQ(elimination::Get(entry, elimination::LeftScore), 12);
    EXPECT_EQ(engine::Bout().ScoreRight, 10);
    EXPECT_EQ(engine::Bout().ScoreLeft, 12);
    competition::RegisterModeSheet(CompetitionMode::DirectElimination, nullptr);
}

// The pool's bout 2 (fencer 3 against fencer 1) is fenced while the server is silent, and the
// link goes off. The server comes back with the DISP of that same match while the bout waits
// for Next: the link is active again, so the bout's end goes out as an end message.
TEST_F(FencingTimeLinkTest, ABoutEndedWhileTheLinkWasOffIsReportedOnceTheServerIsBack) {
    pool::PoolModeSheet poolSheet;
    competition::RegisterModeSheet(CompetitionMode::Pool, &poolSheet);
    FencingTimeMode();
    fencingTime.connected = true;
    Receive(PoolDisp(2, "F3", "F1"));
    client().Data(FixtureBytes("reply_pool.txt"));
    ASSERT_EQ(Competition().CompetitionMode, CompetitionMode::Pool);
    ASSERT_EQ(provider->State(), LinkState::Active);
    // 41 seconds without a message are enough for the link to give the server up and go from
    // Active to Off.
    Advance(41000);
    ASSERT_EQ(provider->State(), LinkState::Off);
    engine::Bout().ScoreLeft = 5;
    // The lit Next marks the bout as ended but not yet left, so the repeated DISP must not be
    // taken as a new assignment.
    engine::Bout().NextFlasherOn = true;

    Receive(PoolDisp(2, "F3", "F1"));
    EXPECT_FALSE(provider->WaitingForAssignment());
    // Remembers how much was sent before, so the count of one below covers the end message alone.
    const std::size_t from = socket.sent.size();
    link().SendCyranoInfo('E');
    const std::vector<CyranoRecord> sent = SentRecords(from);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(Field(sent[0], H::State), "E");
    EXPECT_EQ(Field(sent[0], H::Match), "2");
    EXPECT_EQ(Field(sent[0].LeftFencer, F::Id), "F1");
    competition::RegisterModeSheet(CompetitionMode::Pool, nullptr);
}

// The button needs both conditions. After the reset neither is set up, then both hold, and at the
// end the mode goes back to local while the connection stays up.
TEST_F(FencingTimeLinkTest, TheKeyPadButtonNeedsTheFencingTimeModeAndItsConnection) {
    settings::ResetAll();
    EXPECT_FALSE(provider->KeyPadButtonEnabled());  // a fresh strip: local control
    fencingTime.connected = true;
    FencingTimeMode();
    EXPECT_TRUE(provider->KeyPadButtonEnabled());
    screen().ClickModeBox(settings::ConfigScreen::ModeBox::Local, true);
    EXPECT_FALSE(provider->KeyPadButtonEnabled());
}

TEST_F(FencingTimeLinkTest, TheKeyPadPopsUpByItselfUntilClosedWithoutANumber) {
    FencingTimeMode();
    fencingTime.connected = true;
    const struct {
        const char* name;
        CyranoRecord message;
    } cases[] = {
        {"hello with a competition", Msg("HELLO", {{H::Piste, "1"}, {H::Competition, "EV7"}})},
        {"no tableau yet", Msg("DISP", {{H::Competition, "EV7"}, {H::PoolTableau, "X"}, {H::Type, "I"}})},
        {"a tableau", Msg("DISP", {{H::Competition, "EV7"}, {H::PoolTableau, "T16"}, {H::Type, "I"}})},
    };
    for (const auto& c : cases) {
        KeyPad() = {};
        // A received message can move the link out of Waiting, so the state is put back before
        // each Receive to give both tries the same start.
        d().CyranoState = LinkState::Waiting;
        Receive(c.message);
        EXPECT_TRUE(provider->KeyPadVisible()) << c.name;
        // Closing the pad without a number sets Cancelled, and the same message then no longer
        // brings it up.
        provider->DismissKeyPad();
        d().CyranoState = LinkState::Waiting;
        Receive(c.message);
        EXPECT_FALSE(provider->KeyPadVisible()) << c.name << ", after closing without a number";
    }
    // Clear All lets it come up again; a running clock keeps it down.
    provider->ForgetCompletedAssignment();
    // This has to hold before the clock is tried; otherwise the pad could stay down because of
    // Cancelled and the clock check would prove nothing.
    EXPECT_FALSE(KeyPad().Cancelled);
    d().CyranoState = LinkState::Waiting;
    engine::Clock().ClockHalted = false;
    Receive(cases[0].message);
    EXPECT_FALSE(provider->KeyPadVisible());
    // The clock is global, so it is halted again for the tests that follow.
    engine::Clock().ClockHalted = true;
}

TEST_F(FencingTimeLinkTest, APoolFileSetsTheIdentifiersItHolds) {
    const QString folder = qEnvironmentVariable("KAQ_FIXTURES") + "/link/";
    EXPECT_TRUE(provider->ImportPoolFile(folder + "pool3.pfti"));
    EXPECT_EQ(provider->TournamentId(), "T-77");
    EXPECT_EQ(provider->EventId(), "E-5");
    EXPECT_EQ(provider->MatchId(), "P-12");
    // A file that is not a pool file is refused, and the identifiers read before stay as they
    // were.
    EXPECT_FALSE(provider->ImportPoolFile(folder + "reply_pool.txt"));
    EXPECT_EQ(provider->MatchId(), "P-12");
}

TEST_F(FencingTimeLinkTest, AWalkedPoolIsImportedAsAPoolOfThree) {
    // This test wants the real import behind the walk, so it is installed for the length of the
    // test.
    CyranoAssignmentImport real;
    ScopedProvider<AssignmentImport> installedImport(&real);
    const std::vector<CyranoRecord> matches{PoolDisp(1, "A", "B", "V", "D"), PoolDisp(2, "C", "A"),
                                            PoolDisp(3, "B", "C")};
    // The server starts at the second of the three matches, so the link has to step both ways to
    // see the whole pool.
    int at = 1;
    std::size_t seen = 0;
    FencingTimeMode();
    Receive(matches[at]);
    // Works through the sent messages one by one. A Receive may add new ones, so the loop goes on
    // until the link has nothing more to ask; the limit of 100 ends it if the link keeps stepping.
    for (int limit = 0; seen < socket.sent.size() && limit < 100; ++limit) {
        const QString command = Field(SentRecords(seen).front(), H::Command);
        ++seen;
        if (command != "PREV" && command != "NEXT") continue;
        // The pointer stays at the first and the last match, so a step past either end is answered
        // with the same match again. That is how the walk can notice the end of the pool.
        at = command == "NEXT" ? std::min(at + 1, 2) : std::max(at - 1, 0);
        Receive(matches[at]);
    }
    EXPECT_EQ(d().CyranoCollectState, CollectStep::Active);
    EXPECT_EQ(Competition().FencerCount, 3);
    EXPECT_EQ(Competition().CompetitionMode, CompetitionMode::Pool);
    // Match 1 already has a winner, so two of the three bouts are left in the order, while its
    // result is kept in BoutResults[1].
    EXPECT_EQ(pool::Progress().ImportedOrder.size(), 2);
    EXPECT_EQ(CompetitionData().Pool.BoutResults[1].RightWon, -1);
    EXPECT_TRUE(QFile::exists(DataFolderPath() + "status.kaq"));
}

}  // namespace
}  // namespace kaq::link::test
