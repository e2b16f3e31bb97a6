// Each role of this program beside a strip of another program that knows only the four kinds of
// the double-strip stream and reads them exactly as they are defined (four_kinds_peer.h): every
// message that strip acts on is the one this program sent, cut field for field as defined, and
// nothing else is left pending in what it holds; through a hand-out, a result, a stop and a link
// found again.
#include "four_kinds_peer.h"
#include "master_and_partner.h"

namespace kaq::doublestrip {
namespace {

using Role = test::FourKindsPeer::Role;

// Fields as the reader cut them, in one line a failure can show.
std::string Cut(const QStringList& fields) {
    return fields.join('|').toStdString();
}

class FourKindsPeerTest : public MasterAndPartner {
protected:
    // Nothing the four kinds' strip holds waits for a tag: whatever this program sent it was read
    // as sent. A look of a moment, after the message acted on.
    static void ExpectNothingPending(test::FourKindsPeer& peer) {
        EXPECT_FALSE(test::HappensWithin([&] { return !peer.Pending().isEmpty(); }, 2000))
            << "left pending: " << peer.Pending().toStdString();
    }
    // A hand-out of A1 to A2 of the pool bout `right` against `left`, as cut.
    static void ExpectHandOut(const std::optional<QStringList>& f, const QString& right, const QString& left) {
        ASSERT_TRUE(f.has_value()) << "no message came";
        ASSERT_EQ(f->size(), 25);
        EXPECT_EQ(Cut(f->mid(0, 4)), Cut(QStringList({"KAQDS", "DSToDo", "A1", "A2"})));
        EXPECT_TRUE(WeaponFromWord(f->at(4)).has_value()) << f->at(4).toStdString();
        EXPECT_EQ(Cut(f->mid(5, 2)), Cut(QStringList({"2", "RtFencerID"})));
        EXPECT_EQ(f->at(7), right);
        EXPECT_EQ(f->at(15), "LtFencerID");
        EXPECT_EQ(f->at(16), left);
        EXPECT_FALSE(f->at(24).isEmpty());
        bool number = false;
        f->at(24).toDouble(&number);
        EXPECT_TRUE(number) << "token " << f->at(24).toStdString();
    }
    static QString ToDo(const char* right, const char* left, const QString& token) {
        const auto block = [](const char* display) {
            const QStringList name = QString(display).split(' ');
            return FencerBlock{display, name[0], name.value(1), "", "Club", "CLB", "FRA", ""};
        };
        return BuildDSToDoMessage({"M1", "A2", "epee", 2, block(right), block(left), token});
    }
    // The partner's sheet, up with Make Final once its bout is over, takes it.
    void MakeFinalOnThePartner() {
        const QString sheet = AwaitWindow(partner_, "Pool Score Sheet");
        ASSERT_FALSE(sheet.isEmpty()) << "the partner's sheet did not come up; it shows "
                                      << Shown(partner_).toStdString();
        ASSERT_TRUE(ClickUntil(sheet, 577, 298, [&] { return Window(partner_, "Pool Score Sheet").isEmpty(); }))
            << "Make Final did not act";
    }
    bool PartnerHolds(const char* right, const char* left) const {
        const auto s = partner_.Status();
        return s && s->Fencers[0].DisplayName == right && s->Fencers[1].DisplayName == left;
    }
};

// A1, a master of this program, and A2, a partner of the four kinds on another host: A1's hand-out,
// its next one after A2's result, the one after A2 vanished and offered itself again (A1 links
// again by itself) and A1's stop, when "Use a Double Strip" is cleared, each read as sent.
TEST_F(FourKindsPeerTest, AMastersHandOutsAndStopReadAsSentByAPartnerOfTheFourKinds) {
    test::FourKindsPeer a2(Role::Partner, "A2", QHostAddress("127.0.0.2"));
    ASSERT_TRUE(Until([&] { return a2.Offer(); })) << "the partner's port stays in use";
    ASSERT_NO_FATAL_FAILURE(SaveMastersPool());
    master_.Start(display_);
    ASSERT_NO_FATAL_FAILURE(LinkMaster("Pool Score Sheet", {577, 370}, false));
    ASSERT_TRUE(Until([&] { return a2.Linked(); })) << "A1 did not link to A2";

    const auto first = a2.Next();
    ASSERT_NO_FATAL_FAILURE(ExpectHandOut(first, "CHARLIE Cy", "DELTA Di"));
    ASSERT_NO_FATAL_FAILURE(ExpectNothingPending(a2));

    // A2's result, as a partner of the four kinds builds it from the fencers it was handed: taken,
    // and the next bout follows.
    const QStringList& f = *first;
    a2.Send(BuildDSDoneMessage({"A2",
                                "A1",
                                2,
                                {f[7], f[8], f[9], f[10], 5, false, false, true},
                                {f[16], f[17], f[18], f[19], 2, false, false, false},
                                a2.Token()}));
    ASSERT_TRUE(Until([&] {
        const auto s = master_.Status();
        return s && s->Pool.PoolBoutOrder[1][0] == -1;
    })) << "A1 did not take the result";
    const PoolBoutRecord taken = master_.Status()->Pool.BoutResults[2];
    EXPECT_EQ(std::tuple(taken.RightFencer, taken.RightScore, taken.LeftFencer, taken.LeftScore),
              std::tuple(3, 5, 4, 2));
    const auto next = a2.Next();
    ASSERT_NO_FATAL_FAILURE(ExpectHandOut(next, "ECHO Eve", "DELTA Di"));
    EXPECT_NE(next->at(24), first->at(24));
    ASSERT_NO_FATAL_FAILURE(ExpectNothingPending(a2));

    // A2 vanishes with 5-4 out, then offers itself again: A1 links to it by itself.
    a2.Drop();
    ASSERT_TRUE(Until([&] { return a2.Offer(); }));
    ASSERT_TRUE(Until([&] { return a2.Linked(); })) << "A1 did not link to A2 again";
    const auto again = a2.Next();
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(Cut(again->mid(0, 4)), Cut(QStringList({"KAQDS", "DSToDo", "A1", "A2"})));
    EXPECT_EQ(again->size(), 25);
    ASSERT_NO_FATAL_FAILURE(ExpectNothingPending(a2));

    // "Use a Double Strip" cleared: A1's stop, which A2 acknowledges; A1 then ends the link.
    const QString window = MastersDoubleStripWindow();
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(ClickUntil(window, 25, 168, [&] { return a2.Acted(); })) << "no stop came";
    const auto stop = a2.Next();
    ASSERT_TRUE(stop.has_value()) << "no stop came";
    EXPECT_EQ(Cut(*stop), Cut(QStringList({"KAQDS", "DSStop", "A2", again->at(24)})));
    EXPECT_TRUE(Until([&] { return a2.Closed(); })) << "A1 kept the link after the acknowledgement";
}

// A2, a partner of this program, and M1, a master of the four kinds: A2's result of M1's hand-out
// read as sent, M1's next hand-out taken as its answer, the link lost while A2 fences and M1
// linking again (the result A2 kept is read as a result, M1's next bout served, the kept result
// left to the organiser: such a master never answers for it), and M1's stop acknowledged.
TEST_F(FourKindsPeerTest, APartnersResultAndAnswersReadAsSentByAMasterOfTheFourKinds) {
    partner_.Start(display_);
    ASSERT_TRUE(Until([&] { return Heard("%% A2 DSAvail"); })) << "A2 does not offer itself";
    test::FourKindsPeer m1(Role::Master, "M1", QHostAddress::LocalHost);
    ASSERT_TRUE(Until([&] { return m1.Connect(); }));
    m1.Send(ToDo("ANN A.", "BEA B.", "0.5"));
    ASSERT_TRUE(Until([&] { return PartnerHolds("ANN A.", "BEA B."); })) << "A2 did not set the bout up";
    ASSERT_NO_FATAL_FAILURE(FenceFiveToNil(partner_));
    ASSERT_NO_FATAL_FAILURE(MakeFinalOnThePartner());
    const auto done = m1.Next();
    ASSERT_TRUE(done.has_value()) << "no result came";
    EXPECT_EQ(Cut(*done),
              Cut(QStringList({"KAQDS", "DSDone", "A2", "M1",    "2",     "RtFencerID", "ANN A.",     "ANN",
                               "A.",    "",       "5",  "False", "False", "True",       "LtFencerID", "BEA B.",
                               "BEA",   "B.",     "",   "0",     "False", "False",      "False",      "0.5"})));
    ASSERT_NO_FATAL_FAILURE(ExpectNothingPending(m1));

    // M1's next hand-out answers for the result: A2 takes it and keeps no result.
    m1.Send(ToDo("CHARLIE Cy", "DELTA Di", "0.75"));
    ASSERT_TRUE(Until([&] { return PartnerHolds("CHARLIE Cy", "DELTA Di"); })) << "A2 did not take the next bout";
    EXPECT_FALSE(Keeps(partner_, "0.5")) << "the result is still kept";

    // The link is lost while A2 fences: A2 fences to the end and keeps its result.
    m1.Drop();
    ASSERT_NO_FATAL_FAILURE(FenceFiveToNil(partner_));
    ASSERT_NO_FATAL_FAILURE(MakeFinalOnThePartner());
    ASSERT_TRUE(Until([&] { return Keeps(partner_, "0.75"); })) << "A2 does not keep the result";
    heard_.clear();
    ASSERT_TRUE(Until([&] { return Heard("%% A2 DSAvail"); })) << "A2 does not offer itself again";

    // M1 links again from its host: the kept result comes first and reads as a result; its next
    // bout is served, the kept one left to the organiser.
    ASSERT_TRUE(Until([&] { return m1.Connect(); }));
    const auto kept = m1.Next();
    ASSERT_TRUE(kept.has_value()) << "the kept result did not come";
    EXPECT_EQ(Cut(kept->mid(0, 4)), Cut(QStringList({"KAQDS", "DSDone", "A2", "M1"})));
    EXPECT_EQ(Cut(kept->mid(6, 1)), Cut(QStringList({"CHARLIE Cy"})));
    EXPECT_EQ(kept->at(23), "0.75");
    ASSERT_NO_FATAL_FAILURE(ExpectNothingPending(m1));
    m1.Send(ToDo("ECHO Eve", "BEA B.", "0.875"));
    ASSERT_TRUE(Until([&] { return PartnerHolds("ECHO Eve", "BEA B."); })) << "A2 did not take M1's bout";
    EXPECT_FALSE(AwaitWindow(partner_, "^Double Strip Result$").isEmpty()) << "the kept result is not in sight";

    // M1's stop is acknowledged, and A2 offers itself again once cleared.
    m1.Send(BuildDSStopMessage("A2", "0.875"));
    const auto ack = m1.Next();
    ASSERT_TRUE(ack.has_value()) << "no acknowledgement came";
    EXPECT_EQ(Cut(*ack), Cut(QStringList({"KAQDS", "DSAck", "DSStop", "0.875"})));
    heard_.clear();
    EXPECT_TRUE(Until([&] { return Heard("%% A2 DSAvail"); })) << "A2 does not offer itself after the stop";
}

}  // namespace
}  // namespace kaq::doublestrip
