// A team match from a server that names one relay at a time under the Cyrano protocol.
#include "link/cyrano_message.h"
#include "link/program/program_fixture.h"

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

}  // namespace
}  // namespace kaq::link::test
