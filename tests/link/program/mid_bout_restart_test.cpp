// A strip killed in the middle of a bout under the Cyrano protocol and started again: unasked, it
// reports the bout as it stands to the server it had, and at the bout's end sends its end to that
// server until the server answers. Whoever speaks first after the restart (nobody, the server, a
// stranger from another host, or the server with an ACK that comes before the end) changes none of
// that: the stranger is sent nothing, and the early ACK answers no end.
#include "link/cyrano_message.h"
#include "link/program/ended_bout_fixture.h"
#include "support/wait_for.h"

namespace kaq::link::test {
namespace {

enum class FirstSpeaker { Nobody, Server, Stranger, ServersAck };

const char* const kSpeakers[] = {"Nobody", "Server", "Stranger", "ServersAck"};

void PrintTo(FirstSpeaker speaker, std::ostream* os) {
    *os << kSpeakers[static_cast<int>(speaker)];
}

class MidBoutRestartTest : public EndedBoutTest, public ::testing::WithParamInterface<FirstSpeaker> {};

TEST_P(MidBoutRestartTest, TheStripReportsToItsServerAndOwesItTheEnd) {
    ASSERT_NO_FATAL_FAILURE(TakeUpTheBout());
    {
        StripRemote remote;
        ASSERT_TRUE(remote.Connect()) << "no network remote on strip 1";
        remote.CloseTheSheet();
        ASSERT_TRUE(remote.HaltClock());
        const std::size_t touched = server.received.size();
        for (int touch = 0; touch < 2; ++touch) ASSERT_TRUE(remote.TouchRight());
        ASSERT_TRUE(pointer->Serve([&] {
            for (const CyranoRecord& info : Records(server, "INFO", touched))
                if (Field(info.RightFencer, F::Score) == "2") return true;
            return false;
        })) << "the touches were not reported: "
            << Texts(server, touched);
    }
    ASSERT_NO_FATAL_FAILURE(KillAndLaunch());
    restarted = server.received.size();
    FakeCyranoServer stranger(QHostAddress("127.0.0.3"), server.Port());
    ASSERT_TRUE(stranger.Bound());
    switch (GetParam()) {
    case FirstSpeaker::Nobody: break;
    case FirstSpeaker::Server: server.Send(Efp1({"HELLO", "5", "EVT1"})); break;
    case FirstSpeaker::Stranger: stranger.Send(Efp1({"HELLO", "5", "EVT1"})); break;
    case FirstSpeaker::ServersAck: server.Send(Efp1({"ACK", "5", "EVT1", "1", "P4", "1", "1"})); break;
    }

    // The bout as it stands, reported to the server.
    ASSERT_TRUE(pointer->Serve([&] {
        for (const CyranoRecord& info : Records(server, "INFO", restarted))
            if (Names(info) == Names(Disp(1)) && Result(info) == "2 U 0 U") return true;
        return false;
    })) << "the restarted strip did not report the bout: "
        << Texts(server, restarted);

    // Its end goes to the server, and again until the server answers it.
    ASSERT_NO_FATAL_FAILURE(FenceToTheEnd(false));
    const std::size_t ended = server.received.size();
    ASSERT_TRUE(pointer->Serve([&] { return Ends(ended) >= 1; }))
        << "the end was not sent again: " << Texts(server, ended);
    pointer->acknowledgesEnds = true;
    ASSERT_TRUE(pointer->Serve([&] { return Ends(ended) >= 2; }))
        << "the end went only once more: " << Texts(server, ended);
    const std::size_t acked = server.received.size();
    pointer->ServeFor(ResendMs() + 1000);
    EXPECT_EQ(Ends(acked), 0) << "the end went again after its ACK: " << Texts(server, acked);
    stranger.Listen(100);
    EXPECT_TRUE(stranger.received.empty()) << "the stranger was sent " << Texts(stranger, 0);
    EXPECT_EQ(program.state(), QProcess::Running);
}

std::string SpeakerName(const ::testing::TestParamInfo<FirstSpeaker>& info) {
    return kSpeakers[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(WhoeverSpeaksFirst, MidBoutRestartTest,
                         ::testing::Values(FirstSpeaker::Nobody, FirstSpeaker::Server, FirstSpeaker::Stranger,
                                           FirstSpeaker::ServersAck),
                         SpeakerName);

}  // namespace
}  // namespace kaq::link::test
