#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <tuple>
#include <vector>

#include "core/soft_timer.h"
#include "doublestrip/double_strip_window.h"
#include "doublestrip/kept_for_master.h"
#include "doublestrip/kept_result_window.h"
#include "doublestrip/link_controller.h"
#include "link_fakes.h"
#include "support/fake_ms_clock.h"

namespace kaq::doublestrip {
namespace {

using test::FakeConnection;
using test::FakePresence;
using test::FakeSide;
using test::PoolOnFirstBout;

// A pool of five (order 1-2, 3-4, 5-1, 2-3, 4-5) on its first bout.
void PoolOfFive(FakeSide& side) {
    PoolOnFirstBout(side, {{1, 2}, {3, 4}, {5, 1}, {2, 3}, {4, 5}});
}

// `strip`, a master using a double strip chosen automatically, hears A2 offer itself from
// 127.0.0.2 and links to it.
void LinkToA2(test::LinkOverFakes& strip) {
    strip.link.Load({true, "50110", true, true});
    strip.presence.events->DatagramArrived("%% A2 DSAvail", "127.0.0.2");
    strip.link.DoIt();
    strip.connection.Connect();
}

class DoubleStripLink : public ::testing::Test, protected test::LinkOverFakes {
protected:
    kaq::test::FakeMsClock clock{1000};

    void Hear(const QByteArray& datagram, const QString& from = "127.0.0.2") {
        presence.events->DatagramArrived(datagram, from);
    }
    void Advance(std::int64_t ms) {
        clock.Advance(ms);
        SoftTimer::ServeDue();
    }
    // A master in a pool of five linked to partner A2.
    void LinkedMaster() {
        PoolOfFive(side);
        link.Load({true, "50110", true, true});
        Hear("%% A2 DSAvail");
        ASSERT_EQ(link.CurrentChoices().Partner, "A2");
        ASSERT_TRUE(link.DoItAllowed());
        link.DoIt();
        ASSERT_EQ(connection.connectedTo, "127.0.0.2:50110");
        connection.Connect();
    }
    test::Recorded<QString> LastSentFields() const { return test::FieldsOf(connection.sent.last()); }
    // The partner's result of the bout out, its fencers named as they went.
    QString Done(const QString& token, int rightScore = 5, int leftScore = 2, const QString& master = "A1") {
        const FencerRecord right = side.Fencer(link.State().RightPosition);
        const FencerRecord left = side.Fencer(link.State().LeftPosition);
        return BuildDSDoneMessage(
            {"A2",
             master,
             2,
             {right.DisplayName, right.LastName, "", "", rightScore, false, false, rightScore > leftScore},
             {left.DisplayName, left.LastName, "", "", leftScore, false, false, leftScore > rightScore},
             token});
    }
    // The same from a partner that reads its master's answer: it names itself after the result.
    QString DoneReadingMore(const QString& token, int rightScore = 5, int leftScore = 2) {
        return Done(token, rightScore, leftScore) + BuildDSPartnerMessage({"A2", token});
    }
};

TEST_F(DoubleStripLink, FirstStartOffersTheStripOnTheDefaultPort) {
    link.Load({});
    EXPECT_TRUE(link.State().Available);
    EXPECT_EQ(connection.listenPort, 50110);
    EXPECT_EQ(presence.port, 50110);
    EXPECT_EQ(link.CurrentLamp(), Lamp::Yellow);
    EXPECT_EQ(link.Defaults(), (DSDefaults{false, "50110", false, true}));
}

TEST_F(DoubleStripLink, SavedMasterChoicesNeitherListenNorOffer) {
    link.Load({true, "50113", true, false});
    EXPECT_FALSE(link.State().Available);
    EXPECT_EQ(connection.state, Connection::State::Closed);
    EXPECT_EQ(presence.port, 50113);
    EXPECT_EQ(link.Defaults(), (DSDefaults{true, "50113", true, false}));
}

// The port is held by another socket of the machine at start-up: the strip is not offered while
// it cannot listen, and tries again each second until it can; a strip that no longer may offer
// itself stops trying.
TEST_F(DoubleStripLink, APortHeldElsewhereIsTriedAgainUntilTheStripListens) {
    connection.listenRefusals = 2;
    link.Load({});
    EXPECT_FALSE(link.State().Available);
    EXPECT_EQ(link.CurrentLamp(), Lamp::Black);
    Advance(999);
    EXPECT_EQ(connection.listenTries, 1);
    Advance(1);
    EXPECT_EQ(connection.listenTries, 2);
    EXPECT_FALSE(link.State().Available);
    Advance(1000);
    EXPECT_EQ(connection.listenTries, 3);
    EXPECT_TRUE(link.State().Available);
    EXPECT_EQ(connection.state, Connection::State::Listening);
    EXPECT_EQ(link.CurrentLamp(), Lamp::Yellow);
    Advance(7000);
    EXPECT_EQ(connection.listenTries, 3) << "a listening strip tries nothing more";
    Advance(1000);
    EXPECT_EQ(presence.broadcasts.last(), "%% A1 DSAvail");

    // A strip that may no longer offer itself tries nothing more.
    struct StopsOffering {
        const char* how;
        std::function<void(LinkController&, FakeSide&)> act;
    };
    const StopsOffering cases[] = {
        {"master only", [](LinkController& l, FakeSide&) { l.SetMasterOnly(true); }},
        {"tournament link",
         [](LinkController& l, FakeSide& s) {
             s.linkOn = true;
             l.Withdraw();
         }},
        {"shut down", [](LinkController& l, FakeSide&) { l.Shutdown(); }},
    };
    for (const StopsOffering& c : cases) {
        FakeConnection held;
        FakePresence quiet;
        FakeSide strip;
        LinkController other{strip, held, quiet, {}};
        held.listenRefusals = 100;
        other.Load({});
        ASSERT_EQ(held.listenTries, 1) << c.how;
        c.act(other, strip);
        Advance(5000);
        EXPECT_EQ(held.listenTries, 1) << c.how;
        EXPECT_FALSE(other.State().Available) << c.how;
    }
}

TEST_F(DoubleStripLink, NoOfferDuringACompetitionOrWithATournamentLink) {
    side.mode = CompetitionMode::Pool;
    link.Load({});
    EXPECT_EQ(connection.state, Connection::State::Closed);
    side.mode = CompetitionMode::SingleBout;
    side.linkOn = true;
    link.StartListener();
    EXPECT_EQ(connection.state, Connection::State::Closed);
    side.linkOn = false;
    link.StartListener();
    EXPECT_EQ(connection.state, Connection::State::Listening);
    // A competition begun here while the strip listens is its own: the next beacon no longer
    // offers the strip, though no master has tried to connect, and none that tries is taken.
    side.mode = CompetitionMode::Pool;
    link.StartListener();
    Advance(10000);
    EXPECT_EQ(presence.broadcasts.last(), "%% A1 DSNotAvail");
    EXPECT_FALSE(link.State().Available);
    EXPECT_EQ(connection.state, Connection::State::Closed);
    EXPECT_FALSE(connection.Request());
    EXPECT_FALSE(link.State().Serving);
    // Back in single bouts, it is offered again.
    side.mode = CompetitionMode::SingleBout;
    link.StartListener();
    EXPECT_TRUE(connection.Request());
}

// A tournament link turned on: the strip is no longer offered (its socket closed, the beacon
// says so); back to Local, it is offered again.
TEST_F(DoubleStripLink, AWithdrawnStripStopsOfferingItselfUntilOfferedAgain) {
    link.Load({});
    ASSERT_EQ(connection.state, Connection::State::Listening);
    side.linkOn = true;
    link.Withdraw();
    EXPECT_FALSE(link.State().Available);
    EXPECT_EQ(connection.state, Connection::State::Closed);
    EXPECT_EQ(link.CurrentLamp(), Lamp::Black);
    Advance(10000);
    EXPECT_EQ(presence.broadcasts.last(), "%% A1 DSNotAvail");
    // Clear All with the tournament link still on does not offer a strip that is not listening.
    link.ClearAll();
    EXPECT_FALSE(link.State().Available);
    Advance(10000);
    EXPECT_EQ(presence.broadcasts.last(), "%% A1 DSNotAvail");
    side.linkOn = false;
    link.StartListener();
    EXPECT_TRUE(link.State().Available);
    EXPECT_EQ(connection.state, Connection::State::Listening);
}

TEST_F(DoubleStripLink, BeaconEveryTenSecondsInTheFormOfTheStrip) {
    link.Load({});
    Advance(9999);
    EXPECT_TRUE(presence.broadcasts.isEmpty());
    Advance(1);
    Advance(10000);
    EXPECT_EQ(presence.broadcasts, QList<QByteArray>({"%% A1 DSAvail", "%% A1 DSAvail"}));
    link.SetMasterOnly(true);
    Advance(10000);
    EXPECT_EQ(presence.broadcasts.last(), "%% A1 DSNotAvail");
}

TEST_F(DoubleStripLink, PresenceListsOthersChoosesTheNearestAndForgetsTheSilent) {
    side.name = "5";
    link.Load({true, "50110", true, true});
    Hear("%% 5 DSAvail", "127.0.0.1");  // its own broadcast
    Hear("%% 8 DSAvail");
    Hear("%% 3 DSAvail", "127.0.0.3");
    Hear("%% DS:1");
    Hear("garbage");
    EXPECT_EQ(link.Strips().Listed(), QStringList({kNoPartner, "3", "8"}));
    EXPECT_EQ(link.CurrentChoices().Partner, "3");
    Advance(25000);
    Hear("%% 8 DSAvail");
    Advance(10000);  // 3 is silent for over 30 s
    EXPECT_EQ(link.Strips().Listed(), QStringList({kNoPartner, "8"}));
    EXPECT_EQ(link.CurrentChoices().Partner, kNoPartner);
    Hear("%% 8 DSNotAvail");
    EXPECT_EQ(link.Strips().Listed(), QStringList({kNoPartner}));
}

TEST_F(DoubleStripLink, DoItRule) {
    struct Case {
        bool use;
        bool pick;
        CompetitionMode mode;
        bool allowed;
    };
    const Case cases[] = {
        {true, true, CompetitionMode::Pool, true},        {true, true, CompetitionMode::DirectElimination, true},
        {true, true, CompetitionMode::SingleBout, false}, {true, true, CompetitionMode::Team, false},
        {false, true, CompetitionMode::Pool, false},      {true, false, CompetitionMode::Pool, false},
    };
    link.Load({true, "50110", true, false});
    Hear("%% B1 DSAvail");
    for (const Case& c : cases) {
        side.mode = c.mode;
        link.SetUseDoubleStrip(c.use);
        link.SelectPartner(c.pick ? "B1" : kNoPartner);
        EXPECT_EQ(link.DoItAllowed(), c.allowed) << c.use << c.pick << static_cast<int>(c.mode);
    }
}

TEST_F(DoubleStripLink, ConnectingHandsOutTheFirstPoolBoutWithAFreshToken) {
    LinkedMaster();
    EXPECT_TRUE(link.State().LinkActive);
    EXPECT_EQ(link.State().PartnerStrip, "A2");
    EXPECT_EQ(link.CurrentLamp(), Lamp::Green);
    ASSERT_EQ(connection.sent.size(), 1);
    const test::Recorded<QString> f = LastSentFields();
    ASSERT_EQ(f.size(), 25);
    EXPECT_EQ(f.mid(1, 6), QStringList({"DSToDo", "A1", "A2", "epee", "2", "RtFencerID"}));
    EXPECT_EQ(f[7], "F3");
    EXPECT_EQ(f[16], "F4");
    EXPECT_EQ(f[24], link.State().Token);
    EXPECT_EQ(link.State().BoutText, "F3 VS F4");
    EXPECT_EQ(link.State().BoutNumber, 2);
    EXPECT_EQ(side.log, QStringList({"BoutHandedOut", "KeepStatus"})) << "the hand-out is not in the status";
}

// A master names itself with each bout it hands out, and says where the bout lies on it (the pool's
// row; no tableau), right after the hand-out in the same write, where a partner reading only the
// four kinds discards it; with nothing to hand out it sends nothing.
TEST_F(DoubleStripLink, AMasterNamesItselfAfterEachHandOutInTheSameWrite) {
    LinkedMaster();
    const QString first = link.State().Token;
    ASSERT_EQ(connection.writes.size(), 1);
    EXPECT_EQ(connection.writes[0], connection.sent[0] + BuildDSMasterMessage({"A1", "A2", "", 2, first}));
    side.pool.Order[1][0] = side.pool.Order[1][1] = -1;
    connection.Arrive(Done(first));
    ASSERT_EQ(connection.writes.size(), 2);
    EXPECT_EQ(connection.writes[1], connection.sent[1] + BuildDSMasterMessage({"A1", "A2", "", 5, link.State().Token}));
    EXPECT_EQ(test::FieldsOf(connection.sent[1]).value(24), link.State().Token);

    test::LinkOverFakes idle;
    PoolOnFirstBout(idle.side, {{1, 2}, {2, 1}});
    idle.link.Load({true, "50110", true, true});
    idle.presence.events->DatagramArrived("%% A2 DSAvail", "127.0.0.2");
    idle.link.DoIt();
    idle.connection.Connect();
    EXPECT_TRUE(idle.connection.writes.isEmpty()) << idle.connection.writes.join('\n').toStdString();
}

// A partner hears that its result was taken only once it has shown that it reads such an answer
// (it names itself after its result, or an earlier version said it was there); a partner that
// reads only the four kinds takes the next hand-out as the answer, and would take anything more
// for the start of that hand-out.
TEST_F(DoubleStripLink, OnlyAPartnerThatReadsMoreHearsThatItsResultWasTaken) {
    const struct {
        const char* partner;
        QString before;         // what it said first
        bool namesItself;       // it names itself after its result, in the same write
        bool namesItselfLater;  // the same, in a read of its own
        bool hearsAnswer;
    } cases[] = {
        {"of the four kinds only", "", false, false, false},
        {"naming itself after its result", "", true, false, true},
        {"naming itself in a read of its own", "", false, true, true},
        {"of an earlier version", "|KAQDS|DSAlive|A2|", false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.partner);
        test::LinkOverFakes strip;
        PoolOfFive(strip.side);
        LinkToA2(strip);
        if (!c.before.isEmpty()) strip.connection.Arrive(c.before);
        const QString token = strip.link.State().Token;
        strip.side.pool.Order[1][0] = strip.side.pool.Order[1][1] = -1;
        const FencerRecord right = strip.side.Fencer(3), left = strip.side.Fencer(4);
        const QString done = BuildDSDoneMessage({"A2",
                                                 "A1",
                                                 2,
                                                 {right.DisplayName, right.LastName, "", "", 5, false, false, true},
                                                 {left.DisplayName, left.LastName, "", "", 2, false, false, false},
                                                 token});
        const QString naming = BuildDSPartnerMessage({"A2", token});
        strip.connection.Arrive(c.namesItself ? done + naming : done);
        if (c.namesItselfLater) strip.connection.Arrive(naming);
        ASSERT_EQ(strip.side.recorded.size(), 1U);
        const QString ack = BuildDSAckMessage("DSDone", token);
        EXPECT_EQ(strip.connection.sent.contains(ack), c.hearsAnswer) << strip.connection.sent.join('\n').toStdString();
        // The answer goes before the next hand-out whenever the partner named itself with its result.
        if (c.namesItself || !c.before.isEmpty()) {
            EXPECT_EQ(strip.connection.sent.value(1), ack);
        }
        EXPECT_EQ(strip.connection.sent.filter("|DSToDo|").size(), 2) << "the next bout did not go out";
    }
}

TEST_F(DoubleStripLink, AResultIsRecordedOnceAndTheNextBoutGoesOut) {
    LinkedMaster();
    const QString first = link.State().Token;
    side.pool.Order[1][0] = side.pool.Order[1][1] = -1;  // the pool marks the row fenced
    connection.Arrive(DoneReadingMore(first));
    ASSERT_EQ(side.recorded.size(), 1U);
    const PartnerResult& r = side.recorded[0];
    EXPECT_EQ(r.Bout, 2);
    EXPECT_EQ(r.Right, 3);
    EXPECT_EQ(r.Left, 4);
    EXPECT_EQ(r.Done.Right.Score, 5);
    EXPECT_EQ(r.Done.Left.Score, 2);
    // The partner hears that its result was taken, then gets its next bout.
    ASSERT_EQ(connection.sent.size(), 3);
    EXPECT_EQ(connection.sent[1], BuildDSAckMessage("DSDone", first));
    EXPECT_NE(link.State().Token, first);
    EXPECT_EQ(LastSentFields()[24], link.State().Token);

    EXPECT_FALSE(side.recorded[0].MasterWaiting);
    link.SetMasterWaits(true);
    side.resumes = true;
    connection.Arrive(Done(link.State().Token, 5, 0));
    ASSERT_EQ(side.recorded.size(), 2U);
    EXPECT_TRUE(side.recorded[1].MasterWaiting);
    EXPECT_FALSE(link.State().MasterWaits);  // the result gave the master its bout back

    connection.Arrive(Done(first));                           // the first result again
    connection.Arrive(Done(link.State().Token, 5, 2, "B9"));  // addressed to another strip
    connection.Arrive(Done("0.123"));                         // a token never handed out
    EXPECT_EQ(side.recorded.size(), 2U);
    EXPECT_EQ(connection.sent.size(), 5);
}

// A result with the right token is taken only when a bout of 5 touches between the two fencers
// handed out (3 against 4) could end so; anything else is refused with a notice and the bout stays
// out, its token still good for the real result.
TEST_F(DoubleStripLink, AnImpossibleResultIsRefusedAndTheBoutStaysOut) {
    struct Case {
        const char* what;
        ResultSide right;
        ResultSide left;
        const char* fault;  // what the notice gives as the reason; empty: the result is taken
    };
    const ResultSide f3{"F3", "LAST3", "", "", 5, false, false, true};
    const ResultSide f4{"F4", "LAST4", "", "", 2, false, false, false};
    const auto with = [](ResultSide s, int score, bool won) {
        s.Score = score;
        s.Won = won;
        return s;
    };
    const auto named = [](ResultSide s, const QString& display, const QString& last) {
        s.DisplayName = display;
        s.LastName = last;
        return s;
    };
    ResultSide f4Withdrawn = with(f4, 4, false);
    f4Withdrawn.Withdrawn = true;
    ResultSide f4BlackCarded = with(f4, 4, false);
    f4BlackCarded.BlackCard = true;
    ResultSide f3OtherFirstName = f3;
    f3OtherFirstName.FirstName = "Other";
    const Case cases[] = {
        {"5-2", f3, f4, ""},
        {"a win at the limit by one", with(f3, 5, true), with(f4, 4, false), ""},
        {"level, won on priority", with(f3, 3, true), with(f4, 3, false), ""},
        {"behind, the other withdrew", with(f3, 2, true), f4Withdrawn, ""},
        {"behind, the other black-carded", with(f3, 2, true), f4BlackCarded, ""},
        {"99 to -5", with(f3, 99, true), with(f4, -5, false), "a score is outside 0 to 5"},
        {"over the limit", with(f3, 6, true), with(f4, 2, false), "a score is outside 0 to 5"},
        {"below nothing", with(f3, 5, true), with(f4, -1, false), "a score is outside 0 to 5"},
        {"no winner", with(f3, 5, false), with(f4, 2, false), "it names no single winner"},
        {"both winners", with(f3, 5, true), with(f4, 2, true), "it names no single winner"},
        {"the winner behind", with(f3, 2, true), with(f4, 5, false), "the winner has fewer touches"},
        {"other fencers", named(f3, "F1", "LAST1"), named(f4, "F2", "LAST2"), "its fencers are not F3 and F4"},
        {"the fencers the other way round", named(f3, "F4", "LAST4"), named(f4, "F3", "LAST3"),
         "its fencers are not F3 and F4"},
        {"another last name", named(f3, "F3", "OTHER"), f4, "its fencers are not F3 and F4"},
        {"another first name", f3OtherFirstName, f4, "its fencers are not F3 and F4"},
    };
    for (const Case& c : cases) {
        FakeConnection conn;
        FakePresence pres;
        FakeSide s;
        LinkController l{s, conn, pres, {}};
        s.mode = CompetitionMode::Pool;
        s.type = BoutType::Pool;
        s.limit = 5;
        s.pool.Order[0] = {1, 2, 0, 0};
        s.pool.Order[1] = {3, 4, 0, 0};
        s.pool.BoutTotal = 2;
        s.pool.CurrentBout = 1;
        s.pool.BoutsToGo = 2;
        l.Load({true, "50110", true, true});
        pres.events->DatagramArrived("%% A2 DSAvail", "127.0.0.2");
        l.DoIt();
        conn.Connect();
        ASSERT_EQ(l.State().RightPosition, 3) << c.what;
        const QString token = l.State().Token;
        conn.Arrive(BuildDSDoneMessage({"A2", "A1", 2, c.right, c.left, token}));
        const bool taken = QString(c.fault).isEmpty();
        EXPECT_EQ(s.recorded.size(), taken ? 1U : 0U) << c.what;
        EXPECT_EQ(s.notices.size(), taken ? 0 : 1) << c.what;
        if (taken || s.notices.isEmpty()) continue;
        EXPECT_TRUE(s.notices[0].contains("A2") && s.notices[0].contains("F3 VS F4") && s.notices[0].contains(c.fault))
            << c.what << ": " << s.notices[0].toStdString();
        EXPECT_EQ(l.State().RightPosition, 3) << c.what;
        EXPECT_EQ(l.State().LeftPosition, 4) << c.what;
        EXPECT_EQ(conn.sent.size(), 1) << c.what << ": nothing more went out";
        conn.Arrive(BuildDSDoneMessage({"A2", "A1", 2, f3, f4, token}));
        EXPECT_EQ(s.recorded.size(), 1U) << c.what << ": the real result is still taken";
    }
}

TEST_F(DoubleStripLink, ResultsArriveHoweverTheBytesAreCut) {
    LinkedMaster();
    const QString done = Done(link.State().Token);
    connection.Arrive("noise|" + done.left(30));
    EXPECT_TRUE(side.recorded.empty());
    connection.Arrive(done.mid(30) + BuildDSAckMessage("DSStop", "x") + done);  // merged, then a repeat
    EXPECT_EQ(side.recorded.size(), 1U);
}

TEST_F(DoubleStripLink, WithNoBoutLeftThePartnerWaitsAndTheMasterHasNothingOut) {
    LinkedMaster();
    side.pool.Order[1][0] = side.pool.Order[1][1] = -1;
    side.pool.Order[2][0] = side.pool.Order[2][1] = -1;
    side.pool.Order[4][0] = side.pool.Order[4][1] = -1;  // only 1-2 (the master's) and 2-3 open
    const QString token = link.State().Token;
    connection.Arrive(DoneReadingMore(token));
    ASSERT_EQ(connection.sent.size(), 2);
    EXPECT_EQ(connection.sent[1], BuildDSAckMessage("DSDone", token)) << "taken, and no bout follows";
    EXPECT_EQ(link.State().BoutText, kNoMoreBouts);
    EXPECT_TRUE(link.State().WaitsForMaster);
    EXPECT_EQ(link.State().RightPosition, 0);
}

TEST_F(DoubleStripLink, AResultAfterTheHandOutEndedStopsThePartner) {
    LinkedMaster();
    link.EndHandOut();
    EXPECT_FALSE(link.State().LinkActive);
    EXPECT_EQ(connection.sent.size(), 1);  // the bout out is still awaited
    const QString token = link.State().Token;
    connection.Arrive(DoneReadingMore(token));
    EXPECT_EQ(side.recorded.size(), 1U);
    ASSERT_EQ(connection.sent.size(), 3);
    EXPECT_EQ(connection.sent[1], BuildDSAckMessage("DSDone", token));
    EXPECT_EQ(connection.sent.last(), BuildDSStopMessage("A2", token));
    EXPECT_EQ(connection.state, Connection::State::Closed);
}

TEST_F(DoubleStripLink, TheAckOfAStopEndsTheLink) {
    LinkedMaster();
    link.SetUseDoubleStrip(false);
    EXPECT_EQ(test::FieldsOf(connection.sent.last()).mid(1, 1), QStringList({"DSStop"}));
    EXPECT_FALSE(link.State().LinkActive);
    connection.Arrive(BuildDSAckMessage("DSStop", "wrong"));
    EXPECT_EQ(connection.state, Connection::State::Connected);
    connection.Arrive(BuildDSAckMessage("DSStop", link.State().Token));
    EXPECT_EQ(connection.state, Connection::State::Closed);
    EXPECT_EQ(link.State().PartnerStrip, "");
}

TEST_F(DoubleStripLink, ADroppedLinkGivesTheMasterItsBoutBack) {
    LinkedMaster();
    link.SetMasterWaits(true);  // the master stood idle for this bout's result
    connection.Drop();
    EXPECT_FALSE(link.State().MasterWaits);
    EXPECT_TRUE(side.log.contains("BoutReturnedToWaitingMaster"));
    EXPECT_FALSE(link.State().LinkActive);
    EXPECT_EQ(link.State().RightPosition, 0);
    EXPECT_EQ(link.State().LeftPosition, 0);
    ASSERT_EQ(side.notices.size(), 1);
    EXPECT_TRUE(side.notices[0].contains("A2"));
    EXPECT_EQ(side.notices[0], "Double Strip: the link to Strip A2 was lost; its bout is back on this strip.");
    EXPECT_EQ(link.CurrentLamp(), Lamp::Black);
}

// The partner lost with 3-4 out comes back with its result: the first bout handed to it again is
// another, for it may bring 3-4's result; that result is taken once while 3-4 is still open and
// fenced nowhere else, and acknowledged; the bout that went out meanwhile goes out afresh. Only a
// partner that shows it reads more keeps a result through a lost link: a result first on a link
// from one that does not is neither taken nor answered.
TEST_F(DoubleStripLink, AResultOfABoutTheLinkLostIsTakenOnceWhenThePartnerComesBack) {
    for (const bool readsMore : {true, false}) {
        SCOPED_TRACE(readsMore ? "a partner that reads more" : "a partner of the four kinds");
        test::LinkOverFakes strip;
        PoolOfFive(strip.side);
        LinkToA2(strip);
        const QString lost = strip.link.State().Token;
        const auto f = test::FieldsOf(strip.connection.sent.last());
        const QString done = BuildDSDoneMessage({"A2",
                                                 "A1",
                                                 2,
                                                 {f[7], f[8], "", "", 5, false, false, true},
                                                 {f[16], f[17], "", "", 1, false, false, false},
                                                 lost}) +
                             (readsMore ? BuildDSPartnerMessage({"A2", lost}) : QString());
        strip.connection.Drop();
        ASSERT_EQ(strip.link.State().RightPosition, 0);
        strip.link.DoIt();
        strip.connection.Connect();
        ASSERT_EQ(strip.connection.sent.size(), 2);
        EXPECT_EQ(strip.link.State().BoutNumber, 5) << "3-4 went out again to the partner that may bring its result";

        strip.connection.Arrive(done);
        if (!readsMore) {
            EXPECT_TRUE(strip.side.recorded.empty()) << "taken from a partner that keeps no result";
            EXPECT_EQ(strip.connection.sent.size(), 2) << strip.connection.sent.last().toStdString();
            continue;
        }
        ASSERT_EQ(strip.side.recorded.size(), 1U);
        EXPECT_EQ(strip.side.recorded[0].Bout, 2);
        EXPECT_EQ(strip.side.recorded[0].Right, 3);
        EXPECT_EQ(strip.side.recorded[0].Left, 4);
        EXPECT_EQ(strip.side.recorded[0].Done.Right.Score, 5);
        EXPECT_EQ(strip.side.recorded[0].Done.Left.Score, 1);
        ASSERT_EQ(strip.connection.sent.size(), 4);
        EXPECT_EQ(strip.connection.sent[2], BuildDSAckMessage("DSDone", lost));
        EXPECT_EQ(test::FieldsOf(strip.connection.sent[3])[1], "DSToDo");
        EXPECT_EQ(test::FieldsOf(strip.connection.sent.last())[24], strip.link.State().Token);
        EXPECT_NE(strip.link.State().Token, lost);

        strip.connection.Arrive(done);
        EXPECT_EQ(strip.side.recorded.size(), 1U) << "recorded once";
        EXPECT_EQ(strip.connection.sent.size(), 4);
    }
}

// A lost bout's result that the master cannot take any more is answered with a stop for its hand-out,
// said on the master and not recorded; the hand-out made meanwhile goes out afresh. One whose bout
// the master decided itself is answered that the master has the bout, and nobody is asked for more.
TEST_F(DoubleStripLink, AResultOfABoutTheLinkLostIsRefusedOnceItsBoutIsNoLongerOpen) {
    struct Case {
        const char* what;
        std::function<void(FakeSide&)> meanwhile;
        int rightScore;
        const char* fault;  // empty: answered that the master has the bout
    };
    const Case cases[] = {
        {"begun on the master's board", [](FakeSide& s) { s.pool.CurrentBout = 2; }, 5, "fenced on this strip's board"},
        {"decided on the master", [](FakeSide& s) { s.boutOpen = false; }, 5, ""},
        {"the competition is over", [](FakeSide& s) { s.mode = CompetitionMode::SingleBout; }, 5, "over"},
        {"a score no bout ends with", [](FakeSide&) {}, 9, "outside 0 to 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeConnection connection;
        FakePresence presence;
        FakeSide side;
        LinkController link{side, connection, presence, {}};
        PoolOfFive(side);
        link.Load({true, "50110", true, true});
        presence.events->DatagramArrived("%% A2 DSAvail", "127.0.0.2");
        link.DoIt();
        connection.Connect();
        const QString lost = link.State().Token;
        const QString done = BuildDSDoneMessage({"A2",
                                                 "A1",
                                                 2,
                                                 {"F3", "LAST3", "", "", c.rightScore, false, false, true},
                                                 {"F4", "LAST4", "", "", 1, false, false, false},
                                                 lost}) +
                             BuildDSPartnerMessage({"A2", lost});
        connection.Drop();
        link.DoIt();
        connection.Connect();
        c.meanwhile(side);
        const int sent = connection.sent.size();
        connection.Arrive(done);
        EXPECT_TRUE(side.recorded.empty());
        ASSERT_GT(connection.sent.size(), sent);
        if (QString(c.fault).isEmpty()) {
            EXPECT_EQ(connection.sent[sent], BuildDSAckMessage("DSHasBout", lost));
            EXPECT_TRUE(side.notices.filter("F3 5 - F4 1").isEmpty()) << side.notices.join('\n').toStdString();
            side.boutOpen = true;
            connection.Arrive(done);
            EXPECT_TRUE(side.recorded.empty()) << "answered once";
            continue;
        }
        EXPECT_EQ(connection.sent[sent], BuildDSStopMessage("A2", lost));
        ASSERT_FALSE(side.notices.isEmpty());
        EXPECT_TRUE(side.notices.last().contains(QString("F3 %1 - F4 1").arg(c.rightScore)) &&
                    side.notices.last().contains(c.fault))
            << side.notices.last().toStdString();
        side.boutOpen = true;
        connection.Arrive(done);
        EXPECT_TRUE(side.recorded.empty()) << "answered once";
    }
}

// The link lost, the master put the bout on its own board; the board has not begun it (no touch,
// no card, its clock as reset) when the partner comes back with its result: the result is taken,
// in its place, and acknowledged. A pool's or a tableau's bout alike.
TEST_F(DoubleStripLink, AResultOfABoutTheLinkLostTakesItsPlaceOnABoardThatHasNotBegunIt) {
    for (const bool tableau : {false, true}) {
        SCOPED_TRACE(tableau ? "a tableau" : "a pool");
        test::LinkOverFakes strip;
        if (tableau) {
            strip.side.mode = CompetitionMode::DirectElimination;
            strip.side.type = BoutType::DeTwoPeriods;
            strip.side.limit = 10;
            strip.side.tableau.TableSize = 8;
            strip.side.tableau.MasterBout = 1;
            for (int i = 0; i < 8; ++i) strip.side.tableau.QuarterSlots[i] = "S" + QString::number(i + 1);
            for (int n = 1; n <= 8; ++n) strip.side.tableau.Present[n] = true;
        } else {
            PoolOfFive(strip.side);
        }
        LinkToA2(strip);
        const QString lost = strip.link.State().Token;
        const int bout = tableau ? strip.link.State().DEBoutNumber : strip.link.State().BoutNumber;
        const QStringList sent = SplitFields(strip.connection.sent.last());
        const QString done = BuildDSDoneMessage({"A2",
                                                 "A1",
                                                 tableau ? 4 : 2,
                                                 {sent[7], sent[8], sent[9], sent[10], 5, false, false, true},
                                                 {sent[16], sent[17], sent[18], sent[19], 2, false, false, false},
                                                 lost}) +
                             BuildDSPartnerMessage({"A2", lost});
        strip.connection.Drop();
        // Its bout on the master's board, untouched there.
        (tableau ? strip.side.tableau.MasterBout : strip.side.pool.CurrentBout) = bout;
        strip.side.boardBegun = false;
        strip.link.DoIt();
        strip.connection.Connect();
        strip.connection.Arrive(done);
        ASSERT_EQ(strip.side.recorded.size(), 1U) << strip.side.notices.join('\n').toStdString();
        EXPECT_EQ(strip.side.recorded[0].Bout, bout);
        EXPECT_TRUE(strip.connection.sent.contains(BuildDSAckMessage("DSDone", lost)));
    }
}

// A master that never made the hand-out a partner kept a result for (its status was lost): sent
// first on the link, the result is answered with a stop for it (the partner then takes up the bout
// out); any later result that is not for the bout out is ignored.
TEST_F(DoubleStripLink, AResultOfNoHandOutOfThisMasterIsRefusedWhenItComesFirstOnALink) {
    LinkedMaster();
    const QString out = link.State().Token;
    connection.Arrive(DoneReadingMore("0.123"));
    ASSERT_EQ(connection.sent.size(), 2);
    EXPECT_EQ(connection.sent[1], BuildDSStopMessage("A2", "0.123"));
    EXPECT_TRUE(side.recorded.empty());
    EXPECT_EQ(link.State().Token, out) << "the bout out stays out";
    EXPECT_TRUE(side.notices.isEmpty()) << "nothing for this strip's organiser to do";
    connection.Arrive(Done("0.25"));
    EXPECT_EQ(connection.sent.size(), 2);
}

// What a master keeps of its hand-outs goes into its status as each changes: the bout out from the
// moment it goes, then its result's token once taken, the next bout out instead; a bout the link
// lost stays kept, for the partner may bring its result.
TEST_F(DoubleStripLink, AMasterKeepsItsHandOutsInItsStatus) {
    std::vector<HandOutsKept> atSave;
    side.keepingStatus = [&] { atSave.push_back(link.Kept().HandOuts); };
    LinkedMaster();
    const QString first = link.State().Token;
    const HandOut out{first,      "A2", 2, 0, 3, 4, FencerBlock::Of(side.Fencer(3)), FencerBlock::Of(side.Fencer(4)),
                      "127.0.0.2"};
    ASSERT_FALSE(atSave.empty()) << "the hand-out was not saved";
    EXPECT_EQ(atSave.back(), (HandOutsKept{{out}, {}}));

    side.pool.Order[1][0] = side.pool.Order[1][1] = -1;
    connection.Arrive(Done(first));
    const QString second = link.State().Token;
    ASSERT_NE(second, first);
    const HandOutsKept kept = link.Kept().HandOuts;
    ASSERT_EQ(kept.Open.size(), 1U);
    EXPECT_EQ(kept.Open[0].Token, second);
    EXPECT_EQ(kept.Taken, QStringList({first}));
    EXPECT_EQ(atSave.back(), kept) << "the next hand-out was not saved";

    atSave.clear();
    connection.Drop();
    ASSERT_FALSE(atSave.empty()) << "the lost hand-out was not saved";
    EXPECT_EQ(atSave.back(), kept);
    // Its text reads back as it was kept.
    const std::optional<KeptForMaster> read = DecodeKept(EncodeKept(link.Kept()));
    ASSERT_TRUE(read.has_value()) << "the kept text does not read back";
    EXPECT_EQ(read->HandOuts, kept);
}

// A master killed with 3-4 (row 2) out on A2, started anew from its status: linked to A2 again, it
// hands out a bout other than 3-4 first, takes 3-4's result that A2 kept for it while 3-4 is open and
// fenced nowhere else, acknowledges it and hands out the next bout; the same result sent again is
// acknowledged and not recorded twice. One it had taken before it stopped is acknowledged only.
TEST_F(DoubleStripLink, AMasterStartedAnewTakesTheResultOfABoutItHadOut) {
    LinkedMaster();
    const QString lost = link.State().Token;
    const QString result = DoneReadingMore(lost, 5, 1);
    const std::optional<KeptForMaster> saved = DecodeKept(EncodeKept(link.Kept()));
    ASSERT_TRUE(saved.has_value()) << "the kept text does not read back";

    for (const bool takenBeforeRestart : {false, true}) {
        SCOPED_TRACE(takenBeforeRestart ? "taken before it stopped" : "out when it stopped");
        test::LinkOverFakes restarted;
        PoolOfFive(restarted.side);
        restarted.link.Load({true, "50110", true, true});
        KeptForMaster kept = *saved;
        if (takenBeforeRestart) {
            kept.HandOuts = {{}, {lost}};
            restarted.side.pool.Order[1][0] = restarted.side.pool.Order[1][1] = -1;  // the pool has it
        }
        restarted.link.KeepRestored(kept);
        restarted.presence.events->DatagramArrived("%% A2 DSAvail", "127.0.0.2");
        restarted.link.DoIt();
        restarted.connection.Connect();
        ASSERT_EQ(restarted.connection.sent.size(), 1);
        EXPECT_EQ(test::FieldsOf(restarted.connection.sent[0]).value(7), "F4") << "3-4 went out again";
        EXPECT_EQ(test::FieldsOf(restarted.connection.sent[0]).value(16), "F5");

        restarted.connection.Arrive(result);
        ASSERT_GE(restarted.connection.sent.size(), 2);
        EXPECT_EQ(restarted.connection.sent[1], BuildDSAckMessage("DSDone", lost));
        ASSERT_EQ(restarted.side.recorded.size(), takenBeforeRestart ? 0U : 1U);
        if (!takenBeforeRestart) {
            const PartnerResult& r = restarted.side.recorded[0];
            EXPECT_EQ(std::tuple(r.Bout, r.TableSize, r.Right, r.Left), std::tuple(2, 0, 3, 4));
            EXPECT_EQ(std::pair(r.Done.Right.Score, r.Done.Left.Score), std::pair(5, 1));
        }
        EXPECT_TRUE(restarted.side.notices.isEmpty()) << restarted.side.notices.join('\n').toStdString();

        restarted.connection.Drop();
        restarted.link.DoIt();
        restarted.connection.Connect();
        const int sent = restarted.connection.sent.size();
        restarted.connection.Arrive(result);
        EXPECT_EQ(restarted.connection.sent.value(sent), BuildDSAckMessage("DSDone", lost)) << "not said again";
        EXPECT_EQ(restarted.side.recorded.size(), takenBeforeRestart ? 0U : 1U) << "recorded twice";
    }
}

// A master's hand-outs belong to its competition: a bout a lost link took away ends its hand-out
// once the master records it itself, and Make Final or a new competition end them all, the taken
// ones too (a bout still out on the partner is stopped). A result the partner kept for one of them
// is then refused when it comes first on a link, whatever the master's table holds by then, but
// for the bout the master recorded itself: that partner is told the master has it.
TEST_F(DoubleStripLink, AMastersHandOutsEndWithItsCompetition) {
    struct Case {
        const char* what;
        bool linkLost;  // 3-4 went out on a link that was lost; else it is out still
        std::function<void(LinkController&, FakeSide&)> then;
    };
    const Case cases[] = {
        {"3-4 recorded on the master", true,
         [](LinkController& l, FakeSide& s) {
             s.pool.Order[1][0] = s.pool.Order[1][1] = -1;
             l.MasterBoutCompleted(true, true);
         }},
        {"the pool made final", true, [](LinkController& l, FakeSide&) { l.MasterCompetitionFinished(false); }},
        {"a new pool of the same order", true,
         [](LinkController& l, FakeSide& s) {
             s.mode = CompetitionMode::SingleBout;
             l.CompetitionBegins();
             PoolOfFive(s);
         }},
        {"a new pool while 3-4 is out", false,
         [](LinkController& l, FakeSide& s) {
             l.CompetitionBegins();
             PoolOfFive(s);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::LinkOverFakes m;
        PoolOfFive(m.side);
        LinkToA2(m);
        const QString lost = m.link.State().Token;
        ASSERT_EQ(m.link.State().BoutNumber, 2);
        if (c.linkLost) m.connection.Drop();
        c.then(m.link, m.side);
        if (!c.linkLost) {
            EXPECT_EQ(test::FieldsOf(m.connection.sent.last()).mid(1), QStringList({"DSStop", "A2", lost}));
            EXPECT_EQ(m.connection.state, Connection::State::Closed);
        }
        const bool recordedHere = &c == &cases[0];
        EXPECT_EQ(m.link.Kept().HandOuts,
                  (HandOutsKept{{},
                                {},
                                recordedHere ? std::map<QString, PartnerAt>{{lost, {"A2", "127.0.0.2"}}}
                                             : std::map<QString, PartnerAt>{}}));
        EXPECT_TRUE(m.link.BoutsAway().empty());

        if (m.side.mode != CompetitionMode::Pool) PoolOfFive(m.side);
        m.link.DoIt();
        m.connection.Connect();
        const int sent = m.connection.sent.size();
        m.connection.Arrive(BuildDSDoneMessage({"A2",
                                                "A1",
                                                2,
                                                {"F3", "LAST3", "", "", 5, false, false, true},
                                                {"F4", "LAST4", "", "", 1, false, false, false},
                                                lost}) +
                            BuildDSPartnerMessage({"A2", lost}));
        EXPECT_TRUE(m.side.recorded.empty()) << "a result of an ended hand-out was recorded";
        EXPECT_EQ(m.connection.sent.value(sent),
                  recordedHere ? BuildDSAckMessage("DSHasBout", lost) : BuildDSStopMessage("A2", lost));
    }
    // A hand-out whose result was taken ends with the competition too.
    LinkedMaster();
    side.pool.Order[1][0] = side.pool.Order[1][1] = -1;
    connection.Arrive(Done(link.State().Token));
    ASSERT_FALSE(link.Kept().HandOuts.Taken.isEmpty());
    side.mode = CompetitionMode::SingleBout;
    link.MasterCompetitionFinished(false);
    EXPECT_TRUE(link.Kept().HandOuts.Empty());
}

// An attempt to connect that fails is no link lost, but the operator who pressed "Do it!" hears
// that it did not link (its window is gone by then); an attempt of the master's own, linking
// again to a partner it lost, is tried again when that partner next offers itself.
TEST_F(DoubleStripLink, AFailedAttemptToConnectIsTheOperatorsToHearOf) {
    link.Load({true, "50110", true, true});
    side.mode = CompetitionMode::Pool;
    Hear("%% A2 DSAvail");
    link.DoIt();
    EXPECT_EQ(link.ShowConxState(), Lamp::Red);  // still connecting: left to finish
    EXPECT_EQ(connection.state, Connection::State::Connecting);
    connection.Drop();
    EXPECT_EQ(side.notices, QStringList({"Double Strip: Strip A2 did not take the link."}));
    EXPECT_EQ(link.CurrentLamp(), Lamp::Black);

    link.DoIt();
    connection.Connect();
    ASSERT_TRUE(link.State().LinkActive);
    connection.Drop();
    ASSERT_EQ(link.State().RelinkTo, "A2");
    side.notices.clear();
    Hear("%% A2 DSAvail");
    ASSERT_EQ(connection.state, Connection::State::Connecting);
    connection.Drop();
    EXPECT_TRUE(side.notices.isEmpty()) << side.notices.join('\n').toStdString();
}

class DoubleStripPartner : public DoubleStripLink {
protected:
    // A1's hand-out as a master reading only the four kinds sends it.
    QString ToDo(const QString& token, int type = 2, const QString& weapon = "saber") {
        return BuildDSToDoMessage(
            {"A1", "A2", weapon, type, FencerBlock::Of(side.Fencer(3)), FencerBlock::Of(side.Fencer(5)), token});
    }
    // The same from a master that reads more: it names itself after the hand-out.
    QString ToDoReadingMore(const QString& token) {
        return ToDo(token) + BuildDSMasterMessage({"A1", "A2", "", 3, token});
    }
    void Served() {
        side.name = "A2";
        link.Load({});
        ASSERT_TRUE(connection.Request());
        connection.Arrive(ToDoReadingMore("0.5"));
    }
};

TEST_F(DoubleStripPartner, AHandedOutBoutIsSetUpAsTheStripsOwn) {
    Served();
    EXPECT_TRUE(link.State().Serving);
    EXPECT_FALSE(link.State().Available);
    EXPECT_EQ(link.State().MasterStrip, "A1");
    EXPECT_EQ(link.State().Token, "0.5");
    ASSERT_EQ(side.setUps.size(), 1U);
    const PartnerBout& b = side.setUps[0];
    EXPECT_EQ(b.Right.DisplayName, "F3");
    EXPECT_EQ(b.Left.DisplayName, "F5");
    EXPECT_EQ(b.Right.Withdrawn, 0);
    EXPECT_EQ(b.BoutWeapon, Weapon::Sabre);
    EXPECT_EQ(b.Format.Mode, CompetitionMode::Pool);
    EXPECT_TRUE(side.log.contains("Sound11"));
    Advance(10000);
    EXPECT_EQ(presence.broadcasts.last(), "%% DS:A1");
}

// A bout being served stays on the strip when a tournament link is turned on meanwhile.
TEST_F(DoubleStripPartner, AWithdrawalKeepsTheBoutBeingServed) {
    Served();
    link.Withdraw();
    EXPECT_TRUE(link.State().Serving);
    EXPECT_FALSE(link.State().Available);
    EXPECT_EQ(connection.state, Connection::State::Connected);
}

TEST_F(DoubleStripPartner, ABoutBeingFencedIsNotReplaced) {
    Served();
    connection.Arrive(ToDo("0.75"));
    EXPECT_EQ(side.setUps.size(), 1U);
    EXPECT_EQ(link.State().Token, "0.5");

    side.served = {{"F3", "LAST3", "", "", 5, false, false, true}, {"F5", "LAST5", "", "", 3, false, false, false}};
    side.type = BoutType::Pool;
    // The result delivered, the status is saved at once without the bout held for A1: a stop
    // before the rest of Make Final leaves no restart saying the result stayed here.
    QStringList heldAtSave;
    side.keepingStatus = [&] { heldAtSave << link.Kept().ServedMaster; };
    link.ReportResult();
    EXPECT_EQ(heldAtSave, QStringList({""}));
    const test::Recorded<QString> f = LastSentFields();
    ASSERT_EQ(f.size(), 24);
    EXPECT_EQ(f.mid(1, 4), QStringList({"DSDone", "A2", "A1", "2"}));
    EXPECT_EQ(f.mid(10, 4), QStringList({"5", "False", "False", "True"}));
    EXPECT_EQ(f[23], "0.5");

    connection.Arrive(ToDo("0.75", 5, "foil"));
    ASSERT_EQ(side.setUps.size(), 2U);
    EXPECT_EQ(side.setUps[1].Format.Mode, CompetitionMode::DirectElimination);
    EXPECT_EQ(link.State().Token, "0.75");
}

// A partner linked as A2 to master A1, serving A1's bout 3 against 5 with token 0.5, fenced 5-3. A1
// names itself after its hand-out, as a master that reads its partner's naming and answers does,
// unless it reads only the four kinds.
void ServeAndFence(test::LinkOverFakes& strip, bool masterReadsMore = true) {
    strip.side.name = "A2";
    strip.link.Load({});
    ASSERT_TRUE(strip.connection.Request());
    strip.connection.Arrive(BuildDSToDoMessage({"A1", "A2", "saber", 2, FencerBlock::Of(strip.side.Fencer(3)),
                                                FencerBlock::Of(strip.side.Fencer(5)), "0.5"}) +
                            (masterReadsMore ? BuildDSMasterMessage({"A1", "A2", "", 3, "0.5"}) : QString()));
    ASSERT_TRUE(strip.link.State().Serving);
    strip.side.served = {{"F3", "LAST3", "", "", 5, false, false, true},
                         {"F5", "LAST5", "", "", 3, false, false, false}};
    strip.side.type = BoutType::Pool;
}

// Make Final sends the result and keeps it, in the status at once, until A1 answers for that
// result: with an acknowledgement of it, or (as a master of an earlier version answers) with its
// next bout or the stop of the hand-out. Anything else leaves it kept. The answer is in the status
// at once, so that a restart right after it sends nothing again.
TEST_F(DoubleStripPartner, AResultIsKeptUntilItsMasterAnswersForIt) {
    struct Case {
        const char* what;
        QString answer;
        bool taken;
    };
    const Case cases[] = {
        {"its acknowledgement", BuildDSAckMessage("DSDone", "0.5"), true},
        {"the next bout",
         BuildDSToDoMessage(
             {"A1", "A2", "saber", 2, FencerBlock::Of(side.Fencer(1)), FencerBlock::Of(side.Fencer(2)), "0.75"}),
         true},
        {"the stop of its hand-out", BuildDSStopMessage("A2", "0.5"), true},
        {"an acknowledgement of another result", BuildDSAckMessage("DSDone", "0.25"), false},
        {"the acknowledgement of a stop", BuildDSAckMessage("DSStop", "0.5"), false},
        {"the stop of another hand-out", BuildDSStopMessage("A2", "0.25"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::LinkOverFakes strip;
        ASSERT_NO_FATAL_FAILURE(ServeAndFence(strip));
        std::vector<std::optional<DoneMessage>> keptAtSave;
        strip.side.keepingStatus = [&] { keptAtSave.push_back(test::FirstKept(strip.link.Kept())); };
        strip.link.ReportResult();
        ASSERT_EQ(strip.connection.sent.size(), 1);
        EXPECT_EQ(test::FieldsOf(strip.connection.sent[0]).value(1), "DSDone");
        // The partner names itself after it in the same write: it reads its master's answer.
        EXPECT_EQ(strip.connection.writes.last(), strip.connection.sent[0] + BuildDSPartnerMessage({"A2", "0.5"}));
        ASSERT_EQ(keptAtSave.size(), 1U);
        EXPECT_TRUE(keptAtSave[0].has_value()) << "the status holds the result from Make Final";
        EXPECT_TRUE(strip.link.State().KeptUnconfirmed);

        keptAtSave.clear();
        strip.connection.Arrive(c.answer);
        EXPECT_EQ(test::FirstKept(strip.link.State()).has_value(), !c.taken);
        EXPECT_EQ(test::FirstKept(strip.link.Kept()).has_value(), !c.taken);
        if (c.taken) {
            ASSERT_FALSE(keptAtSave.empty()) << "the answer was not saved";
            EXPECT_FALSE(keptAtSave[0].has_value()) << "the first save after the answer still holds the result";
        }
        EXPECT_TRUE(strip.side.notices.isEmpty()) << "a result delivered as usual says nothing";
    }
}

// A1 does not answer for the result within a few seconds (it hangs, or the link is dead half-open):
// A1 is treated as lost. The result stays kept and in sight, and A2 offers itself again beside the
// link it keeps open: an answer that comes late over it is still taken, and A1 started anew links
// to A2 again and is sent the result first.
TEST_F(DoubleStripPartner, AMasterThatDoesNotAnswerForAResultIsTreatedAsLost) {
    struct Case {
        const char* what;
        std::function<void(test::LinkOverFakes&)> then;
    };
    const Case cases[] = {
        {"its acknowledgement comes late",
         [](test::LinkOverFakes& s) { s.connection.Arrive(BuildDSAckMessage("DSDone", "0.5")); }},
        {"its next bout comes late",
         [](test::LinkOverFakes& s) {
             s.connection.Arrive(BuildDSToDoMessage({"A1", "A2", "epee", 2, FencerBlock::Of(s.side.Fencer(1)),
                                                     FencerBlock::Of(s.side.Fencer(2)), "0.75"}));
             EXPECT_EQ(s.side.setUps.size(), 2U) << "the next bout was not taken";
             EXPECT_FALSE(s.connection.Listening()) << "a strip serving A1 again still offers itself";
         }},
        {"its master links again from its host",
         [](test::LinkOverFakes& s) {
             // The host that handed the bout out is proof enough: the result goes first, unasked.
             ASSERT_TRUE(s.connection.Request()) << "A1 started anew is not taken";
             ASSERT_EQ(s.connection.sent.size(), 2);
             EXPECT_EQ(s.connection.sent[1], BuildDSDoneMessage(*test::FirstKept(s.link.State())))
                 << "the result does not go first";
             s.connection.Arrive(BuildDSAckMessage("DSDone", "0.5"));
         }},
        {"its master links again and hands out its next bout at once",
         [](test::LinkOverFakes& s) {
             // No bout is taken before the master's answer; a fresh hand-out follows its
             // acknowledgement.
             ASSERT_TRUE(s.connection.Request()) << "A1 started anew is not taken";
             s.connection.Arrive(BuildDSToDoMessage({"A1", "A2", "epee", 2, FencerBlock::Of(s.side.Fencer(1)),
                                                     FencerBlock::Of(s.side.Fencer(2)), "0.75"}) +
                                 BuildDSMasterMessage({"A1", "A2", "", 4, "0.75"}));
             EXPECT_EQ(s.connection.sent.last(), BuildDSDoneMessage(*test::FirstKept(s.link.State())));
             EXPECT_EQ(s.side.setUps.size(), 1U) << "the next bout was taken before the answer";
             s.connection.Arrive(BuildDSAckMessage("DSDone", "0.5"));
             s.connection.Arrive(BuildDSToDoMessage({"A1", "A2", "epee", 2, FencerBlock::Of(s.side.Fencer(1)),
                                                     FencerBlock::Of(s.side.Fencer(2)), "0.875"}) +
                                 BuildDSMasterMessage({"A1", "A2", "", 4, "0.875"}));
             EXPECT_EQ(s.side.setUps.size(), 2U) << "the fresh hand-out was not taken after the answer";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::LinkOverFakes strip;
        ASSERT_NO_FATAL_FAILURE(ServeAndFence(strip));
        strip.link.ReportResult();
        strip.side.mode = CompetitionMode::SingleBout;  // Make Final ended the served pool
        Advance(LinkController::kAnswerMs - 1);
        EXPECT_TRUE(strip.link.State().KeptUnconfirmed);
        EXPECT_FALSE(strip.connection.Request()) << "another master is taken while A1 may still answer";
        Advance(1);
        ASSERT_TRUE(test::FirstKept(strip.link.State()).has_value());
        EXPECT_FALSE(strip.link.State().KeptUnconfirmed) << "the kept result is not in sight";
        ASSERT_EQ(strip.side.notices.size(), 1);
        EXPECT_TRUE(strip.side.notices[0].contains("A1") && strip.side.notices[0].contains("F3 5 - F5 3"))
            << strip.side.notices[0].toStdString();
        EXPECT_EQ(strip.connection.state, Connection::State::Connected) << "the link to A1 was closed";
        EXPECT_TRUE(strip.connection.Listening()) << "A2 does not offer itself";
        EXPECT_TRUE(strip.link.State().Available);
        Advance(LinkController::kBeaconMs);
        EXPECT_EQ(strip.presence.broadcasts.last(), "%% A2 DSAvail");

        c.then(strip);
        EXPECT_FALSE(test::FirstKept(strip.link.State()).has_value()) << "the answer did not take the result";
        EXPECT_FALSE(test::FirstKept(strip.link.Kept()).has_value());
    }
}

TEST_F(DoubleStripPartner, AStopWithItsTokenIsAcknowledgedAndClearsThreeSecondsLater) {
    Served();
    connection.Arrive(BuildDSStopMessage("A2", "0.1"));
    EXPECT_EQ(connection.sent.size(), 0);
    connection.Arrive(BuildDSStopMessage("ELSEWHERE", "0.5"));
    ASSERT_EQ(connection.sent.size(), 1);
    EXPECT_EQ(connection.sent[0], "|KAQDS|DSAck|DSStop|0.5|");
    // The master closes the link it stopped: no link was lost, and no bout stays here.
    connection.Drop();
    EXPECT_TRUE(side.notices.isEmpty()) << side.notices.join('\n').toStdString();
    Advance(2999);
    EXPECT_FALSE(side.log.contains("ClearCompetition"));
    Advance(1);
    EXPECT_TRUE(side.log.contains("ClearCompetition"));
    EXPECT_FALSE(link.State().Serving);
    EXPECT_TRUE(link.State().Available);
    EXPECT_EQ(connection.state, Connection::State::Listening);
}

TEST_F(DoubleStripPartner, ADroppedLinkKeepsTheBoutOnThePartner) {
    Served();
    connection.Drop();
    EXPECT_FALSE(side.log.contains("ClearCompetition"));
    EXPECT_TRUE(link.State().Serving);
    ASSERT_EQ(side.notices.size(), 1);
    EXPECT_EQ(side.notices[0], "Double Strip: the link to Strip A1 was lost; the bout stays on this strip.");
    side.served = {{"F3", "LAST3", "", "", 5, false, false, true}, {"F5", "LAST5", "", "", 3, false, false, false}};
    side.mode = CompetitionMode::Pool;  // the served pool of two, until its Make Final ends
    link.ReportResult();                // the result cannot go: kept in sight, and the strip is free again
    ASSERT_TRUE(test::FirstKept(link.State()).has_value());
    EXPECT_EQ(test::FirstKept(link.State())->Token, "0.5");
    EXPECT_EQ(test::FirstKept(link.Kept()), test::FirstKept(link.State()))
        << "the kept result is saved with the status";
    EXPECT_FALSE(link.State().Serving);
    side.mode = CompetitionMode::SingleBout;
    Advance(0);
    EXPECT_EQ(connection.state, Connection::State::Listening) << "the strip offers itself again";
    EXPECT_TRUE(link.State().Available);
    Advance(10000);
    EXPECT_EQ(presence.broadcasts.last(), "%% A2 DSAvail");
    // A1 links again from the host that handed the bout out: the result goes to it first, unasked,
    // and its hand-out waits for its answer.
    const int sentBefore = connection.sent.size();
    EXPECT_TRUE(connection.Request()) << "a new master is taken";
    ASSERT_EQ(connection.sent.size(), sentBefore + 1) << "the result did not go first";
    ASSERT_EQ(test::FieldsOf(connection.sent.last()).mid(1, 1), QStringList({"DSDone"}));
    EXPECT_EQ(test::FieldsOf(connection.sent.last())[23], "0.5");
    connection.Arrive(ToDoReadingMore("0.875"));
    EXPECT_EQ(side.setUps.size(), 1U);
    std::vector<bool> keptAtSave;
    side.keepingStatus = [&] { keptAtSave.push_back(test::FirstKept(link.Kept()).has_value()); };
    connection.Arrive(BuildDSAckMessage("DSDone", "0.5"));
    EXPECT_FALSE(test::FirstKept(link.State()).has_value()) << "taken: no longer kept";
    EXPECT_EQ(keptAtSave, std::vector<bool>{false}) << "the answer is not in the status at once";
    EXPECT_FALSE(test::FirstKept(link.Kept()).has_value());
    connection.Arrive(ToDoReadingMore("0.9375"));
    ASSERT_EQ(side.setUps.size(), 2U);
    EXPECT_EQ(link.State().Token, "0.9375");
}

// A result kept for A1 (A1 was gone at Make Final) stays in sight until A1 or the organiser answers
// for it: A1's stop for it means A1 will not take it, and nothing is sent again; a master that does
// not answer (one that does not know late results) has its hand-out taken up once the organiser
// has answered; another master's bouts are fenced meanwhile.
TEST_F(DoubleStripPartner, AKeptResultWaitsForItsMastersOrTheOrganisersAnswer) {
    const DoneMessage kept{
        "A2", "A1", 2, {"F3", "LAST3", "", "", 5, false, false, true}, {"F5", "LAST5", "", "", 1, false, false, false},
        "0.5"};
    const auto restarted = [&] {
        side.name = "A2";
        link.Load({});
        link.KeepRestored(test::KeepingResult(kept));
        ASSERT_EQ(test::FirstKept(link.State()), kept);
        ASSERT_EQ(connection.state, Connection::State::Listening) << "the strip offers itself";
        ASSERT_TRUE(connection.Request());
        ASSERT_TRUE(connection.sent.isEmpty()) << "the result went before its master named itself";
    };
    // A1's hand-out names it (the status of an earlier version kept no host): the result goes first,
    // and the hand-out waits for A1's answer.
    const auto handOutOfA1 = [&] {
        connection.Arrive(ToDoReadingMore("0.75"));
        ASSERT_EQ(connection.sent.size(), 1);
        ASSERT_EQ(connection.sent[0], BuildDSDoneMessage(kept));
    };

    {
        SCOPED_TRACE("A1 will not take it");
        restarted();
        handOutOfA1();
        connection.Arrive(BuildDSStopMessage("A2", "0.5"));
        EXPECT_EQ(connection.sent.size(), 1) << "a stop for a kept result is not acknowledged";
        EXPECT_TRUE(test::FirstRefused(link.State()));
        EXPECT_EQ(test::FirstKept(link.Kept()), kept) << "still in sight";
        EXPECT_TRUE(test::FirstRefused(link.Kept()));
        ASSERT_EQ(side.setUps.size(), 1U) << "the hand-out made meanwhile is taken up";
        EXPECT_EQ(link.State().Token, "0.75");
        connection.Drop();
        link.ForgetKeptResult();
        EXPECT_FALSE(test::FirstKept(link.State()).has_value());
        side.setUps.clear();
        connection.sent.clear();
    }
    {
        SCOPED_TRACE("A1 does not answer");
        link.ClearAll();
        restarted();
        handOutOfA1();
        connection.Arrive(BuildDSAckMessage("DSDone", "0.25"));  // not for this result
        EXPECT_TRUE(side.setUps.empty());
        link.ForgetKeptResult();
        EXPECT_FALSE(test::FirstKept(link.Kept()).has_value());
        ASSERT_EQ(side.setUps.size(), 1U) << "the hand-out A1 waits for is taken up";
        EXPECT_EQ(link.State().Token, "0.75");
        connection.Drop();
        side.setUps.clear();
        connection.sent.clear();
    }
    {
        // A master reading only the four kinds is never sent a result unasked: its hand-out of the
        // result's very bout is answered with it, under that hand-out's token, and nothing is set up
        // to be fenced again.
        SCOPED_TRACE("A1 reads only the four kinds");
        link.ClearAll();
        restarted();
        connection.Arrive(ToDo("0.75"));
        DoneMessage answer = kept;
        answer.Token = "0.75";
        ASSERT_EQ(connection.sent.size(), 1);
        EXPECT_EQ(connection.sent[0], BuildDSDoneMessage(answer));
        EXPECT_FALSE(test::FirstRefused(link.State()));
        EXPECT_EQ(test::FirstKept(link.Kept()), answer) << "kept until A1 shows that it read it";
        EXPECT_TRUE(side.setUps.empty()) << "its bout is set up to be fenced again";
        EXPECT_EQ(link.State().Token, "0.75");
        connection.Drop();
        link.ForgetKeptResult();
        side.setUps.clear();
        connection.sent.clear();
    }
    {
        // Its bout would shut A1 out until it was final: B1's link is dropped, B1 fences the bout
        // itself, and A2 offers itself again.
        SCOPED_TRACE("another master");
        side.mode = CompetitionMode::SingleBout;
        link.ClearAll();
        restarted();
        connection.Arrive(BuildDSMasterMessage({"B1", "A2", "", 3, "0.375"}));
        connection.Arrive(BuildDSToDoMessage(
            {"B1", "A2", "epee", 2, FencerBlock::Of(side.Fencer(1)), FencerBlock::Of(side.Fencer(2)), "0.375"}));
        EXPECT_TRUE(side.setUps.empty()) << "B1's bout was taken";
        EXPECT_TRUE(connection.sent.isEmpty()) << "B1 was sent A1's result";
        EXPECT_EQ(connection.state, Connection::State::Listening) << "B1's link stays";
        EXPECT_FALSE(link.State().Serving);
        EXPECT_EQ(test::FirstKept(link.Kept()), kept) << "kept for A1 still";
        ASSERT_TRUE(connection.Request());
        handOutOfA1();
        connection.Arrive(BuildDSAckMessage("DSDone", "0.5"));
        EXPECT_FALSE(test::FirstKept(link.State()).has_value());
        // Once A1 has taken it, B1 is served as any master.
        connection.Drop();
        ASSERT_TRUE(connection.Request());
        connection.Arrive(BuildDSToDoMessage(
            {"B1", "A2", "epee", 2, FencerBlock::Of(side.Fencer(1)), FencerBlock::Of(side.Fencer(2)), "0.625"}));
        EXPECT_EQ(side.setUps.size(), 1U);
    }
}

// A result kept for A1 goes to A1 only, and only A1 answers for it, on a link where it named itself:
// a stranger linking to A2, named or not, is sent nothing, and its acknowledgement or stop of the
// result (its token guessed) ends nothing, also while A1 hangs on the link that served the bout.
TEST_F(DoubleStripPartner, AKeptResultGoesOnlyToItsMasterOnItsOwnLink) {
    for (const bool servedLinkHangs : {false, true}) {
        SCOPED_TRACE(servedLinkHangs ? "A1 hangs on the link that served the bout" : "A1 was gone at Make Final");
        test::LinkOverFakes strip;
        ASSERT_NO_FATAL_FAILURE(ServeAndFence(strip));
        if (!servedLinkHangs) strip.connection.Drop();
        strip.link.ReportResult();
        strip.side.mode = CompetitionMode::SingleBout;  // Make Final ended the served pool
        Advance(LinkController::kAnswerMs);
        ASSERT_TRUE(test::FirstKept(strip.link.State()).has_value());
        const DoneMessage kept = *test::FirstKept(strip.link.State());
        ASSERT_TRUE(strip.connection.Listening());

        const QString from = strip.connection.peer;
        strip.connection.peer = "192.168.1.99";
        strip.connection.wire.clear();
        strip.connection.sent.clear();
        ASSERT_TRUE(strip.connection.Request()) << "a stranger is not taken";
        strip.connection.Arrive(BuildDSAckMessage("DSDone", kept.Token));
        strip.connection.Arrive(BuildDSStopMessage("A2", kept.Token));
        strip.connection.Arrive(BuildDSMasterMessage({"X9", "A2"}));
        strip.connection.Arrive(BuildDSAckMessage("DSDone", kept.Token));
        strip.connection.Arrive(BuildDSStopMessage("A2", kept.Token));
        EXPECT_TRUE(strip.connection.wire.isEmpty()) << strip.connection.wire.join('\n').toStdString();
        EXPECT_EQ(test::FirstKept(strip.link.Kept()), kept) << "a stranger ended the result";
        EXPECT_FALSE(test::FirstRefused(strip.link.State())) << "a stranger refused the result";

        // A1 from its own host is sent the result unasked, once.
        strip.connection.Drop();
        strip.connection.peer = from;
        ASSERT_TRUE(strip.connection.Request());
        ASSERT_EQ(strip.connection.sent.size(), 1);
        EXPECT_EQ(strip.connection.sent[0], BuildDSDoneMessage(kept));
        strip.connection.Arrive(BuildDSMasterMessage({"A1", "A2"}));
        EXPECT_EQ(strip.connection.sent.size(), 1) << "sent twice on one link";
        strip.connection.Arrive(BuildDSAckMessage("DSDone", kept.Token));
        EXPECT_FALSE(test::FirstKept(strip.link.State()).has_value()) << "A1's acknowledgement did not end it";
    }
}

// The partner knows the bout it serves by where it lies on its master, as the master said just
// before handing it out, through a restart too; a hand-out that came without it (from a master of
// an earlier version) or after a word about another hand-out has none.
TEST_F(DoubleStripPartner, TheBoutServedIsKnownByWhereItLiesOnItsMaster) {
    side.name = "A2";
    link.Load({});
    ASSERT_TRUE(connection.Request());
    connection.Arrive(BuildDSMasterMessage({"A1", "A2", "T16", 3, "0.5"}) + ToDo("0.5", 3));
    ASSERT_TRUE(link.State().Serving);
    EXPECT_EQ(link.State().MasterTableau, "T16");
    EXPECT_EQ(link.State().MasterBout, 3);

    const std::optional<KeptForMaster> kept = DecodeKept(EncodeKept(link.Kept()));
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->Place, (MasterMessage{"A1", "A2", "T16", 3, "0.5"}));
    test::LinkOverFakes restarted;
    restarted.side.name = "A2";
    restarted.link.Load({});
    restarted.side.mode = CompetitionMode::DirectElimination;
    restarted.link.KeepRestored(*kept);
    EXPECT_EQ(restarted.link.State().MasterTableau, "T16");
    EXPECT_EQ(restarted.link.State().MasterBout, 3);

    for (const QString& before : {QString(), BuildDSMasterMessage({"A1", "A2", "T16", 4, "0.25"})}) {
        SCOPED_TRACE(before.isEmpty() ? "nothing said" : "said of another hand-out");
        test::LinkOverFakes strip;
        strip.side.name = "A2";
        strip.link.Load({});
        ASSERT_TRUE(strip.connection.Request());
        strip.connection.Arrive(before + ToDo("0.5", 3));
        ASSERT_TRUE(strip.link.State().Serving);
        EXPECT_EQ(strip.link.State().MasterBout, 0);
        EXPECT_FALSE(strip.link.Kept().Place.has_value());
    }
}

// The status brought back by a restart holds a bout served for M1: the strip keeps it and says so,
// takes no master while it holds it, and is offered again once the bout is final.
TEST_F(DoubleStripPartner, ABoutBroughtBackByARestartIsKeptUntilItIsFinal) {
    side.name = "A2";
    link.Load({});
    side.mode = CompetitionMode::Pool;
    link.KeepRestored({"M1", "0.5"});
    ASSERT_EQ(side.notices.size(), 1);
    EXPECT_TRUE(side.notices[0].contains("Strip M1") && side.notices[0].contains("goes to M1"))
        << side.notices[0].toStdString();
    EXPECT_EQ(link.Kept().ServedMaster, "M1");
    EXPECT_EQ(link.Kept().ServedToken, "0.5");
    EXPECT_FALSE(link.State().Available);
    EXPECT_EQ(connection.state, Connection::State::Closed);
    EXPECT_FALSE(connection.Request()) << "a master is taken while the bout is held";
    Advance(10000);
    EXPECT_EQ(presence.broadcasts.last(), "%% A2 DSNotAvail");

    // Make Final: the result has no master to go to, and the strip is a single bout again.
    side.served = {{"F3", "LAST3", "", "", 5, false, false, true}, {"F5", "LAST5", "", "", 3, false, false, false}};
    link.ReportResult();
    EXPECT_EQ(link.Kept().ServedMaster, "");
    ASSERT_TRUE(test::FirstKept(link.Kept()).has_value()) << "the result is kept for M1 instead";
    EXPECT_EQ(test::FirstKept(link.Kept())->Token, "0.5");
    side.mode = CompetitionMode::SingleBout;
    Advance(0);
    EXPECT_EQ(connection.state, Connection::State::Listening);
    Advance(10000);
    EXPECT_EQ(presence.broadcasts.last(), "%% A2 DSAvail");
    EXPECT_TRUE(connection.Request());
}

// A status brought back while the strip serves a bout (a restore while the program runs) leaves
// the bout served as it is: its master, its token and the hand-out its result will name.
TEST_F(DoubleStripPartner, AStatusRestoredWhileServingLeavesTheServedBoutAsItIs) {
    Served();
    side.mode = CompetitionMode::Pool;
    const KeptForMaster live = link.Kept();
    ASSERT_EQ(live.ServedMaster, "A1");
    ASSERT_TRUE(live.HandOut.has_value());
    KeptForMaster restored{"M1", "0.9"};
    restored.HandOut =
        ToDoMessage{"M1", "A2", "foil", 2, FencerBlock::Of(side.Fencer(1)), FencerBlock::Of(side.Fencer(2)), "0.9"};
    link.KeepRestored(restored);
    EXPECT_EQ(link.Kept(), live);
}

// A status a later version saved keeps lines this version does not read: they are kept aside, the
// organiser told so, and saved again as they came, beside what this version keeps.
TEST_F(DoubleStripPartner, ALaterVersionsLinesAreSavedAgainAsTheyCame) {
    side.name = "A2";
    link.Load({});
    KeptForMaster restored;
    restored.Aside = {KindCheckedLine("Later", {"0.5", "kept by a later version"})};
    link.KeepRestored(restored);
    ASSERT_EQ(side.notices.size(), 1);
    EXPECT_TRUE(side.notices[0].contains("later version")) << side.notices[0].toStdString();
    EXPECT_EQ(link.Kept().Aside, restored.Aside);
    Served();
    EXPECT_EQ(link.Kept().Aside, restored.Aside) << "what the strip keeps now pushed the later version's lines out";
    EXPECT_EQ(DecodeKept(EncodeKept(link.Kept()))->Aside, restored.Aside);
}

// Only a pool bout or a tableau bout is ever served: a restored status of another competition
// that names a master holds nothing, and the strip goes on as it was.
TEST(DoubleStripRestart, OnlyAPoolOrTableauBoutIsHeldForItsMaster) {
    const std::pair<CompetitionMode, bool> cases[] = {{CompetitionMode::Pool, true},
                                                      {CompetitionMode::DirectElimination, true},
                                                      {CompetitionMode::Team, false},
                                                      {CompetitionMode::SingleBout, false}};
    for (const auto& [mode, held] : cases) {
        SCOPED_TRACE(static_cast<int>(mode));
        FakeConnection connection;
        FakePresence presence;
        FakeSide side;
        side.name = "A2";
        LinkController link{side, connection, presence, {}};
        link.Load({});
        side.mode = mode;
        link.KeepRestored({"M1", "0.5"});
        EXPECT_EQ(link.Kept().ServedMaster, held ? "M1" : "");
        EXPECT_EQ(link.State().Serving, held);
        EXPECT_EQ(side.notices.size(), held ? 1 : 0);
    }
}

TEST_F(DoubleStripPartner, OnlyOneMasterAndNoneWhileServing) {
    side.name = "A2";
    link.Load({});
    EXPECT_TRUE(connection.Request());
    connection.Arrive(ToDo("0.5"));
    connection.state = Connection::State::Listening;
    EXPECT_FALSE(connection.Request());
}

TEST_F(DoubleStripPartner, MessagesForTheOtherRoleAreIgnored) {
    Served();
    connection.Arrive(BuildDSAckMessage("DSStop", "0.5"));
    connection.Arrive(BuildDSDoneMessage({"X", "A2", 2, {}, {}, "0.5"}));
    EXPECT_EQ(connection.state, Connection::State::Connected);
    EXPECT_TRUE(connection.sent.isEmpty());
}

TEST_F(DoubleStripLink, LampFollowsTheConnection) {
    const std::pair<Connection::State, Lamp> cases[] = {{Connection::State::Closed, Lamp::Black},
                                                        {Connection::State::Listening, Lamp::Yellow},
                                                        {Connection::State::Connected, Lamp::Green},
                                                        {Connection::State::Other, Lamp::Red}};
    for (const auto& [state, lamp] : cases) {
        connection.state = state;
        EXPECT_EQ(link.ShowConxState(), lamp);
    }
    EXPECT_EQ(connection.state, Connection::State::Closed);  // a broken connection is closed
    EXPECT_EQ(LampColour(Lamp::Green), 65280U);
    EXPECT_EQ(LampColour(Lamp::Yellow), 65535U);
    EXPECT_EQ(LampColour(Lamp::Red), 255U);
}

}  // namespace
}  // namespace kaq::doublestrip

namespace kaq::doublestrip {
namespace {

// The master's own bouts as its sheet completes them.
class DoubleStripMasterBouts : public DoubleStripLink {};

TEST_F(DoubleStripMasterBouts, ACompletedBoutIsAnsweredByTheHandOut) {
    struct Case {
        const char* name;
        bool linked;
        bool partnerWaiting;  // the partner asked while no bout was free
        bool masterHasBout;
        bool boutLeftBeside;
        BoutCompletedAnswer expected;
        QString notice;
        int sent;  // messages on the link afterwards
    };
    const Case cases[] = {
        {"a strip on its own", false, false, false, false, {false, false}, "", 0},
        {"the partner waits: it gets the first bout free of this strip's",
         true,
         true,
         true,
         true,
         {false, false},
         "Double Strip: F3 VS F4 on Strip A2",
         1},
        {"no bout here beside the partner's: this strip waits",
         true,
         false,
         false,
         false,
         {true, false},
         "Double Strip: Must Wait for Bout on Strip A2",
         1},
        {"every bout left shares a fencer with this strip's next: the hand-out ends",
         true,
         false,
         true,
         false,
         {false, true},
         "Double Strip: No more double strip bouts to Strip A2",
         1},
    };
    for (const Case& c : cases) {
        FakeConnection conn;
        FakePresence pres;
        FakeSide s;
        LinkController l{s, conn, pres, {}};
        PoolOnFirstBout(s, {{1, 2}, {3, 4}, {5, 1}});
        // A partner that waits found every open bout sharing a fencer with this strip's.
        if (c.partnerWaiting) s.pool.Order[1] = {2, 3, 0, 0};
        if (c.linked) {
            l.Load({true, "50110", true, true});
            pres.events->DatagramArrived("%% A2 DSAvail", "127.0.0.2");
            l.DoIt();
            conn.Connect();
            ASSERT_EQ(conn.sent.size(), c.partnerWaiting ? 0 : 1) << c.name;
            ASSERT_EQ(l.State().WaitsForMaster, c.partnerWaiting) << c.name;
        }
        if (c.partnerWaiting) s.pool.Order[1] = {3, 4, 0, 0};  // the master's bout freed fencers
        const BoutCompletedAnswer answer = l.MasterBoutCompleted(c.masterHasBout, c.boutLeftBeside);
        EXPECT_EQ(answer.Wait, c.expected.Wait) << c.name;
        EXPECT_EQ(answer.HandOutEnded, c.expected.HandOutEnded) << c.name;
        EXPECT_EQ(l.State().MasterWaits, c.expected.Wait) << c.name;
        EXPECT_EQ(l.State().Notice, c.notice) << c.name;
        EXPECT_FALSE(l.State().WaitsForMaster) << c.name;
        EXPECT_EQ(conn.sent.size(), c.sent) << c.name;
        EXPECT_TRUE(s.notices.isEmpty()) << c.name << ": routine notices stay silent";
    }
}

TEST_F(DoubleStripMasterBouts, ThePoolsEndStopsThePartnerUnlessATableauFollows) {
    LinkedMaster();
    side.type = BoutType::DeThreePeriods;
    side.tableau.TableSize = 16;
    side.tableau.MasterBout = 1;
    for (int n = 1; n <= 16; ++n) side.tableau.Present[n] = true;
    link.MasterCompetitionFinished(true);
    ASSERT_EQ(connection.sent.size(), 2);
    EXPECT_EQ(LastSentFields()[7], "F9");  // bout 2 of the tableau of 16: 9 against 8
    EXPECT_EQ(link.State().DEBoutNumber, 2);
    link.MasterCompetitionFinished(false);
    EXPECT_EQ(test::FieldsOf(connection.sent.last())[1], "DSStop");
    EXPECT_FALSE(link.State().LinkActive);
    EXPECT_EQ(connection.state, Connection::State::Closed);
}

// --- two strips finding each other again ---

// Neither end says anything of its own on a quiet link, however long (the system notices a peer
// gone without a word, and closes the link as it closes any): a master sends its hand-out alone, a
// partner its result alone, and an earlier version's signs of life are read, never answered.
TEST_F(DoubleStripLink, AQuietLinkCarriesNothingButTheHandOutAndStays) {
    LinkedMaster();
    connection.Arrive("|KAQDS|DSAlive|A2|");
    Advance(60000);
    ASSERT_EQ(connection.writes.size(), 1) << connection.writes.join('\n').toStdString();
    EXPECT_TRUE(connection.writes[0].startsWith("|KAQDS|DSToDo|"));
    EXPECT_TRUE(link.State().LinkActive);
    EXPECT_EQ(connection.state, Connection::State::Connected);
}

// The master lost its partner, its link cut unseen or its power gone, and took the bout back; the
// partner fenced on and keeps the result. Once it offers itself, the master links to it by itself
// and takes the result once. It does not while "Use a Double Strip" is cleared, and its window says
// what to choose; nor after its competition ended.
TEST_F(DoubleStripLink, AMasterLinksAgainByItselfToThePartnerItLostOnceItOffersItself) {
    LinkedMaster();
    const QString lost = link.State().Token;
    const QString result = DoneReadingMore(lost, 5, 1);
    connection.Drop();
    ASSERT_FALSE(link.State().LinkActive);
    EXPECT_EQ(RelinkText(link.State().RelinkTo, link.RelinkAllowed(), true),
              "Links to Strip A2 again as soon as it offers itself.");

    link.SetUseDoubleStrip(false);
    connection.connectedTo.clear();
    Hear("%% A2 DSAvail");
    EXPECT_EQ(connection.connectedTo, "") << "linked with \"Use a Double Strip\" cleared";
    EXPECT_EQ(RelinkText(link.State().RelinkTo, link.RelinkAllowed(), false),
              "Strip A2 may hold a bout of this strip: tick \"Use a Double Strip\" to link to it again.");
    link.SetUseDoubleStrip(true);

    Hear("%% B3 DSAvail", "127.0.0.3");
    EXPECT_EQ(connection.connectedTo, "") << "linked to another strip";
    Hear("%% A2 DSAvail");
    ASSERT_EQ(connection.connectedTo, "127.0.0.2:50110") << "the master does not link to A2 again";
    connection.Connect();
    EXPECT_EQ(link.State().RelinkTo, "");
    connection.Arrive(result);
    connection.Arrive(result);
    ASSERT_EQ(side.recorded.size(), 1U) << "the result was not taken once";
    EXPECT_EQ(side.recorded[0].Bout, 2);

    // Lost again, then the competition ends: nothing is left to link again for.
    connection.Drop();
    EXPECT_EQ(link.State().RelinkTo, "A2");
    link.MasterCompetitionFinished(false);
    connection.connectedTo.clear();
    Hear("%% A2 DSAvail");
    EXPECT_EQ(connection.connectedTo, "");
}

// The pool's last bout (3-4) goes out while the master fences 1-2, and the link is lost: 3-4 is
// back on the master's list. The partner comes back with 3-4's result, linked by the master: it is
// taken once, acknowledged, and no bout is left to hand out.
TEST_F(DoubleStripLink, ThePoolsLastBoutLostWithItsLinkIsTakenOnceWhenThePartnerComesBack) {
    PoolOnFirstBout(side, {{1, 2}, {3, 4}});
    link.Load({true, "50110", true, true});
    Hear("%% A2 DSAvail");
    link.DoIt();
    connection.Connect();
    ASSERT_EQ(link.State().BoutNumber, 2);
    const QString lost = link.State().Token;
    const QString result = DoneReadingMore(lost, 5, 3);
    connection.Drop();
    connection.sent.clear();
    EXPECT_EQ(link.BoutsAway(), std::vector<int>{2});
    side.recording = [](PoolFacts& pool) {
        pool.Order[1][0] = pool.Order[1][1] = -1;
        --pool.BoutsToGo;
    };

    Hear("%% A2 DSAvail");
    ASSERT_EQ(connection.state, Connection::State::Connecting) << "the master does not link to A2 again";
    connection.Connect();
    EXPECT_EQ(connection.sent.size(), 0) << "a bout went out beside the one whose result may come";
    connection.Arrive(result);
    connection.Arrive(result);
    ASSERT_EQ(side.recorded.size(), 1U) << "the last bout's result was not taken once";
    EXPECT_EQ(std::tuple(side.recorded[0].Bout, side.recorded[0].Right, side.recorded[0].Left), std::tuple(2, 3, 4));
    EXPECT_EQ(connection.sent.value(0), BuildDSAckMessage("DSDone", lost));
    for (const QString& sent : connection.sent) EXPECT_FALSE(sent.contains("|DSToDo|")) << sent.toStdString();
    EXPECT_EQ(link.BoutsAway(), std::vector<int>{});
}

// A master started anew with a hand-out out on A2 links to A2 by itself once A2 offers itself.
TEST_F(DoubleStripLink, AMasterStartedAnewLinksByItselfToThePartnerHoldingItsHandOut) {
    LinkedMaster();
    const std::optional<KeptForMaster> saved = DecodeKept(EncodeKept(link.Kept()));
    ASSERT_TRUE(saved.has_value());
    test::LinkOverFakes restarted;
    PoolOfFive(restarted.side);
    restarted.link.Load({true, "50110", true, true});
    restarted.link.KeepRestored(*saved);
    restarted.presence.events->DatagramArrived("%% A2 DSAvail", "127.0.0.2");
    EXPECT_EQ(restarted.connection.connectedTo, "127.0.0.2:50110") << "the master waits for its operator";
}

// A master that lost A2 with a bout out on it (its link lost, or the master restarted), or that owes
// A2 the word that it has a bout A2 may keep a result of, links again by itself only to A2's own
// host: a strip on another host giving the name A2 is left to the operator ("Do it!" links to it),
// and A2 offering itself from its host after it is linked to at once.
TEST_F(DoubleStripLink, AMasterLinksAgainByItselfOnlyToThePartnersOwnHost) {
    enum class Owes { BoutOutLinkLost, BoutOutRestarted, AnswerOwed };
    for (const Owes owes : {Owes::BoutOutLinkLost, Owes::BoutOutRestarted, Owes::AnswerOwed}) {
        SCOPED_TRACE(static_cast<int>(owes));
        auto strip = std::make_unique<test::LinkOverFakes>();
        PoolOfFive(strip->side);
        LinkToA2(*strip);
        ASSERT_EQ(strip->connection.connectedTo, "127.0.0.2:50110");
        strip->connection.Drop();
        if (owes == Owes::BoutOutRestarted) {
            const std::optional<KeptForMaster> saved = DecodeKept(EncodeKept(strip->link.Kept()));
            ASSERT_TRUE(saved.has_value());
            strip = std::make_unique<test::LinkOverFakes>();
            PoolOfFive(strip->side);
            strip->link.Load({true, "50110", true, true});
            strip->link.KeepRestored(*saved);
        }
        if (owes == Owes::AnswerOwed) {
            // The master fenced the bout itself, and its pool is over.
            strip->side.pool.Order[1][0] = strip->side.pool.Order[1][1] = -1;
            strip->link.MasterBoutCompleted(true, true);
            strip->side.mode = CompetitionMode::SingleBout;
            strip->link.MasterCompetitionFinished(false);
        }
        ASSERT_EQ(strip->link.State().RelinkTo, "A2");
        strip->connection.connectedTo.clear();
        strip->presence.events->DatagramArrived("%% A2 DSAvail", "127.0.0.9");
        EXPECT_EQ(strip->connection.connectedTo, "") << "linked by itself to another host giving A2's name";
        strip->presence.events->DatagramArrived("%% A2 DSAvail", "127.0.0.2");
        EXPECT_EQ(strip->connection.connectedTo, "127.0.0.2:50110") << "A2 on its own host is not linked to";
        if (owes == Owes::BoutOutLinkLost) {
            // The operator may link to the other host giving that name.
            strip->connection.Drop();
            strip->presence.events->DatagramArrived("%% A2 DSAvail", "127.0.0.9");
            strip->connection.connectedTo.clear();
            strip->link.DoIt();
            EXPECT_EQ(strip->connection.connectedTo, "127.0.0.9:50110") << "Do it! does not link where A2 is heard";
        }
    }
}

// A bout a lost link took away goes out again (its partner, linked anew, brought no result of it):
// the new hand-out is the bout's only one, in the status too.
TEST_F(DoubleStripLink, ABoutHandedOutAgainHasOneHandOut) {
    LinkedMaster();
    const int lostBout = link.State().BoutNumber;
    connection.Drop();
    link.DoIt();
    connection.Connect();
    ASSERT_NE(link.State().BoutNumber, lostBout) << "the first hand-out on the link passes over the lost bout";
    side.pool.Order[static_cast<std::size_t>(link.State().BoutNumber - 1)] = {-1, -1, 0, 0};
    connection.Arrive(Done(link.State().Token));
    ASSERT_EQ(link.State().BoutNumber, lostBout) << "the lost bout did not go out again";
    const HandOutsKept kept = link.Kept().HandOuts;
    int ofTheBout = 0;
    for (const HandOut& h : kept.Open) ofTheBout += h.Bout == lostBout ? 1 : 0;
    EXPECT_EQ(ofTheBout, 1) << "two hand-outs of one bout are kept";
    EXPECT_EQ(link.BoutsAway(), std::vector<int>{});
}

// A result kept for A1 goes to A1 on the host that handed the bout out, and only that link's
// acknowledgement ends it. A link naming itself A1 from another host is sent nothing and ends
// nothing: the organiser says on the partner whether that link is A1's, and the question lasts
// while the link does (the same host linking again later is asked about again); once confirmed,
// the result goes over that link. A restart keeps the host with the result.
TEST_F(DoubleStripPartner, AKeptResultGoesOnlyToTheHostItsBoutCameFrom) {
    test::LinkOverFakes strip;
    ASSERT_NO_FATAL_FAILURE(ServeAndFence(strip));
    const QString from = strip.connection.peer;
    strip.connection.Drop();
    strip.link.ReportResult();
    strip.side.mode = CompetitionMode::SingleBout;
    const DoneMessage kept = *test::FirstKept(strip.link.State());
    const std::optional<KeptForMaster> saved = DecodeKept(EncodeKept(strip.link.Kept()));
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->Results.at(0).MasterAddress, from);

    for (int time = 1; time <= 2; ++time) {
        SCOPED_TRACE(time == 1 ? "a strip names itself A1 from another host" : "it links again later");
        strip.connection.peer = "192.168.1.66";
        strip.connection.wire.clear();
        ASSERT_TRUE(strip.connection.Request());
        strip.connection.Arrive(ToDoReadingMore("0.75"));
        strip.connection.Arrive(BuildDSAckMessage("DSDone", kept.Token));
        EXPECT_TRUE(strip.connection.wire.isEmpty())
            << "a strip naming itself A1 from another host was sent " << strip.connection.wire.join('\n').toStdString();
        EXPECT_EQ(test::FirstKept(strip.link.Kept()), kept) << "its acknowledgement ended the result";
        EXPECT_EQ(strip.link.State().MasterElsewhere, "192.168.1.66");
        EXPECT_TRUE(KeptResultText(kept, false, strip.link.State().MasterElsewhere).contains("192.168.1.66"));
        // It leaves: the question goes with its link, and "Send to" sends nothing anywhere.
        strip.connection.Drop();
        EXPECT_EQ(strip.link.State().MasterElsewhere, "");
        strip.link.TakeMasterElsewhere();
        EXPECT_TRUE(strip.connection.wire.isEmpty());
    }

    // A1 itself, from its own host, is sent the result unasked.
    strip.connection.peer = from;
    ASSERT_TRUE(strip.connection.Request());
    ASSERT_EQ(strip.connection.sent.size(), 1);
    EXPECT_EQ(strip.connection.sent[0], BuildDSDoneMessage(kept));

    // A restarted A1 on a new host, confirmed by the organiser while its link lasts.
    test::LinkOverFakes restarted;
    restarted.side.name = "A2";
    restarted.link.Load({});
    restarted.link.KeepRestored(*saved);
    restarted.connection.peer = "192.168.1.77";
    ASSERT_TRUE(restarted.connection.Request());
    restarted.connection.Arrive(BuildDSMasterMessage({"A1", "A2"}));
    EXPECT_TRUE(restarted.connection.wire.isEmpty());
    restarted.link.TakeMasterElsewhere();
    ASSERT_EQ(restarted.connection.sent.size(), 1) << "the confirmed link was not sent the result";
    EXPECT_EQ(restarted.connection.sent[0], BuildDSDoneMessage(kept));
    EXPECT_EQ(restarted.link.State().MasterElsewhere, "");
    restarted.connection.Arrive(BuildDSAckMessage("DSDone", kept.Token));
    EXPECT_FALSE(test::FirstKept(restarted.link.State()).has_value());
}

// A1 refused a result kept here, and another of A1's waits to be taken: the refused one, whatever
// its place in the status, holds back none that A1 may still take. A1, reading more, links again
// from its host: the one it may take goes to it unasked; its acknowledgement takes it; the refused
// one stays in sight for the organiser throughout. A1 then hands out a bout, whose result goes on
// the live link: A1's acknowledgement is that one's, and the refused one is neither dropped nor
// answered by it.
TEST_F(DoubleStripPartner, ARefusedResultHoldsBackNoneItsMasterMayStillTake) {
    side.name = "A2";
    link.Load({});
    const auto result = [](const char* token, const char* right, const char* left, int rightScore) {
        return DoneMessage{"A2",
                           "A1",
                           2,
                           {right, "", "", "", rightScore, false, false, true},
                           {left, "", "", "", 1, false, false, false},
                           token};
    };
    const DoneMessage refused = result("0.25", "F1", "F2", 5);
    const DoneMessage mayTake = result("0.375", "F2", "F4", 4);
    KeptForMaster restored;
    restored.Results = {{refused, KeptStanding::Refused, std::nullopt, connection.peer, true},
                        {mayTake, KeptStanding::Unreached, std::nullopt, connection.peer, true}};
    link.KeepRestored(restored);
    const auto asked = [&] {
        const ResultKept* a = AskedAbout(link.State());
        return a ? std::optional<DoneMessage>(a->Result) : std::nullopt;
    };
    EXPECT_EQ(asked(), mayTake) << "the refused result is asked about before the one A1 may take";

    ASSERT_TRUE(connection.Request());
    ASSERT_EQ(connection.sent.size(), 1) << "the result A1 may take did not go first";
    EXPECT_EQ(connection.sent[0], BuildDSDoneMessage(mayTake));
    connection.Arrive(BuildDSMasterMessage({"A1", "A2"}) + BuildDSAckMessage("DSDone", "0.375"));
    ASSERT_EQ(link.Kept().Results.size(), 1U);
    EXPECT_EQ(asked(), refused) << "the refused result is out of sight";

    connection.Arrive(ToDoReadingMore("0.5"));
    ASSERT_TRUE(link.State().Serving) << "A1's bout is not served";
    side.served = {{"F3", "LAST3", "", "", 5, false, false, true}, {"F5", "LAST5", "", "", 3, false, false, false}};
    side.type = BoutType::Pool;
    link.ReportResult();
    ASSERT_EQ(connection.sent.size(), 2);
    EXPECT_EQ(test::FieldsOf(connection.sent[1]).value(23), "0.5");
    EXPECT_EQ(asked(), refused) << "the refused result is out of sight while the one sent awaits its answer";
    connection.Arrive(BuildDSAckMessage("DSDone", "0.5"));
    ASSERT_EQ(link.Kept().Results.size(), 1U) << "the acknowledgement took both, or neither";
    EXPECT_EQ(link.Kept().Results[0].Result, refused);
    EXPECT_EQ(link.Kept().Results[0].Standing, KeptStanding::Refused);
    EXPECT_TRUE(side.notices.filter("F3 5").isEmpty()) << "the result delivered as usual is told of";
}

// The link a kept result went over, unasked, to its master on the host that handed its bout out
// does not give way while that master's answer is due: the master silent past the time a link has
// to show itself, the strip listens for no other and refuses another connection, and the master's
// late acknowledgement is still taken.
TEST_F(DoubleStripPartner, TheLinkAKeptResultWentOverDoesNotGiveWayWhileItsAnswerIsDue) {
    test::LinkOverFakes strip;
    ASSERT_NO_FATAL_FAILURE(ServeAndFence(strip));
    strip.connection.Drop();
    strip.link.ReportResult();
    strip.side.mode = CompetitionMode::SingleBout;
    Advance(0);
    ASSERT_TRUE(strip.connection.Listening());
    const DoneMessage kept = *test::FirstKept(strip.link.State());
    ASSERT_TRUE(strip.connection.Request()) << "A1 is not taken";
    ASSERT_EQ(strip.connection.sent.size(), 1);
    EXPECT_EQ(strip.connection.sent[0], BuildDSDoneMessage(kept));
    Advance(2 * PartnerServing::kShowItselfMs);
    EXPECT_FALSE(strip.connection.Listening()) << "the link gave way while A1's answer is due";
    EXPECT_EQ(strip.connection.state, Connection::State::Connected);
    EXPECT_FALSE(strip.connection.Request()) << "another connection was taken";
    strip.connection.Arrive(BuildDSAckMessage("DSDone", kept.Token));
    EXPECT_FALSE(test::FirstKept(strip.link.State()).has_value()) << "A1's late acknowledgement was not taken";
}

// A link that has not shown itself a master's within a few seconds (it says nothing, garbage, or
// only signs of life) holds nothing: the strip listens again beside it and goes on offering
// itself, and the next master to link takes its place. A master's hand-out in time keeps it.
TEST_F(DoubleStripPartner, ALinkThatDoesNotShowItselfAMastersGivesWay) {
    for (const QString& said : {QString(), QString("garbage|x|"), QString("|KAQDS|DSAlive|X9|")}) {
        SCOPED_TRACE(said.toStdString());
        test::LinkOverFakes strip;
        strip.side.name = "A2";
        strip.link.Load({});
        strip.connection.peer = "192.168.1.99";
        ASSERT_TRUE(strip.connection.Request());
        if (!said.isEmpty()) strip.connection.Arrive(said);
        EXPECT_FALSE(strip.connection.Listening());
        Advance(PartnerServing::kShowItselfMs - 1);
        EXPECT_FALSE(strip.connection.Listening()) << "it gave way too soon";
        Advance(1);
        EXPECT_TRUE(strip.connection.Listening()) << "a silent link holds the strip";
        EXPECT_EQ(strip.connection.state, Connection::State::Connected);
        Advance(LinkController::kBeaconMs);
        EXPECT_EQ(strip.presence.broadcasts.last(), "%% A2 DSAvail");
        strip.connection.peer = "192.168.1.11";
        ASSERT_TRUE(strip.connection.Request()) << "the next master is not taken";
        strip.connection.Arrive(ToDoReadingMore("0.5"));
        EXPECT_EQ(strip.side.setUps.size(), 1U);
        Advance(PartnerServing::kShowItselfMs);
        EXPECT_FALSE(strip.connection.Listening()) << "a master's link gave way";
    }
}

}  // namespace
}  // namespace kaq::doublestrip
