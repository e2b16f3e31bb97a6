// A master's DE tableau handed out: the bout chosen from the tableau as it stands, its result
// back into the tableau, the next bout out.
#include <gtest/gtest.h>

#include "../elimination/de_fixture.h"
#include "doublestrip/link_controller.h"
#include "doublestrip/tableau_facts.h"
#include "link_fakes.h"

namespace kaq::doublestrip {
namespace {

// The hand-out over a real tableau: what the partner gets, right fencer first, as the table in
// use stands after seeding (byes passed).
class TableauHandOut : public elimination::test::DeTest {};

TEST_F(TableauHandOut, ThePartnerGetsTheFirstOpenBoutBesideTheMastersWithBothFencers) {
    struct Case {
        int fencers;
        int masterBout;
        std::optional<Pick> partner;
        int skip;
    };
    const Case cases[] = {
        {8, 1, Pick{5, 4, 2}, 2},  {7, 2, Pick{3, 6, 3}, 3},  // bout 1 was a bye
        {5, 2, std::nullopt, 8},  // bouts 3 and 4 are byes still to pass: no semi-final is ready
        {16, 1, Pick{9, 8, 2}, 2}, {14, 2, Pick{5, 12, 3}, 3},  // seeds 15 and 16 missing: bouts 1 and 8 are byes
        {2, 7, std::nullopt, 8},                                // only the final: it stays on the master
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fencers);
        SetUp();
        Start(c.fencers);
        const TableauFacts facts = ReadTableau(*de);
        ASSERT_EQ(facts.MasterBout, c.masterBout);
        const TableauPick pick = PickTableauBout(facts);
        EXPECT_EQ(pick.Bout, c.partner);
        EXPECT_EQ(pick.SkipNumber, c.skip);
    }
}

TEST_F(TableauHandOut, AWithdrawnSeedOfSixteenIsNoBoutToHandOut) {
    Enter(16);
    Competition().Fencers[7].Withdrawn = -1;  // seed 8, bout 2's left fencer
    de->SetUpDETable();
    EXPECT_EQ(PickTableauBout(ReadTableau(*de)).Bout, (Pick{5, 12, 3}));
}

using test::FakeConnection;
using test::FakePresence;
using test::FakeSide;

// A master in a DE of 8 (bout 1 on its board) linked to partner A2.
class TableauLink : public ::testing::Test, protected test::LinkOverFakes {
protected:
    void SetUp() override {
        side.mode = CompetitionMode::DirectElimination;
        side.type = BoutType::DeTwoPeriods;
        side.limit = 10;
        side.tableau.TableSize = 8;
        side.tableau.MasterBout = 1;
        const QStringList seeds{"", "S1", "S2", "S3", "S4", "S5", "S6", "S7", "S8"};
        const int order[] = {1, 8, 5, 4, 3, 6, 7, 2};
        for (int i = 0; i < 8; ++i) side.tableau.QuarterSlots[i] = seeds[order[i]];
        for (int n = 1; n <= 8; ++n) side.tableau.Present[n] = true;
        link.Load({true, "50110", true, true});
        presence.events->DatagramArrived("%% A2 DSAvail", "127.0.0.2");
        link.DoIt();
        connection.Connect();
    }
    test::Recorded<QString> Sent() const { return test::FieldsOf(connection.sent.last()); }
    // The result of a partner that reads its master's answer: it names itself after it.
    QString Done(int rightScore, int leftScore) {
        return BuildDSDoneMessage({"A2",
                                   "A1",
                                   4,
                                   {"F5", "LAST5", "", "", rightScore, false, false, rightScore > leftScore},
                                   {"F4", "LAST4", "", "", leftScore, false, false, leftScore > rightScore},
                                   link.State().Token}) +
               BuildDSPartnerMessage({"A2", link.State().Token});
    }
};

TEST_F(TableauLink, ATableauBoutGoesOutAndItsResultComesBackIntoTheTableau) {
    ASSERT_EQ(connection.sent.size(), 1);
    QStringList f = Sent();
    EXPECT_EQ(f.mid(1, 6), QStringList({"DSToDo", "A1", "A2", "epee", "4", "RtFencerID"}));
    EXPECT_EQ(f[7], "F5");
    EXPECT_EQ(f[16], "F4");
    EXPECT_EQ(link.State().DEBoutNumber, 2);
    // With it the master said where the bout lies on it: bout 2 of its tableau of 8.
    ASSERT_EQ(connection.names.size(), 1);
    EXPECT_EQ(connection.names[0], BuildDSMasterMessage({"A1", "A2", "T8", 2, link.State().Token}));

    // The tableau records it (bout 2 decided, its winner in its semi-final slot).
    const QString token = link.State().Token;
    side.tableau.Eight[2] = {5, 4, true, false};
    side.tableau.SemiSlots[1] = "S5";
    connection.Arrive(Done(10, 9));
    ASSERT_EQ(side.recorded.size(), 1U);
    const PartnerResult& r = side.recorded[0];
    EXPECT_EQ(r.TableSize, 8);
    EXPECT_EQ(r.Bout, 2);
    EXPECT_EQ(r.Right, 5);
    EXPECT_EQ(r.Left, 4);
    EXPECT_TRUE(r.Done.Right.Won);
    ASSERT_EQ(connection.sent.size(), 3);
    EXPECT_EQ(connection.sent[1], BuildDSAckMessage("DSDone", token));
    f = Sent();
    EXPECT_EQ(f[7], "F3");  // bout 3, seeds 3 and 6
    EXPECT_EQ(f[16], "F6");
    EXPECT_EQ(link.State().DEBoutNumber, 3);
    EXPECT_NE(link.State().Token, token);
    EXPECT_EQ(connection.names.last(), BuildDSMasterMessage({"A1", "A2", "T8", 3, link.State().Token}));

    // The same result again is never recorded twice.
    connection.Arrive(BuildDSDoneMessage({"A2",
                                          "A1",
                                          4,
                                          {"F5", "", "", "", 10, false, false, true},
                                          {"F4", "", "", "", 9, false, false, false},
                                          token}));
    EXPECT_EQ(side.recorded.size(), 1U);
}

TEST_F(TableauLink, APartnerLeftWithoutABoutGetsOneWhenTheMastersNextIsUp) {
    // Every other bout decided or waiting: after bout 2 nothing is free for the partner.
    for (int k : {3, 4}) side.tableau.Eight[k] = {0, 0, true, false};
    side.tableau.Eight[2] = {5, 4, false, true};
    connection.Arrive(Done(8, 10));
    ASSERT_EQ(side.recorded.size(), 1U);
    ASSERT_EQ(connection.sent.size(), 2);  // the result acknowledged; no bout to follow it
    EXPECT_EQ(SplitFields(connection.sent[1]).value(1), "DSAck");
    EXPECT_TRUE(link.State().NoMoreBouts);
    EXPECT_EQ(link.State().BoutText, kNoMoreBouts);
    EXPECT_TRUE(link.State().LinkActive);  // a tableau's hand-out lasts until its Make Final

    link.MasterTableauBoutCompleted();  // the master's next bout changes nothing for the partner
    EXPECT_EQ(connection.sent.size(), 2);

    // The master fenced bout 1 and has bout 5 up: semi-final 6 is free now.
    side.tableau.Eight[1] = {1, 8, true, false};
    side.tableau.MasterBout = 5;
    for (int i = 0; i < 4; ++i) side.tableau.SemiSlots[i] = "S" + QString::number(i + 1);
    side.tableau.Eight[3] = {3, 6, true, false};
    side.tableau.Eight[4] = {7, 2, false, true};
    link.MasterTableauBoutCompleted();
    ASSERT_EQ(connection.sent.size(), 3);
    EXPECT_EQ(Sent()[7], "F3");
    EXPECT_EQ(Sent()[16], "F2");
    EXPECT_EQ(link.State().DEBoutNumber, 6);
    EXPECT_FALSE(link.State().NoMoreBouts);
    link.MasterTableauBoutCompleted();  // one bout out at a time
    EXPECT_EQ(connection.sent.size(), 3);
}

TEST_F(TableauLink, ADroppedLinkGivesTheMasterItsTableauBoutBack) {
    ASSERT_EQ(link.State().RightPosition, 5);
    connection.Drop();
    EXPECT_EQ(link.State().RightPosition, 0);
    EXPECT_FALSE(link.State().LinkActive);
    EXPECT_TRUE(side.log.contains("BoutReturned"));
}

// Bout 2 (5-4) was out when the link went; the partner fenced it to 10-9 and comes back with it:
// taken into the tableau while bout 2 is open beside the master's, refused once the master has it up.
TEST_F(TableauLink, AResultOfATableauBoutTheLinkLostIsTakenWhileItIsOpenBesideTheMasters) {
    ASSERT_EQ(link.State().DEBoutNumber, 2);
    const QString lost = Done(10, 9);
    const QString token = link.State().Token;
    connection.Drop();
    link.DoIt();
    connection.Connect();
    const int sent = connection.sent.size();
    connection.Arrive(lost);
    ASSERT_EQ(side.recorded.size(), 1U);
    EXPECT_EQ(side.recorded[0].TableSize, 8);
    EXPECT_EQ(side.recorded[0].Bout, 2);
    EXPECT_EQ(side.recorded[0].Right, 5);
    EXPECT_EQ(side.recorded[0].Left, 4);
    EXPECT_EQ(side.recorded[0].Done.Right.Score, 10);
    EXPECT_EQ(connection.sent[sent], BuildDSAckMessage("DSDone", token));
}

// The link to A2 is lost with bout 2 out: the master links again to A2 by itself once A2 offers
// itself, and takes the result it brings.
TEST_F(TableauLink, AMasterLinksAgainByItselfToThePartnerItLostOnceItOffersItself) {
    const QString lost = Done(10, 9);
    connection.Drop();
    ASSERT_EQ(link.State().RelinkTo, "A2");
    connection.connectedTo.clear();
    presence.events->DatagramArrived("%% A2 DSAvail", "127.0.0.2");
    ASSERT_EQ(connection.connectedTo, "127.0.0.2:50110") << "the master does not link to A2 again";
    connection.Connect();
    connection.Arrive(lost);
    ASSERT_EQ(side.recorded.size(), 1U);
    EXPECT_EQ(side.recorded[0].Bout, 2);
}

TEST_F(TableauLink, AResultOfATableauBoutTheLinkLostIsRefusedOnceTheMasterHasItUp) {
    const QString lost = Done(10, 9);
    const QString token = link.State().Token;
    connection.Drop();
    side.tableau.MasterBout = 2;
    link.DoIt();
    connection.Connect();
    const int sent = connection.sent.size();
    connection.Arrive(lost);
    EXPECT_TRUE(side.recorded.empty());
    EXPECT_EQ(connection.sent[sent], BuildDSStopMessage("A2", token));
}

// Bout 2 was out on A2 when the link went, and the master fenced it itself: A2, linked again, brings
// the result it kept first. In a tableau of 8 and of 16 alike the master answers that it has the
// bout, never with a stop that would ask A2's organiser to enter the result by hand, and records
// nothing twice.
TEST(TableauHandedOutBout, DecidedOnTheMasterAfterALostLinkIsAnsweredThatTheMasterHasIt) {
    for (const int size : {8, 16}) {
        SCOPED_TRACE(size);
        test::LinkOverFakes strip;
        FakeSide& side = strip.side;
        side.mode = CompetitionMode::DirectElimination;
        side.type = BoutType::DeTwoPeriods;
        side.limit = 10;
        side.tableau.TableSize = size;
        side.tableau.MasterBout = 1;
        for (int n = 1; n <= 16; ++n) side.tableau.Present[n] = n <= size;
        const int order[] = {1, 8, 5, 4, 3, 6, 7, 2};
        for (int i = 0; i < 8; ++i) side.tableau.QuarterSlots[i] = "S" + QString::number(order[i]);
        strip.link.Load({true, "50110", true, true});
        strip.presence.events->DatagramArrived("%% A2 DSAvail", "127.0.0.2");
        strip.link.DoIt();
        strip.connection.Connect();
        ASSERT_EQ(strip.link.State().DEBoutNumber, 2);
        const QString token = strip.link.State().Token;
        const QStringList out = SplitFields(strip.connection.sent.last());
        const QString kept = BuildDSDoneMessage({"A2",
                                                 "A1",
                                                 4,
                                                 {out[7], out[8], "", "", 10, false, false, true},
                                                 {out[16], out[17], "", "", 9, false, false, false},
                                                 token}) +
                             BuildDSPartnerMessage({"A2", token});
        strip.connection.Drop();
        // The master fences bout 2 itself.
        TableauBout& bout = size == 8 ? side.tableau.Eight[2] : side.tableau.Sixteen[2];
        bout = {size == 8 ? 5 : 9, size == 8 ? 4 : 8, false, true};
        side.boutOpen = false;
        strip.link.MasterTableauBoutCompleted();
        strip.link.DoIt();
        strip.connection.Connect();
        const int sent = strip.connection.sent.size();
        strip.connection.Arrive(kept);
        EXPECT_TRUE(side.recorded.empty()) << "recorded twice";
        ASSERT_GT(strip.connection.sent.size(), sent);
        EXPECT_EQ(strip.connection.sent[sent], BuildDSAckMessage("DSHasBout", token));
        EXPECT_FALSE(strip.connection.sent.contains(BuildDSStopMessage("A2", token)))
            << "A2 is asked for the result by hand";
        EXPECT_TRUE(side.notices.filter("was not taken").isEmpty()) << side.notices.join('\n').toStdString();
    }
}

}  // namespace
}  // namespace kaq::doublestrip
