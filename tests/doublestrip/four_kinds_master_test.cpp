// A partner strip beside a master that reads only the four kinds: such a master never answers for a
// result. A result it was sent has reached it once its host acknowledged the bytes on a link that
// is up or that it ended in order; a result kept from a lost link goes to it only as the answer to
// its hand-out of that very bout, never unasked; every result not yet delivered is kept, however
// many.
#include <gtest/gtest.h>

#include <functional>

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
        for (const ResultKept& k : strip.link.Kept().Results()) kept.push_back(k.Result);
        return kept;
    }
    static bool Shown(const LinkState& s) { return s.KeptResult && !s.KeptUnconfirmed; }
};

// A2 sends A1 the result of A1's last bout; A1 takes it and has nothing more to hand out, so says
// nothing. Once A1's host has acknowledged the result, on a link that is up or that A1 ended in
// order, the result has reached A1: it is kept no more, shown to nobody, and sent no more, on
// A1's next link nor after A2's restart. Unacknowledged, it is kept: in sight once the link is
// gone, and, A1 not having shown that it reads more, never sent unasked.
TEST_F(FourKindsMaster, AResultItsHostAcknowledgedHasReachedIt) {
    const struct {
        const char* what;
        bool acknowledged;
        bool linkEnds;      // A1 ends the link (in order when acknowledged, else with the result unread)
        bool late = false;  // A1's host acknowledges it only after a while
    } cases[] = {
        {"the link lasts and A1's host acknowledges the result", true, false},
        {"the link lasts and A1's host acknowledges the result late", true, false, true},
        {"A1 ends the link in order after its host acknowledged the result", true, true},
        {"the link lasts, nothing acknowledged", false, false},
        {"the link ends before A1's host acknowledged the result", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::LinkOverFakes strip;
        ASSERT_NO_FATAL_FAILURE(Serve(strip, 3, 5, "0.5"));
        MakeFinal(strip, 5, 0);
        ASSERT_EQ(strip.connection.sent.size(), 1);
        EXPECT_EQ(strip.connection.sent[0], BuildDSDoneMessage(Result(strip.side, 3, 5, 5, 0, "0.5")));
        if (c.late) {
            Advance(10000);
            ASSERT_TRUE(strip.link.State().KeptResult.has_value()) << "delivered before its host acknowledged it";
        }
        strip.connection.acknowledged = c.acknowledged;
        std::vector<bool> keptAtSave;
        strip.side.keepingStatus = [&] { keptAtSave.push_back(strip.link.Kept().Result.has_value()); };
        if (c.linkEnds)
            strip.connection.Drop();
        else
            Advance(c.late ? PartnerServing::kDeliveryCheckMaxMs : PartnerServing::kDeliveryCheckMs);
        EXPECT_EQ(strip.link.State().KeptResult.has_value(), !c.acknowledged);
        if (c.acknowledged) {
            EXPECT_EQ(keptAtSave, std::vector<bool>{false}) << "the delivery is not in the status at once";
            EXPECT_TRUE(strip.side.notices.filter("took").isEmpty()) << "a result delivered as usual is told of";
        }
        EXPECT_EQ(Shown(strip.link.State()), !c.acknowledged && c.linkEnds);

        // A1 links again from its host, or A2 is restarted from its status first: nothing is sent.
        if (!c.linkEnds) strip.connection.Drop();
        Advance(0);
        const std::optional<KeptForMaster> saved = DecodeKept(EncodeKept(strip.link.Kept()));
        ASSERT_TRUE(saved.has_value());
        EXPECT_EQ(saved->Result.has_value(), !c.acknowledged) << "a restart finds the result still to deliver";
        test::LinkOverFakes restarted;
        restarted.side.name = "A2";
        restarted.link.Load({});
        restarted.link.KeepRestored(*saved);
        for (test::LinkOverFakes* linked : {&strip, &restarted}) {
            const int before = linked->connection.wire.size();
            ASSERT_TRUE(linked->connection.Request());
            linked->connection.Arrive(BuildDSStopMessage("A2", "0.5"));
            EXPECT_EQ(linked->connection.wire.size(), before)
                << "sent unasked: " << linked->connection.wire.join('\n').toStdString();
            EXPECT_EQ(linked->link.State().KeptResult.has_value(), !c.acknowledged);
            EXPECT_FALSE(linked->link.State().KeptRefused) << "a stop of its own hand-out refused the result";
        }
    }
}

// The link to A1 is lost while A2 fences A1's bout 3-5, or A2 is restarted in mid-bout; A2 fences
// it to its end and keeps its result. A1, linking again, hands out bout 3-5 again under a new
// token, as such a master does: A2 answers at once with the result kept, under that token, sets
// nothing up to be fenced again, and asks nobody to enter it by hand once A1's host has it. A1's
// next bout is served as any.
TEST_F(FourKindsMaster, ItsBoutHandedOutAgainIsAnsweredWithTheResultKept) {
    for (const bool restart : {false, true}) {
        SCOPED_TRACE(restart ? "A2 restarted in mid-bout" : "the link lost in mid-bout");
        auto strip = std::make_unique<test::LinkOverFakes>();
        ASSERT_NO_FATAL_FAILURE(Serve(*strip, 3, 5, "0.5"));
        strip->connection.Drop();
        if (restart) {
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
        ASSERT_EQ(strip->link.State().KeptResult, kept);
        EXPECT_TRUE(Shown(strip->link.State()));
        Advance(0);

        ASSERT_TRUE(strip->connection.Request());
        EXPECT_TRUE(strip->connection.wire.isEmpty())
            << "sent unasked: " << strip->connection.wire.join('\n').toStdString();
        const std::size_t setUps = strip->side.setUps.size();
        strip->connection.Arrive(HandOut(strip->side, 3, 5, "0.75"));
        DoneMessage answer = kept;
        answer.Token = "0.75";
        ASSERT_EQ(strip->connection.sent.size(), 1) << "the hand-out was not answered";
        EXPECT_EQ(strip->connection.sent[0], BuildDSDoneMessage(answer));
        EXPECT_EQ(strip->side.setUps.size(), setUps) << "the bout is set up to be fenced again";
        EXPECT_FALSE(strip->link.State().KeptRefused) << "the result is left to the organiser";
        EXPECT_EQ(strip->link.State().Token, "0.75");
        EXPECT_EQ(KeptResults(*strip), std::vector<DoneMessage>{answer}) << "kept until A1's host has it";

        strip->connection.acknowledged = true;
        Advance(PartnerServing::kDeliveryCheckMs);
        EXPECT_FALSE(strip->link.State().KeptResult.has_value()) << "delivered, and still kept";
        EXPECT_FALSE(strip->link.Kept().Result.has_value());
        ASSERT_FALSE(strip->side.notices.isEmpty());
        EXPECT_TRUE(strip->side.notices.last().contains("took F3 5 - F5 1"))
            << strip->side.notices.last().toStdString();

        strip->connection.Arrive(HandOut(strip->side, 1, 2, "0.875"));
        EXPECT_EQ(strip->side.setUps.size(), setUps + 1) << "A1's next bout is not served";
        EXPECT_EQ(strip->connection.sent.size(), 1) << "sent again";
    }
}

// A1 hands out another bout first: it is served, and the result kept waits, in sight, for A1 to
// hand out its own bout, or for the organiser. A link naming A1 from another host has its hand-out
// of that bout answered only once the organiser says it is A1's.
TEST_F(FourKindsMaster, AnotherBoutIsServedAndTheResultKeptWaitsForItsOwn) {
    test::LinkOverFakes strip;
    ASSERT_NO_FATAL_FAILURE(Serve(strip, 3, 5, "0.5"));
    strip.connection.Drop();
    MakeFinal(strip, 5, 1);
    const DoneMessage kept = Result(strip.side, 3, 5, 5, 1, "0.5");
    Advance(0);

    strip.connection.peer = "192.168.1.66";
    ASSERT_TRUE(strip.connection.Request());
    strip.connection.Arrive(HandOut(strip.side, 3, 5, "0.75"));
    EXPECT_TRUE(strip.connection.wire.isEmpty()) << "another host was sent the result";
    EXPECT_EQ(strip.link.State().MasterElsewhere, "192.168.1.66");
    strip.link.TakeMasterElsewhere();
    DoneMessage answer = kept;
    answer.Token = "0.75";
    ASSERT_EQ(strip.connection.sent.size(), 1) << "the organiser's word did not answer the hand-out";
    EXPECT_EQ(strip.connection.sent[0], BuildDSDoneMessage(answer));
    strip.connection.Drop();

    // A1 links again, another bout first.
    strip.connection.peer = "192.168.1.11";
    Advance(0);
    ASSERT_TRUE(strip.connection.Request());
    const std::size_t setUps = strip.side.setUps.size();
    strip.connection.Arrive(HandOut(strip.side, 1, 2, "0.875"));
    EXPECT_EQ(strip.side.setUps.size(), setUps + 1) << "A1's other bout is not served";
    EXPECT_EQ(strip.link.State().KeptResult, answer);
    EXPECT_FALSE(strip.link.State().KeptRefused);
    EXPECT_EQ(strip.connection.sent.size(), 1) << "sent unasked";
}

// Every result made final and not yet delivered is kept, saved and shown until it is delivered or
// the organiser answers for it: beside one A1 refused, and two of a master of the four kinds, each
// answering that master's hand-out of its own bout.
TEST_F(FourKindsMaster, SeveralResultsAreKeptAtOnce) {
    {
        SCOPED_TRACE("beside a result its master refused");
        test::LinkOverFakes strip;
        strip.side.name = "A2";
        strip.link.Load({});
        const DoneMessage refused = Result(strip.side, 1, 2, 5, 4, "0.25");
        strip.link.KeepRestored({"", "", refused, true});
        ASSERT_NO_FATAL_FAILURE(Serve(strip, 3, 5, "0.5"));
        strip.connection.Drop();
        MakeFinal(strip, 5, 1);
        const DoneMessage second = Result(strip.side, 3, 5, 5, 1, "0.5");
        EXPECT_EQ(KeptResults(strip), (std::vector<DoneMessage>{second, refused})) << "the second result is not kept";
        EXPECT_TRUE(strip.side.notices.filter("by hand").isEmpty()) << strip.side.notices.join('\n').toStdString();
        // The one A1 may still take is asked about first, the refused one named with it.
        EXPECT_EQ(strip.link.State().KeptResult, second);
        EXPECT_FALSE(strip.link.State().KeptRefused);
        const QString text = KeptResultText(*strip.link.State().KeptResult, strip.link.State().KeptRefused, {},
                                            strip.link.State().KeptBehind);
        EXPECT_TRUE(text.contains("F3 5 - F5 1") && text.contains("F1 5 - F2 4")) << text.toStdString();
        const std::optional<KeptForMaster> saved = DecodeKept(EncodeKept(strip.link.Kept()));
        ASSERT_TRUE(saved.has_value());
        EXPECT_EQ(saved->Results(), strip.link.Kept().Results());
        strip.link.ForgetKeptResult();
        EXPECT_EQ(strip.link.State().KeptResult, refused);
        EXPECT_TRUE(strip.link.State().KeptRefused);
        strip.link.ForgetKeptResult();
        EXPECT_TRUE(strip.link.Kept().Results().empty());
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
        EXPECT_EQ(saved->Results(), strip.link.Kept().Results()) << "not all kept in the status";

        // A1 hands out 1-2 again, then 3-5: each answered with its own result.
        ASSERT_TRUE(strip.connection.Request());
        strip.connection.Arrive(HandOut(strip.side, 1, 2, "0.875"));
        DoneMessage answer = second;
        answer.Token = "0.875";
        ASSERT_EQ(strip.connection.sent.size(), 1);
        EXPECT_EQ(strip.connection.sent[0], BuildDSDoneMessage(answer));
        strip.connection.Arrive(HandOut(strip.side, 3, 5, "0.9375"));
        answer = first;
        answer.Token = "0.9375";
        ASSERT_EQ(strip.connection.sent.size(), 2);
        EXPECT_EQ(strip.connection.sent[1], BuildDSDoneMessage(answer));
        EXPECT_EQ(KeptResults(strip), std::vector<DoneMessage>{answer}) << "the first answered is still kept";
        strip.connection.acknowledged = true;
        Advance(PartnerServing::kDeliveryCheckMs);
        EXPECT_TRUE(KeptResults(strip).empty());
        EXPECT_EQ(strip.side.setUps.size(), 2U) << "a bout was set up to be fenced again";
    }
}

}  // namespace
}  // namespace kaq::doublestrip
