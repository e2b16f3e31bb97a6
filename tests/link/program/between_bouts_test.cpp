// A bout the server assigned under the Cyrano protocol (a pool's, a DE bout, a team match's last
// relay), fenced to its end, and the strip killed before the server's next DISP: with its end
// acknowledged, or with the server's ACK lost. Started again, the strip comes back as it was: its
// competition and board as the end left them, the bout told as it ended when the server asks, its
// end sent again until the server answers it, and the server's next DISP taken as any other.
#include <memory>

#include "link/cyrano_message.h"
#include "link/program/ended_bout_fixture.h"
#include "platform/cp1252.h"
#include "support/wait_for.h"

namespace kaq::link::test {
namespace {

class RestartBetweenBoutsTest : public EndedBoutTest, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override { bout = GetParam().bout; }
};

TEST_P(RestartBetweenBoutsTest, TheStripComesBackWithTheBoutAsItEnded) {
    const bool acknowledged = GetParam().acknowledged;
    ASSERT_NO_FATAL_FAILURE(FenceToTheEndAndRestart(acknowledged));

    // The board shows what it showed before the kill.
    auto remote = std::make_unique<StripRemote>();
    ASSERT_TRUE(remote->Connect()) << "no network remote after the restart";
    ASSERT_TRUE(remote->AskForEverything());
    EXPECT_EQ(look.mode, static_cast<int>(bout.mode));
    EXPECT_EQ(Board(*remote), Board(look));

    // The server asks: the answer names the bout as it ended. (An end owed may come again before
    // it.)
    const std::size_t hello = server.received.size();
    server.Send(Efp1({"HELLO", "5", "EVT1"}));
    CyranoRecord answer;
    const auto answered = [&] {
        for (const CyranoRecord& info : Records(server, "INFO", hello))
            if (Field(info, H::State) != "E") {
                answer = info;
                return true;
            }
        return false;
    };
    ASSERT_TRUE(pointer->Serve(answered)) << "the HELLO was not answered: " << Texts(server, hello);
    ExpectToldAsItEnded(answer);

    // An end the server did not acknowledge goes again, as it went, until the server answers it.
    if (!acknowledged) {
        ASSERT_TRUE(pointer->Serve([&] { return Ends(restarted) >= 1; }))
            << "the end was not sent again: " << Texts(server, restarted);
        for (std::size_t i = restarted; i < server.received.size(); ++i) {
            if (IsEnd(server.received[i])) {
                EXPECT_EQ(server.received[i].toStdString(), endText.toStdString());
            }
        }
        // The ACK answers an end that comes from now on: those that came while the server asked
        // (two or more on a busy machine) went unanswered.
        pointer->acknowledgesEnds = true;
        const std::size_t answering = server.received.size();
        ASSERT_TRUE(pointer->Serve([&] { return Ends(answering) >= 1; }))
            << "the end went only once after the restart: " << Texts(server, restarted);
        const std::size_t acked = AfterAllTaken();
        pointer->ServeFor(ResendMs() + 1000);
        EXPECT_EQ(Ends(acked), 0) << "the end went again after its ACK: " << Texts(server, acked);
    } else {
        // An end owed would have gone again five seconds after the restart.
        pointer->ServeFor(ResendMs() + 1000);
        EXPECT_EQ(Ends(restarted), 0) << "the acknowledged end went again: " << Texts(server, restarted);
    }

    // A key on the board reports no bout without its match.
    ASSERT_TRUE(remote->KeepControl());
    remote->Send("Right+");
    pointer->ServeFor(1000);
    ExpectEveryReportNamesAMatch(restarted);
    EXPECT_EQ(pointer->steps.join(',').toStdString(), "") << "the strip stepped the server";

    // The server's next match is taken up as any other: on the board, reported, its touches too.
    const std::size_t next = server.received.size();
    pointer->MoveTo(1);
    ASSERT_TRUE(pointer->Serve([&] {
        const std::vector<CyranoRecord> infos = Records(server, "INFO", next);
        return !infos.empty() && Names(infos.back()) == Names(Disp(2));
    })) << "the next match was not taken up: "
        << Texts(server, next);
    ASSERT_TRUE(remote->KeepControl());
    ASSERT_TRUE(remote->Read([&](const QByteArray&) {
        return !remote->rightName.isEmpty() && remote->rightName != rightName;
    })) << "the board kept "
        << remote->rightName.toStdString();
    remote->CloseTheSheet();
    ASSERT_TRUE(remote->HaltClock());
    const std::size_t touch = server.received.size();
    ASSERT_TRUE(remote->TouchRight());
    ASSERT_TRUE(pointer->Serve([&] {
        const std::vector<CyranoRecord> infos = Records(server, "INFO", touch);
        return !infos.empty() && Field(infos.back().RightFencer, F::Score) == "1";
    })) << "the touch was not reported: "
        << Texts(server, touch);
    EXPECT_EQ(Names(Records(server, "INFO", touch).back()).toStdString(), Names(Disp(2)).toStdString());
    ExpectEveryReportNamesAMatch(restarted);
    EXPECT_EQ(program.state(), QProcess::Running);
}

// The server shows the finished bout again after the restart, as it had it before its end or with
// the result: the DISP is answered at once by the bout as its end told it, and the bout is not
// taken up again (the board stays as the restart left it). The strip's Next then sends nothing
// the server did not ask for, and a HELLO is answered as the DISP was.
class FinishedBoutShownAgainTest : public RestartBetweenBoutsTest {};

TEST_P(FinishedBoutShownAgainTest, TheDispIsAnsweredWithTheEnd) {
    ASSERT_NO_FATAL_FAILURE(FenceToTheEndAndRestart(true));
    auto remote = std::make_unique<StripRemote>();
    ASSERT_TRUE(remote->Connect()) << "no network remote after the restart";
    ASSERT_TRUE(remote->AskForEverything());
    const std::string board = Board(*remote);
    for (const bool withTheResult : {false, true}) {
        SCOPED_TRACE(withTheResult ? "with the result" : "as before its end");
        QByteArray disp = bout.disp(1);
        if (withTheResult) {
            CyranoRecord r = *AcceptDatagram(disp).Record;
            Field(r.RightFencer, F::Score) = Field(end->RightFencer, F::Score);
            Field(r.RightFencer, F::Status) = Field(end->RightFencer, F::Status);
            Field(r.LeftFencer, F::Score) = Field(end->LeftFencer, F::Score);
            Field(r.LeftFencer, F::Status) = Field(end->LeftFencer, F::Status);
            disp = platform::ToCp1252(SerializeCyranoMessage(r, 'F'));
        }
        const std::size_t shown = server.received.size();
        server.Send(disp);
        ASSERT_TRUE(pointer->Serve([&] { return !Records(server, "INFO", shown).empty(); }))
            << "the DISP was not answered: " << Texts(server, shown);
        pointer->ServeFor(1000);
        const std::vector<CyranoRecord> answers = Records(server, "INFO", shown);
        ASSERT_EQ(answers.size(), 1u) << Texts(server, shown);
        ExpectToldAsItEnded(answers[0]);
        ASSERT_TRUE(remote->KeepControl());
        ASSERT_TRUE(remote->AskForEverything());
        EXPECT_EQ(Board(*remote), board) << "the bout was taken up again";
    }

    const std::size_t next = server.received.size();
    ASSERT_TRUE(remote->KeepControl());
    remote->CloseTheSheet();
    ASSERT_TRUE(remote->HaltClock());
    remote->Next();
    pointer->ServeFor(2000);
    EXPECT_TRUE(Records(server, "INFO", next).empty()) << "Next sent what no one asked for: " << Texts(server, next);

    const std::size_t hello = server.received.size();
    server.Send(Efp1({"HELLO", "5", "EVT1"}));
    ASSERT_TRUE(pointer->Serve([&] { return !Records(server, "INFO", hello).empty(); }))
        << "the HELLO was not answered: " << Texts(server, hello);
    ExpectToldAsItEnded(Records(server, "INFO", hello).front());
    EXPECT_EQ(Ends(restarted), 0) << "the end went again: " << Texts(server, restarted);
    EXPECT_EQ(program.state(), QProcess::Running);
}

INSTANTIATE_TEST_SUITE_P(EachKind, RestartBetweenBoutsTest,
                         ::testing::Values(Case{kPool, true}, Case{kPool, false}, Case{kDE, true}, Case{kDE, false},
                                           Case{kRelayNine, true}, Case{kRelayNine, false}),
                         [](const auto& info) {
                             return std::string(info.param.bout.name) +
                                    (info.param.acknowledged ? "Acknowledged" : "NotAcknowledged");
                         });

INSTANTIATE_TEST_SUITE_P(EachKind, FinishedBoutShownAgainTest,
                         ::testing::Values(Case{kPool, true}, Case{kDE, true}, Case{kRelayNine, true}),
                         [](const auto& info) { return std::string(info.param.bout.name); });

}  // namespace
}  // namespace kaq::link::test
