// What a strip killed after a bout's end keeps of its link to the server, and how the restarted
// strip answers with it: the end message sent last, to the host it went to, until that host
// answers; the bout that end told, whatever the server shows of it; and the bout it was reporting,
// also when the kill came as the end left, with the next bout at its limit, after the server had
// fallen quiet, or beside the file of a walk.
#include <QFile>

#include "link/cyrano_link.h"
#include "link/program/ended_bout_fixture.h"
#include "platform/cp1252.h"
#include "support/earlier_files.h"

namespace kaq::link::test {
namespace {

const QByteArray kHello = Efp1({"HELLO", "5", "EVT1"});

class KeptLinkStateTest : public EndedBoutTest {
protected:
    // The server sends `message`, and the strip answers: its first report that is no end message.
    CyranoRecord AnswerTo(const QByteArray& message) {
        const std::size_t sent = server.received.size();
        server.Send(message);
        std::optional<CyranoRecord> answer;
        EXPECT_TRUE(pointer->Serve([&] {
            for (const CyranoRecord& info : Records(server, "INFO", sent))
                if (!answer && Field(info, H::State) != "E") answer = info;
            return answer.has_value();
        })) << "not answered: "
            << Texts(server, sent);
        return answer.value_or(CyranoRecord{});
    }
    // The end messages from `from` on, once `count` have come (the strip sends one every 5 s).
    std::vector<QByteArray> EndsOnceCome(std::size_t from, int count) {
        EXPECT_TRUE(pointer->Serve([&] { return Ends(from) >= count; }))
            << "the end was not sent again: " << Texts(server, from);
        std::vector<QByteArray> out;
        for (std::size_t i = from; i < server.received.size(); ++i)
            if (IsEnd(server.received[i])) out.push_back(server.received[i]);
        return out;
    }
    // The first match or bout is fenced to its end, whose ACK is lost, and the server moves on to
    // the next, which the strip takes up. (The first's end goes on meanwhile, as often as it falls
    // due: a report of the next, wherever it comes among them, is its taking up.)
    void EndTheFirstAndTakeUpTheNext() {
        ASSERT_NO_FATAL_FAILURE(TakeUpTheBout());
        ASSERT_NO_FATAL_FAILURE(FenceToTheEnd(false));
        const std::size_t shown = server.received.size();
        pointer->MoveTo(1);
        ASSERT_TRUE(pointer->Serve([&] {
            for (const CyranoRecord& info : Records(server, "INFO", shown))
                if (Names(info) == Names(Disp(2))) return true;
            return false;
        })) << "the next was not taken up: "
            << Texts(server, shown);
    }
    // The strip never steps the server under the protocol.
    void ExpectNoStepFrom(std::size_t from) const {
        EXPECT_EQ(server.Count("NEXT", from) + server.Count("PREV", from), 0)
            << "the strip stepped the server: " << Texts(server, from);
    }
};

// Killed the moment its end message reached the server, unanswered: the restarted strip sends
// that end until the server answers, and the server's DISP of the bout at an earlier score (3-1)
// is answered with the bout as it ended, the board left as the restart brought it back.
TEST_F(KeptLinkStateTest, AnEndKilledAsItLeavesIsOwedAndToldWhenTheServerShowsTheBoutAgain) {
    ASSERT_NO_FATAL_FAILURE(TakeUpTheBout());
    stopAsTheEndArrives = true;
    ASSERT_NO_FATAL_FAILURE(FenceToTheEnd(false));
    ASSERT_NO_FATAL_FAILURE(KillAndLaunch());
    restarted = server.received.size();
    StripRemote remote;
    ASSERT_TRUE(remote.Connect()) << "no network remote after the restart";
    ASSERT_TRUE(remote.AskForEverything());
    const std::string board = Board(remote);
    CyranoRecord earlier = Disp(1);
    Field(earlier.RightFencer, F::Score) = "3";
    Field(earlier.LeftFencer, F::Score) = "1";
    Field(earlier, H::State) = "H";
    ExpectToldAsItEnded(AnswerTo(platform::ToCp1252(SerializeCyranoMessage(earlier, 'F'))));
    ASSERT_TRUE(remote.KeepControl());
    ASSERT_TRUE(remote.AskForEverything());
    EXPECT_EQ(Board(remote), board) << "the DISP changed the board";
    for (const QByteArray& again : EndsOnceCome(restarted, 1)) EXPECT_EQ(again.toStdString(), endText.toStdString());
    ExpectNoStepFrom(restarted);
}

// Match 1's end went and its ACK was lost; the server moved on to match 2, whose end went and was
// lost too. Killed as that end left, the strip owes match 2's end, the one it would have sent
// again: only that end goes after the restart.
TEST_F(KeptLinkStateTest, TheEndOwedAfterARestartIsTheOneSentLast) {
    ASSERT_NO_FATAL_FAILURE(EndTheFirstAndTakeUpTheNext());
    stopAsTheEndArrives = true;
    ASSERT_NO_FATAL_FAILURE(FenceToTheEnd(false, 2));
    ASSERT_NO_FATAL_FAILURE(KillAndLaunch());
    restarted = server.received.size();
    server.Send(kHello);
    for (const QByteArray& again : EndsOnceCome(restarted, 2))
        EXPECT_EQ(again.toStdString(), endText.toStdString()) << "not match 2's end";
    ExpectNoStepFrom(restarted);
}

// Match 1's end went and its ACK was lost; the strip, killed in the middle of match 2, sends that
// end again after its restart, and the server answers it. Killed again, the strip owes nothing:
// the end does not come after the second restart.
TEST_F(KeptLinkStateTest, AnEndAnsweredAfterARestartIsNotOwedAfterTheNext) {
    ASSERT_NO_FATAL_FAILURE(EndTheFirstAndTakeUpTheNext());
    {
        StripRemote remote;
        ASSERT_TRUE(remote.Connect()) << "no network remote on strip 1";
        remote.CloseTheSheet();
        ASSERT_TRUE(remote.TouchRight());
    }
    ASSERT_NO_FATAL_FAILURE(KillAndLaunch());
    restarted = server.received.size();
    pointer->acknowledgesEnds = true;
    server.Send(kHello);
    for (const QByteArray& again : EndsOnceCome(restarted, 1)) EXPECT_EQ(again.toStdString(), endText.toStdString());
    // The ACK taken (the status saved owes nothing), a report of match 2 follows it.
    ASSERT_TRUE(pointer->Serve([&] {
        const auto saved = Saved();
        return saved && saved->Record.LinkEndUnanswered.isEmpty();
    })) << "the ACK was not taken";
    const std::size_t answered = server.received.size();
    EXPECT_EQ(Names(AnswerTo(kHello)), Names(Disp(2))) << Texts(server, answered);
    ASSERT_NO_FATAL_FAILURE(KillAndLaunch());
    const std::size_t again = server.received.size();
    server.Send(kHello);
    // An end owed would have gone again five seconds after the restart.
    pointer->ServeFor(ResendMs() + 1000);
    EXPECT_EQ(Ends(again), 0) << "the answered end went again: " << Texts(server, again);
    ExpectNoStepFrom(restarted);
}

// Bout 12's end went and its ACK was lost; bout 13 of the table comes and is fenced to its limit,
// 15-0, and the strip is killed there, before Next. The restarted strip owes bout 12's end, so it
// speaks to the server from the start (that end may go again, as it went); the restore records bout 13 and clears the board, and every
// report of it tells 15-0 as its end does: none from the board the restore passes through (the
// tableau replayed, 0-0 with a winner, a priority drawn on the way).
TEST_F(KeptLinkStateTest, ARestartOwingAnEndTellsTheBoutAtItsLimitOnlyAsItEnded) {
    bout = kDE;
    ASSERT_NO_FATAL_FAILURE(EndTheFirstAndTakeUpTheNext());
    const std::size_t shown = server.received.size();
    {
        StripRemote remote;
        ASSERT_TRUE(remote.Connect()) << "no network remote on strip 1";
        remote.CloseTheSheet();
        while (remote.rightScore < 15) ASSERT_TRUE(remote.TouchRight()) << "at " << remote.rightScore;
    }
    ASSERT_TRUE(kaq::test::WaitFor([&] {
        const auto b = CrashCopy();
        return b && b->ScoreRightText == "15";
    })) << "the crash copy never held 15-0";
    // What went before the kill is taken in first: the report of 15-0 is the last of it.
    ASSERT_TRUE(pointer->Serve([&] {
        const std::vector<CyranoRecord> infos = Records(server, "INFO", shown);
        return !infos.empty() && Field(infos.back().RightFencer, F::Score) == "15";
    })) << "15-0 was not reported: "
        << Texts(server, shown);
    ASSERT_NO_FATAL_FAILURE(KillAndLaunch());
    restarted = server.received.size();
    pointer->acknowledgesEnds = true;
    // Bout 13's end, and the answer to the HELLO, which comes after all the strip sent before it.
    AnswerTo(kHello);
    ASSERT_TRUE(pointer->Serve([&] { return Ends(restarted) >= 1; })) << "no end: " << Texts(server, restarted);
    // Bout 12's end, still owed, may go again as the start ends, before the restore has recorded
    // bout 13 (on a busy machine the sheet that records it comes up later): as it went before, and
    // never after a report of bout 13.
    QStringList told;
    for (std::size_t i = restarted; i < server.received.size(); ++i) {
        if (server.received[i] == endText && told.isEmpty()) continue;
        const std::optional<CyranoRecord> info = AcceptDatagram(server.received[i]).Record;
        if (info && Field(*info, H::Command) == "INFO") told << Names(*info) + ": " + Result(*info);
    }
    EXPECT_EQ(WithoutRepeats(told).join(" / ").toStdString(), (Names(Disp(2)) + ": 15 V 0 D").toStdString());
}

// A walk's file left in the data folder beside the end the strip keeps (a walk of another link
// mode, stopped halfway long ago): the restarted strip answers the HELLO with the bout as it ended
// and sends its end again; it takes no walk up and steps the server nowhere.
TEST_F(KeptLinkStateTest, AWalksFileBesideAKeptEndIsNotTakenUp) {
    ASSERT_NO_FATAL_FAILURE(TakeUpTheBout());
    ASSERT_NO_FATAL_FAILURE(FenceToTheEnd(false));
    ASSERT_TRUE(ReplaceFile(Data() + "CyranoWalk.kaq", bout.disp(2)));
    ASSERT_NO_FATAL_FAILURE(LookAndRestart());
    ExpectToldAsItEnded(AnswerTo(kHello));
    for (const QByteArray& again : EndsOnceCome(restarted, 1)) EXPECT_EQ(again.toStdString(), endText.toStdString());
    ExpectNoStepFrom(restarted);
}

// The link's record in status.kaq damaged while the strip was down: one byte flipped in the host
// of the server owed the end (127.0.0.1 made 127.0.0.9) or in the match of the end owed (1 made 3),
// or, in a file of an earlier version with no check, the end owed's "INFO" made a "NEXT". The
// restarted strip refuses the file as it refuses any damaged status, keeps it aside as
// status.kaq.rejected and reads its copy: nothing goes to the host or of the match the damage
// names, and the server's HELLO is answered.
struct KeptDamage {
    const char* name;
    const char* from;  // the bytes of the kept record changed, at their first place in the file
    const char* to;
    bool earlierVersion;  // the file as an earlier version wrote it, with no check
};

inline void PrintTo(const KeptDamage& damage, std::ostream* os) {
    *os << damage.name;
}

class DamagedKeptRecordTest : public KeptLinkStateTest, public ::testing::WithParamInterface<KeptDamage> {};

TEST_P(DamagedKeptRecordTest, IsRefusedAndNothingItNamesIsSent) {
    const KeptDamage& damage = GetParam();
    ASSERT_NO_FATAL_FAILURE(TakeUpTheBout());
    ASSERT_NO_FATAL_FAILURE(FenceToTheEnd(false));
    std::optional<QByteArray> status;
    ASSERT_TRUE(kaq::test::WaitFor([&] {
        status = ReadWholeFile(Data() + "status.kaq");
        return status && status->contains("|EFP1|INFO|5|EVT1|1|P4|1|1|") && status->contains(damage.from);
    })) << "no end kept";
    program.kill();
    ASSERT_TRUE(program.waitForFinished(kaq::test::kPatienceMs));
    if (damage.earlierVersion) *status = kaq::test::WithoutCheck(*status);
    const qsizetype at = status->indexOf(damage.from);
    status->replace(at, qstrlen(damage.from), damage.to);
    ASSERT_TRUE(ReplaceFile(Data() + "status.kaq", *status));
    FakeCyranoServer elsewhere(QHostAddress("127.0.0.9"), server.Port());
    ASSERT_TRUE(elsewhere.Bound());
    ASSERT_NO_FATAL_FAILURE(Launch());
    restarted = server.received.size();
    server.Send(kHello);
    ASSERT_TRUE(pointer->Serve([&] { return !Records(server, "INFO", restarted).empty(); }))
        << "the server's HELLO was not answered";
    // An end owed would go again a re-send on.
    pointer->ServeFor(ResendMs() + 1000);
    EXPECT_TRUE(QFile::exists(Data() + "status.kaq.rejected")) << "the damaged status was not kept aside";
    EXPECT_EQ(server.Count("NEXT", restarted), 0) << Texts(server, restarted);
    for (const CyranoRecord& info : Records(server, "INFO", restarted))
        EXPECT_EQ(Field(info, H::Match).toStdString(), "1") << Texts(server, restarted);
    elsewhere.Listen(100);
    EXPECT_TRUE(elsewhere.received.empty()) << "127.0.0.9 was sent " << Texts(elsewhere, 0);
    EXPECT_EQ(program.state(), QProcess::Running);
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedKeptRecordTest,
                         ::testing::Values(KeptDamage{"TheServersHost", "127.0.0.1", "127.0.0.9", false},
                                           KeptDamage{"TheEndsMatch", "|EFP1|INFO|5|EVT1|1|P4|1|1|",
                                                      "|EFP1|INFO|5|EVT1|1|P4|3|1|", false},
                                           KeptDamage{"AnEarlierVersionsEndMadeANext", "|EFP1|INFO|5|EVT1|1|P4|1|1|",
                                                      "|EFP1|NEXT|5|EVT1|1|P4|1|1|", true}),
                         [](const auto& info) { return info.param.name; });

// After a restart, owing the server an end or not, a stranger's HELLO (from 127.0.0.3) comes first:
// the strip keeps its server, the end and the answers go to it, and the stranger hears nothing.
class KeptEndHostTest : public KeptLinkStateTest, public ::testing::WithParamInterface<bool> {};

TEST_P(KeptEndHostTest, AKeptEndGoesOnlyToTheHostItWasSentTo) {
    const bool owed = GetParam();
    ASSERT_NO_FATAL_FAILURE(FenceToTheEndAndRestart(!owed));
    FakeCyranoServer stranger(QHostAddress("127.0.0.3"), server.Port());
    ASSERT_TRUE(stranger.Bound());
    stranger.Send(kHello);
    ExpectToldAsItEnded(AnswerTo(kHello));
    // An end owed goes again five seconds on: by then the stranger would have had it too.
    const std::size_t answered = server.received.size();
    if (owed) {
        for (const QByteArray& again : EndsOnceCome(answered, 1)) EXPECT_EQ(again.toStdString(), endText.toStdString());
    } else {
        pointer->ServeFor(ResendMs() + 1000);
        EXPECT_EQ(Ends(restarted), 0) << "the acknowledged end went again: " << Texts(server, restarted);
    }
    stranger.Listen(100);
    EXPECT_TRUE(stranger.received.empty()) << "the stranger was sent " << Texts(stranger, 0);
}

INSTANTIATE_TEST_SUITE_P(OwingOrNot, KeptEndHostTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "EndOwed" : "NothingOwed"; });

// The server's computer fails with the bout's end unanswered: the strip sends it again to that
// server while the link is not quiet. Once it is, another host (127.0.0.3) says HELLO and is the
// server: the end owed goes to it, the server that fell quiet hears nothing more, and the new
// server's ACK and its DISP of the next bout are taken, the strip reporting that bout to it.
TEST_F(KeptLinkStateTest, AServerThatFellQuietOwingAnEndIsTakenOverByTheNextHostHeard) {
    ASSERT_NO_FATAL_FAILURE(TakeUpTheBout());
    ASSERT_NO_FATAL_FAILURE(FenceToTheEnd(false));
    // Longer than the link's quiet; the end goes on to the server that fell quiet meanwhile, once
    // every re-send.
    const std::size_t failed = server.received.size();
    pointer->ServeFor(static_cast<int>(kaq::test::ProtocolMs(kSilentOffMs)) + 4000);
    EXPECT_GE(Ends(failed), static_cast<int>(kSilentOffMs / kResendMs) - 1)
        << "the end did not go on to its server: " << Texts(server, failed);
    FakeCyranoServer next(QHostAddress("127.0.0.3"), server.Port());
    ASSERT_TRUE(next.Bound());
    PointerServer nextPointer(next, {bout.disp(1), bout.disp(2)}, 1);
    next.Send(kHello);
    ASSERT_TRUE(nextPointer.Serve([&] {
        for (const QByteArray& message : next.received)
            if (IsEnd(message)) return true;
        return false;
    })) << "the end owed did not go to the next host heard: "
        << Texts(next, 0);
    for (const QByteArray& message : next.received) {
        if (IsEnd(message)) {
            EXPECT_EQ(message.toStdString(), endText.toStdString());
        }
    }
    // What the strip sent the server that fell quiet before the next was heard has come by now.
    server.Listen(200);
    const std::size_t quiet = server.received.size();
    const std::size_t shown = next.received.size();
    nextPointer.Show();
    ASSERT_TRUE(nextPointer.Serve([&] {
        const std::vector<CyranoRecord> infos = Records(next, "INFO", shown);
        return !infos.empty() && Names(infos.back()) == Names(Disp(2));
    })) << "the next bout was not taken up: "
        << Texts(next, shown);
    // Answered by the new server, the end goes nowhere again.
    const std::size_t answered = next.received.size();
    nextPointer.ServeFor(ResendMs() + 1000);
    int endsAfter = 0;
    for (std::size_t i = answered; i < next.received.size(); ++i) endsAfter += IsEnd(next.received[i]);
    EXPECT_EQ(endsAfter, 0) << "the answered end went again: " << Texts(next, answered);
    server.Listen(100);
    EXPECT_EQ(server.received.size(), quiet) << "the server that fell quiet was sent " << Texts(server, quiet);
    EXPECT_EQ(program.state(), QProcess::Running);
}

// The server falls quiet for longer than the link waits (the link goes "Off"); the bout is then
// fenced to its end, which the server does not answer, and recorded by Next; the strip is killed.
// Started again, it answers the server's HELLO as it would have without the kill: with the bout
// as it ended, and its end again, stepping the server nowhere.
class QuietServerTest : public KeptLinkStateTest, public ::testing::WithParamInterface<EndedBout> {
protected:
    void SetUp() override { bout = GetParam(); }
};

TEST_P(QuietServerTest, TheRestartedStripAnswersAsItWouldHaveWithoutTheKill) {
    ASSERT_NO_FATAL_FAILURE(TakeUpTheBout());
    // Past the link's silence, and the seconds a loaded machine may hold its watchdog up.
    pointer->ServeFor(static_cast<int>(kaq::test::ProtocolMs(kSilentOffMs)) + 4000);
    ASSERT_NO_FATAL_FAILURE(FenceToTheEnd(false));
    {
        StripRemote remote;
        ASSERT_TRUE(remote.Connect());
        ASSERT_TRUE(kaq::test::RepeatUntil([&] { remote.Next(); }, [&] { return BoutRecorded(); }))
            << "Next did not record the bout";
    }
    ASSERT_EQ(Saved()->Record.CyranoStateText.toStdString(), "Off") << "the link did not go off in the quiet";
    ASSERT_NO_FATAL_FAILURE(KillAndLaunch());
    restarted = server.received.size();
    ExpectToldAsItEnded(AnswerTo(kHello));
    for (const QByteArray& again : EndsOnceCome(restarted, 1)) EXPECT_EQ(again.toStdString(), endText.toStdString());
    ExpectNoStepFrom(restarted);
}

INSTANTIATE_TEST_SUITE_P(PoolAndDE, QuietServerTest, ::testing::Values(kPool, kDE),
                         [](const auto& info) { return info.param.name; });

// Killed in mid-bout at 3-1, and one byte of status.kaq changed while the strip was down: the
// restarted strip refuses the file (kept aside, its copy read), and the crash copy of the bout that
// copy holds comes back over it. The board shows 3-1, and the server's HELLO is answered 3-1.
class DamagedStatusBesideACrashCopyTest : public KeptLinkStateTest, public ::testing::WithParamInterface<EndedBout> {
protected:
    void SetUp() override { bout = GetParam(); }
};

TEST_P(DamagedStatusBesideACrashCopyTest, TheCrashCopyComesBackOverTheCopyRead) {
    ASSERT_NO_FATAL_FAILURE(TakeUpTheBout());
    {
        StripRemote remote;
        ASSERT_TRUE(remote.Connect()) << "no network remote on strip 1";
        remote.CloseTheSheet();
        while (remote.rightScore < 3) ASSERT_TRUE(remote.TouchRight()) << "at " << remote.rightScore;
        ASSERT_TRUE(remote.TouchLeft());
        ASSERT_TRUE(remote.HaltClock());
    }
    ASSERT_TRUE(kaq::test::WaitFor([&] {
        const auto b = CrashCopy();
        return b && b->ScoreRightText == "3" && b->ScoreLeftText == "1";
    })) << "the crash copy never held 3-1";
    // What went before the kill is taken in first: the report of 3-1 is the last of it.
    ASSERT_TRUE(pointer->Serve([&] {
        const std::vector<CyranoRecord> infos = Records(server, "INFO");
        return !infos.empty() && Result(infos.back()) == "3 U 1 U";
    })) << "3-1 was not reported: "
        << Texts(server, 0);
    ASSERT_NO_FATAL_FAILURE(KillDamageAndLaunch());

    StripRemote remote;
    ASSERT_TRUE(remote.Connect()) << "no network remote after the restart";
    ASSERT_TRUE(remote.AskForEverything());
    EXPECT_EQ(remote.mode, static_cast<int>(bout.mode));
    EXPECT_EQ(remote.rightScore, 3) << Board(remote);
    EXPECT_EQ(remote.leftScore, 1) << Board(remote);
    const CyranoRecord answer = AnswerTo(kHello);
    EXPECT_EQ(Names(answer), Names(Disp(1))) << Texts(server, restarted);
    EXPECT_EQ(Result(answer).toStdString(), "3 U 1 U") << Texts(server, restarted);
    EXPECT_TRUE(QFile::exists(Data() + "status.kaq.rejected")) << "the damaged status was not kept aside";
    EXPECT_EQ(program.state(), QProcess::Running);
}

INSTANTIATE_TEST_SUITE_P(PoolAndDE, DamagedStatusBesideACrashCopyTest, ::testing::Values(kPool, kDE),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace kaq::link::test
