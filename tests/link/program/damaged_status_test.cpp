// A strip killed, and one byte of its status.kaq changed while it was down: the restarted strip
// refuses the file (kept aside) and reads its copy, which holds the last save, so nothing saved is
// lost: a bout the last save recorded stays recorded, and an end that Back took back is not owed
// again.
#include <QFile>

#include "link/program/ended_bout_fixture.h"
#include "support/de_sheet_controls.h"
#include "support/pool_sheet_controls.h"
#include "support/wait_for.h"

namespace kaq::link::test {
namespace {

const QByteArray kHello = Efp1({"HELLO", "5", "EVT1"});

struct Sheet {
    EndedBout bout;
    const char* title;  // the sheet the bout's end brings up
};

void PrintTo(const Sheet& s, std::ostream* os) {
    *os << s.bout.name;
}

class DamagedStatusTest : public EndedBoutTest, public ::testing::WithParamInterface<Sheet> {
protected:
    void SetUp() override { bout = GetParam().bout; }
};

// The bout fenced to its end, recorded by the Next that ended it, and its end answered by the
// server: the last save records the bout and owes nothing. Restarted on the damaged file, the strip
// still records the bout and does not send the end the server answered.
TEST_P(DamagedStatusTest, NothingTheLastSaveHeldIsLost) {
    ASSERT_NO_FATAL_FAILURE(TakeUpTheBout());
    ASSERT_NO_FATAL_FAILURE(FenceToTheEnd(true));
    ASSERT_TRUE(kaq::test::WaitFor([&] {
        const auto s = Saved();
        return BoutRecorded() && s && s->Record.LinkEndUnanswered.isEmpty();
    })) << "the bout was not recorded, or its end not answered";
    // The strip has done all it was asked: no save is under way as it is killed.
    AfterAllTaken();
    ASSERT_NO_FATAL_FAILURE(KillDamageAndLaunch());
    ASSERT_TRUE(kaq::test::WaitFor([&] { return QFile::exists(Data() + "status.kaq.rejected"); }))
        << "the damaged status was not refused";
    server.Send(kHello);
    // An end owed goes again a re-send on.
    pointer->ServeFor(ResendMs() + 1000);
    EXPECT_EQ(Ends(restarted), 0) << "the end the server answered went again: " << Texts(server, restarted);
    EXPECT_TRUE(BoutRecorded()) << "the recorded bout was lost";
}

// The bout's end unanswered, Back on the sheet it brought up takes the bout back (its PREV not
// answered yet, so the status Back saved is the last) and a touch is taken back on the board:
// restarted on the damaged file, the strip does not send the end taken back.
TEST_P(DamagedStatusTest, AnEndBackTookBackIsNotOwedAgain) {
    onDisplay = true;  // Back is a click on the sheet
    ASSERT_NO_FATAL_FAILURE(TakeUpTheBout());
    ASSERT_NO_FATAL_FAILURE(FenceToTheEnd(false));
    pointer->answered = static_cast<int>(pointer->steps.size());
    const QString sheet = AwaitWindow(GetParam().title);
    ASSERT_FALSE(sheet.isEmpty()) << "the sheet did not come up";
    const QPoint back = bout.mode == CompetitionMode::Pool ? kaq::test::PoolSheetControl("cmdUndo")
                                                           : kaq::test::DeSheetControl(8, "cmdUndo");
    const std::size_t clicked = server.received.size();
    ASSERT_TRUE(
        ClickUntil(sheet, back, [&] { return pointer->Serve([&] { return server.Count("PREV", clicked) > 0; }, 0); }))
        << "Back sent no PREV: " << Texts(server, clicked);
    ASSERT_TRUE(kaq::test::WaitFor([&] {
        const auto s = Saved();
        return s && s->Record.LinkEndUnanswered.isEmpty();
    })) << "Back did not withdraw the end owed";
    // A touch taken back from the winner: the bout is no longer over on the board.
    {
        StripRemote remote;
        ASSERT_TRUE(remote.Connect()) << "no network remote on strip 1";
        ASSERT_TRUE(remote.AskForEverything());
        remote.CloseTheSheet();
        const int right = bout.right - 1;
        ASSERT_TRUE(remote.SendUntil("Right-", [&](const QByteArray& m) { return m[0] == 2 && m[5] == right; }))
            << "the touch was not taken back";
    }
    ASSERT_NO_FATAL_FAILURE(KillDamageAndLaunch());
    ASSERT_TRUE(kaq::test::WaitFor([&] { return QFile::exists(Data() + "status.kaq.rejected"); }))
        << "the damaged status was not refused";
    server.Send(kHello);
    // An end owed goes again a re-send on.
    pointer->ServeFor(ResendMs() + 1000);
    EXPECT_EQ(Ends(restarted), 0) << "the end taken back went: " << Texts(server, restarted);
    EXPECT_EQ(program.state(), QProcess::Running);
}

INSTANTIATE_TEST_SUITE_P(PoolAndDE, DamagedStatusTest,
                         ::testing::Values(Sheet{kPool, "Pool Score Sheet"}, Sheet{kDE, "DE Final Score Sheet"}),
                         [](const auto& info) { return std::string(info.param.bout.name); });

}  // namespace
}  // namespace kaq::link::test
