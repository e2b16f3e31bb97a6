// The program against a server that keeps its own match pointer, the kind the walk's PREV and NEXT
// stepping is built for: a team match walked, fenced relay by relay to its end and taken up again
// after kills, a bout's sides after a DISP, and the server's place after each bout of a pool.
#include <memory>

#include "link/cyrano_message.h"
#include "link/program/program_fixture.h"

namespace kaq::link::test {
namespace {

// Team A (A1..A3, on the right) against team B (B4..B6): the DISP of relay `k`, not fenced yet,
// with team B's score so far.
QByteArray Relay(int k, int leftScore = 0) {
    static constexpr int kRight[9] = {3, 1, 2, 1, 3, 2, 1, 2, 3};
    static constexpr int kLeft[9] = {6, 5, 4, 6, 4, 5, 4, 6, 5};
    const QString right = QString::number(kRight[k - 1]);
    const QString left = QString::number(kLeft[k - 1]);
    return Efp1({"DISP", "1", "TEQ", "1", "T4", "1", QString::number(k), "10:30", "3:00", "T", "S", "N", "", "R17",
                 "SMITH John", "USA"},
                {"A" + right, "ALPHA Ann" + right, "USA", "0", "U"}, {"B" + left, "BETA Bob" + left, "FRA", QString::number(leftScore), "U"});
}

std::vector<QByteArray> NineRelays() {
    std::vector<QByteArray> relays;
    for (int k = 1; k <= 9; ++k) relays.push_back(Relay(k));
    return relays;
}

// The messages with `command` received from `from` on, read back.
std::vector<CyranoRecord> Records(const FakeCyranoServer& server, const QString& command, std::size_t from = 0) {
    std::vector<CyranoRecord> out;
    for (std::size_t i = from; i < server.received.size(); ++i) {
        const Accepted a = AcceptDatagram(server.received[i]);
        if (a.Record && Field(*a.Record, H::Command) == command) out.push_back(*a.Record);
    }
    return out;
}

// What an INFO tells of the relay it reports: competition, tableau, relay and the two ids.
std::string RelayOf(const CyranoRecord& r) {
    return QStringList{Field(r, H::Competition), Field(r, H::PoolTableau), Field(r, H::Round),
                       Field(r.RightFencer, F::Id), Field(r.LeftFencer, F::Id)}
        .join(',')
        .toStdString();
}

std::string RelayOf(int k) {
    return RelayOf(*AcceptDatagram(Relay(k)).Record);
}

class PointerServerTest : public FencingTimeProgramTest {
protected:
    bool TeamMatchSaved() const {
        const auto s = Saved();
        return s && s->Record.CompetitionMode == CompetitionMode::Team && s->Record.FencerCount == 8 &&
               s->CyranoMatches.size() >= 9;
    }
};

// The walk starts at relay 1 or at relay 2 and ends with the strip fencing relay 1: the nine
// relays are kept with the match, the link is active, and the strip's reports name relay 1.
TEST_F(PointerServerTest, ATeamMatchWalkedFromTheServerKeepsItsNineRelays) {
    for (const int first : {1, 2}) {
        SCOPED_TRACE(first);
        Start(false);
        const std::size_t from = server.received.size();
        PointerServer team(server, NineRelays(), first - 1);
        team.Show();
        ASSERT_TRUE(team.Serve([&] { return TeamMatchSaved(); }))
            << "steps " << team.steps.join(',').toStdString() << "; the strip sent "
            << server.Commands(from).join(',').toStdString();
        team.ServeFor(1500);
        const auto saved = Saved();
        for (int k = 1; k <= 9; ++k) EXPECT_EQ(RelayOf(saved->CyranoMatches[k - 1]), RelayOf(k));
        EXPECT_EQ(saved->Record.Weapon, Weapon::Sabre);
        EXPECT_NE(saved->Record.CyranoStateText, "W");
        EXPECT_NE(saved->Record.CyranoStateText, "Sync");
        EXPECT_EQ(team.At(), 0) << team.steps.join(',').toStdString();
        const std::vector<CyranoRecord> infos = Records(server, "INFO", from);
        ASSERT_FALSE(infos.empty());
        EXPECT_EQ(RelayOf(infos.back()), RelayOf(1));
        program.kill();
        program.waitForFinished(5000);
    }
}

// The match from the server at relay 1: relay 1 fenced to its touch limit by a remote on the
// strip is reported whole, its end message names it and the server is stepped to relay 2; killed
// then, the strip comes back on relay 2, brings the server back to it and reports it.
TEST_F(PointerServerTest, ATeamMatchIsReportedRelayByRelayAndSurvivesAKill) {
    allowRemotes = true;
    Start(false);
    PointerServer team(server, NineRelays(), 0);
    team.Show();
    ASSERT_TRUE(team.Serve([&] { return TeamMatchSaved(); })) << team.steps.join(',').toStdString();
    team.ServeFor(1500);
    StripRemote remote;
    ASSERT_TRUE(remote.Connect()) << "no network remote on strip 1";
    remote.CloseTheSheet();
    const std::size_t fencing = server.received.size();
    for (int touch = 0; touch < 5; ++touch) ASSERT_TRUE(remote.TouchLeft()) << "touch " << touch + 1;
    ASSERT_TRUE(team.Serve([&] { return !Records(server, "INFO", fencing).empty(); }));
    EXPECT_EQ(RelayOf(Records(server, "INFO", fencing).back()), RelayOf(1));
    team.ServeFor(300);
    const std::size_t before = server.received.size();
    remote.Send("Reset");
    ASSERT_TRUE(team.Serve([&] { return FieldOf(server, "INFO", kState, before).contains("E"); }));
    for (const CyranoRecord& end : Records(server, "INFO", before))
        if (Field(end, H::State) == "E") {
            EXPECT_EQ(RelayOf(end), RelayOf(1));
        }
    EXPECT_TRUE(team.Serve([&] { return team.At() == 1; })) << team.steps.join(',').toStdString();
    team.ServeFor(1500);

    const qsizetype stepsBefore = team.steps.size();
    ASSERT_NO_FATAL_FAILURE(KillAndLaunch());
    const std::size_t restarted = server.received.size();
    team.Show();
    server.Send(Efp1({"HELLO", "1", "TEQ"}));
    ASSERT_TRUE(team.Serve([&] { return !Records(server, "INFO", restarted).empty(); }))
        << "nothing reported after the restart";
    // Back on relay 2, the one it was fencing, reported whole, and the server kept at it.
    team.ServeFor(1500);
    EXPECT_EQ(Saved()->Record.TeamBout, 2);
    EXPECT_EQ(team.At(), 1) << team.steps.mid(stepsBefore).join(',').toStdString();
    EXPECT_EQ(RelayOf(Records(server, "INFO", restarted).back()), RelayOf(2));
    EXPECT_EQ(program.state(), QProcess::Running);
}

// The whole match, from relay 1's DISP on, under either link mode: a remote on the strip fences each
// relay to its touch limit (team B on the left scores), and each relay's end message names that
// relay with the match score, to the ninth relay's end. Walked under FencingTime, the strip steps
// the server to the next relay; under the Cyrano protocol the strip waits for the server to name it.
// The strip is killed three times: at relay 3's end before its Next, in the middle of relay 5 and
// between relays 7 and 8. Each time it comes back on the relay and the score it had, and the match
// goes on as without the kill.
class WholeTeamMatchTest : public PointerServerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(WholeTeamMatchTest, IsReportedFromTheFirstRelayToTheNinthsEndThroughThreeKills) {
    const bool protocol = GetParam();
    allowRemotes = true;
    onDisplay = true;  // the sheet comes up again between relays
    Start(protocol);
    PointerServer team(server, NineRelays(), 0);
    team.Show();
    ASSERT_TRUE(team.Serve([&] { return TeamMatchSaved() || protocol; })) << team.steps.join(',').toStdString();
    team.ServeFor(1500);
    auto remote = std::make_unique<StripRemote>();
    ASSERT_TRUE(remote->Connect()) << "no network remote on strip 1";
    // Killed and started again: the server speaks again, and a new remote takes the strip and is
    // told the score it came back with. The team sheet comes back with the match.
    const auto killAndRestart = [&](int leftScore) {
        team.ServeFor(300);
        ASSERT_NO_FATAL_FAILURE(KillAndLaunch());
        const std::size_t restarted = server.received.size();
        server.Send(Efp1({"HELLO", "1", "TEQ"}));
        // The match taken up again is reported: only then does a remote take the strip.
        ASSERT_TRUE(team.Serve([&] { return !Records(server, "INFO", restarted).empty(); }))
            << "nothing reported after the restart: " << server.Commands(restarted).join(',').toStdString();
        remote = std::make_unique<StripRemote>();
        ASSERT_TRUE(remote->Connect()) << "no network remote after the restart";
        ASSERT_TRUE(remote->Read([&](const QByteArray& m) { return m[0] == 2; }));
        ASSERT_EQ(remote->leftScore, leftScore);
        ASSERT_EQ(remote->rightScore, 0);
    };
    for (int k = 1; k <= 9; ++k) {
        SCOPED_TRACE(k);
        ASSERT_TRUE(remote->KeepControl());
        remote->CloseTheSheet();
        while (remote->leftScore < 5 * k) {
            ASSERT_TRUE(remote->TouchLeft()) << "at " << remote->leftScore;
            if (k == 5 && remote->leftScore == 22) {
                ASSERT_NO_FATAL_FAILURE(killAndRestart(22));
                remote->CloseTheSheet();
            }
        }
        team.ServeFor(300);
        if (k == 3) {
            ASSERT_NO_FATAL_FAILURE(killAndRestart(15));
            remote->CloseTheSheet();
        }
        const std::size_t before = server.received.size();
        remote->Send("Reset");
        ASSERT_TRUE(team.Serve([&] { return FieldOf(server, "INFO", kState, before).contains("E"); }))
            << "no end message; the strip sent " << server.Commands(before).join(',').toStdString();
        for (const CyranoRecord& end : Records(server, "INFO", before))
            if (Field(end, H::State) == "E") {
                EXPECT_EQ(RelayOf(end), RelayOf(k));
                EXPECT_EQ(Field(end.LeftFencer, F::Score), QString::number(5 * k));
                EXPECT_EQ(Field(end.RightFencer, F::Score), "0");
            }
        if (k == 9) break;
        // The server's next relay shows the match score so far.
        team.matches[k] = Relay(k + 1, 5 * k);
        if (protocol) {
            const qsizetype steps = team.steps.size();
            team.ServeFor(1000);
            EXPECT_EQ(team.steps.size(), steps) << team.steps.join(',').toStdString();
        } else {
            EXPECT_TRUE(team.Serve([&] { return team.At() == k; })) << team.steps.join(',').toStdString();
        }
        if (k == 7) {
            ASSERT_NO_FATAL_FAILURE(killAndRestart(35));
        }
        // Under the Cyrano protocol the server names the next relay itself.
        if (protocol) team.MoveTo(k);
        team.ServeFor(1500);
        EXPECT_EQ(team.At(), k) << team.steps.join(',').toStdString();
    }
    EXPECT_EQ(program.state(), QProcess::Running);
}

INSTANTIATE_TEST_SUITE_P(BothLinkModes, WholeTeamMatchTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "CyranoProtocol" : "FencingTime"; });

// A single bout under the Cyrano protocol, killed once the DISP is on the strip: back up, the
// strip reports that bout to the server once it speaks, as a pool or a DE bout does.
TEST_F(PointerServerTest, ASingleBoutFromADispIsReportedAfterAKill) {
    Start(true);
    const QByteArray disp =
        "|EFP1|DISP|5|EVT1|3|T16|12|1|11:00|2:05|I|S|L|H|R17|SMITH John|USA|%|"
        "201|DOE Jane|FRA|4|U|1|1|0|0|0|N|%|202|ROE Ann|GER|3|U|0|0|0|0|0|N|%|";
    server.Send(disp);
    ASSERT_TRUE(server.WaitFor([&] {
        const auto s = Saved();
        return s && s->Record.TimeLeftMs == 125000 && s->Record.Weapon == Weapon::Sabre;
    }));
    server.Listen(1000);
    ASSERT_NO_FATAL_FAILURE(KillAndLaunch());
    const std::size_t restarted = server.received.size();
    server.Send(Efp1({"HELLO", "5", "EVT1"}));
    ASSERT_TRUE(server.WaitFor([&] { return !Records(server, "INFO", restarted).empty(); }))
        << "nothing reported after the restart: " << server.Commands(restarted).join(',').toStdString();
    const CyranoRecord info = Records(server, "INFO", restarted).back();
    EXPECT_EQ(Field(info, H::Competition), "EVT1");
    EXPECT_EQ(Field(info, H::Match), "12");
    EXPECT_EQ(Field(info.RightFencer, F::Id), "201");
    EXPECT_EQ(Field(info.LeftFencer, F::Id), "202");
}

// The referee flips the sides of a DE bout the server assigned under the Cyrano protocol; the
// server's next DISP of it puts the server's right fencer on the strip's right again, with his
// score, and the reports name him on the right.
TEST_F(PointerServerTest, ADispAfterASideFlipPutsTheServersRightFencerOnTheRight) {
    allowRemotes = true;
    ASSERT_NO_FATAL_FAILURE(Start(true));
    const auto disp = [](int right, int left) {
        return Efp1({"DISP", "5", "EVT1", "3", "T16", "12", "1", "11:00", "3:00", "I", "E", "N", "H"},
                    {"201", "DOE Jane", "FRA", QString::number(right), "U"},
                    {"202", "ROE Ann", "GER", QString::number(left), "U"});
    };
    server.Send(disp(3, 1));
    ASSERT_TRUE(server.WaitFor([&] {
        const auto b = CrashCopy();
        return b && b->ScoreRightText == "3" && b->ScoreLeftText == "1";
    })) << "the DISP was not taken";
    StripRemote remote;
    ASSERT_TRUE(remote.Connect()) << "no network remote on strip 1";
    ASSERT_TRUE(kaq::test::RepeatUntil([&] { remote.Send("Flip Sides"); },
                                       [&] {
                                           const auto b = CrashCopy();
                                           return b && b->SidesFlipped && b->ScoreRightText == "1";
                                       }))
        << "the sides were not flipped";
    const std::size_t before = server.received.size();
    server.Send(disp(4, 1));
    ASSERT_TRUE(server.WaitFor([&] {
        const auto b = CrashCopy();
        return b && !b->SidesFlipped && b->ScoreRightText == "4" && b->ScoreLeftText == "1";
    })) << "the server's right fencer is not on the right";
    ASSERT_TRUE(server.WaitFor([&] { return !Records(server, "INFO", before).empty(); }));
    const CyranoRecord info = Records(server, "INFO", before).back();
    EXPECT_EQ(Field(info.RightFencer, F::Id), "201");
    EXPECT_EQ(Field(info.RightFencer, F::Score), "4");
    EXPECT_EQ(Field(info.LeftFencer, F::Id), "202");
}

// Match `n` of a pool of four (F1..F4) in the installed order, none fenced yet.
QByteArray PoolOfFour(int n) {
    static constexpr int kPairs[6][2] = {{1, 4}, {2, 3}, {1, 3}, {2, 4}, {3, 4}, {1, 2}};
    const QString right = QString::number(kPairs[n - 1][0]);
    const QString left = QString::number(kPairs[n - 1][1]);
    return Efp1({"DISP", "1", "C1", "1", "P4", QString::number(n), "", "", "3:00", "I", "E"},
                {"F" + right, "FOUR Ann" + right, "GER", "0", "U"}, {"F" + left, "FOUR Ann" + left, "ITA", "0", "U"});
}

// After a pool bout's end the server stands at the match the strip fences next: a server that
// keeps its own pointer, and one that steps from the match the NEXT names.
TEST_F(PointerServerTest, AfterAPoolBoutTheServerStandsAtTheNextMatch) {
    for (const bool fromNamed : {false, true}) {
        SCOPED_TRACE(fromNamed ? "steps from the match named" : "keeps its own pointer");
        allowRemotes = true;
        Start(false);
        std::vector<QByteArray> matches;
        for (int n = 1; n <= 6; ++n) matches.push_back(PoolOfFour(n));
        PointerServer pool(server, matches, 1, fromNamed);
        pool.Show();
        ASSERT_TRUE(pool.Serve([&] {
            const auto s = Saved();
            return s && s->Record.FencerCount == 4 && s->Record.CompetitionMode == CompetitionMode::Pool;
        })) << pool.steps.join(',').toStdString();
        pool.ServeFor(1500);
        ASSERT_EQ(pool.At(), 0) << pool.steps.join(',').toStdString();
        StripRemote remote;
        std::size_t before = 0;
        ASSERT_NO_FATAL_FAILURE(FenceTheBoutToItsEnd(server, remote, before));
        const qsizetype stepsBefore = pool.steps.size();
        ASSERT_TRUE(pool.Serve([&] { return FieldOf(server, "INFO", kState, before).contains("E"); }));
        pool.ServeFor(3000);
        EXPECT_EQ(pool.At(), 1) << pool.steps.mid(stepsBefore).join(',').toStdString();
        program.kill();
        program.waitForFinished(5000);
    }
}

}  // namespace
}  // namespace kaq::link::test
