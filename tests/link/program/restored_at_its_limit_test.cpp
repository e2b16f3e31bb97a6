// A bout under the Cyrano protocol fenced to its limit, the strip killed before the referee's Next
// and started again: what its restore tells the server.
#include "link/program/ended_bout_fixture.h"
#include "support/wait_for.h"

namespace kaq::link::test {
namespace {

const QByteArray kHello = Efp1({"HELLO", "5", "EVT1"});

// A bout at its limit, the strip killed before the referee's Next, and the server answering every
// end. A pool bout comes back on the board and waits for Next: no end goes. A DE bout over on the
// board is recorded as its restored tableau comes up, and its end goes once.
struct AtItsLimit {
    EndedBout bout;
    int ends;  // the end messages the restarted strip sends
};

void PrintTo(const AtItsLimit& c, std::ostream* os) {
    *os << c.bout.name;
}

class KilledAtItsLimitTest : public EndedBoutTest, public ::testing::WithParamInterface<AtItsLimit> {
protected:
    void SetUp() override { bout = GetParam().bout; }
};

TEST_P(KilledAtItsLimitTest, TheRestoreSendsTheEndAtMostOnce) {
    ASSERT_NO_FATAL_FAILURE(TakeUpTheBout());
    const std::size_t shown = server.received.size();
    {
        StripRemote remote;
        ASSERT_TRUE(remote.Connect()) << "no network remote on strip 1";
        remote.CloseTheSheet();
        while (remote.leftScore < bout.left) ASSERT_TRUE(remote.TouchLeft()) << "at " << remote.leftScore;
        while (remote.rightScore < bout.right) ASSERT_TRUE(remote.TouchRight()) << "at " << remote.rightScore;
        ASSERT_TRUE(remote.HaltClock());
    }
    const QString limit = QString::number(bout.right);
    ASSERT_TRUE(kaq::test::WaitFor([&] {
        const auto b = CrashCopy();
        return b && b->ScoreRightText == limit;
    })) << "the crash copy never held the bout at its limit";
    // What went before the kill is taken in first: the report of the limit is the last of it.
    ASSERT_TRUE(pointer->Serve([&] {
        const std::vector<CyranoRecord> infos = Records(server, "INFO", shown);
        return !infos.empty() && Field(infos.back().RightFencer, F::Score) == limit;
    })) << "the limit was not reported: "
        << Texts(server, shown);
    ASSERT_EQ(Ends(shown), 0) << "an end went before Next";
    ASSERT_NO_FATAL_FAILURE(KillAndLaunch());
    restarted = server.received.size();
    server.Send(kHello);
    if (GetParam().ends > 0) {
        ASSERT_TRUE(pointer->Serve([&] { return Ends(restarted) > 0; })) << "no end: " << Texts(server, restarted);
    }
    // An end sent again would come within a re-send; answered, it comes no more.
    pointer->ServeFor(ResendMs() + 1000);
    EXPECT_EQ(Ends(restarted), GetParam().ends) << Texts(server, restarted);
    for (std::size_t i = restarted; i < server.received.size(); ++i) {
        if (IsEnd(server.received[i])) {
            EXPECT_EQ(Result(*AcceptDatagram(server.received[i]).Record).toStdString(),
                      QStringLiteral("%1 V %2 D").arg(bout.right).arg(bout.left).toStdString());
        }
    }
    EXPECT_EQ(program.state(), QProcess::Running);
}

INSTANTIATE_TEST_SUITE_P(PoolAndDE, KilledAtItsLimitTest, ::testing::Values(AtItsLimit{kPool, 0}, AtItsLimit{kDE, 1}),
                         [](const auto& info) { return std::string(info.param.bout.name); });

}  // namespace
}  // namespace kaq::link::test
