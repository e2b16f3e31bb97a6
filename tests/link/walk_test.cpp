#include <gtest/gtest.h>

#include <QLabel>

#include "competition/mode_sheet.h"
#include "competition/sheet_dispatcher.h"
#include "core/competition_sheets.h"
#include "core/kaq_state.h"
#include "core/message_box.h"
#include "elimination/de_mode_sheet.h"
#include "elimination/team_mode_sheet.h"
#include "engine/bout_data.h"
#include "engine/bout_setters.h"
#include "engine/bout_view.h"
#include "engine/status_files.h"
#include "engine/time_defaults.h"
#include "link/interrupted_walk.h"
#include "link_fixture.h"
#include "pool/pool_mode_sheet.h"
#include "support/message_answerer.h"

namespace kaq::link::test {
namespace {

// A server holding one assignment: each PREV or NEXT moves its pointer one match (never past
// either end) and is answered with the DISP of the match it then shows. Requests listed in
// `ignore` (counted from 1) are lost on the way.
struct ScriptedServer {
    std::vector<CyranoRecord> matches;
    int at = 0;
    int requests = 0;
    std::vector<int> ignore;

    CyranoRecord Shown() const { return matches[at]; }
};

CyranoRecord PoolMatch(int number, const char* right = "U", const char* left = "U") {
    CyranoRecord r = Msg("DISP", {{H::Competition, "C1"},
                                  {H::Phase, "1"},
                                  {H::PoolTableau, "P3"},
                                  {H::Match, QString::number(number)},
                                  {H::Type, "I"},
                                  {H::Weapon, "E"},
                                  {H::Stopwatch, "3:00"}});
    Field(r.RightFencer, F::Id) = QStringLiteral("R%1").arg(number);
    Field(r.LeftFencer, F::Id) = QStringLiteral("L%1").arg(number);
    Field(r.RightFencer, F::Status) = right;
    Field(r.LeftFencer, F::Status) = left;
    return r;
}

class WalkTest : public LinkTest {
public:
    ScriptedServer server;
    std::size_t seen = 0;

    // Answers every step message the strip sent, until it sends none.
    void Serve(int limit = 1000) {
        while (seen < socket.sent.size() && limit-- > 0) {
            const CyranoRecord r = SentRecords(seen).front();
            ++seen;
            const QString command = Field(r, H::Command);
            if (command != "PREV" && command != "NEXT") continue;
            ++server.requests;
            if (std::find(server.ignore.begin(), server.ignore.end(), server.requests) != server.ignore.end()) continue;
            const int last = static_cast<int>(server.matches.size()) - 1;
            server.at = command == "NEXT" ? std::min(server.at + 1, last) : std::max(server.at - 1, 0);
            Receive(server.Shown());
        }
    }
    QStringList Steps() const {
        QStringList steps;
        for (const QString& c : SentCommands())
            if (c == "PREV" || c == "NEXT") steps << c;
        return steps;
    }
    void StartWalk(int at) {
        FencingTimeMode();
        server.at = at;
        Receive(server.Shown());
        Serve();
    }
};

TEST_F(WalkTest, PoolWalkCollectsEveryMatchAndStopsAtTheFirstOpenOne) {
    server.matches = {PoolMatch(1, "V", "D"), PoolMatch(2), PoolMatch(3)};
    import.fencers = 3;
    StartWalk(1);
    EXPECT_EQ(Steps().join(','), "PREV,PREV,NEXT,NEXT,NEXT,PREV,PREV,PREV,NEXT");
    ASSERT_EQ(import.calls.size(), 1U);
    EXPECT_EQ(import.calls[0].MatchCount, 2);
    ASSERT_EQ(CompetitionData().CyranoMatches.size(), 3U);
    EXPECT_EQ(Field(CompetitionData().CyranoMatches[2], H::Match), "3");
    EXPECT_EQ(d().CyranoCollectState, CollectStep::Active);
    EXPECT_EQ(server.at, 1);
    EXPECT_EQ(Competition().CompetitionMode, CompetitionMode::Pool);
    EXPECT_EQ(engine::Bout().Weapon, Weapon::Epee);
    EXPECT_TRUE(d().AssignmentLoaded);
    EXPECT_EQ(screen().AssignedText, "Epee,  Pool 3");
    // Answered: nothing is sent again.
    const std::size_t quiet = socket.sent.size();
    Advance(30000);
    EXPECT_EQ(socket.sent.size(), quiet);
}

TEST_F(WalkTest, ALostStepIsSentAgainAfterFiveSeconds) {
    server.matches = {PoolMatch(1), PoolMatch(2)};
    server.ignore = {3};
    StartWalk(0);
    EXPECT_TRUE(import.calls.empty());
    Advance(5001);
    Serve();
    ASSERT_EQ(import.calls.size(), 1U);
    EXPECT_EQ(import.calls[0].MatchCount, 1);
}

TEST_F(WalkTest, FirstMatchRepeatedByPrevStartsTheCollection) {
    server.matches = {PoolMatch(1), PoolMatch(2)};
    StartWalk(0);
    EXPECT_TRUE(Steps().startsWith("PREV"));
    EXPECT_EQ(Field(CompetitionData().CyranoMatches[0], H::Match), "1");
}

TEST_F(WalkTest, AllFencedEndsWithAssignmentComplete) {
    server.matches = {PoolMatch(1, "V", "D"), PoolMatch(2, "D", "V")};
    StartWalk(1);
    EXPECT_TRUE(import.calls.empty());
    EXPECT_EQ(screen().AssignedText, "Assignment is complete.");
    EXPECT_EQ(LinkStateText(provider->State()), "W");
    // The same assignment again is known complete: nothing is asked of the server.
    const std::size_t before = socket.sent.size();
    d().CyranoFencerIds = {};
    Receive(PoolMatch(2, "D", "V"));
    EXPECT_EQ(SentCommands(before), QStringList{});
    EXPECT_EQ(screen().AssignedText, "assignment is complete");
}

TEST_F(WalkTest, TooManyMatchesAreRefusedWithANotice) {
    std::vector<std::string> log;
    kaq::test::MessageAnswerer answerer(log);
    ScopedProvider<OperatorInput> input(&answerer);
    for (int i = 1; i <= 123; ++i) server.matches.push_back(PoolMatch(i));
    StartWalk(0);
    EXPECT_TRUE(import.calls.empty());
    ASSERT_EQ(answerer.questions.size(), 1U);
    EXPECT_EQ(answerer.questions[0].toStdString(), "Too Many Fencers!: Too many fencers! 16 is the maximum.");
    EXPECT_EQ(LinkStateText(provider->State()), "W");
    EXPECT_TRUE(screen().UndoOffered());
}

TEST_F(WalkTest, DeAssignmentIsTakenWithoutSteps) {
    CyranoRecord de = PoolMatch(4);
    Field(de, H::Phase) = "3";
    Field(de, H::PoolTableau) = "T16";
    server.matches = {de};
    StartWalk(0);
    EXPECT_TRUE(Steps().isEmpty());
    ASSERT_EQ(import.calls.size(), 1U);
    EXPECT_EQ(Competition().CompetitionMode, CompetitionMode::DirectElimination);
    EXPECT_EQ(screen().AssignedText, "Epee, T16, Bout 4");
}

CyranoRecord Relay(int round, int right, int left) {
    CyranoRecord r = PoolMatch(1);
    Field(r, H::Type) = "T";
    Field(r, H::PoolTableau) = "T8";
    Field(r, H::Round) = QString::number(round);
    Field(r.RightFencer, F::Score) = QString::number(right);
    Field(r.LeftFencer, F::Score) = QString::number(left);
    return r;
}

// The walk ends at the relay to fence, with the match's score its record shows on the board: the
// relay the server shows, or, when it answers the Begin's NEXT, the one before, which the NEXT
// moved the server on from.
TEST_F(WalkTest, TeamWalkGoesToTheRelayTheServerAssigned) {
    for (const bool afterBegin : {false, true}) {
        SCOPED_TRACE(afterBegin ? "after Begin" : "shown");
        link().Reset();
        socket.sent.clear();
        seen = 0;
        import.calls.clear();
        server.matches.clear();
        for (int i = 1; i <= 9; ++i) server.matches.push_back(Relay(i, 5 * i, 4 * i));
        import.fencers = 6;
        FencingTimeMode();
        server.at = 1;
        if (afterBegin)
            Receive(Msg("HELLO", {{H::Competition, "C1"}}));
        else
            Receive(server.Shown());
        Serve();
        ASSERT_EQ(import.calls.size(), 1U);
        EXPECT_EQ(import.calls[0].MatchCount, 8);
        EXPECT_EQ(d().AssignedTeamBout, 2);
        EXPECT_EQ(Competition().CompetitionMode, CompetitionMode::Team);
        EXPECT_EQ(server.at, 1);
        EXPECT_EQ(engine::Bout().ScoreRight, 10);
        EXPECT_EQ(engine::Bout().ScoreLeft, 8);
    }
}

// Each step of a team walk goes after an INFO of the relay the server last showed, as the server
// showed it: its round, its two fencers, its scores and its weapon. The board holds no relay of
// the match yet, and a server that takes an INFO for the relay it names keeps what was fenced.
// The time it tells is the board's (a fresh period), not the stopwatch the server sent.
TEST_F(WalkTest, TheInfoBeforeEachStepOfATeamWalkTellsTheRelayShown) {
    engine::Parameters().PeriodLengthSecs = 180;
    for (int i = 1; i <= 9; ++i) {
        CyranoRecord relay = Relay(i, i <= 3 ? 5 * i : 15, i <= 3 ? 4 * i : 12);
        Field(relay.RightFencer, F::Id) = QStringLiteral("A%1").arg(i);
        Field(relay.LeftFencer, F::Id) = QStringLiteral("B%1").arg(i);
        Field(relay, H::Weapon) = "S";
        Field(relay, H::Stopwatch) = "2:15";
        server.matches.push_back(relay);
    }
    engine::Bout().Weapon = Weapon::Foil;
    import.fencers = 6;
    StartWalk(3);
    ASSERT_EQ(import.calls.size(), 1U) << Steps().join(',').toStdString();
    const std::vector<CyranoRecord> sent = SentRecords();
    int checked = 0;
    for (std::size_t i = 1; i < sent.size(); ++i) {
        if (Field(sent[i], H::Command) != "PREV" || Field(sent[i - 1], H::Command) != "INFO") continue;
        const CyranoRecord& info = sent[i - 1];
        const QString round = Field(info, H::Round);
        SCOPED_TRACE(round.toStdString());
        EXPECT_EQ(Field(info.RightFencer, F::Id), "A" + round);
        EXPECT_EQ(Field(info.LeftFencer, F::Id), "B" + round);
        const int relay = round.toInt();
        ASSERT_TRUE(relay >= 1 && relay <= 9);
        const CyranoRecord& shown = server.matches[relay - 1];
        EXPECT_EQ(Field(info.RightFencer, F::Score), Field(shown.RightFencer, F::Score));
        EXPECT_EQ(Field(info.LeftFencer, F::Score), Field(shown.LeftFencer, F::Score));
        EXPECT_EQ(Field(info, H::Weapon), "S");
        EXPECT_EQ(Field(info, H::Stopwatch), "3:00");
        ++checked;
    }
    EXPECT_GT(checked, 0) << SentCommands().join(',').toStdString();
}

// The walk begins at relay 1 like at any other: the server comes back to relay 1, and the import
// gets the nine relays.
TEST_F(WalkTest, ATeamWalkFromRelayOneIsImported) {
    for (int i = 1; i <= 9; ++i) server.matches.push_back(Relay(i, 0, 0));
    import.fencers = 8;
    StartWalk(0);
    ASSERT_EQ(import.calls.size(), 1U) << Steps().join(',').toStdString();
    EXPECT_EQ(import.calls[0].MatchCount, 8);
    EXPECT_EQ(server.at, 0);
    EXPECT_NE(LinkStateText(provider->State()), "W");
}

// Relays that do not come once each and in order make no team match: the operator is told which
// relay came where which was due, the import is not called, the server is not stepped again and
// the strip waits, still pinned to the server it heard, with the competition and the bout it held
// before the walk.
struct BrokenRelays {
    const char* name;
    std::vector<int> rounds;  // the relays the server holds, in its order
    const char* notice;       // what the refusal names
};

class BrokenTeamWalk : public WalkTest, public ::testing::WithParamInterface<BrokenRelays> {};

TEST_P(BrokenTeamWalk, IsRefusedWithANotice) {
    for (int round : GetParam().rounds) server.matches.push_back(Relay(round, 0, 0));
    import.fencers = 8;
    DestroyToast();
    engine::SetScores(3, 2);
    ASSERT_TRUE(engine::SaveStatus("status"));
    engine::SetScores(4, 2);  // after the last save: the walk finds it on the board
    StartWalk(2);
    EXPECT_TRUE(import.calls.empty()) << Steps().join(',').toStdString();
    EXPECT_LT(Steps().size(), 20) << Steps().join(',').toStdString();
    EXPECT_EQ(LinkStateText(provider->State()), "W");
    const QString notice = ToastWindow()->findChild<QLabel*>("lblMessage")->text();
    EXPECT_TRUE(notice.contains(GetParam().notice)) << notice.toStdString();
    EXPECT_TRUE(notice.contains("is not taken")) << notice.toStdString();
    EXPECT_FALSE(link().StepUnanswered()) << "a step still waits to be sent again";
    EXPECT_EQ(d().ServerHost, kServer);
    EXPECT_EQ(Competition().CompetitionMode, CompetitionMode::SingleBout);
    EXPECT_EQ(engine::Bout().ScoreLeft, 4);
    EXPECT_EQ(engine::Bout().ScoreRight, 2);
    // Another server's message is still not taken.
    const std::size_t sent = socket.sent.size();
    Receive(server.Shown(), QStringLiteral("10.0.0.9"));
    EXPECT_EQ(socket.sent.size(), sent);
}

INSTANTIATE_TEST_SUITE_P(
    Relays, BrokenTeamWalk,
    ::testing::Values(
        BrokenRelays{"RelayFourTwice", {1, 2, 3, 4, 4, 5, 6, 7, 8, 9}, "relay \"4\" where relay 5 was due"},
        BrokenRelays{"RelayFiveMissing", {1, 2, 3, 4, 6, 7, 8, 9}, "relay \"6\" where relay 5 was due"},
        BrokenRelays{"RelayOneMissing", {2, 3, 4, 5, 6, 7, 8, 9}, "relay \"2\" where relay 1 was due"}),
    [](const auto& info) { return std::string(info.param.name); });

// A refused walk leaves no walk behind to take up: the server's DISP of the same match, now at
// relay 5 with its relays in order, is a new assignment, walked and taken at relay 5.
TEST_F(WalkTest, AfterARefusedWalkTheSameMatchIsTakenAfreshAtTheRelayShown) {
    for (int round : {1, 2, 3, 4, 4, 5, 6, 7, 8, 9}) server.matches.push_back(Relay(round, 0, 0));
    import.fencers = 8;
    DestroyToast();
    StartWalk(2);
    ASSERT_TRUE(import.calls.empty()) << Steps().join(',').toStdString();
    EXPECT_FALSE(InterruptedWalkAssignment()) << "the refused walk left its file";

    server.matches.clear();
    for (int round = 1; round <= 9; ++round) server.matches.push_back(Relay(round, 5 * round, 0));
    server.at = 4;
    Receive(server.Shown());
    Serve();
    ASSERT_EQ(import.calls.size(), 1U) << Steps().join(',').toStdString();
    EXPECT_EQ(d().AssignedTeamBout, 5);
    EXPECT_EQ(server.at, 4);
    EXPECT_EQ(Competition().CompetitionMode, CompetitionMode::Team);
}

TEST_F(WalkTest, RelayOutsideOneToNineIsRefused) {
    server.matches = {Relay(12, 0, 0)};
    StartWalk(0);
    EXPECT_TRUE(Steps().isEmpty());
    EXPECT_EQ(LinkStateText(provider->State()), "W");
    EXPECT_EQ(Competition().CompetitionMode, CompetitionMode::SingleBout);
}

// --- the single-bout mode ---

class SingleBout : public WalkTest {
public:
    void Disp(CyranoRecord r) {
        Receive(r);
        Serve();
    }
    void SetUp() override {
        WalkTest::SetUp();
        Cyrano();
    }
};

struct SingleCardCase {
    const char* yellow;
    const char* red;
    int card;
    unsigned colour;
};

class SingleCards : public SingleBout, public ::testing::WithParamInterface<SingleCardCase> {};

TEST_P(SingleCards, CardsFromTheServer) {
    CyranoRecord r = PoolMatch(1);
    Field(r.RightFencer, F::YellowCard) = GetParam().yellow;
    Field(r.RightFencer, F::RedCard) = GetParam().red;
    Disp(r);
    EXPECT_EQ(engine::Bout().CardRight, GetParam().card);
    EXPECT_EQ(engine::BoutView().CardRightColour, GetParam().colour);
    EXPECT_EQ(Field(d().CyranoMatch.RightFencer, F::YellowCard).isEmpty(), false);
}

INSTANTIATE_TEST_SUITE_P(Fields, SingleCards,
                         ::testing::Values(SingleCardCase{"1", "1", 2, 255}, SingleCardCase{"1", "0", 1, 65535},
                                           SingleCardCase{"", "", 0, 4210752}, SingleCardCase{"0", "", 0, 4210752}));

TEST_F(SingleBout, ServerClockScoresAndPriorityOnTheBoard) {
    CyranoRecord r = PoolMatch(1);
    Field(r, H::Stopwatch) = "2:05";
    Field(r, H::Priority) = "R";
    Field(r.RightFencer, F::Score) = "3";
    Field(r.LeftFencer, F::Score) = "1";
    engine::Clock().ClockHalted = false;
    Disp(r);
    EXPECT_TRUE(engine::Clock().ClockHalted);
    EXPECT_EQ(engine::Clock().TimeLeftMs, 125000);
    EXPECT_EQ(engine::BoutView().MinsText, "2");
    EXPECT_EQ(engine::BoutView().SecsText, "05");
    EXPECT_EQ(engine::Bout().ScoreRight, 3);
    EXPECT_EQ(engine::Bout().Priority, Side::Right);
    EXPECT_EQ(engine::BoutView().PriorityRightColour, 16776960U);
    ASSERT_EQ(import.calls.size(), 1U);
    EXPECT_TRUE(import.calls[0].Protocol);
    EXPECT_EQ(LinkStateText(provider->State()), "Active");

    // A priority the board does not know keeps the holder; the weapon changes only once.
    Field(r, H::Priority) = "X";
    Field(r, H::Weapon) = "S";
    Disp(r);
    EXPECT_EQ(engine::Bout().Priority, Side::Right);
    EXPECT_EQ(engine::Bout().Weapon, Weapon::Sabre);
    engine::Bout().Weapon = Weapon::Foil;
    Disp(r);
    EXPECT_EQ(engine::Bout().Weapon, Weapon::Foil);
    // The bout on the strip shown again is no new competition: nothing is imported for it.
    EXPECT_EQ(import.calls.size(), 1U);
}

// The server moves on to another pool bout, while the strip reports the first or after it went
// back to waiting: each is imported as the first was, its sheet set up anew, and its match is the
// one the strip reports. The same bout shown again is only brought up to date, not imported.
TEST_F(SingleBout, EachPoolBoutTheServerMovesToIsTakenUpAnew) {
    Disp(PoolMatch(1));
    Disp(PoolMatch(1));
    ASSERT_EQ(Competition().CompetitionMode, CompetitionMode::Pool);
    Disp(PoolMatch(2));
    d().CyranoState = LinkState::Waiting;
    Disp(PoolMatch(3));
    EXPECT_EQ(import.calls.size(), 3U);
    ASSERT_EQ(CompetitionData().CyranoMatches.size(), 1U);
    EXPECT_EQ(Field(CompetitionData().CyranoMatches[0], H::Match), "3");
    EXPECT_EQ(LinkStateText(provider->State()), "Active");
}

// A DE bout: the reset on the first DISP reports the board, yet the server's values are shown.
TEST_F(SingleBout, DeBoutShowsTheServersValues) {
    CyranoRecord r = PoolMatch(2);
    Field(r, H::Phase) = "4";
    Field(r, H::PoolTableau) = "T8";
    Field(r, H::Stopwatch) = "1:30";
    Field(r.LeftFencer, F::RedCard) = "1";
    Disp(r);
    EXPECT_EQ(Competition().CompetitionMode, CompetitionMode::DirectElimination);
    EXPECT_EQ(engine::Clock().TimeLeftMs, 90000);
    EXPECT_EQ(engine::Bout().CardLeft, 2);
    EXPECT_EQ(engine::Bout().Weapon, Weapon::Epee);
}

// A DE bout the server showed ends on the strip; then the server asks of it (a HELLO), or shows it
// again, as it had it before its end or with the result, with no restart between. The bout is
// told at once, once, as its end told it: each fencer's part whole, on the side the board now
// shows him, the header but its state the same. The DISP does not take the bout up again.
struct ToldAgainCase {
    const char* name;
    bool flippedAtTheEnd, flippedWhenAsked;
    int ask;  // 0 a HELLO, 1 the DISP as before the end, 2 the DISP with the result
};

void PrintTo(const ToldAgainCase& c, std::ostream* os) {
    *os << c.name;
}

class EndedBoutToldAgain : public SingleBout, public ::testing::WithParamInterface<ToldAgainCase> {};

TEST_P(EndedBoutToldAgain, AsItsEndMessageToldIt) {
    const ToldAgainCase& c = GetParam();
    CyranoRecord disp = PoolMatch(12);
    Field(disp, H::Phase) = "3";
    Field(disp, H::PoolTableau) = "T16";
    Field(disp.RightFencer, F::Name) = "DOE Jane";
    Field(disp.LeftFencer, F::Name) = "ROE Ann";
    Field(disp.RightFencer, F::Score) = Field(disp.LeftFencer, F::Score) = "0";
    Disp(disp);
    ASSERT_EQ(Competition().CompetitionMode, CompetitionMode::DirectElimination);
    engine::Bout().SidesFlipped = c.flippedAtTheEnd;
    engine::Bout().ScoreRight = 15;
    engine::Bout().ScoreLeft = 9;
    engine::Bout().NextFlasherOn = true;
    link().SendCyranoInfo('E');
    const CyranoRecord end = SentRecords().back();
    ASSERT_EQ(Field(end, H::State), "E");
    engine::Bout().SidesFlipped = c.flippedWhenAsked;
    const std::size_t imports = import.calls.size();
    const std::size_t from = socket.sent.size();
    if (c.ask == 0) {
        Receive(Msg("HELLO", {{H::Competition, "C1"}}));
    } else {
        CyranoRecord again = disp;
        if (c.ask == 2) {
            Field(again.RightFencer, F::Score) = "15";
            Field(again.RightFencer, F::Status) = "V";
            Field(again.LeftFencer, F::Score) = "9";
            Field(again.LeftFencer, F::Status) = "D";
        }
        Receive(again);
    }
    const std::vector<CyranoRecord> told = SentRecords(from);
    ASSERT_EQ(told.size(), 1u);
    CyranoRecord expected = end;
    Field(expected, H::Command) = "INFO";
    Field(expected, H::State) = Field(told[0], H::State);
    if (c.flippedAtTheEnd != c.flippedWhenAsked) std::swap(expected.RightFencer, expected.LeftFencer);
    EXPECT_EQ(told[0], expected);
    EXPECT_NE(Field(told[0], H::State), "E");
    EXPECT_EQ(import.calls.size(), imports) << "the bout was taken up again";
    EXPECT_EQ(engine::Bout().ScoreRight + engine::Bout().ScoreLeft, 24) << "the board took the server's score";
}

INSTANTIATE_TEST_SUITE_P(Cases, EndedBoutToldAgain,
                         ::testing::Values(ToldAgainCase{"HelloOnTheSidesItEndedOn", false, false, 0},
                                           ToldAgainCase{"HelloFlippedAsItEnded", true, true, 0},
                                           ToldAgainCase{"HelloFlippedSinceItEnded", false, true, 0},
                                           ToldAgainCase{"DispAsBeforeTheEnd", false, false, 1},
                                           ToldAgainCase{"DispAsBeforeTheEndFlipped", true, true, 1},
                                           ToldAgainCase{"DispWithTheResult", false, false, 2},
                                           ToldAgainCase{"DispWithTheResultUnflippedSinceItEnded", true, false, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SingleBout, NoFencersImportedLeavesTheStripWaiting) {
    import.fencers = 0;
    Disp(PoolMatch(1));
    EXPECT_EQ(LinkStateText(provider->State()), "W");
    EXPECT_EQ(screen().AssignedText, "Assignment is complete.");
}

// The sheets of every kind, registered for the test's run and reached as the program reaches them.
class SheetLabels : public SingleBout {
public:
    competition::SheetDispatcher dispatcher;
    ScopedProvider<CompetitionSheets> installed{&dispatcher};
    pool::PoolModeSheet poolSheet;
    elimination::DeModeSheet deSheet;
    elimination::TeamModeSheet teamSheet;
    void SetUp() override {
        SingleBout::SetUp();
        competition::RegisterModeSheet(CompetitionMode::Pool, &poolSheet);
        competition::RegisterModeSheet(CompetitionMode::DirectElimination, &deSheet);
        competition::RegisterTeamSheet(&teamSheet);
    }
    void TearDown() override {
        competition::RegisterModeSheet(CompetitionMode::Pool, nullptr);
        competition::RegisterModeSheet(CompetitionMode::DirectElimination, nullptr);
        competition::RegisterTeamSheet(nullptr);
        SingleBout::TearDown();
    }
    CyranoRecord Assignment(const char* phase, const char* tableau, const char* type, const char* nation) {
        CyranoRecord r = PoolMatch(2);
        Field(r, H::Phase) = phase;
        Field(r, H::PoolTableau) = tableau;
        Field(r, H::Type) = type;
        Field(r, H::Round) = QStringLiteral("1");
        Field(r, H::Time) = QStringLiteral("14:30");
        Field(r, H::RefereeName) = QStringLiteral("JUDGE Jo");
        Field(r, H::RefereeNation) = nation;
        return r;
    }
};

// The assignment's referee and start time go onto the sheet of its kind: the pool's, both DE
// tables (the table of 8 with ", " after the tableau), the team's; the nation only beside a name.
TEST_F(SheetLabels, TheRefereeAndStartTimeGoOnTheSheetOfTheAssignmentsKind) {
    Disp(Assignment("1", "P3", "I", "FRA"));
    ASSERT_EQ(Competition().CompetitionMode, CompetitionMode::Pool);
    const QString referee = RefereeText(d().CyranoMatch);
    EXPECT_TRUE(referee.endsWith(" (FRA)")) << referee.toStdString();
    EXPECT_TRUE(referee.contains("Jo", Qt::CaseInsensitive)) << referee.toStdString();
    const pool::PoolSheetModel& p = poolSheet.Sheet().Model();
    EXPECT_EQ(p.RefName, referee);
    EXPECT_EQ(p.StartTime, "14:30");
    EXPECT_EQ(p.PoolTab, "P3");
    EXPECT_TRUE(p.RefShown && p.TimeShown);
}

TEST_F(SheetLabels, BothDETablesTakeTheLabels) {
    Disp(Assignment("4", "T8", "I", "GER"));
    ASSERT_EQ(Competition().CompetitionMode, CompetitionMode::DirectElimination);
    const QString referee = RefereeText(d().CyranoMatch);
    for (const int size : {8, 16}) {
        const elimination::DeSheetModel& m = deSheet.Tableau().Sheet(size);
        EXPECT_EQ(m.RefName, referee) << size;
        EXPECT_EQ(m.StartTime, "14:30") << size;
        EXPECT_TRUE(m.RefNameShown && m.TimeShown) << size;
    }
    EXPECT_EQ(deSheet.Tableau().Sheet(8).PoolTab, "T8, ");
    EXPECT_EQ(deSheet.Tableau().Sheet(16).PoolTab, "T8");
}

TEST_F(SheetLabels, TheTeamSheetTakesTheLabels) {
    Disp(Assignment("1", "T4", "T", ""));
    ASSERT_EQ(Competition().CompetitionMode, CompetitionMode::Team);
    const elimination::TeamSheetModel& m = teamSheet.Match().Model();
    EXPECT_EQ(m.RefName, RefereeText(d().CyranoMatch));
    EXPECT_FALSE(m.RefName.contains('(')) << "no nation, no brackets";
    EXPECT_EQ(m.StartTime, "14:30");
}

}  // namespace
}  // namespace kaq::link::test
