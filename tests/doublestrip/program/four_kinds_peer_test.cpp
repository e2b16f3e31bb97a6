// Each role of this program beside a strip of another program that knows only the four kinds of
// the double-strip stream and reads them exactly as they are defined (four_kinds_peer.h): every
// message that strip acts on is the one this program sent, cut field for field as defined, and
// nothing else is left pending in what it holds; through a hand-out, a result, a stop and a link
// found again.
#include "four_kinds_peer.h"
#include "doublestrip/kept_for_master.h"
#include "master_and_partner.h"
#include "support/program_environment.h"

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
    // A2, a partner of the four kinds on another host, offers itself, and A1, its competition
    // saved, starts and is linked to it with the pointer.
    void LinkA1To(test::FourKindsPeer& a2) {
        ASSERT_TRUE(Until([&] { return a2.Offer(); })) << "the partner's port stays in use";
        master_.Start(display_);
        ASSERT_NO_FATAL_FAILURE(LinkMaster("Pool Score Sheet", {577, 370}, false));
        ASSERT_TRUE(Until([&] { return a2.Linked(); })) << "A1 did not link to A2";
    }
    // A2's result 5-2 of A1's hand-out `f` (as cut), built from the fencers it was handed.
    static QString ResultOf(const QStringList& f, const QString& token) {
        return BuildDSDoneMessage({"A2",
                                   "A1",
                                   2,
                                   {f[7], f[8], f[9], f[10], 5, false, false, true},
                                   {f[16], f[17], f[18], f[19], 2, false, false, false},
                                   token});
    }
    static FencerBlock Block(const char* display) {
        const QStringList name = QString(display).split(' ');
        return FencerBlock{display, name[0], name.value(1), "", "Club", "CLB", "FRA", ""};
    }
    // The partner A2 started and offering itself; `m1`, a master of the four kinds keeping a pool
    // of `order` between ANN, BEA, CAT and DAN, linked to it.
    void PartnerAndM1(test::FourKindsPeer& m1, std::vector<std::array<int, 2>> order) {
        partner_.Start(display_);
        ASSERT_TRUE(Until([&] { return Heard("%% A2 DSAvail"); })) << "A2 does not offer itself";
        m1.KeepPool(std::move(order), {Block("ANN A."), Block("BEA B."), Block("CAT C."), Block("DAN D.")}, "A2");
        ASSERT_TRUE(Until([&] { return m1.Connect(); }));
    }
    // What `strip`'s status keeps for its masters, as saved.
    static QString KeptText(const Strip& strip) {
        const auto s = strip.Status();
        return s ? s->Record.DoubleStripKept : QString("(no status)");
    }
    // Where the result `strip` keeps of hand-out `token` stands; nothing when it keeps none.
    static std::optional<KeptStanding> StandingOf(const Strip& strip, const QString& token) {
        const auto s = strip.Status();
        const std::optional<KeptForMaster> kept = s ? DecodeKept(s->Record.DoubleStripKept) : std::nullopt;
        if (!kept) return std::nullopt;
        for (const ResultKept& k : kept->Results)
            if (k.Result.Token == token) return k.Standing;
        return std::nullopt;
    }
    // A2 offers itself again.
    void OffersItselfAgain() {
        heard_.clear();
        ASSERT_TRUE(Until([&] { return Heard("%% A2 DSAvail"); })) << "A2 does not offer itself again";
    }
    // The result M1 is sent next, as it cut it: a result of `right` against `left`, `rightScore` to
    // `leftScore`, under `token`.
    static void ExpectResult(const std::optional<QStringList>& f, const QString& right, const QString& left,
                             int rightScore, int leftScore, const QString& token) {
        ASSERT_TRUE(f.has_value()) << "no result came";
        EXPECT_EQ(Cut(f->mid(0, 4)), Cut(QStringList({"KAQDS", "DSDone", "A2", "M1"})));
        EXPECT_EQ(Cut(QStringList({f->value(6), f->value(10), f->value(15), f->value(19)})),
                  Cut(QStringList({right, QString::number(rightScore), left, QString::number(leftScore)})));
        EXPECT_EQ(f->value(23).toStdString(), token.toStdString()) << "the result came under another token";
    }
};

using Written = test::FourKindsPeer::Written;

// M1, a master of the four kinds, hands A2 a bout of its pool; A2 fences it 5-0 and makes it final,
// and M1 takes it. M1 shows it read the result: it closes its link in order with nothing more to
// hand out, or it hands out its next bout. M1 links again later, and later A2 is restarted and M1
// links again: M1 is never sent that result again (its token unchanged, it would take it a second
// time), writes it once, and A2 asks nobody to enter it by hand.
class ATakenResult : public FourKindsPeerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ATakenResult, IsNeverSentAgainNorShown) {
    const bool nextHandOut = GetParam();
    test::FourKindsPeer m1(Role::Master, "M1", QHostAddress::LocalHost);
    ASSERT_NO_FATAL_FAILURE(PartnerAndM1(
        m1, nextHandOut ? std::vector<std::array<int, 2>>{{1, 2}, {3, 4}} : std::vector<std::array<int, 2>>{{1, 2}}));
    ASSERT_TRUE(m1.HandOut());
    const QString token = m1.Token();
    ASSERT_TRUE(Until([&] { return PartnerHolds("ANN A.", "BEA B."); })) << "A2 did not set the bout up";
    ASSERT_NO_FATAL_FAILURE(FenceFiveToNil(partner_));
    ASSERT_NO_FATAL_FAILURE(MakeFinalOnThePartner());
    ASSERT_NO_FATAL_FAILURE(ExpectResult(m1.Next(), "ANN A.", "BEA B.", 5, 0, token));
    EXPECT_EQ(m1.Wrote(), std::vector<Written>({{1, 1, 2, 5, 0}}));
    if (nextHandOut) {
        EXPECT_NE(m1.Token(), token) << "M1 did not hand out its next bout";
        ASSERT_TRUE(Until([&] { return PartnerHolds("CAT C.", "DAN D."); })) << "A2 did not take the next bout";
    } else {
        EXPECT_EQ(m1.Token(), token) << "M1 handed out another bout";
        m1.Close();
        ASSERT_TRUE(Until([&] { return m1.Closed(); }));
    }
    EXPECT_TRUE(Until([&] { return !Keeps(partner_, token); })) << "A2 keeps the result M1 took";

    if (!nextHandOut) {
        ASSERT_NO_FATAL_FAILURE(OffersItselfAgain());
        ASSERT_TRUE(Until([&] { return m1.Connect(); }));
        EXPECT_FALSE(test::HappensWithin([&] { return m1.Acted(); }, 3000))
            << "sent again: " << (m1.Acted() ? Cut(*m1.Next()) : std::string());
        EXPECT_EQ(m1.Wrote().size(), 1U) << "M1 wrote the result twice";
    }

    partner_.Kill();
    m1.Drop();
    partner_.Start(display_);
    if (nextHandOut) {
        // A2 serves CAT-DAN still, and offers itself to nobody meanwhile.
        ASSERT_TRUE(Until([&] { return PartnerHolds("CAT C.", "DAN D."); })) << "A2 lost the bout it serves";
    } else {
        ASSERT_NO_FATAL_FAILURE(OffersItselfAgain());
        ASSERT_TRUE(Until([&] { return m1.Connect(); }));
        EXPECT_FALSE(test::HappensWithin([&] { return m1.Acted(); }, 3000))
            << "sent again: " << (m1.Acted() ? Cut(*m1.Next()) : std::string());
    }
    EXPECT_EQ(m1.Wrote().size(), 1U) << "M1 wrote the result twice";
    EXPECT_FALSE(Keeps(partner_, token)) << "A2 keeps the result M1 took";
    EXPECT_TRUE(Window(partner_, "^Double Strip Result$").isEmpty()) << "A2 asks for the result by hand";
}

INSTANTIATE_TEST_SUITE_P(ByM1, ATakenResult, ::testing::Values(false, true), [](const auto& info) {
    return info.param ? "HandingOutItsNextBout" : "EndingTheLinkInOrder";
});

// M1 hands out ANN-BEA and its program hangs: it reads nothing more. A2 fences 5-0 and makes it
// final; the result reaches M1's host, which acknowledges it, and stays there unread. While M1 is
// silent with the link up, A2 keeps the result unseen: saved, no window, nothing asked. M1's
// program then ends at once or after a long hang, its host resetting the link for the result never
// read: A2 shows the result as one that did not reach M1. M1, started again, hands out ANN-BEA
// again under a new token: A2 answers at once with the result under that token, M1 writes it once
// with the score fenced, the window goes, and A2 fences M1's next bout.
class MastersProgramEnds : public FourKindsPeerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(MastersProgramEnds, WithTheResultUnreadAndTheResultAnswersItsBoutHandedOutAgain) {
    const bool longHang = GetParam();
    const std::vector<std::array<int, 2>> order{{1, 2}, {3, 4}};
    test::FourKindsPeer m1(Role::Master, "M1", QHostAddress::LocalHost);
    ASSERT_NO_FATAL_FAILURE(PartnerAndM1(m1, order));
    ASSERT_TRUE(m1.HandOut());
    const QString token = m1.Token();
    ASSERT_TRUE(Until([&] { return PartnerHolds("ANN A.", "BEA B."); })) << "A2 did not set the bout up";
    m1.Hang();
    ASSERT_NO_FATAL_FAILURE(FenceFiveToNil(partner_));
    ASSERT_NO_FATAL_FAILURE(MakeFinalOnThePartner());
    ASSERT_TRUE(Until([&] { return m1.Unread() > 0; })) << "the result did not reach M1's host";
    ASSERT_TRUE(Until([&] { return StandingOf(partner_, token) == KeptStanding::Quiet; }))
        << "A2 does not keep the result unseen: " << KeptText(partner_).toStdString();
    if (longHang) {
        // Many times the few seconds a master reading more has to answer.
        EXPECT_FALSE(test::HappensWithin(
            [&] {
                return StandingOf(partner_, token) != KeptStanding::Quiet ||
                       !Window(partner_, "^Double Strip Result$").isEmpty();
            },
            static_cast<int>(test::ProtocolMs(20000))))
            << "while M1 hangs, A2 keeps " << KeptText(partner_).toStdString() << " and shows "
            << Shown(partner_).toStdString();
    } else {
        EXPECT_TRUE(Window(partner_, "^Double Strip Result$").isEmpty()) << "A2 asks about a result M1 may read";
    }

    m1.End();
    EXPECT_FALSE(AwaitWindow(partner_, "^Double Strip Result$").isEmpty())
        << "the result M1 never read is not in sight; A2 keeps " << KeptText(partner_).toStdString();
    EXPECT_EQ(StandingOf(partner_, token), KeptStanding::Unreached);
    ASSERT_NO_FATAL_FAILURE(OffersItselfAgain());

    test::FourKindsPeer again(Role::Master, "M1", QHostAddress::LocalHost);
    again.KeepPool(order, {Block("ANN A."), Block("BEA B."), Block("CAT C."), Block("DAN D.")}, "A2");
    ASSERT_TRUE(Until([&] { return again.Connect(); }));
    ASSERT_TRUE(again.HandOut());
    const QString anew = again.Token();
    ASSERT_NO_FATAL_FAILURE(ExpectResult(again.Next(), "ANN A.", "BEA B.", 5, 0, anew));
    EXPECT_EQ(again.Wrote(), std::vector<Written>({{1, 1, 2, 5, 0}}));
    EXPECT_TRUE(Until([&] { return PartnerHolds("CAT C.", "DAN D."); })) << "A2 does not fence M1's next bout";
    EXPECT_TRUE(Until([&] { return Window(partner_, "^Double Strip Result$").isEmpty(); }))
        << "A2 asks for the result by hand";
    EXPECT_EQ(again.Wrote().size(), 1U) << "M1 wrote the result twice";
}

INSTANTIATE_TEST_SUITE_P(M1Hangs, MastersProgramEnds, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "AfterALongHang" : "AtOnce"; });

// A2 keeps unseen the result of ANN-BEA, sent to M1 on a link still up (M1 silent): A2 is killed and
// started again. The result is still kept unseen, asks nothing of the organiser, and A2 offers
// itself. M1, linking again from its host, hands out ANN-BEA again (it never read the result): the
// result answers it under the new token; or it hands out CAT-DAN (it read the result, and had
// nothing to hand out meanwhile): that bout is fenced and the result is kept no more. M1 writes the
// result once, and nobody is asked for it.
class PartnerKilledWhileKeptUnseen : public FourKindsPeerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PartnerKilledWhileKeptUnseen, ThenM1HandsOut) {
    const bool m1ReadIt = GetParam();
    test::FourKindsPeer m1(Role::Master, "M1", QHostAddress::LocalHost);
    ASSERT_NO_FATAL_FAILURE(PartnerAndM1(m1, {{1, 2}, {3, 4}}));
    // M1 fences CAT-DAN itself: once it has ANN-BEA's result it has nothing to hand out.
    m1.FencesItself(3, 4);
    ASSERT_TRUE(m1.HandOut());
    const QString token = m1.Token();
    ASSERT_TRUE(Until([&] { return PartnerHolds("ANN A.", "BEA B."); })) << "A2 did not set the bout up";
    if (!m1ReadIt) m1.Hang();
    ASSERT_NO_FATAL_FAILURE(FenceFiveToNil(partner_));
    ASSERT_NO_FATAL_FAILURE(MakeFinalOnThePartner());
    if (m1ReadIt) {
        ASSERT_NO_FATAL_FAILURE(ExpectResult(m1.Next(), "ANN A.", "BEA B.", 5, 0, token));
        EXPECT_EQ(m1.Token(), token) << "M1 handed out another bout";
    } else {
        ASSERT_TRUE(Until([&] { return m1.Unread() > 0; })) << "the result did not reach M1's host";
    }
    ASSERT_TRUE(Until([&] { return StandingOf(partner_, token) == KeptStanding::Quiet; }))
        << "A2 does not keep the result unseen: " << KeptText(partner_).toStdString();

    partner_.Kill();
    m1.End();
    m1.Drop();
    partner_.Start(display_);
    ASSERT_NO_FATAL_FAILURE(OffersItselfAgain());
    EXPECT_EQ(StandingOf(partner_, token), KeptStanding::Quiet) << "the restart lost the result kept unseen";
    EXPECT_FALSE(test::HappensWithin([&] { return !Window(partner_, "^Double Strip Result$").isEmpty(); }, 2000))
        << "A2 asks about a result M1 may have read";

    m1.FencesItself(0, 0);
    ASSERT_TRUE(Until([&] { return m1.Connect(); }));
    EXPECT_FALSE(test::HappensWithin([&] { return m1.Acted(); }, 2000)) << "something came unasked";
    ASSERT_TRUE(m1.HandOut());
    if (m1ReadIt) {
        ASSERT_TRUE(Until([&] { return PartnerHolds("CAT C.", "DAN D."); })) << "A2 did not take M1's next bout";
        EXPECT_TRUE(Until([&] { return !StandingOf(partner_, token); })) << "A2 still keeps the result M1 read";
    } else {
        const QString anew = m1.Token();
        ASSERT_NO_FATAL_FAILURE(ExpectResult(m1.Next(), "ANN A.", "BEA B.", 5, 0, anew));
        EXPECT_TRUE(Until([&] { return PartnerHolds("CAT C.", "DAN D."); })) << "A2 does not fence M1's next bout";
    }
    EXPECT_EQ(m1.Wrote(), std::vector<Written>({{1, 1, 2, 5, 0}}));
    EXPECT_TRUE(Window(partner_, "^Double Strip Result$").isEmpty()) << "A2 asks for the result by hand";
}

INSTANTIATE_TEST_SUITE_P(KeptUnseen, PartnerKilledWhileKeptUnseen, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "M1ReadIt" : "M1NeverReadIt"; });

// M1 hands out ANN-BEA; at 3-1 M1's program ends, or A2 is restarted. A2 fences on to 5-1 and makes
// it final, keeping the result. M1 links again and hands out its first open bout again, ANN-BEA,
// under a new token, as such a master does: A2 answers at once with the result kept under that
// token, so that M1 writes it once, with the score fenced, into that bout's row; A2 fences M1's
// next bout, not ANN-BEA again, and asks nobody to enter the result by hand.
class BoutHandedOutAgain : public FourKindsPeerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(BoutHandedOutAgain, IsAnsweredWithTheResultKept) {
    const bool restart = GetParam();
    test::FourKindsPeer m1(Role::Master, "M1", QHostAddress::LocalHost);
    ASSERT_NO_FATAL_FAILURE(PartnerAndM1(m1, {{1, 2}, {3, 4}}));
    ASSERT_TRUE(m1.HandOut());
    ASSERT_TRUE(Until([&] { return PartnerHolds("ANN A.", "BEA B."); })) << "A2 did not set the bout up";
    ASSERT_NO_FATAL_FAILURE(ScoreRight(partner_, 0, 3));
    ASSERT_TRUE(KeyUntil(Board(partner_), "Left", [&] { return partner_.BoardShows("1", "3"); }));
    if (restart) {
        partner_.Kill();
        m1.Drop();
        partner_.Start(display_);
        ASSERT_TRUE(Until([&] { return partner_.BoardShows("1", "3"); })) << "the restarted partner lost the bout";
    } else {
        m1.Drop();
    }
    ASSERT_NO_FATAL_FAILURE(FenceFiveToNil(partner_, 3, "1"));
    ASSERT_NO_FATAL_FAILURE(MakeFinalOnThePartner());
    ASSERT_NO_FATAL_FAILURE(OffersItselfAgain());

    ASSERT_TRUE(Until([&] { return m1.Connect(); }));
    ASSERT_TRUE(m1.HandOut());
    const QString again = m1.Token();
    ASSERT_NO_FATAL_FAILURE(ExpectResult(m1.Next(), "ANN A.", "BEA B.", 5, 1, again));
    EXPECT_EQ(m1.Wrote(), std::vector<Written>({{1, 1, 2, 5, 1}}));
    EXPECT_TRUE(Until([&] { return PartnerHolds("CAT C.", "DAN D."); })) << "A2 does not fence M1's next bout";
    EXPECT_TRUE(Until([&] { return Window(partner_, "^Double Strip Result$").isEmpty(); }))
        << "A2 asks for the result by hand";
    EXPECT_EQ(m1.Wrote().size(), 1U) << "M1 wrote the result twice";
}

INSTANTIATE_TEST_SUITE_P(AfterALostLink, BoutHandedOutAgain, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "PartnerRestarted" : "MastersProgramEnded"; });

// A2 keeps the result of M1's ANN-BEA (the link lost in mid-bout); M1, fencing ANN itself, links
// again and hands out CAT-DAN, which A2 fences, the link lost again: both results are kept at once,
// saved and in sight. M1 then hands out ANN-BEA and CAT-DAN again: each is answered with its own
// result, and M1 writes each once.
TEST_F(FourKindsPeerTest, TwoResultsAreKeptAtOnce) {
    test::FourKindsPeer m1(Role::Master, "M1", QHostAddress::LocalHost);
    ASSERT_NO_FATAL_FAILURE(PartnerAndM1(m1, {{1, 2}, {3, 4}}));
    // M1 hands a bout out and drops the link; A2 fences it and makes it final: the hand-out's token.
    const auto fencedOnA2 = [&](const char* right, const char* left, QString& token) {
        ASSERT_TRUE(m1.HandOut());
        token = m1.Token();
        ASSERT_TRUE(Until([&] { return PartnerHolds(right, left); }))
            << "A2 did not take " << right << " against " << left;
        m1.Drop();
        ASSERT_NO_FATAL_FAILURE(FenceFiveToNil(partner_));
        ASSERT_NO_FATAL_FAILURE(MakeFinalOnThePartner());
    };
    QString first;
    QString second;
    ASSERT_NO_FATAL_FAILURE(fencedOnA2("ANN A.", "BEA B.", first));
    ASSERT_NO_FATAL_FAILURE(OffersItselfAgain());

    m1.FencesItself(1, 0);
    ASSERT_TRUE(Until([&] { return m1.Connect(); }));
    ASSERT_NO_FATAL_FAILURE(fencedOnA2("CAT C.", "DAN D.", second));
    EXPECT_TRUE(Until([&] { return Keeps(partner_, first) && Keeps(partner_, second); }))
        << "A2 does not keep both results: "
        << partner_.Status().value_or(StatusFileContent{}).Record.DoubleStripKept.toStdString();
    ASSERT_NO_FATAL_FAILURE(OffersItselfAgain());
    EXPECT_FALSE(Window(partner_, "^Double Strip Result$").isEmpty()) << "the results kept are not in sight";

    m1.FencesItself(0, 0);
    ASSERT_TRUE(Until([&] { return m1.Connect(); }));
    ASSERT_TRUE(m1.HandOut());
    const QString again = m1.Token();
    ASSERT_NO_FATAL_FAILURE(ExpectResult(m1.Next(), "ANN A.", "BEA B.", 5, 0, again));
    // M1 took it and handed out CAT-DAN at once.
    const QString third = m1.Token();
    ASSERT_NO_FATAL_FAILURE(ExpectResult(m1.Next(), "CAT C.", "DAN D.", 5, 0, third));
    EXPECT_EQ(m1.Wrote(), std::vector<Written>({{1, 1, 2, 5, 0}, {2, 3, 4, 5, 0}}));
    EXPECT_EQ(m1.OpenRows(), 0);
    EXPECT_TRUE(Until([&] { return Window(partner_, "^Double Strip Result$").isEmpty(); }))
        << "a result delivered is still in sight";
}

// A1, a master of this program, makes its pool final while linked to A2, a partner of the four
// kinds: A2 is told to stop, as such a partner is, before the link closes: the stop names A2 and
// the token of the last hand-out, and A2 acknowledges it.
TEST_F(FourKindsPeerTest, AMastersMakeFinalStopsItsPartnerBeforeTheLinkCloses) {
    test::FourKindsPeer a2(Role::Partner, "A2", QHostAddress("127.0.0.2"));
    ASSERT_NO_FATAL_FAILURE(
        SaveAsMaster(MastersPool({"ALPHA Ann", "BRAVO Bea", "CHARLIE Cy", "DELTA Di"}, {{1, 2}, {3, 4}})));
    ASSERT_NO_FATAL_FAILURE(LinkA1To(a2));
    const auto out = a2.Next();
    ASSERT_NO_FATAL_FAILURE(ExpectHandOut(out, "CHARLIE Cy", "DELTA Di"));
    ASSERT_NO_FATAL_FAILURE(FenceFiveToNil(master_));
    a2.Send(ResultOf(*out, a2.Token()));
    const QString sheet = AwaitWindow(master_, "Pool Score Sheet");
    ASSERT_FALSE(sheet.isEmpty()) << "the master's sheet is not up for Make Final";
    ASSERT_TRUE(ClickUntil(sheet, 577, 298, [&] {
        const auto m = master_.Status();
        return m && m->Record.CompetitionMode == CompetitionMode::SingleBout;
    })) << "Make Final did not end the pool";
    const auto stop = a2.Next();
    ASSERT_TRUE(stop.has_value()) << "the link closed with no stop";
    EXPECT_EQ(Cut(*stop), Cut(QStringList({"KAQDS", "DSStop", "A2", a2.Token()})));
    EXPECT_TRUE(Until([&] { return a2.Closed(); })) << "A1 kept the link";
}

// A1, a master of this program, and A2, a partner of the four kinds on another host: A1's hand-out,
// its next one after A2's result, the one after A2 vanished and offered itself again (A1 links
// again by itself) and A1's stop, when "Use a Double Strip" is cleared, each read as sent.
TEST_F(FourKindsPeerTest, AMastersHandOutsAndStopReadAsSentByAPartnerOfTheFourKinds) {
    test::FourKindsPeer a2(Role::Partner, "A2", QHostAddress("127.0.0.2"));
    ASSERT_NO_FATAL_FAILURE(SaveMastersPool());
    ASSERT_NO_FATAL_FAILURE(LinkA1To(a2));

    const auto first = a2.Next();
    ASSERT_NO_FATAL_FAILURE(ExpectHandOut(first, "CHARLIE Cy", "DELTA Di"));
    ASSERT_NO_FATAL_FAILURE(ExpectNothingPending(a2));

    // A2's result, as a partner of the four kinds builds it from the fencers it was handed: taken,
    // and the next bout follows.
    a2.Send(ResultOf(*first, a2.Token()));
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
// linking again (nothing is sent it unasked; the result A2 kept answers M1's hand-out of that bout
// again and is read as a result, M1's next bout served), and M1's stop acknowledged.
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

    // M1 links again from its host: nothing comes unasked, for such a master would take it for the
    // bout it has out. It hands out CHARLIE-DELTA again, as such a master does: the kept result
    // answers it, read as a result of that hand-out, and its next bout is served.
    ASSERT_TRUE(Until([&] { return m1.Connect(); }));
    EXPECT_FALSE(test::HappensWithin([&] { return m1.Acted(); }, 2000)) << "something came unasked";
    m1.Send(ToDo("CHARLIE Cy", "DELTA Di", "0.8125"));
    const auto kept = m1.Next();
    ASSERT_TRUE(kept.has_value()) << "the kept result did not answer the hand-out";
    EXPECT_EQ(Cut(kept->mid(0, 4)), Cut(QStringList({"KAQDS", "DSDone", "A2", "M1"})));
    EXPECT_EQ(Cut(kept->mid(6, 1)), Cut(QStringList({"CHARLIE Cy"})));
    EXPECT_EQ(kept->at(23), "0.8125");
    ASSERT_NO_FATAL_FAILURE(ExpectNothingPending(m1));
    m1.Send(ToDo("ECHO Eve", "BEA B.", "0.875"));
    ASSERT_TRUE(Until([&] { return PartnerHolds("ECHO Eve", "BEA B."); })) << "A2 did not take M1's bout";
    EXPECT_TRUE(Until([&] { return Window(partner_, "^Double Strip Result$").isEmpty(); }))
        << "the result delivered is still in sight";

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
