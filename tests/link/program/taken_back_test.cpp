// A pool bout under the Cyrano protocol fenced to its end, the end not answered by the server, and
// taken back with the sheet's Back: the end owed is withdrawn at once, and never goes again, after
// a restart neither. The bout fenced again to another end sends that end, the only one after Back.
#include "link/cyrano_message.h"
#include "link/program/ended_bout_fixture.h"
#include "platform/cp1252.h"
#include "support/pool_sheet_controls.h"
#include "support/wait_for.h"

namespace kaq::link::test {
namespace {

const QByteArray kHello = Efp1({"HELLO", "5", "EVT1"});

class TakenBackTest : public EndedBoutTest, public ::testing::WithParamInterface<bool> {
protected:
    // The server's DISP of the bout as the strip's reports left it: 5-2, the clock halted.
    QByteArray ShownAtItsEnd() const {
        CyranoRecord r = Disp(1);
        Field(r.RightFencer, F::Score) = "5";
        Field(r.LeftFencer, F::Score) = "2";
        Field(r, H::State) = "H";
        return platform::ToCp1252(SerializeCyranoMessage(r, 'F'));
    }
    // The ends from `from` on, a line each.
    QStringList EndsFrom(std::size_t from) const {
        QStringList out;
        for (std::size_t i = from; i < server.received.size(); ++i)
            if (IsEnd(server.received[i])) out << Result(*AcceptDatagram(server.received[i]).Record);
        return out;
    }
};

TEST_P(TakenBackTest, BackWithdrawsTheEndOwed) {
    const bool restart = GetParam();
    onDisplay = true;  // Back is a click on the sheet
    ASSERT_NO_FATAL_FAILURE(TakeUpTheBout());
    pointer->matches[0] = ShownAtItsEnd();
    ASSERT_NO_FATAL_FAILURE(FenceToTheEnd(false));

    // Back on the sheet the bout's end brought up: a PREV goes, which the server answers with the
    // bout's DISP.
    const QString sheet = AwaitWindow("Pool Score Sheet");
    ASSERT_FALSE(sheet.isEmpty()) << "the pool sheet did not come up";
    const std::size_t back = server.received.size();
    ASSERT_TRUE(ClickUntil(sheet, kaq::test::PoolSheetControl("cmdUndo"),
                           [&] { return pointer->Serve([&] { return server.Count("PREV", back) > 0; }, 0); }))
        << "Back sent no PREV: " << Texts(server, back);
    if (restart) {
        ASSERT_NO_FATAL_FAILURE(KillAndLaunch());
        server.Send(kHello);
    }
    pointer->ServeFor(ResendMs() + 1000);
    EXPECT_EQ(EndsFrom(back).join(", ").toStdString(), "") << "the end taken back went: " << Texts(server, back);

    // Fenced again: a touch taken back from the right, the left to 5. Its end goes, 4-5.
    StripRemote remote;
    ASSERT_TRUE(remote.Connect()) << "no network remote on strip 1";
    ASSERT_TRUE(remote.AskForEverything());
    remote.CloseTheSheet();
    ASSERT_TRUE(remote.SendUntil("Right-", [](const QByteArray& m) { return m[0] == 2 && m[5] == 4; }))
        << "the touch was not taken back";
    while (remote.leftScore < 5) ASSERT_TRUE(remote.TouchLeft()) << "at " << remote.leftScore;
    ASSERT_TRUE(remote.HaltClock());
    pointer->acknowledgesEnds = true;
    const std::size_t refenced = server.received.size();
    ASSERT_TRUE(
        kaq::test::RepeatUntil([&] { remote.Send("Reset"); },
                               [&] { return pointer->Serve([&] { return !EndsFrom(refenced).isEmpty(); }, 200); }))
        << "no end of the bout fenced again: " << Texts(server, refenced);
    pointer->ServeFor(ResendMs() + 1000);
    EXPECT_EQ(EndsFrom(back).join(", ").toStdString(), "4 D 5 V") << Texts(server, back);
    EXPECT_EQ(program.state(), QProcess::Running);
}

INSTANTIATE_TEST_SUITE_P(BeforeTheNextBout, TakenBackTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Restarted" : "NotRestarted"; });

}  // namespace
}  // namespace kaq::link::test
