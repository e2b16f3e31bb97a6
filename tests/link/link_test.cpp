#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>

#include "competition/competition_state.h"
#include "competition/mode_sheet.h"
#include "competition/sheet_dispatcher.h"
#include "core/competition_sheets.h"
#include "core/data_folder.h"
#include "core/kaq_state.h"
#include "elimination/team_mode_sheet.h"
#include "engine/bout_actions.h"
#include "engine/bout_clock.h"
#include "engine/bout_data.h"
#include "engine/bout_end.h"
#include "engine/bout_setters.h"
#include "engine/bout_view.h"
#include "engine/clock_steps.h"
#include "engine/status_files.h"
#include "engine/time_defaults.h"
#include "engine/time_editor.h"
#include "link/cyrano_window.h"
#include "link/interrupted_walk.h"
#include "link/kept_link.h"
#include "link_fixture.h"
#include "platform/settings_store.h"
#include "support/fake_competition_sheets.h"
#include "support/fake_double_strip.h"

namespace kaq::link::test {
namespace {

using Box = settings::ConfigScreen::ModeBox;

struct ModeCase {
    const char* name;
    std::vector<std::pair<Box, bool>> clicks;
    bool local, ft, cyrano;
    bool on, protocol;
    const char* state;
    unsigned lamp;
};

class LinkModes : public LinkTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(LinkModes, TheBoxesActAsOneChoice) {
    const ModeCase& c = GetParam();
    for (const auto& [box, ticked] : c.clicks) screen().ClickModeBox(box, ticked);
    EXPECT_EQ(screen().LocalControl, c.local);
    EXPECT_EQ(screen().UseCyrano, c.ft);
    EXPECT_EQ(screen().EnCyrano, c.cyrano);
    EXPECT_EQ(provider->On(), c.on);
    EXPECT_EQ(provider->ProtocolOn(), c.protocol);
    EXPECT_EQ(LinkStateText(provider->State()), QString::fromLatin1(c.state));
    EXPECT_EQ(screen().LinkLamp, c.lamp);
    // A competition comes from the tournament software alone while a link mode is on.
    EXPECT_EQ(screen().SetupFencersEnabled, !c.on);
    EXPECT_EQ(screen().ClearAllEnabled, !c.on);
}

INSTANTIATE_TEST_SUITE_P(
    Clicks, LinkModes,
    ::testing::Values(ModeCase{"cyrano", {{Box::Cyrano, true}}, false, false, true, true, true, "W", kYellow},
                      ModeCase{"ft", {{Box::FencingTime, true}}, false, true, false, true, false, "W", kYellow},
                      ModeCase{"cyranoOverFt",
                               {{Box::FencingTime, true}, {Box::Cyrano, true}},
                               false,
                               false,
                               true,
                               true,
                               true,
                               "W",
                               kYellow},
                      ModeCase{"cyranoOffFallsToLocal",
                               {{Box::Cyrano, true}, {Box::Cyrano, false}},
                               true,
                               false,
                               false,
                               false,
                               false,
                               "Off",
                               kBlack},
                      ModeCase{"localUntickedKeepsTheMode",
                               {{Box::FencingTime, true}, {Box::Local, true}, {Box::Local, false}},
                               false,
                               false,
                               false,
                               false,
                               false,
                               "Off",
                               kBlack}),
    [](const auto& info) { return std::string(info.param.name); });

// A link mode withdraws the strip from the double strip; Local in single-bout mode offers it again.
TEST_F(LinkTest, LinkModesWithdrawTheDoubleStripAndLocalOffersItAgain) {
    kaq::test::CallLog calls;
    kaq::test::FakeDoubleStrip doubleStrip(calls);
    ScopedProvider<DoubleStrip> installedDoubleStrip(&doubleStrip);
    Competition().CompetitionMode = CompetitionMode::SingleBout;
    Cyrano();
    FencingTimeMode();
    screen().ClickModeBox(Box::FencingTime, false);
    EXPECT_EQ(calls, (kaq::test::CallLog{"WithdrawDoubleStrip", "WithdrawDoubleStrip", "OfferDoubleStrip"}));
}

TEST_F(LinkTest, SilentServerTurnsTheLabelRedThenTheLinkOff) {
    Cyrano();
    Advance(15999);
    EXPECT_NE(screen().CyranoActiveColour, kRed);
    Advance(1);
    EXPECT_EQ(screen().CyranoActiveColour, kRed);
    Receive(Msg("HELLO"));
    EXPECT_EQ(screen().CyranoActiveColour, kGreen);
    Advance(11000);
    EXPECT_EQ(screen().CyranoActiveColour, kRed);
    EXPECT_EQ(LinkStateText(provider->State()), QStringLiteral("W"));
    Advance(29999);  // 40.999 s after the last datagram
    EXPECT_EQ(LinkStateText(provider->State()), QStringLiteral("W"));
    Advance(1);
    EXPECT_EQ(LinkStateText(provider->State()), QStringLiteral("Off"));
    EXPECT_EQ(screen().LinkLamp, kBlack);
    // The next datagram brings the link back to waiting.
    Receive(Msg("HELLO"));
    EXPECT_EQ(LinkStateText(provider->State()), QStringLiteral("W"));
    EXPECT_EQ(screen().LinkLamp, kYellow);
}

// The server falls silent in the middle of a bout, twice over (the silent timer fires again while
// nothing comes): whatever it sends next, even a datagram the link refuses, brings the link back
// to the bout it was reporting, its lamp red.
TEST_F(LinkTest, ASilenceTwiceOverEndsWhenTheServerSpeaksAgain) {
    for (const LinkState before : {LinkState::Active, LinkState::Sync, LinkState::Waiting}) {
        SCOPED_TRACE(LinkStateText(before).toStdString());
        link().Reset();
        Cyrano();
        d().CyranoState = before;
        Advance(41000);
        ASSERT_EQ(provider->State(), LinkState::Off);
        Advance(41000);
        ASSERT_EQ(provider->State(), LinkState::Off);
        EXPECT_EQ(screen().LinkLamp, kBlack);
        Receive(QByteArray("not a message"));
        EXPECT_EQ(provider->State(), before);
        EXPECT_EQ(screen().LinkLamp, before == LinkState::Waiting ? kYellow : kRed);
    }
}

TEST_F(LinkTest, HelloWithACompetitionGetsExactlyTheBeginNext) {
    Cyrano();
    Receive(Msg("HELLO", {{H::Piste, "12"}, {H::Competition, "C7"}}));
    ASSERT_EQ(SentCommands(), QStringList{"NEXT"});
    EXPECT_EQ(socket.sent[0].Datagram.count('|'), 43);
    EXPECT_EQ(socket.sent[0].Host, kServer);
    EXPECT_EQ(socket.sent[0].Port, kCyranoPort);
    EXPECT_EQ(screen().AssignedText, QStringLiteral("Competition C7"));
    EXPECT_EQ(screen().Strip(), QStringLiteral("12"));
    // Begin's NEXT waits for nothing: it does not go again.
    Advance(20000);
    EXPECT_EQ(SentCommands(), QStringList{"NEXT"});
}

// A strip waiting with a team match on it answers the server's HELLO with Begin's NEXT only once
// the match has no relay left to fence: between relays, and in relay 9 before it is won, the
// server names the next relay itself.
TEST_F(LinkTest, ATeamMatchWithRelaysToFenceAnswersNoHelloWithBeginsNext) {
    const RecordingSheets sheets;
    struct Case {
        int teamBout;
        bool lastWon;
        bool next;
    };
    for (const Case c : {Case{1, false, false}, Case{5, false, false}, Case{9, false, false}, Case{9, true, true},
                         Case{10, true, true}}) {
        SCOPED_TRACE(c.teamBout);
        SCOPED_TRACE(c.lastWon);
        Cyrano();
        socket.sent.clear();
        Competition().CompetitionMode = CompetitionMode::Team;
        Competition().FencerCount = 8;
        Competition().TeamBout = c.teamBout;
        CompetitionData().Team.TeamBouts[8].WonA = c.lastWon ? -1 : 0;
        Receive(Msg("HELLO", {{H::Piste, "12"}, {H::Competition, "C7"}}));
        EXPECT_EQ(SentCommands().contains("NEXT"), c.next) << SentCommands().join(',').toStdString();
    }
}

TEST_F(LinkTest, BeginWithoutAnAssignmentDoesNothing) {
    Cyrano();
    screen().AutoBegin = false;
    Receive(Msg("HELLO", {{H::Piste, "3"}}));
    link().Begin();
    EXPECT_TRUE(socket.sent.empty());
    EXPECT_TRUE(screen().CyranoBeginEnabled);
    EXPECT_EQ(screen().AssignedText, QStringLiteral("Not Assigned"));
}

TEST_F(LinkTest, ServerPortComesFromTheSettings) {
    platform::AppSettings().Set("Settings", "CyranoServerPort", "50222");
    EXPECT_EQ(CyranoLink::ServerPort(), 50222);
    for (const char* bad : {"0", "65536", "x", ""}) {
        platform::AppSettings().Set("Settings", "CyranoServerPort", bad);
        EXPECT_EQ(CyranoLink::ServerPort(), kCyranoPort) << bad;
    }
    platform::AppSettings().Remove("Settings", "CyranoServerPort");
}

// The setting is read by the first send of a link switched on, and read afresh once the link
// has been off.
TEST_F(LinkTest, TheLinkSendsToTheServerPortSetWhenItWasSwitchedOn) {
    struct ForgetPort {
        ~ForgetPort() { platform::AppSettings().Remove("Settings", "CyranoServerPort"); }
    } forget;
    const auto portOfNext = [&] {
        socket.sent.clear();
        Receive(Msg("HELLO", {{H::Piste, "12"}, {H::Competition, "C7"}}));
        return socket.sent.empty() ? 0 : socket.sent.back().Port;
    };
    platform::AppSettings().Set("Settings", "CyranoServerPort", "50222");
    Cyrano();
    EXPECT_EQ(portOfNext(), 50222);
    platform::AppSettings().Set("Settings", "CyranoServerPort", "50333");
    screen().ClickModeBox(Box::Cyrano, false);
    Cyrano();
    EXPECT_EQ(portOfNext(), 50333);
}

TEST_F(LinkTest, EmptyPisteOrNumberBelowOneNeverRenamesTheStrip) {
    screen().CommitStrip(QStringLiteral("5"));
    Cyrano();
    screen().AutoBegin = false;
    for (const char* piste : {"", "0", "-3"}) {
        Receive(Msg("HELLO", {{H::Piste, piste}}));
        EXPECT_EQ(screen().Strip(), QStringLiteral("5")) << piste;
    }
    Receive(Msg("HELLO", {{H::Piste, "b2"}}));
    EXPECT_EQ(screen().Strip(), QStringLiteral("B2"));
}

// Junk, foreign senders and oversized sections leave the match record and the waiting message
// as they were, and each is counted.
TEST_F(LinkTest, BadDatagramsAreDroppedAndCounted) {
    Cyrano();
    screen().AutoBegin = false;
    Receive(Msg("HELLO", {{H::Piste, "3"}, {H::Competition, "C1"}}));
    const CyranoRecord before = d().CyranoMatch;
    Receive(QByteArray("|EFP1|DISP|9|C9|"));                             // no "%"
    Receive(QByteArray("hello world"));                                  // not EFP1
    Receive(QByteArray("|EFP1|DISP|") + QByteArray(40000, 'x') + "%|");  // too long
    Receive(Msg("DISP", {{H::Competition, "EVIL"}}), QStringLiteral("127.0.0.9"));
    for (int i = 0; i < 500; ++i) Receive(QByteArray::number(i));
    EXPECT_EQ(d().CyranoMatch, before);
    EXPECT_EQ(d().Traffic.NoSections, 1);
    EXPECT_EQ(d().Traffic.NotEfp1, 501);
    EXPECT_EQ(d().Traffic.TooLong, 1);
    EXPECT_EQ(d().Traffic.Foreign, 1);
    EXPECT_TRUE(socket.sent.empty());
}

// The monitor the operator opens shows what came in so far, and follows what comes next.
TEST_F(LinkTest, TheTrafficMonitorOpensOnTheTrafficSoFar) {
    Cyrano();
    screen().AutoBegin = false;
    Receive(Msg("HELLO", {{H::Piste, "3"}, {H::Competition, "C1"}}));
    provider->ShowTrafficMonitor();
    CyranoWindow* window = TrafficWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    auto* fromFT = window->findChild<QPlainTextEdit*>("txtFromFT");
    ASSERT_NE(fromFT, nullptr);
    EXPECT_TRUE(fromFT->toPlainText().startsWith("1: |EFP1|HELLO|3|C1|")) << fromFT->toPlainText().toStdString();
    Receive(QByteArray("junk"));
    EXPECT_TRUE(window->findChild<QLabel*>("lblDropped")->text().startsWith("Dropped: 1 "));
}

// The FencingTime host is tried once, without waiting: what arrives meanwhile waits and is then
// taken in arrival order; after a failed attempt it is not tried again.
TEST_F(LinkTest, DatagramsWaitForTheFencingTimeAttemptInOrder) {
    Cyrano();
    screen().AutoBegin = false;
    CyranoRecord four = Msg("HELLO", {{H::Piste, "4"}});
    link().OnDatagram(platform::ToCp1252(SerializeCyranoMessage(four, 'I')), kServer);
    CyranoRecord five = Msg("HELLO", {{H::Piste, "5"}});
    link().OnDatagram(platform::ToCp1252(SerializeCyranoMessage(five, 'I')), kServer);
    EXPECT_EQ(d().Traffic.Taken, 0);
    EXPECT_EQ(fencingTime.attempts, QStringList{kServer});
    Advance(3000);
    EXPECT_EQ(d().Traffic.Taken, 2);
    EXPECT_EQ(screen().Strip(), QStringLiteral("5"));
    EXPECT_FALSE(d().FTLinkEnabled);
    Receive(Msg("HELLO", {{H::Piste, "6"}}));
    EXPECT_EQ(fencingTime.attempts.size(), 1);
    EXPECT_EQ(screen().Strip(), QStringLiteral("6"));
}

// A message repeated reads as it did the first time; a receive buffer filled again with other
// bytes reads as those, though it lies where the last one did.
TEST_F(LinkTest, ARepeatedDatagramReadsAsBeforeAndAReusedBufferAsItsNewBytes) {
    Cyrano();
    screen().AutoBegin = false;
    CyranoRecord hello = Msg("HELLO", {{H::Piste, "4"}});
    QByteArray buffer = platform::ToCp1252(SerializeCyranoMessage(hello, 'F'));
    const QByteArray first(buffer.constData(), buffer.size());  // a copy of its own: the buffer is changed in place
    Receive(QByteArray::fromRawData(buffer.constData(), buffer.size()));
    Receive(QByteArray::fromRawData(buffer.constData(), buffer.size()));
    EXPECT_EQ(d().Traffic.Taken, 2);
    EXPECT_EQ(FromFTText(d()), "2: " + QString::fromLatin1(first));
    EXPECT_EQ(screen().Strip(), QStringLiteral("4"));
    buffer.replace(buffer.indexOf("|4|"), 3, "|7|");
    Receive(QByteArray::fromRawData(buffer.constData(), buffer.size()));
    EXPECT_EQ(Field(d().CyranoReceived, H::Piste), QStringLiteral("7"));
    EXPECT_EQ(screen().Strip(), QStringLiteral("7"));
    buffer.truncate(buffer.indexOf('%'));  // the same start, no sections any more
    Receive(QByteArray::fromRawData(buffer.constData(), buffer.size()));
    EXPECT_EQ(d().Traffic.NoSections, 1);
    Receive(first);
    EXPECT_EQ(d().Traffic.Taken, 4);
    EXPECT_EQ(screen().Strip(), QStringLiteral("4"));
    // The monitor shows the whole message decoded, the text after its parts too.
    const QByteArray tail = first + "caf\xe9 " + QByteArray(40000, 'x');
    Receive(tail);
    EXPECT_EQ(FromFTText(d()), "5: " + platform::FromCp1252(tail));
    // A fresh link has read nothing: an empty datagram is refused, not taken as the last one.
    link().Reset();
    Cyrano();
    link().ApplyModeBoxes();
    Receive(QByteArray());
    EXPECT_EQ(d().Traffic.NotEfp1, 1);
    EXPECT_EQ(d().Traffic.Taken, 0);
}

TEST_F(LinkTest, LinkOffReadsNothing) {
    Receive(Msg("HELLO", {{H::Piste, "9"}}));
    EXPECT_EQ(d().Traffic.LinkOff, 1);
    EXPECT_TRUE(screen().CyranoActiveCaption.isEmpty());
}

TEST_F(LinkTest, SocketErrorBindsAgainAndShowsOnTheLamp) {
    Cyrano();
    link().OnSocketError();
    EXPECT_TRUE(socket.open);
    EXPECT_EQ(screen().LinkLamp, kOrange);
    socket.bindWorks = false;
    link().OnSocketError();
    EXPECT_EQ(screen().LinkLamp, kBlack);
    EXPECT_EQ(d().Traffic.SocketErrors, 2);
    // The port freed, the silent link binds again at its next lost-communication tick.
    socket.bindWorks = true;
    Advance(kLostCommFirstMs);
    EXPECT_TRUE(socket.open);
    const int opens = socket.opens;
    Advance(kLostCommMs);
    EXPECT_EQ(socket.opens, opens) << "a bound socket is left as it is";
}

// --- reporting ---

class Reporting : public LinkTest {
public:
    void SetUp() override {
        LinkTest::SetUp();
        Cyrano();
        d().SendTo = kServer;
        d().CyranoState = LinkState::Active;
    }
    CyranoRecord LastSent() { return SentRecords().back(); }
};

TEST_F(Reporting, WaitingStateSendsNoInfo) {
    d().CyranoState = LinkState::Waiting;
    link().SendCyranoInfo('F');
    link().SendCyranoInfo('E');
    EXPECT_TRUE(socket.sent.empty());
}

struct CardCase {
    int left, right;
    const char* leftYellow;
    const char* leftRed;
    const char* rightYellow;
    const char* rightRed;
};

class Cards : public Reporting, public ::testing::WithParamInterface<CardCase> {};

TEST_P(Cards, CardFieldsFromTheBoard) {
    engine::Bout().CardLeft = GetParam().left;
    engine::Bout().CardRight = GetParam().right;
    link().SendCyranoInfo('F');
    const CyranoRecord r = LastSent();
    EXPECT_EQ(Field(r.LeftFencer, F::YellowCard), GetParam().leftYellow);
    EXPECT_EQ(Field(r.LeftFencer, F::RedCard), GetParam().leftRed);
    EXPECT_EQ(Field(r.RightFencer, F::YellowCard), GetParam().rightYellow);
    EXPECT_EQ(Field(r.RightFencer, F::RedCard), GetParam().rightRed);
}

INSTANTIATE_TEST_SUITE_P(Board, Cards,
                         ::testing::Values(CardCase{0, 1, "0", "0", "1", "0"}, CardCase{2, 0, "1", "1", "0", "0"},
                                           CardCase{1, 2, "1", "0", "1", "1"}));

TEST_F(Reporting, LampsStopwatchWeaponPriorityAndState) {
    engine::Lamps().LampLeftValid = true;
    engine::Lamps().LampRightOffTarget = true;
    engine::Bout().Weapon = Weapon::Sabre;
    engine::Bout().Priority = Side::Left;
    engine::Clock().ClockHalted = false;
    engine::BoutView().MinsText = "7";
    engine::BoutView().ColonText = ".";
    engine::BoutView().SecsText = "3";
    link().SendCyranoInfo('F');
    const CyranoRecord r = LastSent();
    EXPECT_EQ(Field(r.LeftFencer, F::Light), "1");
    EXPECT_EQ(Field(r.RightFencer, F::Light), "0");
    EXPECT_EQ(Field(r.RightFencer, F::WhiteLight), "1");
    EXPECT_EQ(Field(r, H::Stopwatch), "0:07");
    EXPECT_EQ(Field(r, H::Weapon), "S");
    EXPECT_EQ(Field(r, H::Priority), "L");
    EXPECT_EQ(Field(r, H::State), "F");
    EXPECT_EQ(Field(r, H::Command), "INFO");
}

// The clock given a value is reported only when the time it shows is not the one the server was
// told last, by whichever report told it: the same reset twice is told once; a reset back onto a
// time told before, with another told since, is told again; a HELLO's answer tells the time too.
TEST_F(Reporting, AClockGivenAValueIsReportedOnlyWithATimeTheServerWasNotToldLast) {
    engine::Parameters().PeriodLengthSecs = 120;
    const auto told = [&](const std::function<void()>& step) {
        const std::size_t from = socket.sent.size();
        step();
        QStringList stopwatches;
        for (const CyranoRecord& r : SentRecords(from)) stopwatches << Field(r, H::Stopwatch);
        return stopwatches.join(',').toStdString();
    };
    EXPECT_EQ(told([] { engine::ResetClock(); }), "2:00");
    EXPECT_EQ(told([] { engine::ResetClock(); }), "");
    EXPECT_EQ(told([] { engine::StepSeconds(); }), "2:01");
    EXPECT_EQ(told([] { engine::ResetClock(); }), "2:00");
    EXPECT_EQ(told([&] { Receive(Msg("HELLO", {{H::Competition, "EVT1"}})); }), "2:00");
    EXPECT_EQ(told([] { engine::ResetClock(); }), "");
    EXPECT_EQ(told([] { engine::StepSeconds(); }), "2:01");
    EXPECT_EQ(told([] { engine::StepSeconds(); }), "2:02");
}

// A time typed into the time window, and the next match of a best of three, reach the server at
// once: one report each, with the clock and the scores the board then shows.
TEST_F(Reporting, ATimeTypedInAndABestOfThreesNextMatchReachTheServerAtOnce) {
    engine::Parameters().PeriodLengthSecs = 180;
    const auto told = [&](const std::function<void()>& step) {
        const std::size_t from = socket.sent.size();
        step();
        QStringList reports;
        for (const CyranoRecord& r : SentRecords(from))
            reports << Field(r, H::Stopwatch) + ' ' + Field(r.RightFencer, F::Score) + '-' +
                           Field(r.LeftFencer, F::Score);
        return reports.join(',').toStdString();
    };
    Competition().CompetitionMode = CompetitionMode::DirectElimination;
    CompetitionData().CyranoMatches = {
        Msg("DISP", {{H::Competition, "EVT1"}, {H::Phase, "3"}, {H::PoolTableau, "T16"}, {H::Match, "12"}})};
    engine::Bout().ScoreRight = 3;
    engine::Bout().ScoreLeft = 2;
    EXPECT_EQ(told([] {
                  engine::TimeEditor& editor = engine::TheTimeEditor();
                  editor.Load();
                  editor.BeginKeyIn(true);
                  editor.KeyedValue(95000);
                  editor.Accept();
              }),
              "1:35 3-2");
    EXPECT_EQ(told([] { engine::EndBestOf3Match(); }), "3:00 0-0");
}

// A pool bout on the strip: match 2 of the assignment, fencers 3 (right) and 1 (left).
class PoolReporting : public Reporting {
public:
    void SetUp() override {
        Reporting::SetUp();
        Competition().CompetitionMode = CompetitionMode::Pool;
        auto& matches = CompetitionData().CyranoMatches;
        matches.assign(3, Msg("DISP", {{H::Protocol, "EFP1"}}));
        Field(matches[1], H::Match) = "2";
        Field(matches[1].RightFencer, F::Id) = "ID3";
        Field(matches[1].RightFencer, F::Name) = "CLARK Cleo";
        Field(matches[1].LeftFencer, F::Id) = "ID1";
        Field(matches[1].LeftFencer, F::Name) = "ADAMS Anna";
        competition::Counts().CurrentPoolBout = 2;
        CompetitionData().Pool.PoolBoutOrder[1] = {3, 1, 0, 0};
        poolProvider = std::make_unique<PoolInProgress>();
        sheets = std::make_unique<ScopedProvider<CompetitionSheets>>(poolProvider.get());
    }
    void TearDown() override {
        sheets.reset();
        Reporting::TearDown();
    }
    // A pool of four, two bouts of its six to go.
    struct PoolInProgress : CompetitionSheets {
        int BoutsToGo() override { return 2; }
        void CaptureStatus(StatusRecord& status) override {
            status.PoolSize = 4;
            status.PoolBoutTotal = 6;
        }
    };
    std::unique_ptr<PoolInProgress> poolProvider;
    std::unique_ptr<ScopedProvider<CompetitionSheets>> sheets;
};

struct DecisionCase {
    int left, right;
    std::optional<Side> priority;
    const char* leftStatus;
    const char* rightStatus;
};

class Decisions : public PoolReporting, public ::testing::WithParamInterface<DecisionCase> {};

TEST_P(Decisions, EndMessageCarriesTheResult) {
    engine::Bout().ScoreLeft = GetParam().left;
    engine::Bout().ScoreRight = GetParam().right;
    engine::Bout().Priority = GetParam().priority;
    engine::Bout().NextFlasherOn = true;
    link().SendCyranoInfo('E');
    const CyranoRecord r = LastSent();
    EXPECT_EQ(Field(r.LeftFencer, F::Status), GetParam().leftStatus);
    EXPECT_EQ(Field(r.RightFencer, F::Status), GetParam().rightStatus);
    EXPECT_EQ(Field(r, H::State), "E");
    EXPECT_EQ(Field(r.LeftFencer, F::Score), QString::number(GetParam().left));
}

INSTANTIATE_TEST_SUITE_P(Scores, Decisions,
                         ::testing::Values(DecisionCase{5, 4, std::nullopt, "V", "D"},
                                           DecisionCase{2, 5, std::nullopt, "D", "V"},
                                           DecisionCase{4, 4, Side::Right, "D", "V"},
                                           DecisionCase{4, 4, Side::Left, "V", "D"},
                                           DecisionCase{4, 4, std::nullopt, "U", "U"}));

// Fencer 3 withdrawn: the mark is his wherever the board shows him, and comes from the bout's
// fencers, not from records 1 and 2.
TEST_F(PoolReporting, WithdrawalTravelsWithItsFencerWhenSidesAreFlipped) {
    Competition().Fencers[2].Withdrawn = -1;
    for (const bool flipped : {false, true}) {
        engine::Bout().SidesFlipped = flipped;
        link().SendCyranoInfo('E');
        const CyranoRecord r = LastSent();
        const auto& clark = flipped ? r.LeftFencer : r.RightFencer;
        const auto& adams = flipped ? r.RightFencer : r.LeftFencer;
        EXPECT_EQ(Field(clark, F::Id), "ID3") << flipped;
        EXPECT_EQ(Field(clark, F::Status), "A") << flipped;
        EXPECT_EQ(Field(adams, F::Id), "ID1") << flipped;
        EXPECT_EQ(Field(adams, F::Status), "V") << flipped;
    }
}

TEST_F(PoolReporting, FlippedSidesSendTheFencerShownOnTheRightInTheRightPart) {
    engine::Bout().SidesFlipped = true;
    engine::Bout().ScoreRight = 4;
    link().SendCyranoInfo('F');
    const CyranoRecord r = LastSent();
    EXPECT_EQ(Field(r.RightFencer, F::Name), "ADAMS Anna");
    EXPECT_EQ(Field(r.RightFencer, F::Score), "4");
}

// The bout on the strip reports its own state while the link is active and while the server
// is being stepped to it, whatever the server's record of that match says; with the link off
// the state last told stays.
TEST_F(PoolReporting, TheInfoCarriesTheBoutsStateWhileTheServerIsStepped) {
    Field(CompetitionData().CyranoMatches[1], H::State) = "W";
    engine::Clock().ClockHalted = true;
    const std::pair<LinkState, const char*> cases[] = {
        {LinkState::Active, "H"}, {LinkState::Sync, "H"}, {LinkState::Off, "H"}};
    for (const auto& [state, sent] : cases) {
        d().CyranoState = state;
        link().SendCyranoInfo('F');
        EXPECT_EQ(Field(LastSent(), H::State), sent) << LinkStateText(state).toStdString();
    }
}

// The clock runs and the server, whose record of the match says "H", falls silent: once the
// link is off the INFOs still carry the "F" they carried, the last state told.
TEST_F(PoolReporting, ALinkGoneOffKeepsTheStateLastTold) {
    Field(CompetitionData().CyranoMatches[1], H::State) = "H";
    engine::Clock().ClockHalted = false;
    link().SendCyranoInfo('F');
    ASSERT_EQ(Field(LastSent(), H::State), "F");
    Advance(41000);
    ASSERT_EQ(LinkStateText(provider->State()), QStringLiteral("Off"));
    // The clock halted since is not told: the link is off.
    engine::Clock().ClockHalted = true;
    const std::size_t before = socket.sent.size();
    link().SendCyranoInfo('F');
    ASSERT_EQ(socket.sent.size(), before + 1);
    EXPECT_EQ(Field(LastSent(), H::State), "F");
}

// A link that went off before it told the server any state since its reset: its INFO still
// carries the bout's own state, whatever the server's record of the match holds.
TEST_F(PoolReporting, ALinkOffThatToldNoStateSendsTheBoutsState) {
    engine::Clock().ClockHalted = true;
    for (const char* recorded : {"", "W"}) {
        link().Reset();
        Cyrano();
        d().SendTo = kServer;
        Field(CompetitionData().CyranoMatches[1], H::State) = recorded;
        Advance(41000);
        ASSERT_EQ(LinkStateText(provider->State()), QStringLiteral("Off"));
        link().SendCyranoInfo('F');
        EXPECT_EQ(Field(LastSent(), H::State), "H") << "recorded \"" << recorded << '"';
    }
}

// The bout taken back after its end (the sheet's Back, under FencingTime) is on the board again:
// the INFO before the PREV tells it as the board shows it, and a card given then is reported once.
TEST_F(PoolReporting, ABoutTakenBackAfterItsEndIsReportedFromTheBoardAgain) {
    FencingTimeMode();
    d().SendTo = kServer;
    d().CyranoState = LinkState::Active;
    engine::Bout().ScoreRight = 5;
    engine::Bout().ScoreLeft = 2;
    engine::Bout().NextFlasherOn = true;
    link().SendCyranoInfo('E');
    // Back: the undo puts the bout back as it stood before its last touch, its tables without it.
    engine::Bout().ScoreRight = 4;
    engine::Bout().NextFlasherOn = false;
    provider->TablesRestored();
    std::size_t from = socket.sent.size();
    provider->StepBack();
    const auto shown = [](const CyranoRecord& r) {
        return (Field(r, H::Command) + ' ' + Field(r, H::Match) + ' ' + Field(r.RightFencer, F::Id) + ' ' +
                Field(r.RightFencer, F::Score) + Field(r.RightFencer, F::Status) + ' ' + Field(r.LeftFencer, F::Id) +
                ' ' + Field(r.LeftFencer, F::Score) + Field(r.LeftFencer, F::Status) + ' ' +
                Field(r.LeftFencer, F::YellowCard))
            .toStdString();
    };
    std::vector<std::string> sent;
    for (const CyranoRecord& r : SentRecords(from)) sent.push_back(shown(r));
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front(), "INFO 2 ID3 4U ID1 2U 0");
    from = socket.sent.size();
    engine::NextCardLeft();
    sent.clear();
    for (const CyranoRecord& r : SentRecords(from)) sent.push_back(shown(r));
    EXPECT_EQ(sent, std::vector<std::string>{"INFO 2 ID3 4U ID1 2U 1"});
}

// --- the waiting messages ---

TEST_F(PoolReporting, EndMessageWaitsBesideANextAndEachIsReleasedByItsAnswer) {
    link().SendCyranoInfo('E');
    CyranoRecord m = d().CyranoMatch;
    link().SendCyranoNext(m);
    ASSERT_EQ(SentCommands(), (QStringList{"INFO", "NEXT"}));
    const std::size_t before = socket.sent.size();
    Advance(5001);
    EXPECT_EQ(SentCommands(before), (QStringList{"INFO", "NEXT"}));
    // The DISP answers the NEXT; the result still waits for its ACK.
    Receive(Msg("DISP", {{H::Match, "3"}}));
    Advance(5001);
    const QStringList afterDisp = SentCommands(before + 2);
    EXPECT_TRUE(afterDisp.contains("INFO"));
    EXPECT_FALSE(afterDisp.contains("NEXT"));
    Receive(Msg("ACK"));
    const std::size_t quiet = socket.sent.size();
    Advance(20000);
    EXPECT_EQ(socket.sent.size(), quiet);
}

// A strip whose loop was held up past the interval (a slow disk, a busy machine) reads what came
// meanwhile before it sends again: an end whose ACK, or a NEXT whose DISP, is already there does
// not go again, and the server is not stepped twice. What is still unanswered goes as before.
struct HeldUpLoop {
    const char* what;
    std::vector<const char*> waiting;  // the answers that came while the loop was held up
    QStringList again;                 // what goes when the interval has passed
};
void PrintTo(const HeldUpLoop& c, std::ostream* os) {
    *os << c.what;
}

class HeldUpPoolReporting : public PoolReporting, public ::testing::WithParamInterface<HeldUpLoop> {};

TEST_P(HeldUpPoolReporting, AMessageWhoseAnswerCameMeanwhileDoesNotGoAgain) {
    link().SendCyranoInfo('E');
    CyranoRecord m = d().CyranoMatch;
    link().SendCyranoNext(m);
    const std::size_t from = socket.sent.size();
    for (const char* answer : GetParam().waiting)
        socket.waiting.push_back(QString(answer) == "DISP" ? Msg("DISP", {{H::Match, "3"}}) : Msg(answer));
    Advance(5001);
    EXPECT_EQ(SentCommands(from), GetParam().again);
    EXPECT_TRUE(socket.waiting.empty());
}

INSTANTIATE_TEST_SUITE_P(Answers, HeldUpPoolReporting,
                         ::testing::Values(HeldUpLoop{"Both", {"ACK", "DISP"}, {}},
                                           HeldUpLoop{"TheNext", {"DISP"}, {"INFO"}},
                                           HeldUpLoop{"TheEnd", {"ACK"}, {"NEXT"}},
                                           HeldUpLoop{"Neither", {}, {"INFO", "NEXT"}}),
                         [](const auto& info) { return std::string(info.param.what); });

// Each waiting message goes again on its own interval, once strictly more than 5 s has passed
// since it last went: the end at 5001 ms, the NEXT sent 2 s after it at 7001 ms, each then every
// 5 s until its answer. While the link is off nothing goes; switched on again, what still waits
// goes at its next interval.
TEST_F(PoolReporting, EachWaitingMessageGoesAgainOnItsOwnFiveSeconds) {
    link().SendCyranoInfo('E');
    Advance(2000);
    CyranoRecord m = d().CyranoMatch;
    link().SendCyranoNext(m);
    const std::size_t sent = socket.sent.size();
    const struct {
        std::int64_t atMs;  // since the end went
        QStringList again;  // what goes at that moment
        const char* answer = nullptr;
    } timeline[] = {
        {5000, {}},        {5001, {"INFO"}}, {7000, {}},
        {7001, {"NEXT"}},  {10001, {}},      {10002, {"INFO"}, "ACK"},  // answered just after it went again
        {12002, {"NEXT"}}, {15003, {}},      {17003, {"NEXT"}},
    };
    std::int64_t now = 0;
    std::size_t from = sent;
    for (const auto& step : timeline) {
        SCOPED_TRACE(step.atMs);
        Advance(step.atMs - 2000 - now);
        now = step.atMs - 2000;
        EXPECT_EQ(SentCommands(from), step.again);
        if (step.answer) Receive(Msg(step.answer));
        from = socket.sent.size();
    }
    screen().ClickModeBox(settings::ConfigScreen::ModeBox::Local, true);
    Advance(20000);
    EXPECT_EQ(socket.sent.size(), from) << "sent while the link was off";
    Cyrano();
    d().SendTo = kServer;
    Advance(5001);
    EXPECT_EQ(SentCommands(from), QStringList{"NEXT"});
}

// A strip owing its server an end keeps to that server while the link is not quiet: a stranger
// heard meanwhile is sent nothing. Once the link has gone quiet, the next host heard is the server:
// the end owed goes to it at once and again every 5 s, the server that fell quiet hears no more,
// the record the status keeps names the new host, and the traffic monitor says the server changed.
TEST_F(PoolReporting, AnEndOwedGoesToItsServerAloneUntilTheLinkIsQuietThenToTheNextHostHeard) {
    const QString stranger = QStringLiteral("127.0.0.3");
    const struct {
        const char* what;
        std::int64_t silentMs;  // from the server's last message to the stranger's HELLO
        bool takesOver;
        std::int64_t endAtMs = 0;  // from the server's last message to the end's first going
    } cases[] = {{"heard while the link is not quiet", 40999, false},
                 {"heard once it is quiet", 41000, true},
                 // What the strip sends makes the server no less quiet: only what the server sends does.
                 {"heard once it is quiet, the end first sent a moment before", 41000, true, 40000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        link().Reset();
        Cyrano();
        d().CyranoState = LinkState::Active;
        Receive(Msg("HELLO", {{H::Competition, "EVT1"}}));
        Advance(c.endAtMs);
        link().SendCyranoInfo('E');
        const QByteArray end = socket.sent.back().Datagram;
        Advance(c.silentMs - c.endAtMs);
        const std::size_t heard = socket.sent.size();
        Receive(Msg("HELLO", {{H::Competition, "EVT1"}}), stranger);
        StatusRecord saved;
        provider->CaptureStatus(saved);
        ShowTrafficWindow(link());
        const auto* serverLabel = TrafficWindow()->findChild<QLabel*>("lblServer");
        ASSERT_NE(serverLabel, nullptr) << "the monitor shows no server";
        const QString server = serverLabel->text();
        Advance(5001);
        QStringList toStranger, ends;
        for (std::size_t i = heard; i < socket.sent.size(); ++i) {
            if (socket.sent[i].Host == stranger) toStranger << QString::fromLatin1(socket.sent[i].Datagram);
            if (socket.sent[i].Datagram == end) ends << socket.sent[i].Host;
        }
        if (!c.takesOver) {
            EXPECT_TRUE(toStranger.isEmpty()) << toStranger.join('\n').toStdString();
            EXPECT_EQ(ends.join(' ').toStdString(), kServer.toStdString());
            EXPECT_EQ(saved.LinkServerHost.toStdString(), kServer.toStdString());
            EXPECT_EQ(d().Traffic.Foreign, 1);
            EXPECT_TRUE(server.contains(kServer)) << server.toStdString();
            continue;
        }
        // At once, then 5 s on; the HELLO is answered as well.
        EXPECT_EQ(ends.join(' ').toStdString(), (stranger + ' ' + stranger).toStdString());
        EXPECT_EQ(toStranger.size(), 3) << toStranger.join('\n').toStdString();
        EXPECT_EQ(saved.LinkServerHost.toStdString(), stranger.toStdString());
        EXPECT_TRUE(server.contains(stranger) && server.contains(kServer)) << server.toStdString();
        // Answered by the new server, the end goes nowhere again.
        Receive(Msg("ACK", {{H::Competition, "EVT1"}}), stranger);
        const std::size_t answered = socket.sent.size();
        Advance(20000);
        EXPECT_EQ(socket.sent.size(), answered);
    }
}

// An ACK answers only an end that went before it came. An end owed while no server has been heard
// (a strip restarted from a status of an earlier version, which kept no host) goes to the first
// host heard; an ACK from it, sent before it had the end, answers nothing: the end goes again five
// seconds on, until an ACK that came after it.
TEST_F(PoolReporting, AnAckThatCameBeforeTheEndWentAnswersNoEnd) {
    link().Reset();
    Cyrano();
    d().CyranoState = LinkState::Active;
    link().SendCyranoInfo('E');
    ASSERT_TRUE(socket.sent.empty()) << "an end sent with no server heard";
    Receive(Msg("ACK", {{H::Competition, "EVT1"}}));
    ASSERT_EQ(SentCommands(), QStringList{"INFO"}) << "the end did not go to the host heard";
    const QByteArray end = socket.sent.back().Datagram;
    Advance(5001);
    ASSERT_EQ(socket.sent.size(), 2u) << "the ACK that came before the end answered it";
    EXPECT_EQ(socket.sent.back().Datagram, end);
    Receive(Msg("ACK", {{H::Competition, "EVT1"}}));
    const std::size_t answered = socket.sent.size();
    Advance(20000);
    EXPECT_EQ(socket.sent.size(), answered);
}

// An ACK that names a match answers only the end of that match: the late ACK of the bout before,
// come once this bout's end went, leaves this end owed; it goes again until its own ACK.
TEST_F(PoolReporting, ALateAckOfTheBoutBeforeAnswersNotThisBoutsEnd) {
    d().CyranoState = LinkState::Active;
    link().SendCyranoInfo('E');
    ASSERT_EQ(SentCommands(), QStringList{"INFO"});
    const QByteArray end = socket.sent.back().Datagram;
    const CyranoRecord told = *AcceptDatagram(end).Record;
    ASSERT_EQ(Field(told, H::Match), "2");
    // The server's ACK: the end's header, naming `match`.
    const auto ack = [&](const char* match) {
        CyranoRecord r = Msg("ACK", {{H::Match, match}});
        for (const H h : {H::Piste, H::Competition, H::Phase, H::PoolTableau}) Field(r, h) = Field(told, h);
        return r;
    };
    Receive(ack("1"));
    Advance(5001);
    ASSERT_EQ(socket.sent.size(), 2u) << "the ACK of match 1 answered the end of match 2";
    EXPECT_EQ(socket.sent.back().Datagram, end);
    Receive(ack("2"));
    const std::size_t answered = socket.sent.size();
    Advance(20000);
    EXPECT_EQ(socket.sent.size(), answered);
}

TEST_F(Reporting, InfoFIsNeverSentAgain) {
    link().SendCyranoInfo('F');
    Advance(20000);
    EXPECT_EQ(socket.sent.size(), 1U);
}

// While held, the INFO asked for goes once, at the end of the outermost hold, filled from the
// board as it then stands; an end message goes at once, and the bout it ended is not told again.
TEST_F(Reporting, AHeldInfoGoesOnceWhenTheHoldEnds) {
    for (const bool ended : {false, true}) {
        SCOPED_TRACE(ended);
        socket.sent.clear();
        {
            const CyranoLink::OwnChanges pass(link());
            link().SendCyranoInfo('F');
            {
                const CyranoLink::OwnChanges import(link());
                engine::Bout().CardLeft = 1;
                link().SendCyranoInfo('F');
            }
            EXPECT_TRUE(socket.sent.empty());
            if (ended) {
                link().SendCyranoInfo('E');
                EXPECT_EQ(SentCommands(), QStringList{"INFO"});
                EXPECT_EQ(Field(LastSent(), H::State), "E");
            }
        }
        if (ended) {
            EXPECT_EQ(SentCommands(), QStringList{"INFO"});
            continue;
        }
        ASSERT_EQ(SentCommands(), QStringList{"INFO"});
        EXPECT_EQ(Field(LastSent(), H::State), "H");
        EXPECT_EQ(Field(LastSent().LeftFencer, F::YellowCard), "1");
    }
}

// While the link puts what the server sent on the strip, the bout's changes are its own: the
// server hears them once, when the link is done. A change the strip makes meanwhile (a card given
// while the operator answers a question of the link's) goes at once.
TEST_F(Reporting, TheLinksOwnChangesAreAnsweredOnceTheStripsGoAtOnce) {
    BoardFocus().BoardActive = true;
    {
        const CyranoLink::OwnChanges pass(link());
        engine::SetWeapon(Weapon::Sabre, engine::WeaponChange::LoadingBout);
        EXPECT_TRUE(socket.sent.empty()) << "the link's own change went before it was done";
        {
            const ChangesMadeBy strip(ChangeSender::Strip);
            engine::NextCardLeft();
        }
        ASSERT_EQ(SentCommands(), QStringList{"INFO"}) << "the strip's change waited for the link";
        EXPECT_EQ(Field(LastSent().LeftFencer, F::YellowCard), "1");
        EXPECT_EQ(Field(LastSent(), H::Weapon), "S");
        engine::SetWeapon(Weapon::Epee, engine::WeaponChange::LoadingBout);
        EXPECT_EQ(socket.sent.size(), 1U);
    }
    ASSERT_EQ(SentCommands(), (QStringList{"INFO", "INFO"}));
    EXPECT_EQ(Field(LastSent(), H::Weapon), "E");
}

// A PREV carries the bout's state just before it, also while held; the same INFO is not sent
// again when the hold ends, a changed one is.
TEST_F(Reporting, APrevSendsItsInfoAtOnceWhileHeld) {
    FencingTimeMode();
    d().CyranoState = LinkState::Active;
    for (const bool changed : {false, true}) {
        SCOPED_TRACE(changed);
        socket.sent.clear();
        {
            const CyranoLink::OwnChanges pass(link());
            link().SendCyranoInfo('F');
            CyranoRecord step = Msg("DISP", {{H::Match, "2"}});
            link().SendCyranoPrev(step);
            EXPECT_EQ(SentCommands(), (QStringList{"INFO", "PREV"}));
            if (changed) engine::Bout().CardRight = 1;
            link().SendCyranoInfo('F');
        }
        EXPECT_EQ(SentCommands(), (changed ? QStringList{"INFO", "PREV", "INFO"} : QStringList{"INFO", "PREV"}));
    }
}

// A HELLO while the assignment is on the strip is answered by one INFO of the bout, also when it
// names no competition and the strip goes back to waiting; so is a report held when the sheet
// sends the strip back to waiting.
TEST_F(Reporting, AReportHeldWhenTheStripGoesBackToWaitingGoesFirst) {
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"hello with a competition",
         [&] {
             Receive(Msg("HELLO", {{H::Piste, "1"}, {H::Competition, "C1"}}));
         }},
        {"hello without one",
         [&] {
             Receive(Msg("HELLO", {{H::Piste, "1"}}));
         }},
        {"the sheet's wait",
         [&] {
             const CyranoLink::OwnChanges pass(link());
             link().SendCyranoInfo('F');
             Link().AwaitAssignment(false);
         }},
    };
    for (const auto& [name, run] : cases) {
        SCOPED_TRACE(name);
        d().CyranoState = LinkState::Active;
        const std::size_t before = socket.sent.size();
        run();
        ASSERT_EQ(SentCommands(before), QStringList{"INFO"});
        EXPECT_EQ(Field(LastSent(), H::State), "H");
    }
    EXPECT_EQ(d().CyranoState, LinkState::Waiting);
}

// Two copies of a single bout's DISP read in one pass of the socket get one INFO.
TEST_F(LinkTest, IdenticalDispsReadInOnePassAreAnsweredByOneInfo) {
    Cyrano();
    const QByteArray disp =
        "|EFP1|DISP|5|EVT1|3|T16|12|1|11:00|2:05|I|S|L|H|R17|SMITH John|USA|%|"
        "201|DOE Jane|FRA|4|U|1|1|0|0|0|N|%|202|ROE Ann|GER|3|U|0|0|0|0|0|N|%|";
    {
        const CyranoLink::OwnChanges pass(link());
        Receive(disp);
        Receive(disp);
    }
    ASSERT_EQ(SentCommands().count("INFO"), 1) << SentCommands().join(',').toStdString();
    EXPECT_EQ(Field(SentRecords().back(), H::Stopwatch), "2:05");
}

// A single bout's DISP arriving while the board still holds the last bout, over and waiting for
// its reset, loads the server's bout on a clean board: the sheets hear of no reset, and nothing
// of the last bout (its P-card) is carried into the new one.
TEST_F(LinkTest, ADispOnABoardWaitingForItsResetLoadsTheBoutWithoutAReset) {
    kaq::test::CallLog calls;
    kaq::test::FakeCompetitionSheets sheets{calls};
    ScopedProvider<CompetitionSheets> sheetsInstalled{&sheets};
    Cyrano();
    engine::Bout().NextFlasherOn = true;
    engine::Bout().PCardLeft = 2;
    Receive(
        QByteArray("|EFP1|DISP|5|EVT1|3|T16|12|1|11:00|2:05|I|S|L|H|R17|SMITH John|USA|%|"
                   "201|DOE Jane|FRA|4|U|1|1|0|0|0|N|%|202|ROE Ann|GER|3|U|0|0|0|0|0|N|%|"));
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Sheets.AnswerBoutReset"), 0) << calls.size();
    EXPECT_EQ(engine::Bout().PCardLeft, 0);
    EXPECT_EQ(engine::Bout().ScoreRight, 4);
    EXPECT_EQ(engine::Bout().ScoreLeft, 3);
}

struct SyncCase {
    const char* server;  // the match the server shows; none: it never showed one
    const char* strip;
    const char* sent;
    const char* state;
};

class Sync : public PoolReporting, public ::testing::WithParamInterface<SyncCase> {};

TEST_P(Sync, StepsTheServerTowardsTheBoutOnTheStrip) {
    CyranoRecord server = GetParam().server ? Msg("DISP", {{H::Match, GetParam().server}}) : CyranoRecord{};
    link().SyncCyranoMatch(server, GetParam().strip);
    EXPECT_EQ(SentCommands().join(','), QString::fromLatin1(GetParam().sent));
    EXPECT_EQ(socket.sent.size(), *GetParam().sent ? 1U : 0U);
    EXPECT_EQ(LinkStateText(provider->State()), QString::fromLatin1(GetParam().state));
}

// Under the Cyrano protocol a step puts the link back to waiting, so PREV's INFO is not sent. No
// step leaves from a match the server never showed: it would carry no protocol and no header.
INSTANTIATE_TEST_SUITE_P(Matches, Sync,
                         ::testing::Values(SyncCase{"3", "5", "NEXT", "W"}, SyncCase{"7", "5", "PREV", "W"},
                                           SyncCase{"5", "5", "", "Active"}, SyncCase{"07", "7", "", "Active"},
                                           SyncCase{"", "0", "", "Active"}, SyncCase{"x", "5", "", "Sync"},
                                           SyncCase{nullptr, "5", "", "Sync"}));

// Under the Cyrano protocol the server names each bout itself: a sheet that puts a bout on the
// strip (set up again after a restart, say) never steps the server, not even back to a bout it has
// left; it is in step with the server only where the server shows that bout.
TEST_F(PoolReporting, UnderTheProtocolASheetsBoutNeverStepsTheServer) {
    for (const char* shown : {"1", "3", "2"}) {
        SCOPED_TRACE(shown);
        socket.sent.clear();
        d().CyranoState = LinkState::Active;
        d().CyranoDisp = Msg("DISP", {{H::Match, shown}});
        provider->SyncToMatch(1);
        EXPECT_EQ(SentCommands().join(',').toStdString(), "");
        EXPECT_EQ(LinkStateText(provider->State()).toStdString(), "Active");
    }
}

// A pool bout's end asks the FencingTime server for the next match; the strip's next bout is
// match 3 (match 2 is the partner strip's). The sync sends nothing more until the NEXT is
// answered, then steps on from the match the answer shows, though it is not the strip's bout.
TEST_F(PoolReporting, AfterANextTheSyncWaitsForItsAnswerAndStepsOnFromIt) {
    FencingTimeMode();
    d().CyranoState = LinkState::Active;
    auto& matches = CompetitionData().CyranoMatches;
    for (int n = 1; n <= 3; ++n) Field(matches[n - 1], H::Match) = QString::number(n);
    d().CyranoMatch = d().CyranoDisp = matches[0];
    provider->SendNext();
    provider->SyncToMatch(2);
    EXPECT_EQ(SentCommands().join(','), "NEXT");
    EXPECT_EQ(LinkStateText(provider->State()), "Sync");
    competition::Counts().CurrentPoolBout = 3;
    const std::size_t answered = socket.sent.size();
    Receive(Msg("DISP", {{H::Competition, "C1"}, {H::Match, "2"}}));
    ASSERT_EQ(SentCommands(answered).join(','), "NEXT");
    EXPECT_EQ(Field(SentRecords(answered).front(), H::Match), "2");
    Receive(Msg("DISP", {{H::Competition, "C1"}, {H::Match, "3"}}));
    EXPECT_EQ(SentCommands(answered).join(','), "NEXT");
    EXPECT_EQ(LinkStateText(provider->State()), "Active");
}

// A team match synced with the server: the fencers the server names for a relay take the places
// of the members who fence it, team A's on the right and team B's on the left.
TEST_F(Reporting, ASyncedRelayTakesUpTheServersFencersInTheMembersWhoFenceIt) {
    const int teamA[9] = {3, 1, 2, 1, 3, 2, 1, 2, 3};
    const int teamB[9] = {6, 5, 4, 6, 4, 5, 4, 6, 5};
    Competition().CompetitionMode = CompetitionMode::Team;
    QStringList expected;
    for (int n = 1; n <= 8; ++n) expected << QStringLiteral("id%1").arg(n);
    const auto ids = [] {
        QStringList out;
        for (int n = 1; n <= 8; ++n) out << Competition().Fencers[n - 1].FTFencerID;
        return out;
    };
    for (int n = 1; n <= 8; ++n) Competition().Fencers[n - 1].FTFencerID = expected[n - 1];
    for (int k = 1; k <= 9; ++k) {
        SCOPED_TRACE(k);
        Competition().TeamBout = k;
        CyranoRecord server = Msg("DISP", {{H::Round, QString::number(k)}});
        Field(server.RightFencer, F::Id) = QStringLiteral("right%1").arg(k);
        Field(server.RightFencer, F::Name) = QStringLiteral("RIGHT Rae");
        // The left fencer is the one the sheet has there already: his place changes nothing.
        Field(server.LeftFencer, F::Id) = expected[teamB[k - 1] - 1];
        link().SyncCyranoMatch(server, QString::number(k));
        expected[teamA[k - 1] - 1] = QStringLiteral("right%1").arg(k);
        EXPECT_EQ(ids(), expected);
        // ... and a new left fencer takes team B's member's place.
        Field(server.LeftFencer, F::Id) = QStringLiteral("left%1").arg(k);
        link().SyncCyranoMatch(server, QString::number(k));
        expected[teamB[k - 1] - 1] = QStringLiteral("left%1").arg(k);
        EXPECT_EQ(ids(), expected);
    }
}

// After the match's last relay (the sheet moved past it, or its Make Final) the reports name relay
// 9 with the match's winner, as its end message did.
TEST_F(Reporting, PastTheLastRelayTheReportsNameRelayNineAndTheWinner) {
    Competition().CompetitionMode = CompetitionMode::Team;
    d().CyranoCollectState = CollectStep::Active;
    std::vector<CyranoRecord> relays;
    for (int k = 1; k <= 9; ++k) {
        CyranoRecord relay = Msg("DISP", {{H::Competition, "TEQ"}, {H::Match, "1"}, {H::Round, QString::number(k)}});
        Field(relay.RightFencer, F::Id) = QStringLiteral("A%1").arg(k);
        Field(relay.LeftFencer, F::Id) = QStringLiteral("B%1").arg(k);
        relays.push_back(relay);
    }
    CompetitionData().CyranoMatches = relays;
    engine::Bout().ScoreLeft = 45;
    engine::Bout().ScoreRight = 38;
    for (const int bout : {10, 11}) {
        SCOPED_TRACE(bout);
        Competition().TeamBout = bout;
        link().SendCyranoInfo('F');
        const CyranoRecord r = LastSent();
        EXPECT_EQ(Field(r, H::Competition), "TEQ");
        EXPECT_EQ(Field(r, H::Round), "9");
        EXPECT_EQ(
            Field(r.RightFencer, F::Id) + ' ' + Field(r.RightFencer, F::Score) + ' ' + Field(r.RightFencer, F::Status),
            "A9 38 D");
        EXPECT_EQ(
            Field(r.LeftFencer, F::Id) + ' ' + Field(r.LeftFencer, F::Score) + ' ' + Field(r.LeftFencer, F::Status),
            "B9 45 V");
    }
}

// A team sheet that answers the link's questions as the test sets them.
class AnsweringTeamSheet final : public competition::TeamSheet {
public:
    competition::TeamSubstitutions substituted;
    BoutFormat BoutFormatUnder(const FormatOptions& /*format*/) override { return {}; }
    std::optional<competition::RecordedResult> ResultOf(const competition::RecordedTables&, int) const override {
        return std::nullopt;
    }
    competition::TeamSubstitutions Substitutions() const override { return substituted; }
};

// A relay's end marks with "R" the member of each team the sheet in use has a reserve in for, on
// the side that team fences; the others with "N". Under the protocol every report of the relay
// marks him so, the others keeping the server's mark.
TEST_F(Reporting, ARelaysEndMarksTheReservesTheSheetInUseHasIn) {
    AnsweringTeamSheet sheet;
    competition::RegisterTeamSheet(&sheet);
    Competition().CompetitionMode = CompetitionMode::Team;
    Competition().TeamBout = 2;
    struct Case {
        bool teamAOnLeft, teamA, teamB;
        const char* right;
        const char* left;
    };
    const Case cases[] = {{false, false, false, "N", "N"},
                          {false, true, false, "R", "N"},
                          {false, false, true, "N", "R"},
                          {true, true, false, "N", "R"},
                          {true, false, true, "R", "N"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.teamAOnLeft << c.teamA << c.teamB);
        SavedStatus().TeamSidesSwapped = c.teamAOnLeft;
        sheet.substituted = {.TeamA = c.teamA, .TeamB = c.teamB};
        link().SendCyranoInfo('E');
        const CyranoRecord r = LastSent();
        EXPECT_EQ(Field(r.RightFencer, F::Reserve).toStdString(), c.right);
        EXPECT_EQ(Field(r.LeftFencer, F::Reserve).toStdString(), c.left);
        link().ForgetEndedBout();
        link().SendCyranoInfo('F');
        const CyranoRecord f = LastSent();
        EXPECT_EQ(Field(f, H::State), "H");
        EXPECT_EQ(Field(f.RightFencer, F::Reserve).toStdString(), c.right == std::string("R") ? "R" : "");
        EXPECT_EQ(Field(f.LeftFencer, F::Reserve).toStdString(), c.left == std::string("R") ? "R" : "");
    }
    competition::RegisterTeamSheet(nullptr);
}

// A team sheet that keeps the team scores the link puts into its boxes.
class TeamScoreBoxes final : public competition::TeamSheet {
public:
    std::optional<int> teamA, teamB;
    BoutFormat BoutFormatUnder(const FormatOptions& /*format*/) override { return {}; }
    std::optional<competition::RecordedResult> ResultOf(const competition::RecordedTables&, int) const override {
        return std::nullopt;
    }
    void TakeImportedTeamScores(std::optional<int> a, std::optional<int> b) override {
        teamA = a;
        teamB = b;
    }
};

// The server sends the DISP of the relay on the strip again at its live score, right 7 and left
// 9: each team's score goes into its own box, team A's from the side it fences on, also while the
// operator has team A on the left.
TEST_F(Reporting, ARelaysDispSentAgainPutsEachTeamsScoreInItsOwnBox) {
    TeamScoreBoxes sheet;
    competition::RegisterTeamSheet(&sheet);
    for (const bool teamAOnLeft : {false, true}) {
        SCOPED_TRACE(teamAOnLeft ? "team A on the left" : "team A on the right");
        Competition().CompetitionMode = CompetitionMode::Team;
        Competition().TeamBout = 2;
        CyranoRecord relay = Msg("DISP", {{H::Competition, "TEQ"},
                                          {H::Phase, "1"},
                                          {H::PoolTableau, "T4"},
                                          {H::Match, "1"},
                                          {H::Round, "2"},
                                          {H::Type, "T"}});
        Field(relay.RightFencer, F::Id) = teamAOnLeft ? "B5" : "A1";
        Field(relay.LeftFencer, F::Id) = teamAOnLeft ? "A1" : "B5";
        CompetitionData().CyranoMatches = {relay, relay};
        d().CyranoDisp = relay;
        d().CyranoCollectState = CollectStep::Active;
        SavedStatus().TeamSidesSwapped = teamAOnLeft;
        Field(relay.RightFencer, F::Score) = "7";
        Field(relay.LeftFencer, F::Score) = "9";
        Receive(relay);
        EXPECT_EQ(sheet.teamA, teamAOnLeft ? 9 : 7);
        EXPECT_EQ(sheet.teamB, teamAOnLeft ? 7 : 9);
        EXPECT_EQ(engine::Bout().ScoreRight, 7);
        EXPECT_EQ(engine::Bout().ScoreLeft, 9);
    }
    competition::RegisterTeamSheet(nullptr);
}

// A relay of team match 1 of tableau T4 under the protocol, between team A's `right` and team B's
// `left`.
CyranoRecord TeamRelay(const char* match, int round, const char* right = "A1", const char* left = "B5") {
    CyranoRecord relay = Msg("DISP", {{H::Competition, "TEQ"},
                                      {H::Phase, "1"},
                                      {H::PoolTableau, "T4"},
                                      {H::Match, match},
                                      {H::Round, QString::number(round)},
                                      {H::Type, "T"}});
    Field(relay.RightFencer, F::Id) = right;
    Field(relay.LeftFencer, F::Id) = left;
    return relay;
}

// Relay 2 of team match 1 is on the strip under the protocol, at 7-6, its clock running.
class RelayOnTheStrip : public Reporting {
public:
    TeamScoreBoxes sheet;
    void SetUp() override {
        Reporting::SetUp();
        competition::RegisterTeamSheet(&sheet);
        Competition().CompetitionMode = CompetitionMode::Team;
        Competition().BoutType = BoutType::TeamRelay;
        Competition().TeamBout = 2;
        CompetitionData().CyranoMatches = {TeamRelay("1", 1, "A3", "B6"), TeamRelay("1", 2)};
        d().CyranoDisp = CompetitionData().CyranoMatches[1];
        d().CyranoCollectState = CollectStep::Active;
        engine::SetScores(6, 7);
        engine::StartStopClock();
        ASSERT_FALSE(engine::Clock().ClockHalted);
    }
    void TearDown() override {
        competition::RegisterTeamSheet(nullptr);
        Reporting::TearDown();
    }
};

// The server shows the relay on the strip again: its running clock halts, as the server's message
// says the bout stands; a score past the relay's limit (10) is none the board can show, and the
// board keeps its own beside the other score the server sent.
TEST_F(RelayOnTheStrip, ItsDispHaltsTheClockAndLeavesAScorePastTheRelaysLimitOffTheBoard) {
    CyranoRecord again = TeamRelay("1", 2);
    Field(again.RightFencer, F::Score) = "50";
    Field(again.LeftFencer, F::Score) = "9";
    Receive(again);
    EXPECT_TRUE(engine::Clock().ClockHalted);
    EXPECT_EQ(engine::Bout().ScoreRight, 7);
    EXPECT_EQ(engine::Bout().ScoreLeft, 9);
    EXPECT_EQ(Field(SentRecords().back().RightFencer, F::Score), "7") << "the answer does not tell the board";
}

// A DISP of another relay of the match on the strip is added to it, its relays kept; one of another
// team match of the same tableau (match 2) is a new assignment, which the strip takes up afresh.
struct ShownRelay {
    const char* name;
    const char* match;
    bool newAssignment;
};

class ARelayShown : public RelayOnTheStrip, public ::testing::WithParamInterface<ShownRelay> {};

TEST_P(ARelayShown, OfAnotherTeamMatchOfTheSameTableauIsANewAssignmentNotAnotherRelay) {
    Receive(TeamRelay(GetParam().match, 3, "A2", "B4"));
    const auto& matches = CompetitionData().CyranoMatches;
    const bool relayOneKept = !matches.empty() && Field(matches[0].RightFencer, F::Id) == "A3";
    EXPECT_EQ(relayOneKept, !GetParam().newAssignment);
    EXPECT_EQ(import.calls.size(), 1u);
}

inline void PrintTo(const ShownRelay& relay, std::ostream* os) {
    *os << relay.name;
}

INSTANTIATE_TEST_SUITE_P(Relays, ARelayShown,
                         ::testing::Values(ShownRelay{"OfTheMatchOnTheStrip", "1", false},
                                           ShownRelay{"OfTeamMatchTwo", "2", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the receiver's answers by link state ---

TEST_F(PoolReporting, AnswersAreListedByLinkState) {
    link().SendCyranoInfo('E');
    d().CyranoState = LinkState::Waiting;
    Receive(Msg("ACK"));
    Receive(Msg("NAK"));
    EXPECT_EQ(d().Lists.AckedCount(), 0);
    EXPECT_EQ(d().Lists.NakedCount(), 0);

    d().CyranoState = LinkState::Sync;
    Receive(Msg("ACK"));
    EXPECT_TRUE(d().Lists.Acked.last().endsWith("  Ack'd"));
    screen().StartAutoEndTimer();
    Receive(Msg("NAK"));
    EXPECT_TRUE(d().Lists.Naked.last().endsWith(" NAK'd!"));
    EXPECT_FALSE(screen().AutoEndWaiting());

    d().CyranoState = LinkState::Active;
    screen().StartAutoEndTimer();
    Receive(Msg("NAK"));
    EXPECT_TRUE(d().Lists.Naked.last().endsWith(" NAK'd!!!"));
    EXPECT_TRUE(screen().AutoEndWaiting());
    Receive(Msg("ACK"));
    EXPECT_TRUE(d().Lists.Acked.last().endsWith(": on master strip Ack'd"));
    EXPECT_FALSE(screen().AutoEndWaiting());
}

TEST_F(PoolReporting, PartnerResultGoesOutWhenTheServerShowsItsMatch) {
    const RecordingSheets sheets;
    CompetitionData().Pool.BoutResults[2] = {2, 1, 3, 5, 3, -1, 0};
    d().CyranoDisp = Msg("DISP", {{H::Match, "2"}});
    link().SendDSResultToCyrano(2, {});
    ASSERT_EQ(SentCommands(), QStringList{"INFO"});
    const CyranoRecord r = SentRecords().back();
    EXPECT_EQ(Field(r.LeftFencer, F::Status), "V");
    EXPECT_EQ(Field(r.RightFencer, F::Status), "D");
    EXPECT_TRUE(d().Lists.Ended.last().endsWith(": on double strip"));
    EXPECT_FALSE(d().DSCyranoPending);
}

// The master reports a partner strip's result through the link: the bout's own record (results
// are kept by bout number), the partner's marks, and the server stepped to its match first.
TEST_F(PoolReporting, APartnerResultReportedThroughTheLinkCarriesItsScoresAndMarks) {
    const RecordingSheets sheets;
    CompetitionData().Pool.BoutResults[1] = {1, 2, 4, 0, 5, 0, -1};
    CompetitionData().Pool.BoutResults[2] = {2, 1, 3, 5, 4, -1, 0};
    d().CyranoDisp = Msg("DISP", {{H::Match, "1"}});
    Link().ReportPartnerResult(2, {true, false, false, true});
    ASSERT_EQ(SentCommands(), QStringList{"NEXT"});  // the server shows match 1: stepped on first
    EXPECT_TRUE(d().DSCyranoPending);

    d().CyranoDisp = Msg("DISP", {{H::Match, "2"}});
    link().SyncCyranoMatch(d().CyranoDisp, "2");
    ASSERT_EQ(SentCommands(1), QStringList{"INFO"});
    const CyranoRecord r = SentRecords().back();
    EXPECT_EQ(Field(r.RightFencer, F::Score), "4");
    EXPECT_EQ(Field(r.LeftFencer, F::Score), "5");
    EXPECT_EQ(Field(r.RightFencer, F::Status), "A");  // withdrawn
    EXPECT_EQ(Field(r.LeftFencer, F::Status), "E");   // black card
    EXPECT_EQ(Field(r, H::State), "E");
    EXPECT_FALSE(d().DSCyranoPending);
}

// A partner strip's pool bout tied and decided by priority: its end names the winner's side as the
// bout's priority, either way round.
TEST_F(PoolReporting, APartnersTiedResultNamesTheWinnersPriority) {
    const RecordingSheets sheets;
    for (const bool rightWon : {true, false}) {
        SCOPED_TRACE(rightWon ? "the right fencer won" : "the left fencer won");
        CompetitionData().Pool.BoutResults[2] = {
            2, 1, 3, 4, 4, static_cast<std::int16_t>(rightWon ? 0 : -1), static_cast<std::int16_t>(rightWon ? -1 : 0)};
        d().CyranoDisp = Msg("DISP", {{H::Match, "2"}});
        const std::size_t from = socket.sent.size();
        link().SendDSResultToCyrano(2, {});
        ASSERT_EQ(SentCommands(from), QStringList{"INFO"});
        const CyranoRecord r = LastSent();
        EXPECT_EQ((Field(r.RightFencer, F::Score) + Field(r.RightFencer, F::Status) + ' ' +
                   Field(r.LeftFencer, F::Score) + Field(r.LeftFencer, F::Status) + ' ' + Field(r, H::Priority))
                      .toStdString(),
                  rightWon ? "4V 4D R" : "4D 4V L");
    }
}

// A master's own bout ends and is answered; then a partner strip's result is owed. The status saved
// then keeps that result as the end owed and the bout told, reads back whole, and the restarted
// master sends that result as its start ends, and again until the server answers it.
TEST_F(PoolReporting, AMasterOwingAPartnersResultRestartsWithoutItsStatusRefused) {
    const RecordingSheets sheets;
    auto& matches = CompetitionData().CyranoMatches;
    for (std::size_t i = 0; i < matches.size(); ++i) {
        Field(matches[i], H::Competition) = "EVT1";
        Field(matches[i], H::PoolTableau) = "P4";
        Field(matches[i], H::Match) = QString::number(i + 1);
    }
    Field(matches[2].RightFencer, F::Id) = "ID2";
    Field(matches[2].LeftFencer, F::Id) = "ID4";
    d().CyranoDisp = matches[1];
    engine::Bout().ScoreRight = 5;
    engine::Bout().ScoreLeft = 2;
    engine::Bout().NextFlasherOn = true;
    link().SendCyranoInfo('E');
    Receive(Msg("ACK", {{H::Competition, "EVT1"}}));
    CompetitionData().Pool.BoutResults[3] = {3, 4, 2, 1, 5, 0, -1};
    link().SendDSResultToCyrano(3, {});
    ASSERT_TRUE(engine::SaveStatus(QStringLiteral("status")));
    QString why;
    const std::optional<StatusFileContent> saved = ReadStatusFile(QStringLiteral("status"), nullptr, &why);
    ASSERT_TRUE(saved) << why.toStdString();
    const QByteArray owed = platform::ToCp1252(saved->Record.LinkEndUnanswered);
    ASSERT_TRUE(owed.contains("|P4|3|")) << owed.toStdString();
    const std::optional<KeptLink> kept = ReadKept(saved->Record);
    ASSERT_TRUE(kept && kept->BoutEnded);
    EXPECT_EQ(Field(kept->BoutEnded->RightFencer, F::Id).toStdString(), "ID2");
    // Restarted: a fresh link takes the record up.
    link().Reset();
    MainModule().StartingUp = true;
    provider->RestoreStatus(saved->Record);
    MainModule().StartingUp = false;
    const std::size_t restarted = socket.sent.size();
    Advance(0);
    ASSERT_EQ(socket.sent.size(), restarted + 1) << "the result did not go as the start ended";
    EXPECT_EQ(socket.sent.back().Datagram, owed);
    Advance(5001);
    ASSERT_EQ(socket.sent.size(), restarted + 2);
    EXPECT_EQ(socket.sent.back().Datagram, owed);
}

// Back's PREV went under the protocol and the strip is killed before the server answers it: the
// status saved meanwhile keeps the bout taken back as the match told, and the restarted strip takes
// the server's DISP of it as the bout on the strip, not as a new assignment to import.
TEST_F(PoolReporting, ARestartBetweenBacksPrevAndItsAnswerKeepsTheMatchTold) {
    CyranoRecord& bout = CompetitionData().CyranoMatches[1];
    Field(bout, H::Competition) = "EVT1";
    Field(bout, H::PoolTableau) = "P4";
    d().CyranoDisp = bout;
    d().CyranoCollectState = CollectStep::Active;
    provider->StepBack();
    ASSERT_EQ(SentCommands().filter("PREV").size(), 1);
    StatusRecord saved;
    provider->CaptureStatus(saved);
    saved.CompetitionMode = CompetitionMode::Pool;
    const std::optional<CyranoRecord> told = AcceptDatagram(platform::ToCp1252(saved.LinkMatchTold)).Record;
    ASSERT_TRUE(told) << "no match told kept";
    EXPECT_EQ(Field(*told, H::Match), "2");

    link().Reset();
    MainModule().StartingUp = true;
    provider->RestoreStatus(saved);
    MainModule().StartingUp = false;
    Advance(0);
    const CyranoRecord again = bout;
    Receive(again);
    EXPECT_TRUE(import.calls.empty()) << "the bout taken back was imported as a new assignment";
    EXPECT_EQ(provider->Match().Match, "2");
    EXPECT_EQ(provider->State(), LinkState::Active);
}

// The bout before the one fenced, whose end went, shown again by the server: the strip answers with
// that bout's result, and the match told the status keeps is still the bout being fenced.
TEST_F(Reporting, AfterAFinishedBoutIsShownAgainTheMatchToldSavedIsTheBoutBeingFenced) {
    Competition().CompetitionMode = CompetitionMode::Pool;
    const auto match = [](const char* number, const char* right, const char* left) {
        CyranoRecord m =
            Msg("DISP", {{H::Competition, "EVT1"}, {H::Phase, "1"}, {H::PoolTableau, "P4"}, {H::Match, number}});
        Field(m.RightFencer, F::Id) = right;
        Field(m.LeftFencer, F::Id) = left;
        return m;
    };
    const CyranoRecord first = match("1", "101", "104");
    const CyranoRecord second = match("2", "102", "103");
    CompetitionData().CyranoMatches = {second};
    d().CyranoDisp = second;
    d().CyranoCollectState = CollectStep::Active;
    CyranoRecord ended = first;
    Field(ended, H::Command) = "INFO";
    Field(ended, H::State) = "E";
    Field(ended.RightFencer, F::Score) = "5";
    Field(ended.RightFencer, F::Status) = "V";
    Field(ended.LeftFencer, F::Score) = "2";
    Field(ended.LeftFencer, F::Status) = "D";
    link().EndWent(ended);
    const std::size_t from = socket.sent.size();
    Receive(first);
    ASSERT_FALSE(SentRecords(from).empty()) << "the finished bout shown again got no answer";
    const CyranoRecord answer = SentRecords(from).back();
    EXPECT_EQ(
        (Field(answer, H::Match) + ' ' + Field(answer.RightFencer, F::Score) + Field(answer.RightFencer, F::Status))
            .toStdString(),
        "1 5V");
    StatusRecord saved;
    provider->CaptureStatus(saved);
    const std::optional<CyranoRecord> told = AcceptDatagram(platform::ToCp1252(saved.LinkMatchTold)).Record;
    ASSERT_TRUE(told) << "no match told kept";
    EXPECT_EQ(Field(*told, H::Match).toStdString(), "2");
    EXPECT_TRUE(import.calls.empty());
}

// The server the link has is kept through an undo's status (the same mode taken again), and
// through a restart once it fell quiet: until the link goes quiet again a stranger is not heard,
// and is sent nothing.
TEST_F(Reporting, TheServerIsKeptThroughAnUndoAndThroughARestartAfterItFellQuiet) {
    const QString stranger = QStringLiteral("127.0.0.3");
    for (const bool restartAfterQuiet : {false, true}) {
        SCOPED_TRACE(restartAfterQuiet ? "a restart after the server fell quiet" : "an undo");
        link().Reset();
        Cyrano();
        Receive(Msg("HELLO", {{H::Competition, "EVT1"}}));
        if (restartAfterQuiet) Advance(kSilentOffMs);
        StatusRecord saved;
        provider->CaptureStatus(saved);
        EXPECT_EQ(saved.LinkServerHost, kServer);
        if (restartAfterQuiet) link().Reset();
        MainModule().StartingUp = restartAfterQuiet;
        provider->RestoreStatus(saved);
        MainModule().StartingUp = false;
        Advance(0);
        const int foreign = d().Traffic.Foreign;
        const std::size_t from = socket.sent.size();
        Receive(Msg("HELLO", {{H::Competition, "EVT1"}}), stranger);
        EXPECT_EQ(d().Traffic.Foreign, foreign + 1) << "the stranger was heard";
        for (std::size_t i = from; i < socket.sent.size(); ++i)
            EXPECT_NE(socket.sent[i].Host, stranger) << socket.sent[i].Datagram.toStdString();
        EXPECT_EQ(d().ServerHost, kServer);
    }
}

TEST_F(PoolReporting, NoPartnerResultGoesOutWithTheLinkOff) {
    CompetitionData().Pool.BoutResults[2] = {2, 1, 3, 5, 4, -1, 0};
    d().CyranoDisp = Msg("DISP", {{H::Match, "2"}});
    screen().ClickModeBox(settings::ConfigScreen::ModeBox::Local, true);
    ASSERT_FALSE(Link().On());
    socket.sent.clear();
    Link().ReportPartnerResult(2, {});
    EXPECT_TRUE(socket.sent.empty());
    EXPECT_FALSE(d().DSCyranoPending);
}

// A bout fenced in Local after a link session steps no server: the one last heard is not ours.
TEST_F(PoolReporting, NoStepGoesOutWithTheLinkOff) {
    d().CyranoDisp = Msg("DISP", {{H::Match, "2"}});
    screen().ClickModeBox(settings::ConfigScreen::ModeBox::Local, true);
    ASSERT_FALSE(Link().On());
    socket.sent.clear();
    Link().SendNext();
    Link().StepBack();
    EXPECT_TRUE(socket.sent.empty());
}

TEST_F(PoolReporting, EndLogIsWrittenOnlyWithLogging) {
    link().SendCyranoInfo('E');
    const QString path = Paths().DataPath + QStringLiteral("/CyranoEndLog_2026-03-07_10-30.kaq");
    QFile::remove(path);
    link().WriteCyranoEndLog();
    EXPECT_FALSE(QFile::exists(path));
    screen().CyranoLog = true;
    link().WriteCyranoEndLog();
    EXPECT_TRUE(QFile::exists(path));
    QFile::remove(path);
}

}  // namespace
}  // namespace kaq::link::test

namespace kaq::link::test {
namespace {

struct SavedModeCase {
    settings::ConfigScreen::ModeBox box;
    bool local, ft, cyrano;
};

class SavedMode : public LinkTest, public ::testing::WithParamInterface<SavedModeCase> {};

// The saved status brings the mode back by ticking its box, and the tournament's identifiers.
TEST_P(SavedMode, RestoreTicksTheBoxOfTheSavedMode) {
    screen().ClickModeBox(GetParam().box, true);
    d().Assignment.EventID = QStringLiteral("EV9");
    StatusRecord saved;
    provider->CaptureStatus(saved);
    screen().ClickModeBox(settings::ConfigScreen::ModeBox::Local, true);
    d().Assignment.EventID.clear();
    provider->RestoreStatus(saved);
    EXPECT_EQ(screen().LocalControl, GetParam().local);
    EXPECT_EQ(screen().UseCyrano, GetParam().ft);
    EXPECT_EQ(screen().EnCyrano, GetParam().cyrano);
    EXPECT_EQ(provider->On(), !GetParam().local);
    EXPECT_EQ(provider->ProtocolOn(), GetParam().cyrano);
    EXPECT_EQ(provider->EventId(), QStringLiteral("EV9"));
}

INSTANTIATE_TEST_SUITE_P(Modes, SavedMode,
                         ::testing::Values(SavedModeCase{settings::ConfigScreen::ModeBox::Local, true, false, false},
                                           SavedModeCase{settings::ConfigScreen::ModeBox::FencingTime, false, true,
                                                         false},
                                           SavedModeCase{settings::ConfigScreen::ModeBox::Cyrano, false, false, true}));

}  // namespace
}  // namespace kaq::link::test

namespace kaq::link::test {
namespace {

// Under the Cyrano protocol a relay's DISP puts the relay on the strip with its team sheet, and
// the link stays with the relay: a HELLO is answered by its INFO, not by the Begin of a strip
// waiting for an assignment.
TEST_F(LinkTest, ARelaysDispKeepsTheLinkWithTheRelay) {
    elimination::TeamModeSheet sheet;
    competition::RegisterTeamSheet(&sheet);
    competition::SheetDispatcher dispatcher;
    const ScopedProvider<CompetitionSheets> sheets(&dispatcher);
    Cyrano();
    CyranoRecord relay = Msg("DISP", {{H::Piste, "5"},
                                      {H::Competition, "TEQ"},
                                      {H::Phase, "1"},
                                      {H::PoolTableau, "T4"},
                                      {H::Match, "1"},
                                      {H::Round, "2"},
                                      {H::Stopwatch, "3:00"},
                                      {H::Type, "T"},
                                      {H::Weapon, "S"}});
    Field(relay.RightFencer, F::Id) = "A1";
    Field(relay.LeftFencer, F::Id) = "B2";
    Receive(relay);
    ASSERT_EQ(Competition().CompetitionMode, CompetitionMode::Team);
    EXPECT_EQ(provider->State(), LinkState::Active);
    const std::size_t from = socket.sent.size();
    Receive(Msg("HELLO", {{H::Piste, "5"}, {H::Competition, "TEQ"}}));
    const std::vector<CyranoRecord> sent = SentRecords(from);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(Field(sent[0], H::Command), "INFO");
    EXPECT_EQ(Field(sent[0], H::Competition), "TEQ");
    competition::RegisterTeamSheet(nullptr);
}

}  // namespace
}  // namespace kaq::link::test

namespace kaq::link::test {
namespace {

// A DE bout the server assigned, taken up again from the saved status: the link names its
// tableau and match at once (the DE sheet's header reads them as it comes up, before any report),
// and a strip that was waiting names none.
TEST_F(LinkTest, ARestoredAssignmentNamesItsTableauAndMatchBeforeAnyReport) {
    struct Case {
        LinkState state;
        const char* tableau;
        const char* match;
    };
    for (const Case& c : {Case{LinkState::Active, "T16", "12"}, Case{LinkState::Waiting, "", ""}}) {
        SCOPED_TRACE(LinkStateText(c.state).toStdString());
        Cyrano();
        const CyranoRecord bout =
            Msg("DISP", {{H::Competition, "EVT1"}, {H::Phase, "3"}, {H::PoolTableau, "T16"}, {H::Match, "12"}});
        CompetitionData().CyranoMatches = {bout};
        d().CyranoDisp = bout;
        d().CyranoState = c.state;
        StatusRecord saved;
        provider->CaptureStatus(saved);
        saved.CompetitionMode = CompetitionMode::DirectElimination;
        link().Reset();
        provider->RestoreStatus(saved);
        EXPECT_EQ(provider->Match().PoolTableau, c.tableau);
        EXPECT_EQ(provider->Match().Match, c.match);
    }
}

// A walk under way when the strip stopped replaced the team match the strip was reporting: the
// strip comes back waiting, not reporting the old match, and the server's HELLO takes the walk up
// again from its own assignment (a PREV from match B's relay 2).
TEST_F(LinkTest, ARestartDuringAWalkTakesTheWalkUpNotTheMatchItReplaced) {
    ASSERT_TRUE(QDir().mkpath(DataFolderPath()));
    FencingTimeMode();
    CyranoRecord relay =
        Msg("DISP", {{H::Competition, "A"}, {H::Phase, "1"}, {H::PoolTableau, "T4"}, {H::Match, "1"}, {H::Type, "T"}});
    Field(relay.RightFencer, F::Id) = "A1";
    Field(relay.LeftFencer, F::Id) = "B1";
    std::vector<CyranoRecord> relays;
    for (int k = 1; k <= 9; ++k) {
        Field(relay, H::Round) = QString::number(k);
        relays.push_back(relay);
    }
    CompetitionData().CyranoMatches = relays;
    StatusRecord saved;
    provider->CaptureStatus(saved);
    saved.CyranoStateText = LinkStateText(LinkState::Active);
    saved.CompetitionMode = CompetitionMode::Team;
    saved.TeamBout = 3;
    CyranoRecord walk = relay;
    Field(walk, H::Competition) = "B";
    Field(walk, H::Round) = "2";
    link().Reset();
    KeepWalkAssignment(walk);
    provider->RestoreStatus(saved);
    EXPECT_EQ(provider->State(), LinkState::Waiting);
    Receive(Msg("HELLO", {{H::Competition, "B"}}));
    const std::vector<CyranoRecord> sent = SentRecords();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(Field(sent.back(), H::Command), "PREV");
    EXPECT_EQ(Field(sent.back(), H::Competition), "B");
    EXPECT_EQ(Field(sent.back(), H::Round), "2");
    ForgetWalkAssignment();
}

// The walk's file keeps the server's DISP the walk set out from: one holding another message (a
// NEXT, an ACK, a HELLO) was written by no walk, and takes nothing up.
TEST_F(LinkTest, AWalkFileHoldingNoDispTakesNothingUp) {
    ASSERT_TRUE(QDir().mkpath(DataFolderPath()));
    for (const char* command : {"DISP", "NEXT", "ACK", "HELLO"}) {
        SCOPED_TRACE(command);
        KeepWalkAssignment(Msg(command, {{H::Competition, "B"}, {H::PoolTableau, "T4"}, {H::Type, "T"}}));
        EXPECT_EQ(InterruptedWalkAssignment().has_value(), QString(command) == "DISP");
    }
    ForgetWalkAssignment();
}

}  // namespace
}  // namespace kaq::link::test

namespace kaq::link::test {
namespace {

// An end message the server has not answered is kept with the status and taken up by the start:
// it goes as the start ends, then every five seconds until the server answers, and the bout it told
// is told as it ended when the server asks. An undo's status brings back no end; an end the server refused (a
// NAK) before the status was saved leaves none kept, only the bout it told.
TEST_F(Reporting, AnUnansweredEndIsKeptThroughARestartAndSentUntilAnswered) {
    const RecordingSheets sheets;
    struct Case {
        const char* name;
        bool startingUp;
        const char* answeredBefore;  // the server's answer before the save, if any
        const char* told;            // the HELLO's answer after the restart
        bool resent;
    };
    for (const Case& c :
         {Case{"the start", true, nullptr, "15V 9D", true}, Case{"an undo", false, nullptr, "0U 0U", false},
          Case{"a NAK", true, "NAK", "15V 9D", false}}) {
        SCOPED_TRACE(c.name);
        link().Reset();
        Cyrano();
        d().SendTo = kServer;
        d().CyranoState = LinkState::Active;
        Competition().CompetitionMode = CompetitionMode::DirectElimination;
        CompetitionData().CyranoMatches = {
            Msg("DISP", {{H::Competition, "EVT1"}, {H::Phase, "3"}, {H::PoolTableau, "T16"}, {H::Match, "12"}})};
        Field(CompetitionData().CyranoMatches[0].RightFencer, F::Id) = "201";
        Field(CompetitionData().CyranoMatches[0].LeftFencer, F::Id) = "202";
        d().CyranoDisp = CompetitionData().CyranoMatches[0];
        engine::Bout().ScoreRight = 15;
        engine::Bout().ScoreLeft = 9;
        engine::Bout().NextFlasherOn = true;
        link().SendCyranoInfo('E');
        const QByteArray end = socket.sent.back().Datagram;
        if (c.answeredBefore) Receive(Msg(c.answeredBefore, {{H::Competition, "EVT1"}}));
        StatusRecord saved;
        provider->CaptureStatus(saved);
        saved.CompetitionMode = CompetitionMode::DirectElimination;
        EXPECT_EQ(saved.LinkEndUnanswered.isEmpty(), c.answeredBefore != nullptr);
        // The strip restarted: a fresh link, the board cleared.
        link().Reset();
        engine::Bout().ScoreRight = engine::Bout().ScoreLeft = 0;
        engine::Bout().NextFlasherOn = false;
        MainModule().StartingUp = c.startingUp;
        provider->RestoreStatus(saved);
        MainModule().StartingUp = false;
        // Started up, the strip sends the end it owes before it is spoken to.
        std::size_t from = socket.sent.size();
        Advance(0);
        std::vector<QByteArray> first;
        for (std::size_t i = from; i < socket.sent.size(); ++i) first.push_back(socket.sent[i].Datagram);
        EXPECT_EQ(first, c.resent ? std::vector<QByteArray>{end} : std::vector<QByteArray>{});
        from = socket.sent.size();
        Receive(Msg("HELLO", {{H::Competition, "EVT1"}}));
        const std::vector<CyranoRecord> answer = SentRecords(from);
        ASSERT_EQ(answer.size(), 1u);
        const QString told = Field(answer[0].RightFencer, F::Score) + Field(answer[0].RightFencer, F::Status) + ' ' +
                             Field(answer[0].LeftFencer, F::Score) + Field(answer[0].LeftFencer, F::Status);
        EXPECT_EQ(told.toStdString(), c.told);
        Advance(5001);
        std::vector<QByteArray> again;
        for (std::size_t i = from + 1; i < socket.sent.size(); ++i) again.push_back(socket.sent[i].Datagram);
        EXPECT_EQ(again, c.resent ? std::vector<QByteArray>{end} : std::vector<QByteArray>{});
        Receive(Msg("ACK", {{H::Competition, "EVT1"}}));
        const std::size_t answered = socket.sent.size();
        Advance(20000);
        EXPECT_EQ(socket.sent.size(), answered);
    }
}

// A pool bout under the protocol, recorded on its sheet and no longer on the board (as a restart
// left it, from a status that kept no end): the reports tell it with its scores and winner on
// the sides it was fenced on.
TEST_F(Reporting, APoolBoutRecordedUnderTheProtocolIsToldOnItsOwnSides) {
    const RecordingSheets sheets;
    struct Case {
        std::int16_t right, left;
        const char* told;
    };
    Competition().CompetitionMode = CompetitionMode::Pool;
    CyranoRecord m = Msg("DISP", {{H::Competition, "EVT1"}, {H::PoolTableau, "P4"}, {H::Match, "1"}});
    Field(m.RightFencer, F::Id) = "101";
    Field(m.LeftFencer, F::Id) = "104";
    CompetitionData().CyranoMatches = {m};
    competition::Counts().CurrentPoolBout = 2;
    for (const Case& c : {Case{5, 2, "101 5V 104 2D"}, Case{3, 5, "101 3D 104 5V"}}) {
        CompetitionData().Pool.BoutResults[1] = {1,
                                                 2,
                                                 1,
                                                 c.left,
                                                 c.right,
                                                 static_cast<std::int16_t>(c.left > c.right ? -1 : 0),
                                                 static_cast<std::int16_t>(c.right > c.left ? -1 : 0)};
        link().SendCyranoInfo('F');
        const CyranoRecord r = LastSent();
        EXPECT_EQ(
            (Field(r.RightFencer, F::Id) + ' ' + Field(r.RightFencer, F::Score) + Field(r.RightFencer, F::Status) +
             ' ' + Field(r.LeftFencer, F::Id) + ' ' + Field(r.LeftFencer, F::Score) + Field(r.LeftFencer, F::Status))
                .toStdString(),
            c.told);
    }
}

// A single bout the server showed: whatever came in since (a HELLO, an ACK, a NAK), the reports
// name the bout's own match and fencers, never the message last taken in.
TEST_F(Reporting, ASingleBoutsReportsAfterAHelloAnAckOrANakNameItsOwnMatch) {
    Competition().CompetitionMode = CompetitionMode::SingleBout;
    CyranoRecord bout =
        Msg("DISP", {{H::Competition, "EVT1"}, {H::Phase, "3"}, {H::PoolTableau, "T16"}, {H::Match, "12"}});
    Field(bout.RightFencer, F::Id) = "201";
    Field(bout.LeftFencer, F::Id) = "202";
    d().CyranoDisp = bout;
    for (const char* command : {"HELLO", "ACK", "NAK"}) {
        SCOPED_TRACE(command);
        const std::size_t from = socket.sent.size();
        Receive(Msg(command, {{H::Competition, "EVT1"}}));
        engine::NextCardLeft();
        const std::vector<CyranoRecord> sent = SentRecords(from);
        ASSERT_FALSE(sent.empty());
        for (const CyranoRecord& r : sent)
            EXPECT_EQ((Field(r, H::PoolTableau) + ' ' + Field(r, H::Match) + ' ' + Field(r.RightFencer, F::Id) + ' ' +
                       Field(r.LeftFencer, F::Id))
                          .toStdString(),
                      "T16 12 201 202");
    }
}

// A walked team match: relay 1 ends, the server acknowledges its end and says HELLO before the
// team sheet moves the server on; the NEXT still names relay 1, the relay the server showed.
TEST_F(LinkTest, TheNextAfterARelaysAckAndAHelloNamesTheRelayJustEnded) {
    FencingTimeMode();
    d().SendTo = kServer;
    d().CyranoState = LinkState::Active;
    d().CyranoCollectState = CollectStep::Active;
    Competition().CompetitionMode = CompetitionMode::Team;
    std::vector<CyranoRecord> relays;
    for (int k = 1; k <= 9; ++k) {
        CyranoRecord relay = Msg("DISP", {{H::Competition, "TEQ"},
                                          {H::Phase, "1"},
                                          {H::PoolTableau, "T4"},
                                          {H::Match, "1"},
                                          {H::Round, QString::number(k)},
                                          {H::Type, "T"}});
        Field(relay.RightFencer, F::Id) = QStringLiteral("A%1").arg(k);
        Field(relay.LeftFencer, F::Id) = QStringLiteral("B%1").arg(k);
        relays.push_back(relay);
    }
    CompetitionData().CyranoMatches = relays;
    d().CyranoDisp = relays[0];
    Competition().TeamBout = 1;
    engine::Bout().ScoreLeft = 5;
    link().SendCyranoInfo('E');
    CyranoRecord ack = relays[0];
    Field(ack, H::Command) = "ACK";
    Receive(ack);
    Receive(Msg("HELLO", {{H::Competition, "TEQ"}}));
    Competition().TeamBout = 2;
    const std::size_t from = socket.sent.size();
    provider->SyncToMatch(1);
    const std::vector<CyranoRecord> sent = SentRecords(from);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ((Field(sent[0], H::Command) + ' ' + Field(sent[0], H::Competition) + ' ' +
               Field(sent[0], H::PoolTableau) + ' ' + Field(sent[0], H::Round))
                  .toStdString(),
              "NEXT TEQ T4 1");
}

}  // namespace
}  // namespace kaq::link::test
