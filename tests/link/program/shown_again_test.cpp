// Under the Cyrano protocol the server shows a bout this strip finished while the next bout is
// fenced: the DISP is answered with the finished bout as its end told it, and the bout being fenced
// stays on the board. The strip then takes and answers the server's DISP of the bout being fenced
// and of a later bout, scores and reports a key, and answers a HELLO, stepping the server nowhere.
#include "link/cyrano_message.h"
#include "link/program/ended_bout_fixture.h"
#include "platform/cp1252.h"
#include "support/wait_for.h"

namespace kaq::link::test {
namespace {

struct ShownAgain {
    EndedBout bout;
    QByteArray later;  // the DISP of a bout after the one fenced
};

void PrintTo(const ShownAgain& c, std::ostream* os) {
    *os << c.bout.name;
}

class ShownAgainTest : public EndedBoutTest, public ::testing::WithParamInterface<ShownAgain> {
protected:
    void SetUp() override { bout = GetParam().bout; }

    // `disp` with the scores, statuses and state given.
    static QByteArray At(const QByteArray& disp, int right, const char* rightStatus, int left, const char* leftStatus,
                         const char* state) {
        CyranoRecord r = *AcceptDatagram(disp).Record;
        Field(r.RightFencer, F::Score) = QString::number(right);
        Field(r.RightFencer, F::Status) = rightStatus;
        Field(r.LeftFencer, F::Score) = QString::number(left);
        Field(r.LeftFencer, F::Status) = leftStatus;
        Field(r, H::State) = state;
        return platform::ToCp1252(SerializeCyranoMessage(r, 'F'));
    }
    // The server sends `disp`; the strip's reports from then on, once one names `named`.
    std::vector<CyranoRecord> Answered(const QByteArray& disp, const CyranoRecord& named) {
        const std::size_t sent = server.received.size();
        server.Send(disp);
        const auto answered = [&] {
            for (const CyranoRecord& info : Records(server, "INFO", sent))
                if (Names(info) == Names(named)) return true;
            return false;
        };
        EXPECT_TRUE(pointer->Serve(answered))
            << "not answered with " << Names(named).toStdString() << ": " << Texts(server, sent);
        return Records(server, "INFO", sent);
    }
    // The server moves on to the next bout, and the strip takes it up and reports it.
    void MoveToTheNextBout() {
        const std::size_t moved = server.received.size();
        pointer->MoveTo(1);
        const QString next = Names(Disp(2));
        ASSERT_TRUE(pointer->Serve([&] {
            const std::vector<CyranoRecord> infos = Records(server, "INFO", moved);
            return !infos.empty() && Names(infos.back()) == next;
        })) << "the next bout was not taken up: "
            << Texts(server, moved);
    }
    // The bout before the one the strip ended last, shown again while that one waits on its sheet
    // (the strip restarted first, or not): answered as its own end told it, the board left as it
    // was, and the server stepped nowhere. The bout ended last is then still answered as it ended.
    void LookBackPastTheLastEnd(bool restart) {
        ASSERT_NO_FATAL_FAILURE(TakeUpTheBout());
        const std::size_t start = server.received.size();
        ASSERT_NO_FATAL_FAILURE(FenceToTheEnd(true));
        const CyranoRecord firstEnd = *end;

        ASSERT_NO_FATAL_FAILURE(MoveToTheNextBout());
        ASSERT_NO_FATAL_FAILURE(FenceToTheEnd(true, 2));
        const CyranoRecord secondEnd = *end;
        if (restart) ASSERT_NO_FATAL_FAILURE(LookAndRestart());
        StripRemote remote;
        ASSERT_TRUE(remote.Connect()) << "no network remote on strip 1";
        ASSERT_TRUE(remote.AskForEverything());
        const std::string board = Board(remote);

        std::vector<CyranoRecord> answers = Answered(At(bout.disp(1), 0, "U", 0, "U", "H"), Disp(1));
        ASSERT_FALSE(answers.empty());
        pointer->ServeFor(500);
        end = firstEnd;
        ExpectToldAsItEnded(answers.back());
        ASSERT_TRUE(remote.AskForEverything());
        EXPECT_EQ(Board(remote), board) << "the bout ended last left the board";

        answers = Answered(At(bout.disp(2), 0, "U", 0, "U", "H"), Disp(2));
        ASSERT_FALSE(answers.empty());
        end = secondEnd;
        ExpectToldAsItEnded(answers.back());
        EXPECT_EQ(server.Count("NEXT", start) + server.Count("PREV", start), 0)
            << "the strip stepped the server: " << Texts(server, start);
        EXPECT_EQ(program.state(), QProcess::Running);
    }
    // What the last of `infos` names and tells.
    static std::string Told(const std::vector<CyranoRecord>& infos) {
        return infos.empty() ? "nothing" : (Names(infos.back()) + ' ' + Result(infos.back())).toStdString();
    }
};

TEST_P(ShownAgainTest, TheFinishedBoutIsAnsweredAsItEndedAndTheNextStaysOnTheBoard) {
    const CyranoRecord later = *AcceptDatagram(GetParam().later).Record;
    ASSERT_NO_FATAL_FAILURE(TakeUpTheBout());
    const std::size_t start = server.received.size();
    ASSERT_NO_FATAL_FAILURE(FenceToTheEnd(true));
    const QString first = Result(*end);

    // The server moves on to the next bout; a touch scores and is reported.
    ASSERT_NO_FATAL_FAILURE(MoveToTheNextBout());
    const QString next = Names(Disp(2));
    StripRemote remote;
    ASSERT_TRUE(remote.Connect()) << "no network remote on strip 1";
    remote.CloseTheSheet();
    ASSERT_TRUE(remote.HaltClock());
    ASSERT_TRUE(remote.TouchRight());
    ASSERT_TRUE(pointer->Serve([&] {
        const std::vector<CyranoRecord> infos = Records(server, "INFO", start);
        return !infos.empty() && Names(infos.back()) == next && Field(infos.back().RightFencer, F::Score) == "1";
    })) << "the touch was not reported";
    ASSERT_TRUE(remote.AskForEverything());
    const std::string board = Board(remote);

    // The finished bout shown again, with its result: told as it ended, the board left as it was.
    const QByteArray finished = At(bout.disp(1), bout.right, "V", bout.left, "D", "H");
    std::vector<CyranoRecord> answers =
        Answered(bout.decision[0] == 'V' ? finished : At(bout.disp(1), bout.right, "D", bout.left, "V", "H"), Disp(1));
    ASSERT_FALSE(answers.empty());
    pointer->ServeFor(500);
    ExpectToldAsItEnded(answers.back());
    EXPECT_EQ(Result(answers.back()), first);
    ASSERT_TRUE(remote.KeepControl());
    ASSERT_TRUE(remote.AskForEverything());
    EXPECT_EQ(Board(remote), board) << "the bout being fenced left the board";

    // The bout being fenced shown again: answered, and a key scores it and is reported.
    answers = Answered(At(bout.disp(2), 1, "U", 0, "U", "H"), Disp(2));
    EXPECT_EQ(Told(answers), (next + " 1 U 0 U").toStdString());
    ASSERT_TRUE(remote.KeepControl());
    ASSERT_TRUE(remote.TouchRight());
    ASSERT_TRUE(pointer->Serve([&] {
        const std::vector<CyranoRecord> infos = Records(server, "INFO", start);
        return Told(infos) == (next + " 2 U 0 U").toStdString();
    })) << "the key was not reported: "
        << Told(Records(server, "INFO", start));

    // A later bout is taken up and answered, and so is a HELLO.
    answers = Answered(GetParam().later, later);
    EXPECT_EQ(Told(answers), (Names(later) + " 0 U 0 U").toStdString());
    answers = Answered(Efp1({"HELLO", "5", "EVT1"}), later);
    EXPECT_EQ(Told(answers), (Names(later) + " 0 U 0 U").toStdString());
    EXPECT_EQ(server.Count("NEXT", start) + server.Count("PREV", start), 0)
        << "the strip stepped the server: " << Texts(server, start);
    EXPECT_EQ(program.state(), QProcess::Running);
}

TEST_P(ShownAgainTest, ABoutEndedBeforeTheLastIsAnsweredAsItEnded) {
    LookBackPastTheLastEnd(false);
}

TEST_P(ShownAgainTest, ABoutEndedBeforeTheLastIsAnsweredAsItEndedAfterARestart) {
    LookBackPastTheLastEnd(true);
}

INSTANTIATE_TEST_SUITE_P(EachKind, ShownAgainTest,
                         ::testing::Values(ShownAgain{kPool,
                                                      Disp({"1", "P4", "3", "1", "I", "E"}, {"105", "KAY Lou", "ESP"},
                                                           {"106", "MAY Sue", "POL"})},
                                           ShownAgain{kDE, Disp({"3", "T16", "14", "1", "I", "E"},
                                                                {"205", "KAY Lou", "ESP"}, {"206", "MAY Sue", "POL"})}),
                         [](const auto& info) { return std::string(info.param.bout.name); });

}  // namespace
}  // namespace kaq::link::test
