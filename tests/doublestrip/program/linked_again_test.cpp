// Two strips finding each other again (master_and_partner.h): a strip gone without a word, a strip
// that hangs a while, a master started anew, and a strip that names itself the master of a result
// kept.
#include <signal.h>

#include <QThread>
#include <algorithm>

#include "doublestrip/link_seams.h"
#include "master_and_partner.h"
#include "support/port_probe.h"

namespace kaq::doublestrip {
namespace {

// The partner vanishes while it fences 3-4 of the master's pool, or the master while the partner
// fences, without a word: its connection is reset while the network is down, so the other strip
// hears nothing. The other strip notices within seconds all the same and says so; the master takes
// 3-4 back. The partner fences 3-4 to its end and offers itself, and the master links to it by
// itself (nobody presses Do it!) and takes the result once.
struct VanishedCase {
    const char* what;
    bool partnerVanishes;  // else the master
};

void PrintTo(const VanishedCase& c, std::ostream* os) {
    *os << c.what;
}

class VanishedStrip : public OneSharedCompetition, public ::testing::WithParamInterface<VanishedCase> {
protected:
    VanishedStrip() : OneSharedCompetition(Shared::Pool) {}
    // With the loopback down, the vanishing strip's end of the link is reset (its reset goes
    // nowhere), and the loopback comes up again.
    static bool ResetUnheard(bool partnersEnd) {
        const QString ip = QStandardPaths::findExecutable("ip");
        const QString ss = QStandardPaths::findExecutable("ss");
        const auto run = [](const QString& program, const QStringList& args) {
            QProcess p;
            p.start(program, args);
            return p.waitForFinished(test::kPatienceMs) && p.exitCode() == 0;
        };
        const QString end = partnersEnd ? "( sport = :50110 )" : "( dport = :50110 )";
        const bool down = run(ip, {"link", "set", "lo", "down"});
        const bool reset = down && run(ss, {"-K", "state", "established", end});
        const bool up = run(ip, {"link", "set", "lo", "up"});
        return down && reset && up;
    }
};

TEST_P(VanishedStrip, TheOtherTakesItsBoutBackAndTheResultGoesOnceWhenTheyFindEachOtherAgain) {
    ASSERT_NO_FATAL_FAILURE(ShareTheCompetition());
    ASSERT_NO_FATAL_FAILURE(ScoreRight(partner_, 0, 2));
    Strip& other = GetParam().partnerVanishes ? master_ : partner_;
    if (!ResetUnheard(GetParam().partnerVanishes)) GTEST_SKIP() << "this network cannot be cut here";
    EXPECT_FALSE(AwaitWindow(other, "^Double Strip$").isEmpty())
        << "the other strip did not notice the vanished one gone; it shows " << Shown(other).toStdString();
    if (GetParam().partnerVanishes) {
        // The master took 3-4 back meanwhile, its hand-out kept for the partner's result.
        ASSERT_TRUE(Until([&] {
            const auto saved = master_.Status();
            return saved && !saved->Record.DoubleStripKept.isEmpty();
        })) << "the hand-out the link lost is not kept";
        EXPECT_EQ(master_.Status()->Pool.PoolBoutOrder[1][0], 3) << "3-4 is not open on the master";
    }

    ASSERT_NO_FATAL_FAILURE(FenceToNil(partner_, TouchLimit(), 2));
    ASSERT_NO_FATAL_FAILURE(MakeFinalOnThePartner());
    ExpectTheResultTakenOnceAndTheNextBoutOut(TouchLimit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Vanishes, VanishedStrip,
                         ::testing::Values(VanishedCase{"ThePartner", true}, VanishedCase{"TheMaster", false}),
                         [](const auto& info) { return std::string(info.param.what); });

// A strip that hangs for longer than the link waits to notice a vanished peer (its program stopped,
// its system answering) loses nothing: the link stays (the partner goes on saying whom it serves),
// and the partner's result, fenced once both run again, is taken once over it.
class HungStrip : public OneSharedCompetition, public ::testing::WithParamInterface<VanishedCase> {
protected:
    HungStrip() : OneSharedCompetition(Shared::Pool) {}
};

TEST_P(HungStrip, LosesNothingOfTheLink) {
    ASSERT_NO_FATAL_FAILURE(ShareTheCompetition());
    ASSERT_NO_FATAL_FAILURE(ScoreRight(partner_, 0, 2));
    Strip& hung = GetParam().partnerVanishes ? partner_ : master_;
    const auto pid = static_cast<pid_t>(hung.process.processId());
    Heard("");
    heard_.clear();
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    // The hang lasts well past the time the link gives a peer that vanished (the system counts it in
    // whole seconds, three at least).
    QThread::msleep(
        static_cast<unsigned long>(2 * std::max<std::int64_t>(test::ProtocolMs(Connection::kPeerGoneMs), 3000)));
    ASSERT_EQ(::kill(pid, SIGCONT), 0);
    // The partner's second beacon after the hang (the first may have been sent as it began).
    QList<QByteArray> partners;
    ASSERT_TRUE(Until([&] {
        Heard("");
        for (const QByteArray& d : std::exchange(heard_, {}))
            if (d.startsWith("%% DS:") || d.startsWith("%% A2 ")) partners << d;
        return partners.size() >= 2;
    }));
    EXPECT_EQ(partners.last(), "%% DS:A1") << "the link did not last the hang";
    ASSERT_NO_FATAL_FAILURE(FenceToNil(partner_, TouchLimit(), 2));
    ASSERT_NO_FATAL_FAILURE(MakeFinalOnThePartner());
    ExpectTheResultTakenOnceAndTheNextBoutOut(TouchLimit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Hangs, HungStrip,
                         ::testing::Values(VanishedCase{"ThePartner", true}, VanishedCase{"TheMaster", false}),
                         [](const auto& info) { return std::string(info.param.what); });

// A connection from another host that says nothing but an earlier version's sign of life does not
// hold the partner: within seconds A2 listens again beside it, offering itself all along, and A1's
// Do it! links to it and hands out its bout.
class SilentConnection : public OneSharedCompetition {
protected:
    SilentConnection() : OneSharedCompetition(Shared::Pool) {}
};

TEST_F(SilentConnection, HoldsNoPartner) {
    ASSERT_NO_FATAL_FAILURE(SaveMastersCompetition());
    partner_.Start(display_);
    ASSERT_TRUE(Until([&] { return Heard("%% A2 DSAvail"); })) << "A2 does not offer itself";
    test::ScriptedMaster stranger;
    ASSERT_TRUE(Until([&] { return stranger.Connect(50110, QHostAddress("127.0.0.2")); }));
    stranger.Send("|KAQDS|DSAlive|X9|");
    ASSERT_TRUE(Until([&] { return !test::ListeningOn(50110); })) << "A2 did not take the connection";
    ASSERT_TRUE(Until([&] { return test::ListeningOn(50110); })) << "the silent connection holds A2";
    heard_.clear();
    ASSERT_TRUE(Until([&] { return Heard("%% A2 DSAvail"); })) << "A2 does not offer itself beside it";
    master_.Start(display_);
    ASSERT_NO_FATAL_FAILURE(LinkMaster(MastersSheet(), MastersDone()));
    EXPECT_TRUE(Until([&] { return PartnerHolds(FirstHandOut()); })) << "A1's bout did not go to A2";
    EXPECT_FALSE(stranger.Received().contains("KAQDS")) << stranger.Received().toStdString();
}

// The partner keeps the result of a bout M1 left (KeepTheResultOfABoutM1Left).
class ResultKeptForM1 : public MasterAndPartner {
protected:
    // `stranger` links to A2 from `host`, names itself `master`, and is sent no result.
    void LinksAndIsSentNothing(test::ScriptedMaster& stranger, const char* host, const QString& master) {
        ASSERT_TRUE(Until([&] { return stranger.Connect(50110, QHostAddress(host)); })) << "A2 takes no link";
        stranger.Send(("|KAQDS|DSMaster|" + master + "|A2||0|-|").toLatin1());
        EXPECT_FALSE(test::HappensWithin([&] { return stranger.Received().contains("|KAQDS|DSDone|"); }, 3000))
            << master.toStdString() << " from " << host << " was sent " << stranger.Received().toStdString();
    }
    // M1 links again from its own host and names itself: it is sent the result, and its
    // acknowledgement ends it.
    void M1TakesItsResult() {
        test::ScriptedMaster m1;
        ASSERT_TRUE(Until([&] { return m1.Connect(); })) << "M1 cannot link to A2 again";
        m1.Send("|KAQDS|DSMaster|M1|A2||0|-|");
        ASSERT_TRUE(Until([&] { return m1.Received().contains("|KAQDS|DSDone|"); })) << "M1 was not sent its result";
        // The result comes first on the link, whatever the partner says of itself beside it.
        EXPECT_TRUE(m1.Received().startsWith("|KAQDS|DSDone|")) << m1.Received().toStdString();
        m1.Send("|KAQDS|DSAck|DSDone|0.5|");
        EXPECT_TRUE(Until([&] { return !Keeps(partner_, "0.5"); })) << "M1's acknowledgement did not end the result";
    }
};

// A strip on another host (127.0.0.2) names itself M1, whose name is in every beacon: it is sent
// nothing, and its acknowledgement of the result's token ends nothing.
TEST_F(ResultKeptForM1, AStripNamingItselfM1FromAnotherHostIsSentNothing) {
    ASSERT_NO_FATAL_FAILURE(KeepTheResultOfABoutM1Left());
    test::ScriptedMaster stranger;
    ASSERT_NO_FATAL_FAILURE(LinksAndIsSentNothing(stranger, "127.0.0.2", "M1"));
    stranger.Send("|KAQDS|DSAck|DSDone|0.5|");
    EXPECT_FALSE(test::HappensWithin([&] { return !Keeps(partner_, "0.5"); }, 3000))
        << "its acknowledgement ended the result kept for M1";
    stranger.Close();
    ASSERT_NO_FATAL_FAILURE(M1TakesItsResult());
}

// M1 links again just as a stranger's link ends, before the partner, busy, has heard that end:
// the partner listened beside the stranger's link, so M1's connection waits to be taken; hearing
// the stranger gone must not close the listener under it.
TEST_F(ResultKeptForM1, AMasterLinkingAsAStrangersLinkEndsIsTaken) {
    ASSERT_NO_FATAL_FAILURE(KeepTheResultOfABoutM1Left());
    test::ScriptedMaster stranger;
    ASSERT_NO_FATAL_FAILURE(LinksAndIsSentNothing(stranger, "127.0.0.3", "M9"));
    const auto pid = static_cast<pid_t>(partner_.process.processId());
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    stranger.Close();
    test::ScriptedMaster m1;
    const bool connected = m1.Connect();
    ASSERT_EQ(::kill(pid, SIGCONT), 0);
    ASSERT_TRUE(connected) << "A2 did not listen beside the stranger's link";
    m1.Send("|KAQDS|DSMaster|M1|A2||0|-|");
    EXPECT_TRUE(Until([&] { return m1.Received().contains("|KAQDS|DSDone|") || m1.Closed(); }));
    EXPECT_TRUE(m1.Received().contains("|KAQDS|DSDone|"))
        << "M1 was not sent its result; its link " << (m1.Closed() ? "was closed" : "stayed open");
}

// A stranger links to the partner between M1's lost link and its return, and stays linked: it is
// sent no result, and M1, linking again meanwhile, is taken and sent the result first.
TEST_F(ResultKeptForM1, AStrangerLinkedMeanwhileKeepsNeitherTheResultNorM1Out) {
    ASSERT_NO_FATAL_FAILURE(KeepTheResultOfABoutM1Left());
    test::ScriptedMaster stranger;
    ASSERT_NO_FATAL_FAILURE(LinksAndIsSentNothing(stranger, "127.0.0.3", "M9"));
    ASSERT_NO_FATAL_FAILURE(M1TakesItsResult());
    EXPECT_FALSE(stranger.Received().contains("|KAQDS|DSDone|")) << stranger.Received().toStdString();
}

}  // namespace
}  // namespace kaq::doublestrip
