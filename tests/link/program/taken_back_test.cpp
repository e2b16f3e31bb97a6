// A pool bout or a DE bout under the Cyrano protocol fenced to its end, the end not answered by the
// server, and taken back with the sheet's Back: the end owed is withdrawn at once, and never goes
// again, after a restart neither. The server answers Back's PREV with the bout, which stays the
// bout on the strip: a touch taken back is reported, and a HELLO after a restart is answered with
// it, not with a step of the server. The bout fenced again to another end sends that end, the only
// one after Back.
#include <QRegularExpression>

#include "link/cyrano_message.h"
#include "link/program/ended_bout_fixture.h"
#include "platform/cp1252.h"
#include "support/de_sheet_controls.h"
#include "support/pool_sheet_controls.h"
#include "support/wait_for.h"

namespace kaq::link::test {
namespace {

const QByteArray kHello = Efp1({"HELLO", "5", "EVT1"});

struct TakenBack {
    EndedBout bout;
    const char* sheet;  // the title of the sheet the bout's end brings up
    bool restart;       // the strip is killed and started again after Back
};

void PrintTo(const TakenBack& c, std::ostream* os) {
    *os << c.bout.name << (c.restart ? "Restarted" : "NotRestarted");
}

class TakenBackTest : public EndedBoutTest, public ::testing::WithParamInterface<TakenBack> {
protected:
    void SetUp() override { bout = GetParam().bout; }
    // The server's DISP of the bout at `right`-`left`, the clock halted.
    QByteArray ShownAt(int right, int left) const {
        CyranoRecord r = Disp(1);
        Field(r.RightFencer, F::Score) = QString::number(right);
        Field(r.LeftFencer, F::Score) = QString::number(left);
        Field(r, H::State) = "H";
        return platform::ToCp1252(SerializeCyranoMessage(r, 'F'));
    }
    // The server's DISP of the bout as the strip's reports left it: at its end.
    QByteArray ShownAtItsEnd() const { return ShownAt(bout.right, bout.left); }
    QPoint Back() const {
        return bout.mode == CompetitionMode::Pool ? kaq::test::PoolSheetControl("cmdUndo")
                                                  : kaq::test::DeSheetControl(8, "cmdUndo");
    }
    // Back clicked on `sheet` until a PREV reaches the server: where that PREV is among what the
    // server received, or nothing if none came. (The end owed may go again while the clicks
    // wait for the sheet: it went before Back.)
    std::optional<std::size_t> BackSendsPrev(const QString& sheet) {
        const std::size_t from = server.received.size();
        const bool sent = ClickUntil(
            sheet, Back(), [&] { return pointer->Serve([&] { return server.Count("PREV", from) > 0; }, 0); });
        if (!sent) {
            ADD_FAILURE() << "Back sent no PREV: " << Texts(server, from);
            return std::nullopt;
        }
        return from + static_cast<std::size_t>(server.Commands(from).indexOf("PREV"));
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
    onDisplay = true;  // Back is a click on the sheet
    ASSERT_NO_FATAL_FAILURE(TakeUpTheBout());
    pointer->matches[0] = ShownAtItsEnd();
    ASSERT_NO_FATAL_FAILURE(FenceToTheEnd(false));

    // Back on the sheet the bout's end brought up: a PREV goes, which the server answers with the
    // bout's DISP.
    const QString sheet = AwaitWindow(GetParam().sheet);
    ASSERT_FALSE(sheet.isEmpty()) << "the sheet did not come up";
    const std::optional<std::size_t> prev = BackSendsPrev(sheet);
    ASSERT_TRUE(prev);
    const std::size_t back = *prev;
    // A touch taken back from the right; the strip killed and started again, or not.
    const int right = bout.right - 1;
    {
        StripRemote remote;
        ASSERT_TRUE(remote.Connect()) << "no network remote on strip 1";
        ASSERT_TRUE(remote.AskForEverything());
        remote.CloseTheSheet();
        ASSERT_TRUE(remote.SendUntil("Right-", [&](const QByteArray& m) { return m[0] == 2 && m[5] == right; }))
            << "the touch was not taken back";
    }
    // The bout taken back is reported so, on the board's score.
    const auto reported = [&](std::size_t from) {
        return pointer->Serve([&] {
            for (const CyranoRecord& info : Records(server, "INFO", from))
                if (Field(info, H::State) != "E" &&
                    Result(info) == QStringLiteral("%1 U %2 U").arg(right).arg(bout.left))
                    return true;
            return false;
        });
    };
    ASSERT_TRUE(reported(back)) << "the touch taken back was not reported: " << Texts(server, back);
    if (GetParam().restart) {
        ASSERT_NO_FATAL_FAILURE(KillAndLaunch());
        const std::size_t restarted = server.received.size();
        server.Send(kHello);
        ASSERT_TRUE(reported(restarted)) << "the HELLO was not answered with the bout: " << Texts(server, restarted);
    }
    pointer->ServeFor(ResendMs() + 1000);
    EXPECT_EQ(EndsFrom(back).join(", ").toStdString(), "") << "the end taken back went: " << Texts(server, back);
    EXPECT_EQ(server.Commands(back).filter(QRegularExpression("NEXT|PREV")).join(',').toStdString(), "PREV")
        << Texts(server, back);

    // Fenced again, the left to the right's score and one more: its end goes.
    StripRemote remote;
    ASSERT_TRUE(remote.Connect()) << "no network remote on strip 1";
    ASSERT_TRUE(remote.AskForEverything());
    remote.CloseTheSheet();
    while (remote.leftScore <= right) ASSERT_TRUE(remote.TouchLeft()) << "at " << remote.leftScore;
    ASSERT_TRUE(remote.HaltClock());
    pointer->acknowledgesEnds = true;
    const std::size_t refenced = server.received.size();
    ASSERT_TRUE(
        kaq::test::RepeatUntil([&] { remote.Send("Reset"); },
                               [&] { return pointer->Serve([&] { return !EndsFrom(refenced).isEmpty(); }, 200); }))
        << "no end of the bout fenced again: " << Texts(server, refenced);
    pointer->ServeFor(ResendMs() + 1000);
    EXPECT_EQ(EndsFrom(back).join(", ").toStdString(),
              QStringLiteral("%1 D %2 V").arg(right).arg(right + 1).toStdString())
        << Texts(server, back);
    EXPECT_EQ(program.state(), QProcess::Running);
}

INSTANTIATE_TEST_SUITE_P(
    BeforeTheNextBout, TakenBackTest,
    ::testing::Values(TakenBack{kPool, "Pool Score Sheet", false}, TakenBack{kPool, "Pool Score Sheet", true},
                      TakenBack{kDE, "DE Final Score Sheet", false}, TakenBack{kDE, "DE Final Score Sheet", true}),
    [](const auto& info) {
        return std::string(info.param.bout.name) + (info.param.restart ? "Restarted" : "NotRestarted");
    });

// The server shows the bout on the strip again a touch before its end (its operator looked at it,
// or an answer was slow), and the bout then ends at once: the sheet its end brings up stays up for
// the referee, also once the second after the server's DISP has passed, and its Back steps the
// server back.
class SheetAfterTheBoutShownAgainTest : public TakenBackTest {};

TEST_P(SheetAfterTheBoutShownAgainTest, TheSheetOfTheEndStaysUp) {
    onDisplay = true;
    ASSERT_NO_FATAL_FAILURE(TakeUpTheBout());
    StripRemote remote;
    ASSERT_TRUE(remote.Connect()) << "no network remote on strip 1";
    ASSERT_TRUE(remote.AskForEverything());
    remote.CloseTheSheet();
    while (remote.leftScore < bout.left) ASSERT_TRUE(remote.TouchLeft()) << "at " << remote.leftScore;
    while (remote.rightScore < bout.right - 1) ASSERT_TRUE(remote.TouchRight()) << "at " << remote.rightScore;
    ASSERT_TRUE(remote.HaltClock());

    const std::size_t shown = server.received.size();
    server.Send(ShownAt(bout.right - 1, bout.left));
    ASSERT_TRUE(pointer->Serve([&] { return !Records(server, "INFO", shown).empty(); }))
        << "the DISP shown again got no answer: " << Texts(server, shown);
    ASSERT_TRUE(remote.TouchRight()) << "the last touch was not taken";
    pointer->acknowledgesEnds = false;
    const std::size_t ended = server.received.size();
    ASSERT_TRUE(kaq::test::RepeatUntil([&] { remote.Send("Reset"); },
                                       [&] { return pointer->Serve([&] { return Ends(ended) > 0; }, 200); }))
        << "no end message: " << Texts(server, ended);
    // The end unanswered goes again a re-send's interval after it went, which is after the
    // second that followed the DISP.
    ASSERT_TRUE(pointer->Serve([&] { return Ends(ended) > 1; })) << "the end did not go again";
    const QString sheet = WindowUp(GetParam().sheet);
    ASSERT_FALSE(sheet.isEmpty()) << "the sheet of the end went down";
    EXPECT_TRUE(BackSendsPrev(sheet));
    EXPECT_EQ(program.state(), QProcess::Running);
}

INSTANTIATE_TEST_SUITE_P(ATouchBeforeItsEnd, SheetAfterTheBoutShownAgainTest,
                         ::testing::Values(TakenBack{kPool, "Pool Score Sheet", false},
                                           TakenBack{kDE, "DE Final Score Sheet", false}),
                         [](const auto& info) { return std::string(info.param.bout.name); });

}  // namespace
}  // namespace kaq::link::test
