// What the program tells the server of the bout on its strip after a DISP or an import sets a
// bout up: one INFO, sent once the bout on the board is whole, carrying that bout.
#include <QTcpServer>

#include "link/cyrano_message.h"
#include "link/program/program_fixture.h"

namespace kaq::link::test {
namespace {

// The bout an INFO names: match, stopwatch, weapon, right and left fencer with their scores.
QString Bout(const CyranoRecord& r) {
    return QStringList{Field(r, H::Match), Field(r, H::Stopwatch), Field(r, H::Weapon),
                       Field(r.RightFencer, F::Id) + ' ' + Field(r.RightFencer, F::Score),
                       Field(r.LeftFencer, F::Id) + ' ' + Field(r.LeftFencer, F::Score)}
        .join(',');
}

const QByteArray kSingleBoutDisp =
    "|EFP1|DISP|5|EVT1|3|T16|12|1|11:00|2:05|I|S|L|H|R17|SMITH John|USA|%|"
    "201|DOE Jane|FRA|4|U|1|1|0|0|0|N|%|202|ROE Ann|GER|3|U|0|0|0|0|0|N|%|";

// Under the Cyrano protocol one DISP sets a single bout up in many steps (clock, scores,
// priority, cards, weapon); the server hears the bout once, with every value of the DISP.
TEST_F(FencingTimeProgramTest, ADispOfASingleBoutIsAnsweredByOneInfoOfTheWholeBout) {
    Start(true);
    server.Send(kSingleBoutDisp);
    const auto taken = [&] {
        const auto s = Saved();
        return s && s->Record.TimeLeftMs == 125000 && s->Record.Weapon == Weapon::Sabre;
    };
    ASSERT_TRUE(server.WaitFor([&] { return taken() && !Records(server, "INFO", 0).empty(); })) << Texts(server, 0);
    // No second INFO follows.
    server.Listen(2000);
    const std::vector<CyranoRecord> infos = Records(server, "INFO", 0);
    ASSERT_EQ(infos.size(), 1u) << Texts(server, 0);
    EXPECT_EQ(Bout(infos[0]), "12,2:05,S,201 4,202 3");
    EXPECT_EQ(Field(infos[0], H::Priority), "L");
}

// A FencingTime service that answers the event request the DISP brings with `reply`; the
// program's INFOs from the reply on.
class ImportProgramTest : public FencingTimeProgramTest {
protected:
    std::vector<CyranoRecord> InfosAfterReply(const QByteArray& reply, const std::function<bool()>& imported) {
        QTcpServer service;
        if (!service.listen(QHostAddress::LocalHost, 50712)) return {};
        Start(false);
        server.Send(PoolOfThree(2));
        QTcpSocket* peer = nullptr;
        QByteArray request;
        const bool asked = Pump([&] {
            if (!peer && service.hasPendingConnections()) peer = service.nextPendingConnection();
            if (peer) request += peer->readAll();
            return request.contains("\r\n\r\n");
        });
        EXPECT_TRUE(asked);
        if (!asked) return {};
        const std::size_t from = server.received.size();
        peer->write(reply);
        peer->flush();
        EXPECT_TRUE(Pump([&] { return imported() && !Records(server, "INFO", from).empty(); })) << Texts(server, from);
        // No second INFO follows.
        Pump([] { return false; }, 2000);
        from_ = from;
        return Records(server, "INFO", from);
    }
    std::size_t from_ = 0;
};

// The reply's HTTP header, then one block of `fixture` from `blockLine` on.
QByteArray ReplyOfOneBlock(const char* fixture, const QByteArray& blockLine) {
    const QByteArray all = FixtureBytes(fixture);
    const qsizetype body = all.indexOf("\r\n\r\n") + 4;
    return all.left(body) + all.mid(all.indexOf("\r\n" + blockLine + "\r\n") + 2);
}

// The import of a FencingTime pool (bouts 2 and 3 still to fence, in sabre) or DE bout puts
// it on the strip in many steps; the server hears the bout on the strip once, when it is set up.
TEST_F(ImportProgramTest, AFencingTimeImportIsAnsweredByOneInfoOfTheBoutOnTheStrip) {
    struct Case {
        QByteArray reply;
        CompetitionMode mode;
        QString bout;
    };
    const Case cases[] = {
        {FixtureBytes("reply_pool.txt"), CompetitionMode::Pool, "2,3:00,S,F3 0,F1 0"},
        // The bout goes on at 7-4: no score of 5 that would start the half-time break of its format.
        {ReplyOfOneBlock("reply_pool_de.txt", "DE").replace("LeftBoutData\r\n5\r\n", "LeftBoutData\r\n4\r\n"),
         CompetitionMode::DirectElimination, "3,3:00,F,F5 7,F6 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        const std::vector<CyranoRecord> infos = InfosAfterReply(c.reply, [&] {
            const auto s = Saved();
            return s && s->Record.CompetitionMode == c.mode && s->Record.AssignmentLoaded;
        });
        ASSERT_EQ(infos.size(), 1u) << Texts(server, from_);
        EXPECT_EQ(Bout(infos[0]), c.bout);
        program.kill();
        program.waitForFinished(5000);
    }
}

// Right after a FencingTime pool import the first INFO names the bout the strip shows (match 2,
// fencer 3 against fencer 1, in sabre), not the last bout the import read or the weapon before.
TEST_F(ImportProgramTest, TheFirstInfoAfterAPoolImportNamesTheBoutOnTheStrip) {
    const std::vector<CyranoRecord> infos = InfosAfterReply(FixtureBytes("reply_pool.txt"), [&] {
        const auto s = Saved();
        return s && s->Record.CompetitionMode == CompetitionMode::Pool && s->Record.AssignmentLoaded;
    });
    ASSERT_FALSE(infos.empty()) << Texts(server, from_);
    const CyranoRecord& first = infos.front();
    EXPECT_EQ(Field(first, H::Match), "2");
    EXPECT_EQ(Field(first.RightFencer, F::Name), "O\"NEIL Sean");
    EXPECT_EQ(Field(first.LeftFencer, F::Name), "SMITH John");
    EXPECT_EQ(Field(first, H::Weapon), "S");
}

// A walked pool whose server marks its matches "W". After a bout's end the strip steps the
// server to its next bout (here the server is slow to answer): the next bout on the board and
// its touches are reported with the bout's own state, never the server's "W".
TEST_F(FencingTimeProgramTest, ABoutFencedWhileTheServerIsSteppedReportsItsOwnState) {
    allowRemotes = true;
    Start(false);
    ASSERT_NO_FATAL_FAILURE(TakeUpThePoolOfThree("W"));
    StripRemote remote;
    std::size_t before = 0;
    ASSERT_NO_FATAL_FAILURE(FenceTheBoutToItsEnd(server, remote, before));
    ASSERT_TRUE(server.WaitFor([&] { return server.Count("NEXT", before) >= 1; })) << Texts(server, before);
    remote.CloseTheSheet();
    ASSERT_TRUE(remote.TouchLeft());
    // The INFOs of the next bout and of its touch.
    QStringList states;
    ASSERT_TRUE(server.WaitFor([&] {
        states = FieldOf(server, "INFO", kState, before);
        states.removeAll("E");
        return states.size() >= 2;
    })) << Texts(server, before);
    EXPECT_EQ(states.count("H"), states.size()) << Texts(server, before);
}

}  // namespace
}  // namespace kaq::link::test
