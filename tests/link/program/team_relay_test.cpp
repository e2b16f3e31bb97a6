// A team match from a server that names one relay at a time under the Cyrano protocol.
#include "link/cyrano_message.h"
#include "link/program/program_fixture.h"
#include "support/wait_for.h"

namespace kaq::link::test {
namespace {

// The server's DISP of relay 2 of the match of teams USA (right) and ITA (left).
const QByteArray kRelayTwo =
    Efp1({"DISP", "5", "TEQ", "1", "T4", "1", "2", "10:30", "3:00", "T", "S", "N", "W", "R17", "SMITH John", "USA"},
         {"A1", "A1 ANN", "USA", "5", "U"}, {"B2", "B2 BOB", "ITA", "3", "U"});

// The relay's DISP puts it on the strip with the team sheet and the link stays with it: once the
// sheet has closed again, the server's HELLO is answered by the relay's INFO, whole, and not by
// the Begin of a strip waiting for an assignment.
TEST_F(FencingTimeProgramTest, AfterARelaysDispAHelloGetsTheRelaysInfo) {
    Start(true);
    std::size_t from = server.received.size();
    server.Send(kRelayTwo);
    ASSERT_TRUE(server.WaitFor([&] { return server.Count("INFO", from) > 0; })) << "no INFO for the DISP";
    // The sheets close about a second after the DISP.
    server.Listen(2500);
    from = server.received.size();
    server.Send(Efp1({"HELLO", "5", "TEQ"}));
    server.WaitFor([&] { return server.Count("INFO", from) + server.Count("NEXT", from) > 0; });
    server.Listen(500);
    EXPECT_EQ(server.Count("NEXT", from), 0);
    ASSERT_EQ(server.Count("INFO", from), 1);
    const QStringList commands = server.Commands(from);
    const auto info = AcceptDatagram(server.received[from + commands.indexOf("INFO")]).Record;
    ASSERT_TRUE(info);
    EXPECT_EQ(Field(*info, H::Competition), "TEQ");
    EXPECT_EQ(Field(*info, H::PoolTableau), "T4");
    EXPECT_EQ(Field(*info, H::Round), "2");
    EXPECT_EQ(Field(info->RightFencer, F::Id), "A1");
    EXPECT_EQ(Field(info->LeftFencer, F::Id), "B2");
}

// Relay `k` of the match of teams USA (right, A1..A3) and ITA (left, B4..B6) at the scores given.
QByteArray RelayAt(int k, int right, int left, const QString& state) {
    static constexpr int kRight[9] = {3, 1, 2, 1, 3, 2, 1, 2, 3};
    static constexpr int kLeft[9] = {6, 5, 4, 6, 4, 5, 4, 6, 5};
    const QString r = QString::number(kRight[k - 1]);
    const QString l = QString::number(kLeft[k - 1]);
    return Efp1({"DISP", "5", "TEQ", "1", "T4", "1", QString::number(k), "10:30", "3:00", "T", "S", "N", state, "R17",
                 "SMITH John", "USA"},
                {"A" + r, "A" + r + " ANN", "USA", QString::number(right), "U"},
                {"B" + l, "B" + l + " BOB", "ITA", QString::number(left), "U"});
}

class ResentRelayTest : public FencingTimeProgramTest, public ::testing::WithParamInterface<int> {};

// The server sends the DISP of the relay on the strip again at each moment of the relay: before
// its first touch, with the score the board has (state "H"), and with the score it had when the
// relay came (state "W"). Each time the board takes the server's score, the DISP is answered,
// the team sheet stays down, and the next key on the board scores and is reported.
TEST_P(ResentRelayTest, TheSheetStaysDownAndTheNextKeyScores) {
    const int k = GetParam();
    allowRemotes = true;
    onDisplay = true;  // the team sheet comes up over the board for a new relay
    ASSERT_NO_FATAL_FAILURE(Start(true));
    const int teamB = 5 * (k - 1);
    std::size_t from = server.received.size();
    server.Send(RelayAt(k, 0, teamB, "W"));
    ASSERT_TRUE(server.WaitFor([&] {
        const std::vector<CyranoRecord> infos = Records(server, "INFO", from);
        return !infos.empty() && Field(infos.back(), H::Round) == QString::number(k);
    })) << "relay "
        << k << " was not taken up: " << Texts(server, from);
    StripRemote remote;
    ASSERT_TRUE(remote.Connect()) << "no network remote on strip 1";
    ASSERT_TRUE(remote.AskForEverything());
    // The relay just named brought the sheet up: the operator closes it.
    remote.CloseTheSheet();
    ASSERT_TRUE(remote.HaltClock());
    struct Moment {
        const char* name;
        int right, left;  // the server's score; below 0: the board's
        const char* state;
    };
    const Moment moments[] = {{"before the first touch", 0, teamB, "W"},
                              {"with the board's score", -1, -1, "H"},
                              {"with the score the relay came with", 0, teamB, "W"}};
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.name);
        const int right = m.right < 0 ? remote.rightScore : m.right;
        const int left = m.left < 0 ? remote.leftScore : m.left;
        from = server.received.size();
        server.Send(RelayAt(k, right, left, m.state));
        ASSERT_TRUE(server.WaitFor([&] {
            const std::vector<CyranoRecord> infos = Records(server, "INFO", from);
            return !infos.empty() && Field(infos.back().RightFencer, F::Score) == QString::number(right) &&
                   Field(infos.back().LeftFencer, F::Score) == QString::number(left);
        })) << "the DISP was not answered with the server's score: "
            << Texts(server, from);
        if (remote.rightScore != right || remote.leftScore != left) {
            ASSERT_TRUE(remote.Read([&](const QByteArray& msg) {
                return msg[0] == 2 && static_cast<unsigned char>(msg[5]) == right &&
                       static_cast<unsigned char>(msg[4]) == left;
            })) << "the board did not take the server's score";
        }
        ASSERT_TRUE(remote.KeepControl());
        const std::size_t touch = server.received.size();
        ASSERT_TRUE(remote.TouchRight()) << "the key did not score: the sheet is over the board";
        ASSERT_TRUE(server.WaitFor([&] {
            const std::vector<CyranoRecord> infos = Records(server, "INFO", touch);
            return !infos.empty() && Field(infos.back().RightFencer, F::Score) == QString::number(right + 1);
        })) << "the touch was not reported: "
            << Texts(server, touch);
    }
    EXPECT_EQ(program.state(), QProcess::Running);
}

INSTANTIATE_TEST_SUITE_P(Relays, ResentRelayTest, ::testing::Values(1, 5, 9),
                         [](const auto& info) { return "Relay" + std::to_string(info.param); });

}  // namespace
}  // namespace kaq::link::test
