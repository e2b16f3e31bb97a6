// The board keeps its keys while the server speaks under the Cyrano protocol: a touch keyed at
// once after the server's message about the bout on the strip is scored, not taken by a sheet
// that the message brought up over the board.
#include <csignal>
#include <memory>

#include "link/cyrano_message.h"
#include "link/program/program_fixture.h"

namespace kaq::link::test {
namespace {

// Match 1 of a pool (P4) or of a DE (T8) under the Cyrano protocol, at `right`-`left`.
QByteArray AssignedMatch(bool de, int right, int left, const QString& state) {
    return Efp1({"DISP", "1", "EVT1", de ? "3" : "1", de ? "T8" : "P4", "1", "1", "10:30", "3:00", "I", "E", "N", state,
                 "R17", "SMITH John", "USA"},
                {"201", "DOE Jane", "FRA", QString::number(right), "U", "0", "0", "0", "0", "0", "N"},
                {"208", "ROE Ann", "GER", QString::number(left), "U", "0", "0", "0", "0", "0", "N"});
}

// Relay `k` of a team match under the Cyrano protocol, at the match's score `right`-`left`: team A
// (A1..A3) on the right, team B (B4..B6) on the left, in the usual relay order.
QByteArray Relay(int k, int right, int left, const QString& state = QStringLiteral("W")) {
    static constexpr int kRight[9] = {3, 1, 2, 1, 3, 2, 1, 2, 3};
    static constexpr int kLeft[9] = {6, 5, 4, 6, 4, 5, 4, 6, 5};
    return Efp1({"DISP", "1", "TEQ", "1", "T4", "1", QString::number(k), "10:30", "3:00", "T", "S", "N", state, "R17",
                 "SMITH John", "USA"},
                {QStringLiteral("A%1").arg(kRight[k - 1]), "ALPHA Ann", "USA", QString::number(right), "U"},
                {QStringLiteral("B%1").arg(kLeft[k - 1]), "BETA Bob", "FRA", QString::number(left), "U"});
}

class KeysDuringLinkMessagesTest : public FencingTimeProgramTest {
protected:
    std::unique_ptr<StripRemote> remote;

    void SetUp() override {
        allowRemotes = true;
        onDisplay = true;  // a sheet that comes up again takes the remote's Done
        ASSERT_NO_FATAL_FAILURE(Start(true));
    }
    // The server's message `disp` is answered with an INFO at the scores it gave.
    void Shown(const QByteArray& disp) {
        const std::size_t from = server.received.size();
        server.Send(disp);
        const CyranoRecord sent = *AcceptDatagram(disp).Record;
        ASSERT_TRUE(server.WaitFor([&] {
            for (const CyranoRecord& info : Records(server, "INFO", from))
                if (Field(info.RightFencer, F::Score) == Field(sent.RightFencer, F::Score) &&
                    Field(info.LeftFencer, F::Score) == Field(sent.LeftFencer, F::Score))
                    return true;
            return false;
        })) << "not answered: "
            << Texts(server, from);
    }
    // A remote takes the strip and the operator closes the sheet the bout came with.
    void TakeTheStrip() {
        remote = std::make_unique<StripRemote>();
        ASSERT_TRUE(remote->Connect()) << "no network remote on strip 1";
        remote->CloseTheSheet();
        ASSERT_TRUE(remote->HaltClock());
    }
    // One key, sent once on the board at `right`-`left`: the board scores it.
    void OneKeyScores(bool left, int right, int leftScore) {
        ASSERT_TRUE(remote->KeepControl());
        (left ? leftScore : right) += 1;
        remote->Send(left ? "Left+" : "Right+");
        EXPECT_TRUE(remote->Read([&](const QByteArray& m) {
            return m[0] == 2 && static_cast<unsigned char>(m[5]) == right &&
                   static_cast<unsigned char>(m[4]) == leftScore;
        })) << "the key was not scored: the board shows "
            << remote->rightScore << "-" << remote->leftScore;
    }
};

// In the middle of a pool or DE bout the server sends the bout's DISP again, unchanged or at the
// live score: the board takes the server's score, and the next key scores at once.
TEST_F(KeysDuringLinkMessagesTest, AKeyAfterTheBoutsDispSentAgainScores) {
    struct Case {
        const char* name;
        bool de;
        int right;  // the score the server sends again, the board at 2-0
        const char* state;
    };
    for (const Case c : {Case{"pool, unchanged", false, 0, "W"}, Case{"DE, unchanged", true, 0, "W"},
                         Case{"DE, live score", true, 2, "H"}}) {
        SCOPED_TRACE(c.name);
        if (program.state() == QProcess::NotRunning) {
            ASSERT_NO_FATAL_FAILURE(Start(true));
        }
        ASSERT_NO_FATAL_FAILURE(Shown(AssignedMatch(c.de, 0, 0, "W")));
        ASSERT_NO_FATAL_FAILURE(TakeTheStrip());
        ASSERT_TRUE(remote->TouchRight());
        ASSERT_TRUE(remote->TouchRight());
        ASSERT_NO_FATAL_FAILURE(Shown(AssignedMatch(c.de, c.right, 0, c.state)));
        ASSERT_NO_FATAL_FAILURE(OneKeyScores(true, c.right, 0));
        program.kill();
        program.waitForFinished(5000);
        QDir(Data()).removeRecursively();
    }
}

// Relay 1's end message is acknowledged late: the server has shown relay 2 meanwhile, and the
// operator has closed the sheet it came with. The ACK leaves the board to relay 2: its next key
// scores at once.
TEST_F(KeysDuringLinkMessagesTest, ALateAcknowledgementOfTheRelayBeforeLeavesTheBoardToItsKeys) {
    PointerServer team(server, {Relay(1, 0, 0), Relay(2, 0, 5)}, 0);
    team.acknowledgesEnds = false;
    ASSERT_NO_FATAL_FAILURE(Shown(Relay(1, 0, 0)));
    ASSERT_NO_FATAL_FAILURE(TakeTheStrip());
    while (remote->leftScore < 5) ASSERT_TRUE(remote->TouchLeft()) << "at " << remote->leftScore;
    ASSERT_TRUE(remote->HaltClock());
    const std::size_t before = server.received.size();
    remote->Send("Reset");
    ASSERT_TRUE(team.Serve([&] { return FieldOf(server, "INFO", kState, before).contains("E"); }))
        << "no end message: " << Texts(server, before);
    QByteArray end;
    for (std::size_t i = before; i < server.received.size() && end.isEmpty(); ++i)
        if (QString::fromLatin1(server.received[i]).section('|', kState, kState) == "E") end = server.received[i];

    ASSERT_NO_FATAL_FAILURE(Shown(Relay(2, 0, 5)));
    ASSERT_TRUE(remote->KeepControl());
    remote->CloseTheSheet();
    ASSERT_TRUE(remote->HaltClock());
    // The late ACK, then a HELLO: its answer says the strip has taken the ACK.
    team.Acknowledge(end);
    const std::size_t hello = server.received.size();
    server.Send(Efp1({"HELLO", "1", "TEQ"}));
    ASSERT_TRUE(team.Serve([&] { return !Records(server, "INFO", hello).empty(); })) << "the HELLO was not answered";
    ASSERT_NO_FATAL_FAILURE(OneKeyScores(false, 0, 5));
}

// Relay 2 is fenced, the strip killed and started again, and the server sends the relay's DISP at
// the live score: the relay on the strip again, not a new one. The sheet stays down: the next key
// scores, and at the relay's limit the board's Reset sends its end message.
TEST_F(KeysDuringLinkMessagesTest, ARelaysDispAfterARestartLeavesTheBoardToItsKeys) {
    ASSERT_NO_FATAL_FAILURE(Shown(Relay(2, 0, 5)));
    ASSERT_NO_FATAL_FAILURE(TakeTheStrip());
    ASSERT_TRUE(remote->TouchRight());
    remote.reset();
    ASSERT_NO_FATAL_FAILURE(KillAndLaunch());
    ASSERT_NO_FATAL_FAILURE(TakeTheStrip());  // a sheet the restart brought back is closed
    ASSERT_NO_FATAL_FAILURE(Shown(Relay(2, 1, 5)));
    ASSERT_NO_FATAL_FAILURE(OneKeyScores(true, 1, 5));
    while (remote->leftScore < 10) ASSERT_TRUE(remote->TouchLeft()) << "at " << remote->leftScore;
    ASSERT_TRUE(remote->HaltClock());
    const std::size_t before = server.received.size();
    remote->Send("Reset");
    EXPECT_TRUE(server.WaitFor([&] { return FieldOf(server, "INFO", kState, before).contains("E"); }))
        << "no end message: " << Texts(server, before);
}

// Relay 3 ends at 13-15 and its end is acknowledged; relay 4 comes at that score and is fenced to
// its limit (18-20), the server's DISP at that score (state "H") is answered, and the strip is
// killed at once. Started again, the same DISP comes: the relay on the strip, over on the board,
// which the team sheet coming up with the restart leaves to the board's Reset, and that Reset
// sends its end message.
TEST_F(KeysDuringLinkMessagesTest, ARelayKilledAtItsLimitIsEndedAfterTheRestart) {
    ASSERT_NO_FATAL_FAILURE(Shown(Relay(3, 10, 10)));
    ASSERT_NO_FATAL_FAILURE(TakeTheStrip());
    while (remote->rightScore < 13) ASSERT_TRUE(remote->TouchRight()) << "at " << remote->rightScore;
    while (remote->leftScore < 15) ASSERT_TRUE(remote->TouchLeft()) << "at " << remote->leftScore;
    ASSERT_TRUE(remote->HaltClock());
    std::size_t before = server.received.size();
    ASSERT_TRUE(kaq::test::RepeatUntil([&] { remote->Send("Reset"); },
                                       [&] {
                                           server.Listen(500);
                                           return FieldOf(server, "INFO", kState, before).contains("E");
                                       }))
        << "relay 3 did not end: " << Texts(server, before);
    for (std::size_t i = before; i < server.received.size(); ++i)
        if (QString::fromLatin1(server.received[i]).section('|', kState, kState) == "E")
            server.Send(
                QString::fromLatin1(server.received[i]).section('|', 0, 8).replace("|INFO|", "|ACK|").toLatin1() +
                "|%|%|%|");
    ASSERT_NO_FATAL_FAILURE(Shown(Relay(4, 13, 15)));
    ASSERT_NO_FATAL_FAILURE(TakeTheStrip());
    while (remote->rightScore < 18) ASSERT_TRUE(remote->TouchRight()) << "at " << remote->rightScore;
    while (remote->leftScore < 20) ASSERT_TRUE(remote->TouchLeft()) << "at " << remote->leftScore;
    ASSERT_NO_FATAL_FAILURE(Shown(Relay(4, 18, 20, "H")));
    remote.reset();
    ASSERT_NO_FATAL_FAILURE(KillAndLaunch());
    ASSERT_NO_FATAL_FAILURE(Shown(Relay(4, 18, 20, "H")));
    // The operator closes the team sheet the restart brought up (its Done) and ends the relay.
    ASSERT_NO_FATAL_FAILURE(TakeTheStrip());
    before = server.received.size();
    remote->Send("Reset");
    EXPECT_TRUE(server.WaitFor([&] { return FieldOf(server, "INFO", kState, before).contains("E"); }))
        << "no end message: " << Texts(server, before);
    for (const CyranoRecord& info : Records(server, "INFO", before)) {
        if (Field(info, H::State) != "E") continue;
        EXPECT_EQ(
            (Field(info, H::Round) + ' ' + Field(info.RightFencer, F::Score) + '-' + Field(info.LeftFencer, F::Score))
                .toStdString(),
            "4 18-20");
    }
}

// Relay 5 comes at 20-13 and is fenced to its limit (25-22); its end message goes, and the strip is
// stopped as it reaches the server and killed. Started again, the server shows relay 6 at 25-22 and
// says HELLO: every report from then on names relay 6 with its own two fencers.
TEST_F(KeysDuringLinkMessagesTest, ARelayShownAfterARestartAtTheLastOnesEndIsReportedAsItself) {
    ASSERT_NO_FATAL_FAILURE(Shown(Relay(5, 20, 13)));
    ASSERT_NO_FATAL_FAILURE(TakeTheStrip());
    while (remote->leftScore < 22) ASSERT_TRUE(remote->TouchLeft()) << "at " << remote->leftScore;
    while (remote->rightScore < 25) ASSERT_TRUE(remote->TouchRight()) << "at " << remote->rightScore;
    ASSERT_TRUE(remote->HaltClock());
    const std::size_t before = server.received.size();
    ASSERT_TRUE(kaq::test::RepeatUntil(
        [&] { remote->Send("Reset"); },
        [&] {
            if (!server.WaitFor([&] { return FieldOf(server, "INFO", kState, before).contains("E"); }, 200))
                return false;
            ::kill(static_cast<pid_t>(program.processId()), SIGSTOP);
            return true;
        }))
        << "relay 5 did not end: " << Texts(server, before);
    remote.reset();
    ASSERT_NO_FATAL_FAILURE(KillAndLaunch());
    const std::size_t restarted = server.received.size();
    server.Send(Relay(6, 25, 22));
    server.Send(Efp1({"HELLO", "1", "TEQ"}));
    ASSERT_TRUE(server.WaitFor([&] {
        for (const CyranoRecord& info : Records(server, "INFO", restarted))
            if (Field(info, H::Round) == "6") return true;
        return false;
    })) << "relay 6 was not taken up: "
        << Texts(server, restarted);
    server.Listen(1000);
    for (const CyranoRecord& info : Records(server, "INFO", restarted)) {
        if (Field(info, H::State) == "E") continue;
        EXPECT_EQ((Field(info, H::Round) + ' ' + Field(info.RightFencer, F::Id) + ' ' + Field(info.LeftFencer, F::Id))
                      .toStdString(),
                  "6 A2 B5")
            << Texts(server, restarted);
    }
}

}  // namespace
}  // namespace kaq::link::test
