// Two strips finding each other again (master_and_partner.h): a partner that falls silent without
// a word, a master started anew, and a strip that names itself the master of a result kept.
#include <signal.h>

#include "master_and_partner.h"

namespace kaq::doublestrip {
namespace {

// The partner hangs while it fences 3-4 of the master's pool, or the master while the partner
// fences: the link neither closes nor answers. The other strip notices within seconds and says so;
// the master takes 3-4 back. The strip resumed finds its link gone; the partner fences 3-4 to its
// end and offers itself, and the master links to it by itself (nobody presses Do it!) and takes the
// result once.
struct SilentCase {
    const char* what;
    bool partnerHangs;  // else the master
};

void PrintTo(const SilentCase& c, std::ostream* os) {
    *os << c.what;
}

class SilentStrip : public OneSharedCompetition, public ::testing::WithParamInterface<SilentCase> {
protected:
    SilentStrip() : OneSharedCompetition(Shared::Pool) {}
};

TEST_P(SilentStrip, TheOtherTakesItsBoutBackAndTheResultGoesOnceWhenTheyFindEachOtherAgain) {
    ASSERT_NO_FATAL_FAILURE(ShareTheCompetition());
    ASSERT_NO_FATAL_FAILURE(ScoreRight(partner_, 0, 2));
    Strip& silent = GetParam().partnerHangs ? partner_ : master_;
    Strip& other = GetParam().partnerHangs ? master_ : partner_;
    const auto pid = static_cast<pid_t>(silent.process.processId());
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    EXPECT_FALSE(AwaitWindow(other, "^Double Strip$").isEmpty())
        << "the other strip did not notice the silent one gone; it shows " << Shown(other).toStdString();
    ASSERT_EQ(::kill(pid, SIGCONT), 0);
    if (GetParam().partnerHangs) {
        // The master took 3-4 back meanwhile, its hand-out kept for the partner's result.
        const auto saved = master_.Status();
        ASSERT_TRUE(saved.has_value());
        EXPECT_EQ(saved->Pool.PoolBoutOrder[1][0], 3) << "3-4 is not open on the master";
        EXPECT_FALSE(saved->Record.DoubleStripKept.isEmpty()) << "the hand-out the link lost is not kept";
    }

    ASSERT_NO_FATAL_FAILURE(FenceToNil(partner_, TouchLimit(), 2));
    ASSERT_NO_FATAL_FAILURE(MakeFinalOnThePartner());
    ExpectTheResultTakenOnceAndTheNextBoutOut(TouchLimit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Hangs, SilentStrip,
                         ::testing::Values(SilentCase{"ThePartner", true}, SilentCase{"TheMaster", false}),
                         [](const auto& info) { return std::string(info.param.what); });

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
        EXPECT_TRUE(m1.Said().startsWith("|KAQDS|DSDone|")) << m1.Received().toStdString();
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
