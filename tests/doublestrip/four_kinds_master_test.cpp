// A partner strip beside a master that reads only the four kinds: such a master never answers for a
// result. Its next hand-out or stop on the link shows that it read the result it was sent, and so
// does its end of the link in order with everything read; a master that resets the link did not
// read it, and the result is in sight; one that stays silent, or a link lost otherwise, leaves it
// kept unseen. A result kept goes to its master only as the answer to its hand-out of that very
// bout, never unasked; every result not yet delivered is kept, however many.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/soft_timer.h"
#include "doublestrip/kept_for_master.h"
#include "doublestrip/kept_result_window.h"
#include "doublestrip/partner_setup.h"
#include "link_fakes.h"
#include "support/fake_ms_clock.h"

namespace kaq::doublestrip {
namespace {

class FourKindsMaster : public ::testing::Test {
protected:
    kaq::test::FakeMsClock clock{1000};

    void Advance(std::int64_t ms) {
        clock.Advance(ms);
        SoftTimer::ServeDue();
    }
    // A1's hand-out of fencer `right` against `left` under `token`, as it sends it: nothing after
    // it.
    static QString HandOut(const test::FakeSide& side, int right, int left, const QString& token) {
        return BuildDSToDoMessage(
            {"A1", "A2", "saber", 2, FencerBlock::Of(side.Fencer(right)), FencerBlock::Of(side.Fencer(left)), token});
    }
    // `strip` as A2 offering itself, linked by A1 from its host, serving its bout `right` against
    // `left` under `token`.
    static void Serve(test::LinkOverFakes& strip, int right, int left, const QString& token) {
        strip.side.name = "A2";
        if (strip.connection.state == Connection::State::Closed) strip.link.Load({});
        ASSERT_TRUE(strip.connection.Request()) << "A1 is not taken";
        strip.connection.Arrive(HandOut(strip.side, right, left, token));
        ASSERT_TRUE(strip.link.State().Serving);
        ASSERT_EQ(strip.link.State().Token, token);
    }
    // The bout on `strip`'s board fenced `rightScore`-`leftScore`, and made final.
    static void MakeFinal(test::LinkOverFakes& strip, int rightScore, int leftScore) {
        const PartnerBout& bout = strip.side.setUps.back();
        strip.side.served = {
            {bout.Right.DisplayName, bout.Right.LastName, "", "", rightScore, false, false, rightScore > leftScore},
            {bout.Left.DisplayName, bout.Left.LastName, "", "", leftScore, false, false, leftScore > rightScore}};
        strip.side.type = BoutType::Pool;
        strip.side.mode = CompetitionMode::Pool;
        strip.link.ReportResult();
        // Make Final ends the served pool of two.
        strip.side.mode = CompetitionMode::SingleBout;
    }
    // The result of `strip`'s bout `right` against `left` fenced `rightScore`-`leftScore`, under
    // `token`.
    static DoneMessage Result(const test::FakeSide& side, int right, int left, int rightScore, int leftScore,
                              const QString& token) {
        const FencerRecord r = side.Fencer(right);
        const FencerRecord l = side.Fencer(left);
        return {"A2",
                "A1",
                2,
                {r.DisplayName, r.LastName, "", "", rightScore, false, false, rightScore > leftScore},
                {l.DisplayName, l.LastName, "", "", leftScore, false, false, leftScore > rightScore},
                token};
    }
    static std::vector<DoneMessage> KeptResults(const test::LinkOverFakes& strip) {
        std::vector<DoneMessage> kept;
        for (const ResultKept& k : strip.link.Kept().Results) kept.push_back(k.Result);
        return kept;
    }
    // The result the organiser is asked about, if any.
    static std::optional<DoneMessage> Asked(const test::LinkOverFakes& strip) {
        const ResultKept* asked = AskedAbout(strip.link.State());
        return asked ? std::optional<DoneMessage>(asked->Result) : std::nullopt;
    }
    // What a restart of `strip` finds: a strip started anew from its saved status.
    static std::unique_ptr<test::LinkOverFakes> Restarted(const test::LinkOverFakes& strip) {
        const std::optional<KeptForMaster> saved = DecodeKept(EncodeKept(strip.link.Kept()));
        EXPECT_TRUE(saved.has_value()) << "the status does not read back";
        auto restarted = std::make_unique<test::LinkOverFakes>();
        restarted->side.name = "A2";
        restarted->link.Load({});
        if (saved) restarted->link.KeepRestored(*saved);
        return restarted;
    }
};

// A2 sends A1 the result of A1's bout 3-5. What A1 does next on the link tells where the result
// stands: its next hand-out or its stop shows it read it, and so does its end of the link in order
// with everything read; then the result is kept no more and shown to nobody. A reset of the link
// shows it did not: the result is in sight, for the organiser. A1 silent on the link up, or the link
// lost otherwise, leaves it kept unseen: saved, asked of nobody, never sent unasked, the strip free
// to serve once the link is gone. A restart finds it as it stood; A1 linking again later from its
// host with a hand-out of another bout, or its stop, shows a result kept unseen was read, while one
// in sight waits for its own bout or the organiser.
TEST_F(FourKindsMaster, WhatTheMasterDoesNextTellsWhereTheResultStands) {
    enum class Then { NextHandOut, Stop, EndsInOrderReadThrough, StaysSilent, Resets, LinkLostOtherwise };
    enum class Stands { Delivered, InSight, Unseen };
    const struct {
        const char* what;
        Then then;
        Stands stands;
    } cases[] = {
        {"A1 hands out its next bout", Then::NextHandOut, Stands::Delivered},
        {"A1 stops the hand-out", Then::Stop, Stands::Delivered},
        {"A1 ends the link in order with everything read", Then::EndsInOrderReadThrough, Stands::Delivered},
        {"A1 stays silent on the link", Then::StaysSilent, Stands::Unseen},
        {"A1 resets the link with the result unread", Then::Resets, Stands::InSight},
        {"the link is lost otherwise", Then::LinkLostOtherwise, Stands::Unseen},
    };
    for (const auto& c : cases) {
        for (const bool restart : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (restart ? ", then A2 restarted" : ""));
            test::LinkOverFakes strip;
            ASSERT_NO_FATAL_FAILURE(Serve(strip, 3, 5, "0.5"));
            MakeFinal(strip, 5, 0);
            const DoneMessage result = Result(strip.side, 3, 5, 5, 0, "0.5");
            ASSERT_EQ(strip.connection.sent.size(), 1);
            EXPECT_EQ(strip.connection.sent[0], BuildDSDoneMessage(result));
            const std::optional<KeptForMaster> atMakeFinal = DecodeKept(EncodeKept(strip.link.Kept()));
            ASSERT_TRUE(atMakeFinal.has_value());
            ASSERT_EQ(atMakeFinal->Results.size(), 1U) << "the status does not keep the result from Make Final";
            EXPECT_EQ(atMakeFinal->Results[0].Standing, KeptStanding::Quiet)
                << "a kill now would find it other than kept unseen";
            std::vector<std::size_t> keptAtSave;
            strip.side.keepingStatus = [&] { keptAtSave.push_back(strip.link.Kept().Results.size()); };
            switch (c.then) {
            case Then::NextHandOut: strip.connection.Arrive(HandOut(strip.side, 1, 2, "0.75")); break;
            case Then::Stop: strip.connection.Arrive(BuildDSStopMessage("A2", "0.5")); break;
            case Then::EndsInOrderReadThrough: strip.connection.Drop(Connection::End::ReadThrough); break;
            case Then::StaysSilent: Advance(60000); break;
            case Then::Resets: strip.connection.Drop(Connection::End::Reset); break;
            case Then::LinkLostOtherwise: strip.connection.Drop(Connection::End::Other); break;
            }
            const bool delivered = c.stands == Stands::Delivered;
            EXPECT_EQ(KeptResults(strip).empty(), delivered);
            if (delivered) EXPECT_EQ(keptAtSave.front(), 0U) << "the delivery is not in the status at once";
            EXPECT_EQ(Asked(strip).has_value(), c.stands == Stands::InSight) << "in sight or not as it should";
            EXPECT_TRUE(strip.side.notices.filter("took").isEmpty()) << "a result delivered as usual is told of";
            if (c.then == Then::StaysSilent) {
                EXPECT_EQ(strip.connection.state, Connection::State::Connected);
                EXPECT_FALSE(strip.connection.Listening()) << "A2 offers itself while it serves A1";
                strip.connection.Drop(Connection::End::Other);
            }
            if (c.then == Then::NextHandOut) {
                EXPECT_EQ(strip.side.setUps.size(), 2U) << "A1's next bout is not served";
                continue;
            }
            if (c.then != Then::Stop) {
                Advance(0);
                EXPECT_TRUE(strip.connection.Listening()) << "the strip does not offer itself again";
            }
            std::unique_ptr<test::LinkOverFakes> restarted;
            test::LinkOverFakes* now = &strip;
            if (restart) {
                restarted = Restarted(strip);
                now = restarted.get();
                EXPECT_EQ(Asked(*now).has_value(), c.stands == Stands::InSight) << "in sight or not after a restart";
            }
            if (c.then == Then::Stop) continue;

            // A1 links again from its host and hands out another bout: nothing goes unasked, the
            // bout is served, and a result kept unseen was read.
            const int before = now->connection.wire.size();
            ASSERT_TRUE(now->connection.Request()) << "A1 is not taken";
            now->connection.Arrive(HandOut(now->side, 1, 2, "0.875"));
            EXPECT_EQ(now->connection.wire.size(), before)
                << "sent unasked: " << now->connection.wire.join('\n').toStdString();
            EXPECT_EQ(now->side.setUps.size(), restart ? 1U : 2U) << "A1's other bout is not served";
            EXPECT_EQ(KeptResults(*now).empty(), c.stands != Stands::InSight);
            EXPECT_EQ(Asked(*now).has_value(), c.stands == Stands::InSight);
        }
    }
}

// The link to A1 is lost while A2 fences A1's bout 3-5, or A2 is restarted in mid-bout, or A1
// resets the link, silent, with the result unread, or A2 is restarted while A1 is silent: A2 keeps
// the result. A1, linking again, hands out bout 3-5 again under a new token, as such a master does:
// A2 answers at once with the result kept, under that token, sets nothing up to be fenced again,
// and asks nobody to enter it by hand; A1's next bout shows it read it, and is served as any. A1
// handing the bout out again on the link the result went over is answered the same.
TEST_F(FourKindsMaster, ItsBoutHandedOutAgainIsAnsweredWithTheResultKept) {
    enum class Before { LinkLostInMidBout, RestartInMidBout, MasterResetsUnread, RestartWhileSilent, OnTheSameLink };
    const struct {
        const char* what;
        Before before;
        bool inSight;  // the result is before the organiser until A1 hands its bout out again
    } cases[] = {
        {"the link lost in mid-bout", Before::LinkLostInMidBout, true},
        {"A2 restarted in mid-bout", Before::RestartInMidBout, true},
        {"A1 reset the link with the result unread", Before::MasterResetsUnread, true},
        {"A2 restarted while A1 was silent", Before::RestartWhileSilent, false},
        {"on the link the result went over", Before::OnTheSameLink, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto strip = std::make_unique<test::LinkOverFakes>();
        ASSERT_NO_FATAL_FAILURE(Serve(*strip, 3, 5, "0.5"));
        if (c.before == Before::LinkLostInMidBout || c.before == Before::RestartInMidBout) strip->connection.Drop();
        if (c.before == Before::RestartInMidBout) {
            strip->side.mode = CompetitionMode::Pool;
            const std::optional<KeptForMaster> saved = DecodeKept(EncodeKept(strip->link.Kept()));
            ASSERT_TRUE(saved.has_value());
            strip = std::make_unique<test::LinkOverFakes>();
            strip->side.name = "A2";
            strip->link.Load({});
            strip->side.mode = CompetitionMode::Pool;
            strip->side.setUps.push_back(PlanPartnerBout(*saved->HandOut, Weapon::Sabre));
            strip->link.KeepRestored(*saved);
            ASSERT_TRUE(strip->link.State().Serving) << "the bout did not come back";
        }
        MakeFinal(*strip, 5, 1);
        const DoneMessage kept = Result(strip->side, 3, 5, 5, 1, "0.5");
        ASSERT_EQ(KeptResults(*strip), std::vector<DoneMessage>{kept});
        if (c.before == Before::MasterResetsUnread) strip->connection.Drop(Connection::End::Reset);
        if (c.before == Before::RestartWhileSilent) {
            strip->side.setUps.clear();
            strip = Restarted(*strip);
        }
        EXPECT_EQ(Asked(*strip).has_value(), c.inSight);
        Advance(0);

        strip->connection.sent.clear();
        strip->connection.wire.clear();
        if (c.before != Before::OnTheSameLink) {
            ASSERT_TRUE(strip->connection.Request());
            EXPECT_TRUE(strip->connection.wire.isEmpty())
                << "sent unasked: " << strip->connection.wire.join('\n').toStdString();
        }
        const std::size_t setUps = strip->side.setUps.size();
        const int notices = strip->side.notices.size();
        strip->connection.Arrive(HandOut(strip->side, 3, 5, "0.75"));
        DoneMessage answer = kept;
        answer.Token = "0.75";
        ASSERT_EQ(strip->connection.sent.size(), 1) << "the hand-out was not answered";
        EXPECT_EQ(strip->connection.sent[0], BuildDSDoneMessage(answer));
        EXPECT_EQ(strip->side.setUps.size(), setUps) << "the bout is set up to be fenced again";
        EXPECT_EQ(strip->link.State().Token, "0.75");
        EXPECT_EQ(KeptResults(*strip), std::vector<DoneMessage>{answer}) << "kept until A1 shows it read it";
        EXPECT_FALSE(Asked(*strip).has_value()) << "the organiser is still asked for it";
        // The organiser who saw it kept hears where it went.
        EXPECT_EQ(strip->side.notices.size(), notices + (c.inSight ? 1 : 0));
        if (c.inSight)
            EXPECT_TRUE(strip->side.notices.last().contains("F3 5 - F5 1")) << strip->side.notices.last().toStdString();

        strip->connection.Arrive(HandOut(strip->side, 1, 2, "0.875"));
        EXPECT_TRUE(KeptResults(*strip).empty()) << "read, and still kept";
        EXPECT_EQ(strip->side.setUps.size(), setUps + 1) << "A1's next bout is not served";
        EXPECT_EQ(strip->connection.sent.size(), 1) << "sent again";
    }
}

// A result kept unseen holds nothing: the strip offers itself, and another master's bout is served
// while it is kept, as a strip keeping nothing serves it; the result stays as it was.
TEST_F(FourKindsMaster, AResultKeptUnseenHoldsTheStripForNobody) {
    test::LinkOverFakes strip;
    strip.side.name = "A2";
    strip.link.Load({});
    const DoneMessage unseen = Result(strip.side, 3, 5, 5, 1, "0.5");
    KeptForMaster restored = test::KeepingResult(unseen, KeptStanding::Quiet);
    restored.Results[0].MasterAddress = "192.168.1.11";
    strip.link.KeepRestored(restored);
    EXPECT_EQ(strip.connection.state, Connection::State::Listening) << "the strip does not offer itself";
    strip.connection.peer = "192.168.1.22";
    ASSERT_TRUE(strip.connection.Request()) << "another master is not taken";
    strip.connection.Arrive(BuildDSToDoMessage({"B1", "A2", "saber", 2, FencerBlock::Of(strip.side.Fencer(1)),
                                                FencerBlock::Of(strip.side.Fencer(2)), "0.75"}));
    EXPECT_EQ(strip.side.setUps.size(), 1U) << "B1's bout is refused for a result kept unseen";
    EXPECT_EQ(strip.connection.state, Connection::State::Connected);
    EXPECT_TRUE(strip.connection.wire.isEmpty()) << "B1 was sent A1's result";
    EXPECT_EQ(strip.link.Kept().Results, restored.Results);
}

// A strip naming itself A1 from another host changes nothing of the results kept until the
// organiser says it is A1: its hand-out of a kept result's very bout is asked about, the result the
// question is about neither sent nor moved before the others; another bout of it is served, the
// results kept staying as they were. Once the organiser confirms, the hand-out is answered there.
TEST_F(FourKindsMaster, AnotherHostNamingTheMasterChangesNothingUntilTheOrganiserConfirms) {
    test::LinkOverFakes strip;
    strip.side.name = "A2";
    strip.link.Load({});
    const DoneMessage earlier = Result(strip.side, 1, 2, 5, 4, "0.25");
    KeptForMaster restored = test::KeepingResult(earlier);
    restored.Results[0].MasterAddress = "192.168.1.11";
    strip.link.KeepRestored(restored);
    ASSERT_NO_FATAL_FAILURE(Serve(strip, 3, 5, "0.5"));
    strip.connection.Drop();
    MakeFinal(strip, 5, 1);
    const DoneMessage kept = Result(strip.side, 3, 5, 5, 1, "0.5");
    const std::vector<DoneMessage> order{earlier, kept};
    ASSERT_EQ(KeptResults(strip), order);
    Advance(0);

    strip.connection.peer = "192.168.1.66";
    ASSERT_TRUE(strip.connection.Request());
    strip.connection.Arrive(HandOut(strip.side, 3, 5, "0.75"));
    EXPECT_TRUE(strip.connection.wire.isEmpty()) << "another host was sent the result";
    EXPECT_EQ(strip.link.State().MasterElsewhere, "192.168.1.66");
    EXPECT_EQ(Asked(strip), kept) << "the question is not about the result of that bout";
    EXPECT_EQ(KeptResults(strip), order) << "a hand-out from another host reordered the results kept";
    EXPECT_TRUE(strip.side.setUps.size() == 1U) << "the bout is set up to be fenced again";
    strip.link.TakeMasterElsewhere();
    DoneMessage answer = kept;
    answer.Token = "0.75";
    ASSERT_EQ(strip.connection.sent.size(), 1) << "the organiser's word did not answer the hand-out";
    EXPECT_EQ(strip.connection.sent[0], BuildDSDoneMessage(answer));
    strip.connection.Drop(Connection::End::ReadThrough);
    EXPECT_EQ(KeptResults(strip), std::vector<DoneMessage>{earlier});

    // Another bout from another host naming A1 is served; nothing kept changes.
    strip.connection.peer = "192.168.1.77";
    Advance(0);
    ASSERT_TRUE(strip.connection.Request());
    strip.connection.Arrive(HandOut(strip.side, 4, 2, "0.9375"));
    EXPECT_EQ(strip.side.setUps.size(), 2U) << "its bout is not served";
    EXPECT_EQ(KeptResults(strip), std::vector<DoneMessage>{earlier});
    EXPECT_EQ(Asked(strip), earlier);
}

// Every result made final and not yet delivered is kept, saved and shown until it is delivered or
// the organiser answers for it: beside one A1 refused, and two of a master of the four kinds, each
// answering that master's hand-out of its own bout. A result sent on a live link while another is
// kept is the one A1's next word is taken for: the other is never dropped unsent and stays in
// sight meanwhile, and the one sent never asks the organiser for anything.
TEST_F(FourKindsMaster, SeveralResultsAreKeptAtOnce) {
    {
        SCOPED_TRACE("beside a result its master refused");
        test::LinkOverFakes strip;
        strip.side.name = "A2";
        strip.link.Load({});
        const DoneMessage refused = Result(strip.side, 1, 2, 5, 4, "0.25");
        strip.link.KeepRestored(test::KeepingResult(refused, KeptStanding::Refused));
        ASSERT_NO_FATAL_FAILURE(Serve(strip, 3, 5, "0.5"));
        strip.connection.Drop();
        MakeFinal(strip, 5, 1);
        const DoneMessage second = Result(strip.side, 3, 5, 5, 1, "0.5");
        EXPECT_EQ(KeptResults(strip), (std::vector<DoneMessage>{second, refused})) << "the second result is not kept";
        EXPECT_TRUE(strip.side.notices.filter("by hand").isEmpty()) << strip.side.notices.join('\n').toStdString();
        // The one A1 may still take is asked about first, the refused one named with it.
        EXPECT_EQ(Asked(strip), second);
        const QString text = KeptResultText(second, false, {}, AlsoInSight(strip.link.State()));
        EXPECT_TRUE(text.contains("F3 5 - F5 1") && text.contains("F1 5 - F2 4")) << text.toStdString();
        const std::optional<KeptForMaster> saved = DecodeKept(EncodeKept(strip.link.Kept()));
        ASSERT_TRUE(saved.has_value());
        EXPECT_EQ(saved->Results, strip.link.Kept().Results);
        strip.link.ForgetKeptResult();
        EXPECT_EQ(Asked(strip), refused);
        strip.link.ForgetKeptResult();
        EXPECT_TRUE(strip.link.Kept().Results.empty());
    }
    {
        SCOPED_TRACE("two of a master of the four kinds");
        test::LinkOverFakes strip;
        ASSERT_NO_FATAL_FAILURE(Serve(strip, 3, 5, "0.5"));
        strip.connection.Drop();
        MakeFinal(strip, 5, 1);
        Advance(0);
        ASSERT_NO_FATAL_FAILURE(Serve(strip, 1, 2, "0.75"));
        strip.connection.Drop();
        MakeFinal(strip, 2, 5);
        Advance(0);
        const DoneMessage first = Result(strip.side, 3, 5, 5, 1, "0.5");
        const DoneMessage second = Result(strip.side, 1, 2, 2, 5, "0.75");
        ASSERT_EQ(KeptResults(strip), (std::vector<DoneMessage>{first, second}));
        const std::optional<KeptForMaster> saved = DecodeKept(EncodeKept(strip.link.Kept()));
        ASSERT_TRUE(saved.has_value());
        EXPECT_EQ(saved->Results, strip.link.Kept().Results) << "not all kept in the status";

        // A1 hands out 1-2 again, then 3-5: each answered with its own result.
        ASSERT_TRUE(strip.connection.Request());
        strip.connection.Arrive(HandOut(strip.side, 1, 2, "0.875"));
        DoneMessage answer = second;
        answer.Token = "0.875";
        ASSERT_EQ(strip.connection.sent.size(), 1);
        EXPECT_EQ(strip.connection.sent[0], BuildDSDoneMessage(answer));
        EXPECT_EQ(Asked(strip), first) << "the result kept beside the one sent is not in sight";
        strip.connection.Arrive(HandOut(strip.side, 3, 5, "0.9375"));
        answer = first;
        answer.Token = "0.9375";
        ASSERT_EQ(strip.connection.sent.size(), 2);
        EXPECT_EQ(strip.connection.sent[1], BuildDSDoneMessage(answer));
        EXPECT_EQ(KeptResults(strip), std::vector<DoneMessage>{answer}) << "the first answered is still kept";
        strip.connection.Drop(Connection::End::ReadThrough);
        EXPECT_TRUE(KeptResults(strip).empty());
        EXPECT_EQ(strip.side.setUps.size(), 2U) << "a bout was set up to be fenced again";
    }
    // One kept in sight (its link lost in mid-bout); A1 links again and hands out another bout,
    // whose result goes on the live link: A1's next word is taken for that one.
    enum class Then { NextHandOut, Stop, EndsInOrderReadThrough, Resets };
    for (const Then then : {Then::NextHandOut, Then::Stop, Then::EndsInOrderReadThrough, Then::Resets}) {
        SCOPED_TRACE("one kept while another goes on the live link, then " + std::to_string(static_cast<int>(then)));
        test::LinkOverFakes strip;
        ASSERT_NO_FATAL_FAILURE(Serve(strip, 3, 5, "0.5"));
        strip.connection.Drop();
        MakeFinal(strip, 5, 1);
        const DoneMessage kept = Result(strip.side, 3, 5, 5, 1, "0.5");
        Advance(0);
        ASSERT_NO_FATAL_FAILURE(Serve(strip, 1, 2, "0.75"));
        MakeFinal(strip, 2, 5);
        const DoneMessage sent = Result(strip.side, 1, 2, 2, 5, "0.75");
        ASSERT_EQ(strip.connection.sent.size(), 1);
        EXPECT_EQ(strip.connection.sent[0], BuildDSDoneMessage(sent));
        EXPECT_EQ(Asked(strip), kept) << "the result kept is not in sight while the other awaits its answer";
        switch (then) {
        case Then::NextHandOut: strip.connection.Arrive(HandOut(strip.side, 4, 2, "0.875")); break;
        case Then::Stop: strip.connection.Arrive(BuildDSStopMessage("A2", "0.75")); break;
        case Then::EndsInOrderReadThrough: strip.connection.Drop(Connection::End::ReadThrough); break;
        case Then::Resets: strip.connection.Drop(Connection::End::Reset); break;
        }
        // Reset with the result unread, the one sent is in sight too, and asked about first.
        const std::vector<DoneMessage> stillKept =
            then == Then::Resets ? std::vector<DoneMessage>{sent, kept} : std::vector<DoneMessage>{kept};
        EXPECT_EQ(KeptResults(strip), stillKept);
        EXPECT_EQ(Asked(strip), stillKept.front());
        EXPECT_TRUE(strip.side.notices.filter("F1 2 - F2 5").isEmpty() || then == Then::Resets)
            << strip.side.notices.join('\n').toStdString();
    }
}

}  // namespace
}  // namespace kaq::doublestrip
