// A strip killed with a bout the tournament software assigned and started again: the bout comes
// back as it stood, and the strip goes on with it as it would have without the kill.
#include "core/status_store.h"
#include "elimination/de_bracket.h"
#include "elimination/imported_tables.h"
#include "link/program/program_fixture.h"
#include "support/wait_for.h"

namespace kaq::link::test {
namespace {

class RestartTest : public FencingTimeProgramTest {
protected:
    // A remote on the strip closes the sheet and fences the bout to `left`-`right`, waited for
    // until the crash copy holds that score.
    void FenceWithARemote(int left, int right) {
        {
            StripRemote remote;
            ASSERT_TRUE(remote.Connect()) << "no network remote on strip 1";
            remote.CloseTheSheet();
            for (int touch = 0; touch < left; ++touch) ASSERT_TRUE(remote.TouchLeft()) << "left touch " << touch + 1;
            for (int touch = 0; touch < right; ++touch) ASSERT_TRUE(remote.TouchRight()) << "right touch " << touch + 1;
        }
        ASSERT_TRUE(kaq::test::WaitFor([&] {
            const auto b = CrashCopy();
            return b && b->ScoreLeftText == QString::number(left) && b->ScoreRightText == QString::number(right);
        })) << "the crash copy never held "
            << left << "-" << right;
    }
    // Killed and started again; the server speaks again, as it does every few seconds. The
    // strip's Next, given until an end message comes, and the messages from the restart on.
    std::size_t RestartAndNext(const QByteArray& hello) {
        server.Listen(1000);
        KillAndLaunch();
        if (HasFatalFailure()) return server.received.size();
        StripRemote remote;
        EXPECT_TRUE(remote.Connect()) << "no network remote after the restart";
        const std::size_t before = server.received.size();
        server.Send(hello);
        const bool ended = kaq::test::RepeatUntil(
            [&] {
                remote.CloseTheSheet();
                remote.Next();
            },
            [&] {
                server.Listen(500);
                return FieldOf(server, "INFO", kState, before).contains("E");
            });
        EXPECT_TRUE(ended) << "Next sent no end to the server: " << server.Commands(before).join(',').toStdString();
        return before;
    }
    // Each end message received from `from` on names match `match` and carries the two fencer
    // parts given (id, name, nation and score, as the message spells them).
    void ExpectEndsName(std::size_t from, const QString& match, const QString& right, const QString& left) const {
        for (std::size_t i = from; i < server.received.size(); ++i) {
            const QString text = QString::fromLatin1(server.received[i]);
            if (text.section('|', 2, 2) != "INFO" || text.section('|', kState, kState) != "E") continue;
            EXPECT_EQ(text.section('|', kMatch, kMatch), match) << text.toStdString();
            EXPECT_TRUE(text.contains('|' + right + '|') && text.contains('|' + left + '|')) << text.toStdString();
        }
    }
};

// The final of a table of sixteen at the server, 0-0 with three minutes to fence, in épée.
const QByteArray kDEFinal =
    "|EFP1|DISP|5|EVT1|3|T16|12|1|11:00|3:00|I|E|N|H|R17|SMITH John|USA|%|"
    "201|DOE Jane|FRA|0|U|0|0|0|0|0|N|%|202|ROE Ann|GER|0|U|0|0|0|0|0|N|%|";

// The DE bout fenced to 15-3 and killed before Next: after the restart it is still over, and it is
// recorded and its end sent to the server once the server speaks again, as before the kill.
TEST_F(RestartTest, ADEBoutEndedBeforeAKillIsRecordedAndItsEndSentAfterTheRestart) {
    allowRemotes = true;
    ASSERT_NO_FATAL_FAILURE(Start(true));
    server.Send(kDEFinal);
    ASSERT_TRUE(server.WaitFor([&] {
        const auto s = Saved();
        return s && s->Record.CompetitionMode == CompetitionMode::DirectElimination;
    })) << "the DISP was not taken";
    ASSERT_NO_FATAL_FAILURE(FenceWithARemote(15, 3));

    const std::size_t before = RestartAndNext(Efp1({"HELLO", "5", "EVT1"}));
    // The end names the final at its score, and so does every report from the first answer to
    // the server on: the restart recorded the final and cleared the board, yet it is not 0-0.
    ExpectEndsName(before, "12", "201|DOE Jane|FRA|3", "202|ROE Ann|GER|15");
    for (std::size_t i = before; i < server.received.size(); ++i) {
        const QString text = QString::fromLatin1(server.received[i]);
        if (text.section('|', 2, 2) == "INFO") {
            EXPECT_TRUE(text.contains("|201|DOE Jane|FRA|3|D|") && text.contains("|202|ROE Ann|GER|15|V|"))
                << text.toStdString();
        }
    }
    const auto recorded = [&] {
        const auto s = Saved();
        if (!s) return false;
        const DEBoutRecord& final = s->DE.DE8Bouts[elimination::kImportedFinal];
        return elimination::Get(final, elimination::LeftScore) + elimination::Get(final, elimination::RightScore) ==
                   18 &&
               (elimination::Get(final, elimination::LeftWon) != 0 ||
                elimination::Get(final, elimination::RightWon) != 0);
    };
    EXPECT_TRUE(kaq::test::WaitFor(recorded)) << "the final was not recorded";
    EXPECT_EQ(program.state(), QProcess::Running);
}

// A pool bout fenced to 5-0 and killed before Next: after the restart it is still over, and Next
// records it and sends its end to the server.
TEST_F(RestartTest, APoolBoutEndedBeforeAKillIsRecordedAndItsEndSentAfterTheRestart) {
    allowRemotes = true;
    ASSERT_NO_FATAL_FAILURE(Start(false));
    ASSERT_NO_FATAL_FAILURE(TakeUpThePoolOfThree());
    ASSERT_NO_FATAL_FAILURE(FenceWithARemote(5, 0));

    const std::size_t before = RestartAndNext(Efp1({"HELLO", "1", "C1"}));
    // Match 2, C on the right against A on the left, ended 0-5.
    ExpectEndsName(before, "2", "C|C ANN|GER|0", "A|A BOB|ITA|5");
    const auto recorded = [&] {
        const auto s = Saved();
        if (!s) return false;
        for (const PoolBoutRecord& r : s->Pool.BoutResults)
            if (r.LeftScore + r.RightScore == 5 && (r.LeftWon != 0 || r.RightWon != 0)) return true;
        return false;
    };
    EXPECT_TRUE(kaq::test::WaitFor(recorded)) << "the bout was not recorded";
    EXPECT_EQ(program.state(), QProcess::Running);
}

}  // namespace
}  // namespace kaq::link::test
