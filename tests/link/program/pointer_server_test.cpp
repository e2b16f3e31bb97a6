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
                {"A" + right, "ALPHA Ann" + right, "USA", "0", "U"},
                {"B" + left, "BETA Bob" + left, "FRA", QString::number(leftScore), "U"});
}

// The match's nine relays as the server shows them: from relay `scoredFrom` on, with the score
// team B's 5 touches a relay made before it; the relays before it at 0-0.
std::vector<QByteArray> NineRelays(int scoredFrom = 10) {
    std::vector<QByteArray> relays;
    for (int k = 1; k <= 9; ++k) relays.push_back(k < scoredFrom ? Relay(k) : Relay(k, 5 * (k - 1)));
    return relays;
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
    // The strip has saved relay `k` as fenced, won by team B: its Reset has been carried through,
    // and a kill now falls between relays. (Before that save, the strip comes back on relay `k`
    // over, waiting for its Reset, as a kill before the Reset leaves it.)
    bool RelayRecorded(int k) const {
        const auto s = Saved();
        return s && s->Team.TeamBouts[k - 1].BoutNumber == k && s->Team.TeamBouts[k - 1].WonB != 0;
    }
};

// The walk from the relay the server shows ends with the strip fencing that relay from the match's
// score: relay 1 of a match not begun, and relay 4 after relays 1 to 3 were fenced to 5, 10 and
// 15-0. The nine relays are kept with the match, the link is active, and the strip's reports name
// that relay at that score, not over: fenced on to 20-0 by a remote on the strip, relay 4 ends, and
// its end is the only one sent.
TEST_F(PointerServerTest, ATeamMatchWalkedFromTheServerKeepsItsNineRelays) {
    for (const int first : {1, 4}) {
        SCOPED_TRACE(first);
        allowRemotes = true;
        Start(false);
        const std::size_t from = server.received.size();
        PointerServer team(server, NineRelays(), first - 1);
        for (int k = 2; k <= first; ++k) team.matches[k - 1] = Relay(k, 5 * (k - 1));
        team.Show();
        ASSERT_TRUE(team.Serve([&] { return TeamMatchSaved(); }))
            << "steps " << team.steps.join(',').toStdString() << "; the strip sent "
            << server.Commands(from).join(',').toStdString();
        team.ServeFor(1500);
        const auto saved = Saved();
        for (int k = 1; k <= 9; ++k) EXPECT_EQ(RelayOf(saved->CyranoMatches[k - 1]), RelayOf(k));
        EXPECT_EQ(saved->Record.Weapon, Weapon::Sabre);
        EXPECT_EQ(saved->Record.TeamBout, first);
        EXPECT_NE(saved->Record.CyranoStateText, "W");
        EXPECT_NE(saved->Record.CyranoStateText, "Sync");
        EXPECT_EQ(team.At(), first - 1) << team.steps.join(',').toStdString();
        const std::vector<CyranoRecord> infos = Records(server, "INFO", from);
        ASSERT_FALSE(infos.empty());
        EXPECT_EQ(RelayOf(infos.back()), RelayOf(first));
        EXPECT_EQ(Field(infos.back().LeftFencer, F::Score), QString::number(5 * (first - 1)));
        EXPECT_EQ(Field(infos.back().RightFencer, F::Score), "0");
        EXPECT_NE(Field(infos.back(), H::State), "E");
        if (first == 4) {
            StripRemote remote;
            ASSERT_TRUE(remote.Connect()) << "no network remote on strip 1";
            remote.CloseTheSheet();
            while (remote.leftScore < 20) ASSERT_TRUE(remote.TouchLeft()) << "at " << remote.leftScore;
            team.ServeFor(300);
            remote.Send("Reset");
            ASSERT_TRUE(team.Serve([&] { return FieldOf(server, "INFO", kState, from).contains("E"); }));
            team.ServeFor(1000);
            for (const CyranoRecord& end : Records(server, "INFO", from))
                if (Field(end, H::State) == "E") {
                    EXPECT_EQ(RelayOf(end), RelayOf(4));
                    EXPECT_EQ(Field(end.LeftFencer, F::Score), "20");
                }
        }
        program.kill();
        program.waitForFinished(5000);
    }
}

// A walk from relay 1 killed while the server's answer to a step is still on its way: after the
// walk's first NEXT, and after its second PREV back from relay 9. Started again, the strip hears
// the server's HELLO, or the DISP of the relay the walk left the server at; either way it takes up
// the match the server assigned and ends on relay 1 with the server there: the walk left nothing
// behind that the restart acts on.
TEST_F(PointerServerTest, ATeamWalkKilledHalfwayEndsOnTheAssignedRelay) {
    for (const auto& kill : {std::pair{2, true}, std::pair{11, false}}) {
        const int killedAfter = kill.first;
        const bool hello = kill.second;
        SCOPED_TRACE(killedAfter);
        Start(false);
        PointerServer team(server, NineRelays(), 0);
        team.answered = killedAfter - 1;
        team.Show();
        ASSERT_TRUE(team.Serve([&] { return team.steps.size() == killedAfter; })) << team.steps.join(',').toStdString();
        ASSERT_NO_FATAL_FAILURE(KillAndLaunch());
        team.answered = -1;
        const qsizetype walked = team.steps.size();
        const std::size_t restarted = server.received.size();
        if (hello)
            server.Send(Efp1({"HELLO", "1", "TEQ"}));
        else
            team.Show();
        ASSERT_TRUE(team.Serve([&] { return TeamMatchSaved(); }))
            << "steps " << team.steps.mid(walked).join(',').toStdString() << "; the strip sent "
            << server.Commands(restarted).join(',').toStdString();
        team.ServeFor(1500);
        EXPECT_EQ(Saved()->Record.TeamBout, 1);
        EXPECT_EQ(team.At(), 0) << team.steps.mid(walked).join(',').toStdString();
        const std::vector<CyranoRecord> infos = Records(server, "INFO", restarted);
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
// The strip is killed four times: at relay 3's end before its Next, in the middle of relays 5 and 9,
// and between relays 7 and 8. Each time it comes back on the relay and the score it had, and the
// match goes on as without the kill: in relay 9 it never steps the server on.
class WholeTeamMatchTest : public PointerServerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(WholeTeamMatchTest, IsReportedFromTheFirstRelayToTheNinthsEndThroughFourKills) {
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
    // Between relays under the Cyrano protocol the strip comes back waiting for the server to name
    // the next relay, and a waiting strip reports nothing: its next report answers that relay.
    const auto killAndRestart = [&](int leftScore, bool reports = true) {
        team.ServeFor(300);
        ASSERT_NO_FATAL_FAILURE(KillAndLaunch());
        const std::size_t restarted = server.received.size();
        server.Send(Efp1({"HELLO", "1", "TEQ"}));
        // The match taken up again is reported: only then does a remote take the strip.
        if (reports) {
            ASSERT_TRUE(team.Serve([&] { return !Records(server, "INFO", restarted).empty(); }))
                << "nothing reported after the restart: " << server.Commands(restarted).join(',').toStdString();
        }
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
            if ((k == 5 && remote->leftScore == 22) || (k == 9 && remote->leftScore == 42)) {
                const qsizetype steps = team.steps.size();
                ASSERT_NO_FATAL_FAILURE(killAndRestart(remote->leftScore));
                remote->CloseTheSheet();
                if (k == 9) {
                    team.ServeFor(1000);
                    EXPECT_EQ(team.steps.mid(steps).join(',').toStdString(), "");
                }
            }
        }
        ASSERT_TRUE(remote->HaltClock());
        team.ServeFor(300);
        if (k == 3) {
            ASSERT_NO_FATAL_FAILURE(killAndRestart(15));
            remote->CloseTheSheet();
            // The Go that closed the sheet may also have reached the board and started the clock,
            // and a running bout is not reset.
            ASSERT_TRUE(remote->HaltClock());
        }
        const std::size_t before = server.received.size();
        remote->Send("Reset");
        ASSERT_TRUE(team.Serve([&] { return FieldOf(server, "INFO", kState, before).contains("E"); }))
            << "no end message; the strip sent " << server.Commands(before).join(',').toStdString()
            << "; the remote last saw " << remote->leftScore << '-' << remote->rightScore
            << (remote->clockRuns ? ", the clock running" : ", the clock halted");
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
            ASSERT_TRUE(team.Serve([&] { return RelayRecorded(7); })) << "relay 7 was not recorded";
            ASSERT_NO_FATAL_FAILURE(killAndRestart(35, !protocol));
        }
        // Under the Cyrano protocol the server names the next relay itself, and the strip answers
        // it with its INFO (after whatever it sent for the HELLO before it).
        if (protocol) {
            const std::size_t shown = server.received.size();
            team.MoveTo(k);
            EXPECT_TRUE(team.Serve([&] { return !Records(server, "INFO", shown).empty(); }))
                << "relay " << k + 1 << " was not answered";
        }
        // The strip leaves the server at the relay it fences next, however late the server's
        // answers come (on a busy machine a step may go again before its answer).
        EXPECT_TRUE(team.Serve([&] { return team.At() == k; })) << team.steps.join(',').toStdString();
    }
    // Under the Cyrano protocol the strip never steps the server, also when it comes back from a
    // kill between relays and the server speaks again.
    if (protocol) {
        EXPECT_TRUE(team.steps.isEmpty()) << team.steps.join(',').toStdString();
    }
    EXPECT_EQ(program.state(), QProcess::Running);
}

INSTANTIATE_TEST_SUITE_P(BothLinkModes, WholeTeamMatchTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "CyranoProtocol" : "FencingTime"; });

// The last three relays under the Cyrano protocol, from relay 7 on with team B 30-0 ahead. Each
// relay the server names is answered with its INFO. The operator looks at the team sheet in the
// middle of relay 8 and the link stays with the relay. Killed between relays 8 and 9, the strip
// does not step the server on when it speaks again: it waits for relay 9. Relay 9's end names the
// match's winner, and after a last kill a HELLO is answered with relay 9 as it ended.
TEST_F(PointerServerTest, TheLastRelaysUnderTheCyranoProtocolEndWithTheWinner) {
    allowRemotes = true;
    onDisplay = true;  // the sheet comes up again between relays
    ASSERT_NO_FATAL_FAILURE(Start(true));
    std::vector<QByteArray> relays = NineRelays(7);
    PointerServer team(server, relays, 6);
    std::unique_ptr<StripRemote> remote;
    // The server names relay `k`: the strip answers with its INFO and a remote takes the strip.
    const auto relayShown = [&](int k) {
        const std::size_t from = server.received.size();
        team.MoveTo(k - 1);
        ASSERT_TRUE(team.Serve([&] {
            const std::vector<CyranoRecord> infos = Records(server, "INFO", from);
            return !infos.empty() && RelayOf(infos.back()) == RelayOf(k);
        })) << "no INFO of relay "
            << k << "; the strip sent " << server.Commands(from).join(',').toStdString();
        team.ServeFor(1500);
        remote = std::make_unique<StripRemote>();
        ASSERT_TRUE(remote->Connect()) << "no network remote on strip 1";
        ASSERT_TRUE(remote->Read([](const QByteArray& m) { return m[0] == 2; }));
        remote->CloseTheSheet();
    };
    // Relay `k` fenced to its touch limit and ended: its end message names it, with the score.
    const auto relayFenced = [&](int k) -> CyranoRecord {
        while (remote->leftScore < 5 * k) {
            EXPECT_TRUE(remote->TouchLeft()) << "at " << remote->leftScore;
            if (HasFailure()) return {};
        }
        EXPECT_TRUE(remote->HaltClock());
        team.ServeFor(300);
        const std::size_t before = server.received.size();
        remote->Send("Reset");
        EXPECT_TRUE(team.Serve([&] { return FieldOf(server, "INFO", kState, before).contains("E"); }))
            << "no end message of relay " << k << "; the strip sent "
            << server.Commands(before).join(',').toStdString();
        for (const CyranoRecord& end : Records(server, "INFO", before))
            if (Field(end, H::State) == "E") {
                EXPECT_EQ(RelayOf(end), RelayOf(k));
                EXPECT_EQ(Field(end.LeftFencer, F::Score), QString::number(5 * k));
                return end;
            }
        return {};
    };
    // Killed and started again; `from` is where what the new program sends starts.
    const auto killedAndSpokenTo = [&](std::size_t& from) {
        team.ServeFor(300);
        ASSERT_NO_FATAL_FAILURE(KillAndLaunch());
        from = server.received.size();
        server.Send(Efp1({"HELLO", "1", "TEQ"}));
    };

    ASSERT_NO_FATAL_FAILURE(relayShown(7));
    relayFenced(7);
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(relayShown(8));
    ASSERT_TRUE(remote->TouchLeft());
    // The operator's key for the sheet in the middle of the relay, then its Done.
    remote->Next();
    remote->Read({}, 1000);
    remote->CloseTheSheet();
    relayFenced(8);
    ASSERT_FALSE(HasFailure());

    // Between relays: the strip speaks only once the server names relay 9.
    ASSERT_TRUE(team.Serve([&] { return RelayRecorded(8); })) << "relay 8 was not recorded";
    std::size_t restarted = 0;
    ASSERT_NO_FATAL_FAILURE(killedAndSpokenTo(restarted));
    ASSERT_NO_FATAL_FAILURE(relayShown(9));
    EXPECT_EQ(server.Count("NEXT", restarted), 0) << server.Commands(restarted).join(',').toStdString();
    EXPECT_EQ(team.At(), 8);
    const CyranoRecord end = relayFenced(9);
    EXPECT_EQ(Field(end.LeftFencer, F::Status), "V");
    EXPECT_EQ(Field(end.RightFencer, F::Status), "D");

    ASSERT_TRUE(team.Serve([&] { return RelayRecorded(9); })) << "relay 9 was not recorded";
    std::size_t last = 0;
    ASSERT_NO_FATAL_FAILURE(killedAndSpokenTo(last));
    ASSERT_TRUE(team.Serve([&] { return !Records(server, "INFO", last).empty(); }))
        << "no answer to the HELLO after the match; the strip sent " << server.Commands(last).join(',').toStdString();
    const CyranoRecord told = Records(server, "INFO", last).front();
    EXPECT_EQ(RelayOf(told), RelayOf(9));
    EXPECT_EQ(Field(told.LeftFencer, F::Score) + ' ' + Field(told.LeftFencer, F::Status), "45 V");
    EXPECT_EQ(Field(told.RightFencer, F::Score) + ' ' + Field(told.RightFencer, F::Status), "0 D");
    EXPECT_EQ(program.state(), QProcess::Running);
}

// A team match walked under FencingTime from a server that steps from the match a NEXT names:
// after each relay's end the strip's NEXT names the relay just ended, and that one NEXT brings the
// server to the next relay.
TEST_F(PointerServerTest, TheNextAfterEachRelayNamesTheRelayJustEnded) {
    allowRemotes = true;
    onDisplay = true;  // the sheet comes up again between relays
    ASSERT_NO_FATAL_FAILURE(Start(false));
    PointerServer team(server, NineRelays(), 0, true);
    team.Show();
    ASSERT_TRUE(team.Serve([&] { return TeamMatchSaved(); })) << team.steps.join(',').toStdString();
    team.ServeFor(1500);
    StripRemote remote;
    ASSERT_TRUE(remote.Connect()) << "no network remote on strip 1";
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        ASSERT_TRUE(remote.KeepControl());
        remote.CloseTheSheet();
        while (remote.leftScore < 5 * k) ASSERT_TRUE(remote.TouchLeft()) << "at " << remote.leftScore;
        ASSERT_TRUE(remote.HaltClock());
        team.ServeFor(300);
        const std::size_t before = server.received.size();
        const qsizetype steps = team.steps.size();
        // The server's next relay shows the match score so far.
        team.matches[k] = Relay(k + 1, 5 * k);
        remote.Send("Reset");
        ASSERT_TRUE(team.Serve([&] { return team.At() == k; })) << team.steps.join(',').toStdString();
        team.ServeFor(1500);
        EXPECT_EQ(team.steps.mid(steps).join(',').toStdString(), "NEXT");
        QStringList named;
        for (const CyranoRecord& next : Records(server, "NEXT", before)) named << Field(next, H::Round);
        EXPECT_EQ(named.join(',').toStdString(), std::to_string(k));
    }
}

// The match's last relay, from team B's 40-0 on, under either link mode: its end message names
// the winner, and no report after it (the board moved on, the server's ACK, a HELLO) names the
// last relay undecided again.
class LastRelayTest : public PointerServerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LastRelayTest, NoReportAfterTheMatchsEndNamesItUndecided) {
    const bool protocol = GetParam();
    allowRemotes = true;
    onDisplay = true;  // the sheet comes up over the board
    ASSERT_NO_FATAL_FAILURE(Start(protocol));
    std::vector<QByteArray> relays = NineRelays(2);
    PointerServer team(server, relays, 8);
    const std::size_t shown = server.received.size();
    team.Show();
    ASSERT_TRUE(team.Serve([&] {
        const std::vector<CyranoRecord> infos = Records(server, "INFO", shown);
        return !infos.empty() && RelayOf(infos.back()) == RelayOf(9) && (protocol || TeamMatchSaved());
    })) << "relay 9 was not taken up: "
        << server.Commands(shown).join(',').toStdString();
    team.ServeFor(1500);
    StripRemote remote;
    ASSERT_TRUE(remote.Connect()) << "no network remote on strip 1";
    remote.CloseTheSheet();
    while (remote.leftScore < 45) ASSERT_TRUE(remote.TouchLeft()) << "at " << remote.leftScore;
    ASSERT_TRUE(remote.HaltClock());
    team.ServeFor(300);
    const std::size_t before = server.received.size();
    remote.Send("Reset");
    ASSERT_TRUE(team.Serve([&] { return FieldOf(server, "INFO", kState, before).contains("E"); }))
        << "no end message: " << server.Commands(before).join(',').toStdString();
    team.ServeFor(2000);
    const std::size_t hello = server.received.size();
    server.Send(Efp1({"HELLO", "1", "TEQ"}));
    ASSERT_TRUE(team.Serve([&] { return !Records(server, "INFO", hello).empty(); })) << "the HELLO was not answered";
    team.ServeFor(1000);
    // What each report tells: "state right left", each score with its status. The end goes once,
    // after the halt that came before it, and then only the HELLO is answered.
    QStringList told;
    for (const CyranoRecord& info : Records(server, "INFO", before)) {
        EXPECT_EQ(RelayOf(info), RelayOf(9));
        told << Field(info, H::State) + ' ' + Field(info.RightFencer, F::Score) + Field(info.RightFencer, F::Status) +
                    ' ' + Field(info.LeftFencer, F::Score) + Field(info.LeftFencer, F::Status);
    }
    while (!told.isEmpty() && told.front().startsWith('H')) told.removeFirst();
    EXPECT_EQ(told.join(" / ").toStdString(), "E 0D 45V / H 0D 45V");
}

INSTANTIATE_TEST_SUITE_P(BothLinkModes, LastRelayTest, ::testing::Bool(),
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
    // The flip's report, the left fencer on the right, reaches the server before the DISP goes:
    // no report that follows the DISP is the flip's.
    ASSERT_TRUE(server.WaitFor([&] {
        const std::vector<CyranoRecord> infos = Records(server, "INFO");
        return !infos.empty() && Field(infos.back().RightFencer, F::Id) == "202";
    })) << "the flip was not reported: "
        << Texts(server, 0);
    const std::size_t before = server.received.size();
    server.Send(disp(4, 1));
    ASSERT_TRUE(server.WaitFor([&] {
        const auto b = CrashCopy();
        return b && !b->SidesFlipped && b->ScoreRightText == "4" && b->ScoreLeftText == "1";
    })) << "the server's right fencer is not on the right";
    ASSERT_TRUE(server.WaitFor([&] { return !Records(server, "INFO", before).empty(); }));
    for (const CyranoRecord& info : Records(server, "INFO", before)) {
        EXPECT_EQ(Field(info.RightFencer, F::Id), "201");
        EXPECT_EQ(Field(info.RightFencer, F::Score), "4");
        EXPECT_EQ(Field(info.LeftFencer, F::Id), "202");
    }
}

// A pool under the Cyrano protocol: the server shows one match at a time and moves on itself once
// a bout's end is acknowledged. Each match it shows is put on the strip with its two fencers, and
// its end message names them with the scores fenced and the winner.
TEST_F(PointerServerTest, EachPoolMatchShownUnderTheCyranoProtocolIsFencedAndReported) {
    allowRemotes = true;
    ASSERT_NO_FATAL_FAILURE(Start(true));
    const auto match = [](int n, const QStringList& right, const QStringList& left) {
        return Efp1({"DISP", "1", "EVT1", "1", "P4", QString::number(n), "1", "10:30", "3:00", "I", "E", "N", "W",
                     "R17", "SMITH John", "USA"},
                    right + QStringList{"0", "U"}, left + QStringList{"0", "U"});
    };
    PointerServer pool(server,
                       {match(1, {"101", "DOE Jane", "USA"}, {"104", "LEE Kim", "KOR"}),
                        match(2, {"102", "ROE Ann", "GER"}, {"103", "POE Max", "ITA"})},
                       0);
    for (int n = 1; n <= 2; ++n) {
        SCOPED_TRACE(n);
        const QString right = n == 1 ? "101" : "102";
        const QString left = n == 1 ? "104" : "103";
        const std::size_t shown = server.received.size();
        pool.MoveTo(n - 1);
        // Saved with its fencers, and the bout whole on the strip: the strip reports it.
        ASSERT_TRUE(pool.Serve([&] {
            const auto s = Saved();
            const std::vector<CyranoRecord> infos = Records(server, "INFO", shown);
            return s && s->Record.CompetitionMode == CompetitionMode::Pool && s->Fencers[0].FTFencerID == right &&
                   s->Fencers[1].FTFencerID == left && !infos.empty() &&
                   Field(infos.back().RightFencer, F::Id) == right;
        })) << "match "
            << n << " is not on the strip; the strip sent " << server.Commands(shown).join(',').toStdString();
        // The strip closes the sheet itself: the clock stays halted through the touches.
        StripRemote remote;
        ASSERT_TRUE(remote.Connect()) << "no network remote on strip 1";
        for (int touch = 0; touch < 5; ++touch) ASSERT_TRUE(remote.TouchLeft()) << "touch " << touch + 1;
        pool.ServeFor(300);
        const std::size_t before = server.received.size();
        remote.Send("Reset");
        ASSERT_TRUE(pool.Serve([&] { return FieldOf(server, "INFO", kState, before).contains("E"); }))
            << "no end message; the strip sent " << server.Commands(before).join(',').toStdString();
        for (const CyranoRecord& end : Records(server, "INFO", before))
            if (Field(end, H::State) == "E") {
                EXPECT_EQ(Field(end, H::Match), QString::number(n));
                EXPECT_EQ(Field(end.RightFencer, F::Id) + ' ' + Field(end.RightFencer, F::Score) + ' ' +
                              Field(end.RightFencer, F::Status),
                          right + " 0 D");
                EXPECT_EQ(Field(end.LeftFencer, F::Id) + ' ' + Field(end.LeftFencer, F::Score) + ' ' +
                              Field(end.LeftFencer, F::Status),
                          left + " 5 V");
            }
    }
    EXPECT_EQ(program.state(), QProcess::Running);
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

        // The server's answer made the link active, and the status saved says so by the time a
        // HELLO is answered. Killed then and started again, the strip leaves the server at match 2
        // and sends nothing without the protocol and the header: a message held back at the
        // start would go with the first resend, five seconds on.
        const std::size_t hello = server.received.size();
        server.Send(Efp1({"HELLO", "1", "C1"}));
        ASSERT_TRUE(pool.Serve([&] { return server.Count("INFO", hello) > 0; }));
        EXPECT_NE(Saved()->Record.CyranoStateText.toStdString(), "Sync");
        ASSERT_NO_FATAL_FAILURE(KillAndLaunch());
        const std::size_t restarted = server.received.size();
        server.Send(Efp1({"HELLO", "1", "C1"}));
        ASSERT_TRUE(pool.Serve([&] { return server.Count("INFO", restarted) > 0; }));
        pool.ServeFor(ResendMs() + 1000);
        for (std::size_t i = restarted; i < server.received.size(); ++i) {
            const QString text = QString::fromLatin1(server.received[i]);
            EXPECT_TRUE(text.startsWith("|EFP1|") && text.section('|', 4, 4) == "C1") << text.toStdString();
        }
        EXPECT_EQ(pool.At(), 1) << pool.steps.mid(stepsBefore).join(',').toStdString();
        program.kill();
        program.waitForFinished(5000);
    }
}

}  // namespace
}  // namespace kaq::link::test
