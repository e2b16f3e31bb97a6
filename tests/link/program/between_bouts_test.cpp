// A bout the server assigned under the Cyrano protocol (a pool's, a DE bout, a team match's last
// relay), fenced to its end, and the strip killed before the server's next DISP: with its end
// acknowledged, or with the server's ACK lost. Started again, the strip comes back as it was: its
// competition and board as the end left them, the bout told as it ended when the server asks, its
// end sent again until the server answers it, and the server's next DISP taken as any other.
#include <memory>

#include "link/cyrano_message.h"
#include "link/program/program_fixture.h"
#include "platform/cp1252.h"
#include "support/wait_for.h"

namespace kaq::link::test {
namespace {

// The server's DISP of a match at 0-0 but for the left fencer's `left` (a team's score so far):
// phase, pool or tableau, match, round, type and weapon, then each fencer's id, name and nation.
QByteArray Disp(const QStringList& match, const QStringList& right, const QStringList& left, int leftScore = 0) {
    const QStringList h = match;
    const auto part = [](const QStringList& fencer, int score) {
        return fencer + QStringList{QString::number(score), "U", "0", "0", "0", "0", "0", "N"};
    };
    return Efp1({"DISP", "5", "EVT1", h[0], h[1], h[2], h[3], "10:30", "3:00", h[4], h[5], "N", "W", "R17",
                 "SMITH John", "USA"},
                part(right, 0), part(left, leftScore));
}

// Match 1, then 2, of pool 4.
QByteArray PoolDisp(int match) {
    return match == 1 ? Disp({"1", "P4", "1", "1", "I", "E"}, {"101", "DOE Jane", "FRA"}, {"104", "LEE Kim", "GER"})
                      : Disp({"1", "P4", "2", "1", "I", "E"}, {"102", "ROE Ann", "GER"}, {"103", "POE Max", "ITA"});
}

// Bout 12, then 13, of a table of 16.
QByteArray DEDisp(int match) {
    return match == 1 ? Disp({"3", "T16", "12", "1", "I", "E"}, {"201", "DOE Jane", "FRA"}, {"202", "ROE Ann", "GER"})
                      : Disp({"3", "T16", "13", "1", "I", "E"}, {"203", "POE Max", "ITA"}, {"204", "LEE Kim", "KOR"});
}

// Relay 9 of a team match at team B's 40-0 (team A on the right); then relay 1 of the next match.
QByteArray RelayDisp(int match) {
    return match == 1 ? Disp({"1", "T4", "1", "9", "T", "S"}, {"A3", "ALPHA Ann", "USA"}, {"B5", "BETA Bob", "FRA"}, 40)
                      : Disp({"1", "T2", "2", "1", "T", "S"}, {"C3", "GAMMA Cy", "CAN"}, {"D6", "DELTA Di", "DEN"});
}

struct EndedBout {
    const char* name;
    CompetitionMode mode;
    QByteArray (*disp)(int match);  // 1: the bout; 2: the server's next match
    int right, left;                // the board's scores at its end
    const char* decision;           // right's status, then left's
};

const EndedBout kPool{"Pool", CompetitionMode::Pool, PoolDisp, 5, 2, "VD"};
const EndedBout kDE{"DE", CompetitionMode::DirectElimination, DEDisp, 15, 2, "VD"};
const EndedBout kRelayNine{"RelayNine", CompetitionMode::Team, RelayDisp, 2, 45, "DV"};

struct Case {
    EndedBout bout;
    bool acknowledged;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.bout.name << (c.acknowledged ? "Acknowledged" : "NotAcknowledged");
}

// "competition pool/tableau match round right-id left-id": what a report names.
QString Names(const CyranoRecord& r) {
    return QStringList{Field(r, H::Competition), Field(r, H::PoolTableau),    Field(r, H::Match),
                       Field(r, H::Round),       Field(r.RightFencer, F::Id), Field(r.LeftFencer, F::Id)}
        .join(' ');
}

// "right-score right-status left-score left-status".
QString Result(const CyranoRecord& r) {
    return QStringList{Field(r.RightFencer, F::Score), Field(r.RightFencer, F::Status), Field(r.LeftFencer, F::Score),
                       Field(r.LeftFencer, F::Status)}
        .join(' ');
}

bool IsEnd(const QByteArray& message) {
    const QString text = QString::fromLatin1(message);
    return text.section('|', 2, 2) == "INFO" && text.section('|', kState, kState) == "E";
}

class RestartBetweenBoutsTest : public FencingTimeProgramTest, public ::testing::WithParamInterface<Case> {
protected:
    const EndedBout& bout = GetParam().bout;

    CyranoRecord Disp(int match) const { return *AcceptDatagram(bout.disp(match)).Record; }

    // Every report from `from` on names a match with its two fencers.
    void ExpectEveryReportNamesAMatch(std::size_t from) const {
        for (const CyranoRecord& info : Records(server, "INFO", from))
            EXPECT_TRUE(!Field(info, H::Competition).isEmpty() && !Field(info, H::PoolTableau).isEmpty() &&
                        !Field(info, H::Match).isEmpty() && !Field(info.RightFencer, F::Id).isEmpty() &&
                        !Field(info.LeftFencer, F::Id).isEmpty())
                << "a report names no match: " << Texts(server, from);
    }

    std::unique_ptr<PointerServer> pointer;
    std::optional<CyranoRecord> end;  // the end message the bout's end sent, and its text
    QByteArray endText;
    QString rightName;          // the bout's right fencer as the board showed him
    StripRemote look;           // the board as the end left it
    std::size_t restarted = 0;  // where what the strip sent after its restart begins

    // The bout taken up under the Cyrano protocol, fenced to its end by a remote on the strip (the
    // loser's touches first), its end acknowledged or not; a second on, the board looked at and
    // the strip killed and started again.
    void FenceToTheEndAndRestart(bool acknowledged) {
        allowRemotes = true;
        onDisplay = bout.mode == CompetitionMode::Team;  // the team sheet comes up over the board
        ASSERT_NO_FATAL_FAILURE(Start(true));
        pointer = std::make_unique<PointerServer>(server, std::vector<QByteArray>{bout.disp(1), bout.disp(2)}, 0);
        const std::size_t shown = server.received.size();
        pointer->Show();
        ASSERT_TRUE(pointer->Serve([&] {
            const std::vector<CyranoRecord> infos = Records(server, "INFO", shown);
            return !infos.empty() && Names(infos.back()) == Names(Disp(1));
        })) << "the bout was not taken up: "
            << Texts(server, shown);
        {
            StripRemote remote;
            ASSERT_TRUE(remote.Connect()) << "no network remote on strip 1";
            ASSERT_TRUE(remote.AskForEverything());
            rightName = remote.rightName;
            remote.CloseTheSheet();
            const bool rightWins = bout.decision[0] == 'V';
            for (int pass = 0; pass < 2; ++pass) {
                if ((pass == 0) == rightWins)
                    while (remote.leftScore < bout.left) ASSERT_TRUE(remote.TouchLeft()) << "at " << remote.leftScore;
                else
                    while (remote.rightScore < bout.right)
                        ASSERT_TRUE(remote.TouchRight()) << "at " << remote.rightScore;
            }
            ASSERT_TRUE(remote.HaltClock());
            pointer->acknowledgesEnds = acknowledged;
            const std::size_t before = server.received.size();
            ASSERT_TRUE(kaq::test::RepeatUntil([&] { remote.Send("Reset"); },
                                               [&] {
                                                   pointer->ServeFor(200);
                                                   return FieldOf(server, "INFO", kState, before).contains("E");
                                               }))
                << "no end message: " << Texts(server, before);
            for (std::size_t i = before; i < server.received.size() && !end; ++i)
                if (IsEnd(server.received[i])) {
                    endText = server.received[i];
                    end = AcceptDatagram(endText).Record;
                }
            ASSERT_TRUE(end);
            ASSERT_EQ(Names(*end), Names(Disp(1)));
            ASSERT_EQ(Result(*end), QStringLiteral("%1 %2 %3 %4")
                                        .arg(bout.right)
                                        .arg(QChar(bout.decision[0]))
                                        .arg(bout.left)
                                        .arg(QChar(bout.decision[1])));
        }
        pointer->ServeFor(1000);
        ASSERT_TRUE(look.Connect());
        ASSERT_TRUE(look.AskForEverything());
        ASSERT_NO_FATAL_FAILURE(KillAndLaunch());
        restarted = server.received.size();
    }
    // The end messages received from `from` on.
    int Ends(std::size_t from) const {
        int n = 0;
        for (std::size_t i = from; i < server.received.size(); ++i) n += IsEnd(server.received[i]);
        return n;
    }
    // The board as a remote was told it: the mode, the names and the scores.
    static std::string Board(const StripRemote& r) {
        return QStringLiteral("mode %1, %2 %3 - %4 %5")
            .arg(r.mode)
            .arg(r.rightName)
            .arg(r.rightScore)
            .arg(r.leftScore)
            .arg(r.leftName)
            .toStdString();
    }
    // `told` tells the bout as its end message did: its header but the command and state, and each
    // fencer's part whole.
    void ExpectToldAsItEnded(const CyranoRecord& told) const {
        CyranoRecord expected = *end;
        Field(expected, H::Command) = "INFO";
        Field(expected, H::State) = Field(told, H::State);
        CyranoRecord got = told;
        EXPECT_EQ(SerializeCyranoMessage(got, 'F').toStdString(), SerializeCyranoMessage(expected, 'F').toStdString());
        EXPECT_NE(Field(told, H::State), "E");
    }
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

    // The server asks: the answer names the bout as it ended.
    const std::size_t hello = server.received.size();
    server.Send(Efp1({"HELLO", "5", "EVT1"}));
    ASSERT_TRUE(pointer->Serve([&] { return !Records(server, "INFO", hello).empty(); }))
        << "the HELLO was not answered: " << Texts(server, hello);
    CyranoRecord answer;
    for (const CyranoRecord& info : Records(server, "INFO", hello))
        if (Field(info, H::State) != "E") {
            answer = info;
            break;
        }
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
        pointer->acknowledgesEnds = true;
        ASSERT_TRUE(pointer->Serve([&] { return Ends(restarted) >= 2; }))
            << "the end went only once after the restart: " << Texts(server, restarted);
        const std::size_t answered = server.received.size();
        pointer->ServeFor(6000);
        EXPECT_EQ(Ends(answered), 0) << "the end went again after its ACK: " << Texts(server, answered);
    } else {
        pointer->ServeFor(1000);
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
