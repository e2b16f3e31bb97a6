#pragma once
// A bout the server assigned under the Cyrano protocol (a pool's, a DE bout, a team match's last
// relay), fenced to its end by a remote on the strip, and the strip killed before the server's
// next DISP: what the tests of a strip restarted between bouts share.
#include <csignal>
#include <memory>

#include "elimination/de_bracket.h"
#include "elimination/imported_tables.h"
#include "link/cyrano_message.h"
#include "link/program/program_fixture.h"
#include "support/wait_for.h"

namespace kaq::link::test {

// The server's DISP of a match at 0-0 but for the left fencer's `left` (a team's score so far):
// phase, pool or tableau, match, round, type and weapon, then each fencer's id, name and nation.
inline QByteArray Disp(const QStringList& match, const QStringList& right, const QStringList& left, int leftScore = 0) {
    const QStringList h = match;
    const auto part = [](const QStringList& fencer, int score) {
        return fencer + QStringList{QString::number(score), "U", "0", "0", "0", "0", "0", "N"};
    };
    return Efp1({"DISP", "5", "EVT1", h[0], h[1], h[2], h[3], "10:30", "3:00", h[4], h[5], "N", "W", "R17",
                 "SMITH John", "USA"},
                part(right, 0), part(left, leftScore));
}

// Match 1, then 2, of pool 4.
inline QByteArray PoolDisp(int match) {
    return match == 1 ? Disp({"1", "P4", "1", "1", "I", "E"}, {"101", "DOE Jane", "FRA"}, {"104", "LEE Kim", "GER"})
                      : Disp({"1", "P4", "2", "1", "I", "E"}, {"102", "ROE Ann", "GER"}, {"103", "POE Max", "ITA"});
}

// Bout 12, then 13, of a table of 16.
inline QByteArray DEDisp(int match) {
    return match == 1 ? Disp({"3", "T16", "12", "1", "I", "E"}, {"201", "DOE Jane", "FRA"}, {"202", "ROE Ann", "GER"})
                      : Disp({"3", "T16", "13", "1", "I", "E"}, {"203", "POE Max", "ITA"}, {"204", "LEE Kim", "KOR"});
}

// Relay 9 of a team match at team B's 40-0 (team A on the right); then relay 1 of the next match.
inline QByteArray RelayDisp(int match) {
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

inline void PrintTo(const EndedBout& bout, std::ostream* os) {
    *os << bout.name;
}

inline const EndedBout kPool{"Pool", CompetitionMode::Pool, PoolDisp, 5, 2, "VD"};
inline const EndedBout kDE{"DE", CompetitionMode::DirectElimination, DEDisp, 15, 2, "VD"};
inline const EndedBout kRelayNine{"RelayNine", CompetitionMode::Team, RelayDisp, 2, 45, "DV"};

struct Case {
    EndedBout bout;
    bool acknowledged;
};

inline void PrintTo(const Case& c, std::ostream* os) {
    *os << c.bout.name << (c.acknowledged ? "Acknowledged" : "NotAcknowledged");
}

// "competition pool/tableau match round right-id left-id": what a report names.
inline QString Names(const CyranoRecord& r) {
    return QStringList{Field(r, H::Competition), Field(r, H::PoolTableau),    Field(r, H::Match),
                       Field(r, H::Round),       Field(r.RightFencer, F::Id), Field(r.LeftFencer, F::Id)}
        .join(' ');
}

// "right-score right-status left-score left-status".
inline QString Result(const CyranoRecord& r) {
    return QStringList{Field(r.RightFencer, F::Score), Field(r.RightFencer, F::Status), Field(r.LeftFencer, F::Score),
                       Field(r.LeftFencer, F::Status)}
        .join(' ');
}

inline bool IsEnd(const QByteArray& message) {
    const QString text = QString::fromLatin1(message);
    return text.section('|', 2, 2) == "INFO" && text.section('|', kState, kState) == "E";
}

class EndedBoutTest : public FencingTimeProgramTest {
protected:
    EndedBout bout = kPool;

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
    // The strip is stopped the moment its end message reaches the server: what a kill then finds
    // is what the strip had done by the time the end left it.
    bool stopAsTheEndArrives = false;

    // The bout taken up under the Cyrano protocol, fenced to its end and the strip restarted.
    void FenceToTheEndAndRestart(bool acknowledged) {
        ASSERT_NO_FATAL_FAILURE(TakeUpTheBout());
        ASSERT_NO_FATAL_FAILURE(FenceToTheEnd(acknowledged));
        ASSERT_NO_FATAL_FAILURE(LookAndRestart());
    }
    // The strip started under the Cyrano protocol, and the server's DISP of the bout taken up.
    void TakeUpTheBout() {
        allowRemotes = true;
        if (bout.mode == CompetitionMode::Team) onDisplay = true;  // the team sheet comes up over the board
        ASSERT_NO_FATAL_FAILURE(Start(true));
        pointer = std::make_unique<PointerServer>(server, std::vector<QByteArray>{bout.disp(1), bout.disp(2)}, 0);
        const std::size_t shown = server.received.size();
        pointer->Show();
        ASSERT_TRUE(pointer->Serve([&] {
            const std::vector<CyranoRecord> infos = Records(server, "INFO", shown);
            return !infos.empty() && Names(infos.back()) == Names(Disp(1));
        })) << "the bout was not taken up: "
            << Texts(server, shown);
    }
    // Bout `match` (1 or 2) fenced to its end by a remote on the strip (the loser's touches first),
    // its end acknowledged or not.
    void FenceToTheEnd(bool acknowledged, int match = 1) {
        end.reset();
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
            // The end of an earlier bout still owed may come again meanwhile: this bout's end is
            // the one that names it.
            const auto ownEnd = [&] {
                for (std::size_t i = before; i < server.received.size() && !end; ++i) {
                    if (!IsEnd(server.received[i])) continue;
                    const std::optional<CyranoRecord> read = AcceptDatagram(server.received[i]).Record;
                    if (!read || Names(*read) != Names(Disp(match))) continue;
                    endText = server.received[i];
                    end = read;
                }
                return end.has_value();
            };
            const auto ended = [&] {
                if (!ownEnd()) return false;
                if (stopAsTheEndArrives) ::kill(static_cast<pid_t>(program.processId()), SIGSTOP);
                return true;
            };
            ASSERT_TRUE(
                kaq::test::RepeatUntil([&] { remote.Send("Reset"); }, [&] { return pointer->Serve(ended, 200); }))
                << "no end message of this bout: " << Texts(server, before);
            ASSERT_EQ(Result(*end), QStringLiteral("%1 %2 %3 %4")
                                        .arg(bout.right)
                                        .arg(QChar(bout.decision[0]))
                                        .arg(bout.left)
                                        .arg(QChar(bout.decision[1])));
        }
    }
    // The strip killed, a byte in the middle of its status.kaq changed (the file is damaged), and the
    // strip started again on its files.
    void KillDamageAndLaunch() {
        program.kill();
        ASSERT_TRUE(program.waitForFinished(kaq::test::kPatienceMs)) << "the killed program did not end";
        std::optional<QByteArray> status = ReadWholeFile(Data() + "status.kaq");
        ASSERT_TRUE(status);
        const qsizetype at = status->size() / 2;
        (*status)[at] = static_cast<char>((*status)[at] ^ 0x10);
        ASSERT_TRUE(ReplaceFile(Data() + "status.kaq", *status));
        ASSERT_NO_FATAL_FAILURE(Launch());
        restarted = server.received.size();
    }
    // A second on, the board looked at, and the strip killed and started again.
    void LookAndRestart() {
        pointer->ServeFor(1000);
        ASSERT_TRUE(look.Connect());
        ASSERT_TRUE(look.AskForEverything());
        ASSERT_NO_FATAL_FAILURE(KillAndLaunch());
        restarted = server.received.size();
    }
    // Where what the strip sent once it had taken all the server sent before now begins: a HELLO
    // sent now is answered after all that came before it. (An end the strip sent again before an
    // ACK reached it comes before that answer, however late the server reads it.)
    std::size_t AfterAllTaken() {
        const std::size_t hello = server.received.size();
        server.Send(Efp1({"HELLO", "5", "EVT1"}));
        std::optional<std::size_t> after;
        EXPECT_TRUE(pointer->Serve([&] {
            for (std::size_t i = hello; i < server.received.size() && !after; ++i) {
                const std::optional<CyranoRecord> r = AcceptDatagram(server.received[i]).Record;
                if (r && Field(*r, H::Command) == "INFO" && Field(*r, H::State) != "E") after = i + 1;
            }
            return after.has_value();
        })) << "the HELLO was not answered: "
            << Texts(server, hello);
        return after.value_or(server.received.size());
    }
    // The end messages received from `from` on.
    int Ends(std::size_t from) const {
        int n = 0;
        for (std::size_t i = from; i < server.received.size(); ++i) n += IsEnd(server.received[i]);
        return n;
    }
    // The status saved records the bout (a pool's or a tableau's): the pool's row, or the tableau's
    // final, decided.
    bool BoutRecorded() const {
        const auto s = Saved();
        if (!s) return false;
        if (bout.mode == CompetitionMode::Pool) {
            const PoolBoutRecord& r = s->Pool.BoutResults[1];
            return r.LeftWon != 0 || r.RightWon != 0;
        }
        return elimination::Decided(s->DE.DE8Bouts[elimination::kImportedFinal]);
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

}  // namespace kaq::link::test
