// A master strip that recorded a bout whose result a partner may still keep for it (its
// acknowledgement went with a link lost before the partner's host had it, or it decided the bout of
// a lost hand-out itself) links to that partner again, its competition over or not, and tells it
// that it already has the bout, so that nobody is asked to enter that result by hand. A stop the
// master sends names the partner and a token, whatever it handed out since it started.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>

#include "core/soft_timer.h"
#include "doublestrip/kept_for_master.h"
#include "link_fakes.h"
#include "support/fake_ms_clock.h"

namespace kaq::doublestrip {
namespace {

// A1, a master strip over fakes.
struct Master : test::LinkOverFakes {
    // A1, using a double strip chosen automatically, hears A2 offer itself and links to it; its pool
    // of five (1-2, 3-4, 5-1, 2-3, 4-5) hands 3-4 out, row 2, under the token returned.
    QString Linked() {
        test::PoolOnFirstBout(side, {{1, 2}, {3, 4}, {5, 1}, {2, 3}, {4, 5}});
        link.Load({true, "50110", true, true});
        presence.events->DatagramArrived("%% A2 DSAvail", "127.0.0.2");
        link.DoIt();
        connection.Connect();
        EXPECT_EQ(link.State().BoutNumber, 2);
        return link.State().Token;
    }
    // A2's result of 3-4 under `token`, as a partner that reads answers sends it.
    static QString ResultOf34(const QString& token) {
        return BuildDSDoneMessage({"A2",
                                   "A1",
                                   2,
                                   {"F3", "LAST3", "", "", 5, false, false, true},
                                   {"F4", "LAST4", "", "", 2, false, false, false},
                                   token}) +
               BuildDSPartnerMessage({"A2", token});
    }
    // A1 takes A2's result of 3-4 and acknowledges it; the link is lost before A2's host has the
    // acknowledgement. The token of 3-4's hand-out goes to `token`.
    void AcknowledgementLost(QString& token) {
        token = Linked();
        side.recording = [](PoolFacts& pool) { pool.Order[1][0] = pool.Order[1][1] = -1; };
        connection.Arrive(ResultOf34(token));
        ASSERT_EQ(side.recorded.size(), 1U);
        ASSERT_TRUE(connection.sent.contains(BuildDSAckMessage("DSDone", token)));
        connection.Drop();
    }
    // The link is lost with 3-4 out, and A1 fences 3-4 itself.
    void DecidedHere(QString& token) {
        token = Linked();
        connection.Drop();
        side.pool.Order[1][0] = side.pool.Order[1][1] = -1;
        link.MasterBoutCompleted(true, true);
    }
};

class AnswersOwed : public ::testing::Test {
protected:
    kaq::test::FakeMsClock clock{1000};

    void Advance(std::int64_t ms) {
        clock.Advance(ms);
        SoftTimer::ServeDue();
    }
};

// The partner keeps the result, the master has the bout: once A2 offers itself, A1 links to it,
// also after its pool was made final, and answers A2's result that A1 already has the bout. A link
// made with no competition on A1 ends there, with a stop naming A2 and a token; in a pool the next
// bout follows. With a new pool begun, the operator's "Do it!" links, and the answer goes first
// there. Nothing is owed any more.
TEST_F(AnswersOwed, AMasterTellsThePartnerKeepingAResultThatItHasTheBout) {
    enum class After { PoolOn, PoolOver, NewPool };
    for (const bool acknowledgementLost : {true, false}) {
        for (const After after : {After::PoolOn, After::PoolOver, After::NewPool}) {
            SCOPED_TRACE(std::string(acknowledgementLost ? "its acknowledgement was lost" : "decided on the master") +
                         (after == After::PoolOn     ? ", the pool still on"
                          : after == After::PoolOver ? ", the pool made final"
                                                     : ", a new pool begun"));
            Master a1;
            QString token;
            if (acknowledgementLost) {
                ASSERT_NO_FATAL_FAILURE(a1.AcknowledgementLost(token));
            } else {
                ASSERT_NO_FATAL_FAILURE(a1.DecidedHere(token));
            }
            if (after != After::PoolOn) {
                a1.side.mode = CompetitionMode::SingleBout;
                a1.link.MasterCompetitionFinished(false);
            }
            if (after == After::NewPool) {
                a1.link.CompetitionBegins();
                test::PoolOnFirstBout(a1.side, {{1, 2}, {4, 5}});
            }
            EXPECT_EQ(a1.link.Kept().HandOuts.Owed, (std::map<QString, PartnerAt>{{token, {"A2", "127.0.0.2"}}}));
            EXPECT_EQ(a1.link.State().RelinkTo, "A2");

            a1.connection.connectedTo.clear();
            a1.presence.events->DatagramArrived("%% A2 DSAvail", "127.0.0.2");
            if (after == After::NewPool) {
                // The word owed takes no link of its own into a competition the operator has not
                // linked: "Do it!" does, and it goes first there.
                EXPECT_FALSE(a1.link.RelinkAllowed());
                EXPECT_EQ(a1.connection.connectedTo, "") << "A1 linked to A2 by itself for its new pool";
                a1.link.DoIt();
            } else {
                EXPECT_TRUE(a1.link.RelinkAllowed());
            }
            ASSERT_EQ(a1.connection.connectedTo, "127.0.0.2:50110") << "A1 did not link to A2 again";
            const int before = a1.connection.sent.size();
            a1.connection.Connect();
            a1.connection.Arrive(Master::ResultOf34(token));
            // A result taken in the pool still on is said taken again; once the pool is over, or
            // fenced here, the bout is. With no pool on, nothing goes before the answer.
            const QString answer =
                BuildDSAckMessage(acknowledgementLost && after == After::PoolOn ? "DSDone" : "DSHasBout", token);
            EXPECT_TRUE(a1.connection.sent.mid(before).contains(answer))
                << a1.connection.sent.mid(before).join('\n').toStdString();
            EXPECT_EQ(a1.side.recorded.size(), acknowledgementLost ? 1U : 0U) << "recorded again";
            const QStringList last = SplitFields(a1.connection.sent.last());
            if (after == After::PoolOver) {
                EXPECT_EQ(a1.connection.sent.value(before), answer);
                EXPECT_EQ(last.mid(1, 2).join('|').toStdString(), "DSStop|A2");
                EXPECT_FALSE(last.value(3).isEmpty()) << "a stop without a token";
                EXPECT_EQ(a1.connection.state, Connection::State::Closed);
            } else {
                EXPECT_EQ(last.value(1).toStdString(), "DSToDo") << "no fresh bout followed the answer";
            }
            EXPECT_TRUE(a1.link.Kept().HandOuts.Owed.empty()) << "still owed once answered";
        }
    }
}

// A1 links to A2 again for an answer owed, with no competition to hand out from (such a link lost
// raises no notice, and A1 links again): A2 keeps nothing of A1's and says nothing. The link ends
// with a stop once A2 had its time to send a result it kept, and nothing is owed any more. Linked
// again with a pool on, A2's first word being the result of the bout out, A2 keeps nothing either.
TEST_F(AnswersOwed, APartnerThatKeepsNothingIsOwedNothing) {
    {
        Master a1;
        QString token;
        ASSERT_NO_FATAL_FAILURE(a1.DecidedHere(token));
        a1.side.mode = CompetitionMode::SingleBout;
        a1.link.MasterCompetitionFinished(false);
        // Such a link lost is nothing for the operator to hear of: the master links again.
        a1.presence.events->DatagramArrived("%% A2 DSAvail", "127.0.0.2");
        a1.connection.Connect();
        EXPECT_FALSE(a1.link.State().LinkActive) << "a hand-out is active with no competition";
        const int notices = a1.side.notices.size();
        a1.connection.Drop();
        EXPECT_EQ(a1.side.notices.size(), notices) << a1.side.notices.last().toStdString();
        EXPECT_EQ(a1.link.State().RelinkTo, "A2");
        a1.connection.connectedTo.clear();
        a1.presence.events->DatagramArrived("%% A2 DSAvail", "127.0.0.2");
        ASSERT_EQ(a1.connection.connectedTo, "127.0.0.2:50110") << "A1 did not link to A2 again";
        const int before = a1.connection.sent.size();
        a1.connection.Connect();
        EXPECT_EQ(a1.connection.sent.size(), before) << "sent something with no competition";
        Advance(PartnerServing::kShowItselfMs - 1);
        EXPECT_EQ(a1.connection.state, Connection::State::Connected) << "the link did not wait for A2's result";
        Advance(1);
        ASSERT_GT(a1.connection.sent.size(), before);
        EXPECT_EQ(SplitFields(a1.connection.sent.last()).mid(1, 2), QStringList({"DSStop", "A2"}));
        EXPECT_EQ(a1.connection.state, Connection::State::Closed);
        EXPECT_TRUE(a1.link.Kept().HandOuts.Empty());
        EXPECT_EQ(a1.link.State().RelinkTo, "");
    }
    {
        Master a1;
        QString token;
        ASSERT_NO_FATAL_FAILURE(a1.DecidedHere(token));
        ASSERT_FALSE(a1.link.Kept().HandOuts.Owed.empty());
        a1.presence.events->DatagramArrived("%% A2 DSAvail", "127.0.0.2");
        a1.connection.Connect();
        const QStringList out = SplitFields(a1.connection.sent.last());
        ASSERT_EQ(out.value(1), "DSToDo");
        a1.connection.Arrive(BuildDSDoneMessage({"A2",
                                                 "A1",
                                                 2,
                                                 {out[7], out[8], "", "", 5, false, false, true},
                                                 {out[16], out[17], "", "", 2, false, false, false},
                                                 out[24]}));
        EXPECT_EQ(a1.side.recorded.size(), 1U);
        EXPECT_TRUE(a1.link.Kept().HandOuts.Owed.empty()) << "owed to a partner whose first word was another result";
    }
}

// A stop names the partner linked and a token: that of the hand-out a restart brought back, or one
// of its own for a master started anew with nothing out (never "|KAQDS|DSStop|||").
TEST_F(AnswersOwed, AStopHasEveryFieldFilled) {
    for (const bool handOutKept : {false, true}) {
        SCOPED_TRACE(handOutKept ? "a hand-out kept through the restart" : "nothing out");
        test::LinkOverFakes strip;
        // Nothing to hand out but the bout on the master's board, and the one kept.
        if (handOutKept)
            test::PoolOnFirstBout(strip.side, {{1, 2}, {3, 4}});
        else
            test::PoolOnFirstBout(strip.side, {{1, 2}});
        strip.link.Load({true, "50110", true, true});
        if (handOutKept) {
            KeptForMaster kept;
            kept.HandOuts.Open.push_back({"0.5", "A2", 2, 0, 3, 4, FencerBlock::Of(strip.side.Fencer(3)),
                                          FencerBlock::Of(strip.side.Fencer(4))});
            strip.link.KeepRestored(kept);
        }
        strip.presence.events->DatagramArrived("%% A2 DSAvail", "127.0.0.2");
        if (!handOutKept) strip.link.DoIt();
        strip.connection.Connect();
        ASSERT_TRUE(strip.connection.sent.isEmpty()) << "a bout went out";
        strip.link.SetUseDoubleStrip(false);
        ASSERT_EQ(strip.connection.sent.size(), 1);
        const QStringList f = SplitFields(strip.connection.sent[0]);
        EXPECT_EQ(f.mid(0, 3).join('|').toStdString(), "KAQDS|DSStop|A2") << strip.connection.sent[0].toStdString();
        if (handOutKept)
            EXPECT_EQ(f.value(3).toStdString(), "0.5");
        else
            EXPECT_FALSE(f.value(3).isEmpty()) << strip.connection.sent[0].toStdString();
    }
}

}  // namespace
}  // namespace kaq::doublestrip
