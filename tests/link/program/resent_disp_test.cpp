// The server sends the DISP of the bout already on the strip again: when its operator assigns
// the strip anew, when an answer is slow or lost, and when the strip comes back after a restart.
// Under the Cyrano protocol the strip takes it like any other DISP: it answers with the bout's
// INFO, puts the server's values on the board, and reports the bout to its end from the board.
#include <memory>

#include "link/cyrano_message.h"
#include "link/program/program_fixture.h"
#include "support/wait_for.h"

namespace kaq::link::test {
namespace {

// One side of an INFO as "id score status".
QString SideOf(const CyranoPart& p) {
    return Field(p, F::Id) + ' ' + Field(p, F::Score) + ' ' + Field(p, F::Status);
}

// The bout an INFO names and its score, "match right-id right-score left-id left-score".
QString ScoreOf(const CyranoRecord& r) {
    return QStringList{Field(r, H::Match), Field(r.RightFencer, F::Id), Field(r.RightFencer, F::Score),
                       Field(r.LeftFencer, F::Id), Field(r.LeftFencer, F::Score)}
        .join(' ');
}

// A bout the server assigns under the Cyrano protocol: its DISP at a score and state, the touches
// that end it, and what its reports name it by.
struct AssignedBout {
    const char* name;
    QByteArray (*disp)(int right, int left, const QString& state);
    int limit;  // the touches that end it
    CompetitionMode mode;
    QString decision;  // the statuses its end message gives right and left, the left fencer ahead
    QString match;     // the match field of its reports
    QString right;     // the right fencer's id
    QString left;      // the left fencer's id
};

// Match `n` (1 to 3) of pool 4 at the server: 101 against 104, 102 against 103, 101 against 103.
QByteArray PoolMatch(int n, int right, int left, const QString& state) {
    static const QStringList kFencers[] = {
        {"101", "DOE Jane", "FRA"}, {"102", "ROE Ann", "GER"}, {"103", "POE Max", "ITA"}, {"104", "LEE Kim", "KOR"}};
    static constexpr int kPairs[3][2] = {{0, 3}, {1, 2}, {0, 2}};
    const auto part = [](const QStringList& fencer, int score) {
        return fencer + QStringList{QString::number(score), "U", "0", "0", "0", "0", "0", "N"};
    };
    return Efp1({"DISP", "5", "EVT1", "1", "P4", QString::number(n), "1", "10:30", "3:00", "I", "E", "N", state, "R17",
                 "SMITH John", "USA"},
                part(kFencers[kPairs[n - 1][0]], right), part(kFencers[kPairs[n - 1][1]], left));
}

QByteArray PoolBout(int right, int left, const QString& state) {
    return PoolMatch(1, right, left, state);
}

QByteArray DEBout(int right, int left, const QString& state) {
    return Efp1(
        {"DISP", "5", "EVT1", "3", "T16", "12", "1", "11:00", "3:00", "I", "E", "N", state, "R17", "SMITH John", "USA"},
        {"201", "DOE Jane", "FRA", QString::number(right), "U", "0", "0", "0", "0", "0", "N"},
        {"202", "ROE Ann", "GER", QString::number(left), "U", "0", "0", "0", "0", "0", "N"});
}

// Relay 1 of a team match: team A's third member on the right, team B's sixth on the left.
QByteArray RelayBout(int right, int left, const QString& state) {
    return Efp1(
        {"DISP", "5", "EVT1", "1", "T4", "1", "1", "10:30", "3:00", "T", "S", "N", state, "R17", "SMITH John", "USA"},
        {"A3", "ALPHA Ann", "USA", QString::number(right), "U"}, {"B6", "BETA Bob", "FRA", QString::number(left), "U"});
}

const AssignedBout kPool{"Pool", PoolBout, 5, CompetitionMode::Pool, "DV", "1", "101", "104"};
const AssignedBout kDE{"DE", DEBout, 15, CompetitionMode::DirectElimination, "DV", "12", "201", "202"};
// A relay's end leaves the match open: only the last relay's names the winner.
const AssignedBout kRelay{"Relay", RelayBout, 5, CompetitionMode::Team, "UU", "1", "A3", "B6"};

void PrintTo(const AssignedBout& bout, std::ostream* os) {
    *os << bout.name;
}

class ResentDispTest : public FencingTimeProgramTest {
protected:
    const AssignedBout* bout = nullptr;

    // The strip under the Cyrano protocol, the bout's DISP at 0-0 taken and answered.
    void Assign() {
        allowRemotes = true;
        onDisplay = bout->mode == CompetitionMode::Team;  // the team sheet comes up over the board
        // A case before this one left its files: the strip starts from the status alone.
        QDir(Data()).removeRecursively();
        ASSERT_NO_FATAL_FAILURE(Start(true));
        const std::size_t from = server.received.size();
        server.Send(bout->disp(0, 0, "W"));
        ASSERT_TRUE(server.WaitFor([&] {
            const auto s = Saved();
            return s && s->Record.CompetitionMode == bout->mode && !Records(server, "INFO", from).empty();
        })) << "the DISP was not taken: "
            << Texts(server, from);
    }
    // A remote that holds the strip, told the board's scores.
    std::unique_ptr<StripRemote> TakeTheStrip() {
        auto remote = std::make_unique<StripRemote>();
        EXPECT_TRUE(remote->Connect()) << "no network remote on strip 1";
        EXPECT_TRUE(remote->Read([](const QByteArray& m) { return m[0] == 2; }));
        remote->CloseTheSheet();
        return remote;
    }
    // The remote is told the scores `right`-`left` the board now shows.
    static bool Shows(StripRemote& remote, int right, int left) {
        return remote.Read([&](const QByteArray& m) {
            return m[0] == 2 && static_cast<unsigned char>(m[5]) == right && static_cast<unsigned char>(m[4]) == left;
        });
    }
    // The left fencer's touches to the bout's limit, then the bout's end. The reports from `from`
    // on follow the board: the last before the end names the bout at the limit, and the end
    // message names it with the board's scores and the left fencer's win.
    void FenceLeftToTheEnd(StripRemote& remote, int right, std::size_t from) {
        ASSERT_TRUE(remote.KeepControl());
        while (remote.leftScore < bout->limit) ASSERT_TRUE(remote.TouchLeft()) << "at " << remote.leftScore;
        ASSERT_TRUE(remote.HaltClock());
        const std::size_t before = server.received.size();
        ASSERT_TRUE(kaq::test::RepeatUntil([&] { remote.Send("Reset"); },
                                           [&] {
                                               server.Listen(200);
                                               return FieldOf(server, "INFO", kState, before).contains("E");
                                           }))
            << "no end message: " << Texts(server, before);
        const QString board =
            QStringList{bout->match, bout->right, QString::number(right), bout->left, QString::number(bout->limit)}
                .join(' ');
        QString last;
        std::optional<CyranoRecord> end;
        for (const CyranoRecord& info : Records(server, "INFO", from)) {
            if (Field(info, H::State) == "E") {
                end = info;
                break;
            }
            last = ScoreOf(info);
        }
        EXPECT_EQ(last.toStdString(), board.toStdString())
            << "the reports did not follow the board: " << Texts(server, from);
        ASSERT_TRUE(end);
        EXPECT_EQ((ScoreOf(*end) + ' ' + Field(end->RightFencer, F::Status) + Field(end->LeftFencer, F::Status))
                      .toStdString(),
                  (board + ' ' + bout->decision).toStdString())
            << Texts(server, from);
    }
};

class RepeatedDispTest : public ResentDispTest, public ::testing::WithParamInterface<AssignedBout> {
protected:
    void SetUp() override { bout = &GetParam(); }
};

// The server sends the DISP of the bout on the strip again, unchanged and at once: the strip
// answers it with one INFO of that bout, then reports each touch to the bout's end.
TEST_P(RepeatedDispTest, AnUnchangedDispIsAnsweredAndTheBoutReportedToItsEnd) {
    ASSERT_NO_FATAL_FAILURE(Assign());
    server.Listen(500);
    const std::size_t repeated = server.received.size();
    server.Send(bout->disp(0, 0, "W"));
    ASSERT_TRUE(server.WaitFor([&] { return !Records(server, "INFO", repeated).empty(); }))
        << "the repeated DISP got no answer: " << Texts(server, repeated);
    server.Listen(1500);
    const std::vector<CyranoRecord> answers = Records(server, "INFO", repeated);
    ASSERT_EQ(answers.size(), 1u) << Texts(server, repeated);
    EXPECT_EQ(SideOf(answers[0].RightFencer).toStdString(), (bout->right + " 0 U").toStdString());
    EXPECT_EQ(SideOf(answers[0].LeftFencer).toStdString(), (bout->left + " 0 U").toStdString());
    const auto remote = TakeTheStrip();
    ASSERT_NO_FATAL_FAILURE(FenceLeftToTheEnd(*remote, 0, repeated));
}

// In the middle of the bout the server sends its DISP again, with the score it last had (0-0) or
// with a live score of its own (2-0), in state "W" or "H": the board takes the server's score, and
// the reports follow the board from there to the bout's end.
TEST_P(RepeatedDispTest, ADispInTheMiddleOfTheBoutPutsTheServersScoreOnTheBoard) {
    struct Case {
        int right;
        const char* state;
    };
    for (const Case c : {Case{0, "W"}, Case{2, "H"}, Case{2, "W"}}) {
        SCOPED_TRACE(QStringLiteral("%1-0 %2").arg(c.right).arg(c.state).toStdString());
        ASSERT_NO_FATAL_FAILURE(Assign());
        auto remote = TakeTheStrip();
        ASSERT_TRUE(remote->TouchLeft());
        ASSERT_TRUE(remote->TouchRight());
        server.Listen(300);
        const std::size_t repeated = server.received.size();
        server.Send(bout->disp(c.right, 0, c.state));
        ASSERT_TRUE(Shows(*remote, c.right, 0)) << "the board did not take the server's score";
        ASSERT_TRUE(server.WaitFor([&] {
            const std::vector<CyranoRecord> infos = Records(server, "INFO", repeated);
            return !infos.empty() && Field(infos.back().RightFencer, F::Score) == QString::number(c.right) &&
                   Field(infos.back().LeftFencer, F::Score) == "0";
        })) << "the DISP was not answered with the server's score: "
            << Texts(server, repeated);
        ASSERT_NO_FATAL_FAILURE(FenceLeftToTheEnd(*remote, c.right, repeated));
        program.kill();
        program.waitForFinished(5000);
    }
}

// The server's DISP lowers the board's score (1-1 to 0-0) or raises it (to 2-1): the network
// remote on the strip hears the new score at once, before the strip answers its next request.
TEST_P(RepeatedDispTest, EveryScoreADispPutsOnTheBoardReachesTheRemoteAtOnce) {
    ASSERT_NO_FATAL_FAILURE(Assign());
    auto remote = TakeTheStrip();
    ASSERT_TRUE(remote->TouchLeft());
    ASSERT_TRUE(remote->TouchRight());
    for (const std::pair<int, int>& score : {std::pair{0, 0}, std::pair{2, 1}}) {
        const int right = score.first;
        const int left = score.second;
        SCOPED_TRACE(QStringLiteral("%1-%2").arg(right).arg(left).toStdString());
        const std::size_t shown = server.received.size();
        server.Send(bout->disp(right, left, "H"));
        // The DISP is answered in the pass that put its score on the board.
        ASSERT_TRUE(server.WaitFor([&] {
            const std::vector<CyranoRecord> infos = Records(server, "INFO", shown);
            return !infos.empty() && Field(infos.back().RightFencer, F::Score) == QString::number(right) &&
                   Field(infos.back().LeftFencer, F::Score) == QString::number(left);
        })) << "the DISP was not answered with its score: "
            << Texts(server, shown);
        ASSERT_TRUE(remote->KeepControl());
        EXPECT_EQ(QStringLiteral("%1-%2").arg(remote->rightScore).arg(remote->leftScore).toStdString(),
                  QStringLiteral("%1-%2").arg(right).arg(left).toStdString())
            << "the remote was not told the board's score";
    }
}

INSTANTIATE_TEST_SUITE_P(EachKindOfBout, RepeatedDispTest, ::testing::Values(kPool, kDE, kRelay),
                         [](const auto& info) { return info.param.name; });

class RestartedBoutTest : public ResentDispTest, public ::testing::WithParamInterface<AssignedBout> {
protected:
    void SetUp() override { bout = &GetParam(); }
};

// The strip killed in the middle of a bout (at 2-0, or before any touch) and started again: its
// answer to the server's HELLO names the bout at its score; the DISP of that bout the server then
// sends again is answered like any other, and the bout is reported to its end.
TEST_P(RestartedBoutTest, TheServersDispAfterARestartIsAnsweredAndTheBoutReportedToItsEnd) {
    for (const int right : {2, 0}) {
        SCOPED_TRACE(right);
        ASSERT_NO_FATAL_FAILURE(Assign());
        if (right > 0) {
            auto remote = TakeTheStrip();
            while (remote->rightScore < right) ASSERT_TRUE(remote->TouchRight());
            ASSERT_TRUE(kaq::test::WaitFor([&] {
                const auto b = CrashCopy();
                return b && b->ScoreRightText == QString::number(right);
            })) << "the crash copy never held the score";
        }
        server.Listen(300);
        ASSERT_NO_FATAL_FAILURE(KillAndLaunch());
        const std::size_t restarted = server.received.size();
        server.Send(Efp1({"HELLO", "5", "EVT1"}));
        ASSERT_TRUE(server.WaitFor([&] { return !Records(server, "INFO", restarted).empty(); }))
            << "the HELLO was not answered: " << Texts(server, restarted);
        EXPECT_EQ(SideOf(Records(server, "INFO", restarted).front().RightFencer),
                  bout->right + ' ' + QString::number(right) + " U");
        const std::size_t resent = server.received.size();
        server.Send(bout->disp(right, 0, right > 0 ? "H" : "W"));
        ASSERT_TRUE(server.WaitFor([&] { return !Records(server, "INFO", resent).empty(); }))
            << "the DISP after the restart was not answered: " << Texts(server, resent);
        const auto remote = TakeTheStrip();
        ASSERT_NO_FATAL_FAILURE(FenceLeftToTheEnd(*remote, right, resent));
        program.kill();
        program.waitForFinished(5000);
    }
}

INSTANTIATE_TEST_SUITE_P(EachKindOfBout, RestartedBoutTest, ::testing::Values(kPool, kDE, kRelay),
                         [](const auto& info) { return info.param.name; });

// A pool under the Cyrano protocol whose server moves on by itself once a bout's end is
// acknowledged. Match 2 is fenced (its DISP sent twice, or once) and its end acknowledged; a HELLO
// then is answered with match 2 as it ended. The strip is killed, the server moves on to match 3
// meanwhile, and the strip, started again, fences match 3: it never steps the server back, nor
// reports match 2 undecided or with another result.
class ServerMovesOnTest : public ResentDispTest, public ::testing::WithParamInterface<bool> {
protected:
    // The remote fences the match on the strip to 5-`right` and ends it; its end message, waited for.
    CyranoRecord FenceTo5(PointerServer& pool, int right) {
        auto remote = TakeTheStrip();
        EXPECT_TRUE(remote->KeepControl());
        while (!HasFailure() && remote->rightScore < right) EXPECT_TRUE(remote->TouchRight());
        while (!HasFailure() && remote->leftScore < 5) EXPECT_TRUE(remote->TouchLeft());
        EXPECT_TRUE(remote->HaltClock());
        const std::size_t before = server.received.size();
        EXPECT_TRUE(kaq::test::RepeatUntil([&] { remote->Send("Reset"); },
                                           [&] {
                                               pool.ServeFor(200);
                                               return FieldOf(server, "INFO", kState, before).contains("E");
                                           }))
            << "no end message: " << Texts(server, before);
        for (const CyranoRecord& info : Records(server, "INFO", before))
            if (Field(info, H::State) == "E") return info;
        return {};
    }
};

TEST_P(ServerMovesOnTest, AnAcknowledgedBoutIsNeverTakenUpAgainAfterARestart) {
    const bool repeated = GetParam();
    allowRemotes = true;
    ASSERT_NO_FATAL_FAILURE(Start(true));
    PointerServer pool(server, {PoolMatch(1, 0, 0, "W"), PoolMatch(2, 0, 0, "W"), PoolMatch(3, 0, 0, "W")}, 0);
    const auto shows = [&](int match) {
        const std::size_t from = server.received.size();
        pool.MoveTo(match - 1);
        EXPECT_TRUE(pool.Serve([&] {
            const std::vector<CyranoRecord> infos = Records(server, "INFO", from);
            return !infos.empty() && Field(infos.back(), H::Match) == QString::number(match);
        })) << "match "
            << match << " was not taken up: " << Texts(server, from);
        pool.ServeFor(500);
    };
    shows(1);
    EXPECT_EQ(ScoreOf(FenceTo5(pool, 1)).toStdString(), "1 101 1 104 5");
    ASSERT_FALSE(HasFailure());
    shows(2);
    if (repeated) shows(2);
    const CyranoRecord end = FenceTo5(pool, 2);
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ((ScoreOf(end) + ' ' + Field(end.RightFencer, F::Status) + Field(end.LeftFencer, F::Status)).toStdString(),
              "2 102 2 103 5 DV");
    pool.ServeFor(1000);
    // The end told the bout: nothing more is said of it until the server asks, and then the
    // bout last reported, as it ended.
    const std::size_t hello = server.received.size();
    std::size_t afterEnd = hello;
    while (afterEnd > 0 && QString::fromLatin1(server.received[afterEnd - 1]).section('|', kState, kState) != "E")
        --afterEnd;
    EXPECT_TRUE(Records(server, "INFO", afterEnd).empty()) << Texts(server, afterEnd);
    server.Send(Efp1({"HELLO", "5", "EVT1"}));
    ASSERT_TRUE(pool.Serve([&] { return !Records(server, "INFO", hello).empty(); })) << "the HELLO was not answered";
    const CyranoRecord answer = Records(server, "INFO", hello).front();
    EXPECT_EQ((ScoreOf(answer) + ' ' + Field(answer.RightFencer, F::Status) + Field(answer.LeftFencer, F::Status))
                  .toStdString(),
              "2 102 2 103 5 DV")
        << Texts(server, hello);

    ASSERT_NO_FATAL_FAILURE(KillAndLaunch());
    const std::size_t restarted = server.received.size();
    const qsizetype stepsBefore = pool.steps.size();
    server.Send(Efp1({"HELLO", "5", "EVT1"}));
    pool.ServeFor(1000);
    shows(3);
    EXPECT_EQ(ScoreOf(FenceTo5(pool, 0)).toStdString(), "3 101 0 103 5");
    pool.ServeFor(1000);
    EXPECT_EQ(pool.steps.mid(stepsBefore).join(',').toStdString(), "") << "the strip stepped the server";
    for (const CyranoRecord& info : Records(server, "INFO", restarted))
        if (Field(info, H::Match) == "2") {
            EXPECT_EQ((ScoreOf(info) + ' ' + Field(info.RightFencer, F::Status) + Field(info.LeftFencer, F::Status))
                          .toStdString(),
                      "2 102 2 103 5 DV")
                << Texts(server, restarted);
        }
}

INSTANTIATE_TEST_SUITE_P(MatchTwoShown, ServerMovesOnTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Twice" : "Once"; });

}  // namespace
}  // namespace kaq::link::test
