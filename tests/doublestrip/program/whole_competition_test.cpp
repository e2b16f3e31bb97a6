// A pool of six and a tableau of 8 after a tableau of 16, shared by a master and its partner (two
// copies of the real program, master_and_partner.h), fenced to their end while one strip is killed
// or hangs at a moment that matters: every bout is fenced on one strip only and recorded once, with
// the score it was fenced to. Each competition starts with its last five bouts to fence, so that a
// case costs about a minute; the moments the other program tests stop at (a partner killed mid-bout
// or with its sheet up, a master killed while its partner fences, a master hung at Make Final) are
// theirs.
#include <signal.h>

#include <tuple>

#include "master_and_partner.h"

namespace kaq::doublestrip {
namespace {

// What happens, to which strip, as the partner fences the first bout it was handed.
enum class Event {
    PartnerKilledAfterMakeFinal,  // the result gone out, the master's answer perhaps not yet in
    MasterHungThenKilled,         // hung as the partner makes its bout final, then killed and restarted
    MasterKilledWhilePartnerFences,
    PartnerHungWhileItFences,  // the master fences a bout of its own meanwhile
};

struct Case {
    const char* what;
    Shared shared;  // a pool of six, or a tableau of 8 after a tableau of 16
    Event event;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.what;
}

constexpr const char* kSixteen[] = {"ALPHA Ann", "BRAVO Bea",    "CHARLIE Cy", "DELTA Di",  "ECHO Eve", "FOXTROT Flo",
                                    "GOLF Gil",  "HOTEL Hal",    "INDIA Ida",  "JULIET Jo", "KILO Kit", "LIMA Lu",
                                    "MIKE Mo",   "NOVEMBER Ned", "OSCAR Ozzy", "PAPA Pia"};

// A bout fenced in the test: by which strip, its fencers' numbers on the master (right first).
struct Fenced {
    bool onPartner = false;
    int right = 0;
    int left = 0;
};

// Both strips fencing a shared competition to its end, each bout once.
class FencedToTheEnd : public OneSharedCompetition {
protected:
    explicit FencedToTheEnd(Shared shared) : OneSharedCompetition(shared) {}

    // Both strips fence what they hold until the master's competition is over; the partner leaves
    // one touch to the left fencer, so that its results are told from the master's. A result the
    // partner keeps in sight goes to the master, which links to the partner again by itself.
    void FenceToTheEnd() {
        for (int step = 0; step < 40 && !Finished(); ++step) {
            if (!Window(partner_, "^Double Strip Result$").isEmpty()) {
                ASSERT_TRUE(Until([&] { return Window(partner_, "^Double Strip Result$").isEmpty(); }))
                    << "the master did not take the result the partner kept";
                continue;
            }
            if (!Window(partner_, PartnersSheet()).isEmpty()) {
                ASSERT_NO_FATAL_FAILURE(MakeFinalOnThePartner());
                continue;
            }
            if (PartnerHoldsABout()) {
                ASSERT_NO_FATAL_FAILURE(FenceOnThePartner());
                continue;
            }
            if (const std::optional<std::pair<int, int>> bout = MastersBout()) {
                ASSERT_NO_FATAL_FAILURE(FenceOnTheMaster(*bout));
                continue;
            }
            // Neither strip has a bout: the master waits for the partner's result, or the partner
            // for its next bout.
            const auto saved = [](const Strip& strip) { return ReadWholeFile(strip.data + "status.kaq"); };
            const auto master = saved(master_);
            const auto partner = saved(partner_);
            ASSERT_TRUE(Until([&] {
                return Finished() || saved(master_) != master || saved(partner_) != partner ||
                       !Window(partner_, PartnersSheet()).isEmpty();
            })) << "neither strip moves on";
        }
        ASSERT_TRUE(Finished()) << "the competition did not end";
    }

    // The master's competition is over: every bout of the pool, or the final, recorded.
    bool Finished() const {
        const auto s = master_.Status();
        if (!s) return false;
        if (!Tableau()) {
            for (int row = 0; row < 15; ++row)
                if (s->Pool.PoolBoutOrder[row][0] != -1) return false;
            return true;
        }
        return elimination::Decided(s->DE.DE8Bouts[7]);
    }

    // The bout on the master's board, by fencer numbers.
    std::optional<std::pair<int, int>> MastersBout() const {
        const auto s = master_.Status();
        if (!s) return std::nullopt;
        if (!Tableau()) {
            const int row = s->Record.CurrentPoolBout;
            if (row < 1 || row > 15 || s->Pool.PoolBoutOrder[row - 1][0] <= 0) return std::nullopt;
            return std::pair{int{s->Pool.PoolBoutOrder[row - 1][0]}, int{s->Pool.PoolBoutOrder[row - 1][1]}};
        }
        const int k = s->Record.DE8BoutNumber;
        if (k < 1 || k > 7 || elimination::Decided(s->DE.DE8Bouts[k])) return std::nullopt;
        const auto winner = [&](int feeder) {
            return k <= 4 ? elimination::WinnerOf(s->DE.DE16Bouts[feeder])
                          : elimination::WinnerOf(s->DE.DE8Bouts[feeder]);
        };
        const int first = k <= 4 ? 2 * k - 1 : (k == 5 ? 1 : k == 6 ? 3 : 5);
        if (winner(first) == 0 || winner(first + 1) == 0) return std::nullopt;
        return std::pair{winner(first), winner(first + 1)};
    }

    // The bout the partner holds open for its master (its status keeps it), by fencer numbers on the
    // master.
    bool PartnerHoldsABout() const {
        const auto s = partner_.Status();
        return s && !s->Record.DoubleStripKept.isEmpty() && !s->Record.DoubleStripKept.startsWith('\n');
    }
    int Number(const QString& name) const {
        for (int n = 1; n <= 16; ++n)
            if (Names()[n - 1] == name) return n;
        return 0;
    }
    std::vector<QString> Names() const {
        return Tableau() ? std::vector<QString>(std::begin(kSixteen), std::end(kSixteen))
                         : std::vector<QString>(std::begin(kSixteen), std::begin(kSixteen) + 6);
    }

    void FenceOnThePartner() {
        const auto s = partner_.Status();
        ASSERT_TRUE(s.has_value());
        const Fenced bout{true, Number(s->Fencers[0].DisplayName), Number(s->Fencers[1].DisplayName)};
        ASSERT_NO_FATAL_FAILURE(Fence(partner_, bout));
        ASSERT_NO_FATAL_FAILURE(Next(partner_));
        ASSERT_NO_FATAL_FAILURE(MakeFinalOnThePartner());
    }
    void FenceOnTheMaster(std::pair<int, int> fencers) {
        ASSERT_NO_FATAL_FAILURE(CloseMastersSheet());
        ASSERT_NO_FATAL_FAILURE(Fence(master_, {false, fencers.first, fencers.second}));
        ASSERT_NO_FATAL_FAILURE(Next(master_));
        if (!Finished()) {
            ASSERT_NO_FATAL_FAILURE(CloseMastersSheet());
        }
    }
    // Each bout is fenced once, on one strip: the partner's one touch to the left and the limit to
    // the right, the master's the limit to the right alone.
    void Fence(const Strip& strip, const Fenced& bout) {
        for (const Fenced& earlier : fenced_)
            ASSERT_FALSE(earlier.right == bout.right && earlier.left == bout.left)
                << Names()[bout.right - 1].toStdString() << " against " << Names()[bout.left - 1].toStdString()
                << " is fenced on the " << (bout.onPartner ? "partner" : "master") << " after the "
                << (earlier.onPartner ? "partner" : "master") << " fenced it; the master keeps \""
                << (master_.Status() ? master_.Status()->Record.DoubleStripKept.toStdString() : "") << "\"";
        fenced_.push_back(bout);
        const QString left = bout.onPartner ? "1" : "0";
        if (bout.onPartner && !strip.BoardShows("1", "0")) {
            ASSERT_TRUE(KeyUntil(Board(strip), "Left", [&] { return strip.BoardShows("1", "0"); }));
        }
        ASSERT_NO_FATAL_FAILURE(ScoreRight(strip, 0, TouchLimit(), left));
    }
    void CloseMastersSheet() {
        const QString sheet = Window(master_, MastersSheet());
        if (sheet.isEmpty()) return;
        ASSERT_TRUE(ClickUntil(sheet, MastersDone().x(), MastersDone().y(), [&] {
            return Window(master_, MastersSheet()).isEmpty();
        })) << "Done did not close the master's sheet";
    }

    // The master's records: every bout fenced here recorded once with its score, the rest as saved.
    void ExpectEveryBoutRecordedOnce() {
        const auto s = master_.Status();
        ASSERT_TRUE(s.has_value());
        EXPECT_EQ(fenced_.size(), 5U) << "the last five bouts were not all fenced";
        for (const Fenced& bout : fenced_) {
            SCOPED_TRACE(Names()[bout.right - 1].toStdString() + " against " + Names()[bout.left - 1].toStdString());
            const int left = bout.onPartner ? 1 : 0;
            int records = 0;
            if (!Tableau()) {
                for (int k = 1; k <= 15; ++k) {
                    const PoolBoutRecord& r = s->Pool.BoutResults[k];
                    if (r.RightFencer != bout.right || r.LeftFencer != bout.left) continue;
                    ++records;
                    EXPECT_EQ(std::tuple(r.RightScore, r.LeftScore, r.RightWon), std::tuple(5, left, -1));
                }
            } else {
                using namespace elimination;
                for (int k = 1; k <= 7; ++k) {
                    const DEBoutRecord& r = s->DE.DE8Bouts[k];
                    if (Get(r, RightFencer) != bout.right || Get(r, LeftFencer) != bout.left) continue;
                    ++records;
                    EXPECT_EQ(std::tuple(Get(r, RightScore), Get(r, LeftScore), Get(r, RightWon)),
                              std::tuple(15, left, -1));
                }
            }
            EXPECT_EQ(records, 1);
        }
        if (!Tableau()) {
            EXPECT_EQ(s->Record.PoolBoutsToGo, 0);
        }
    }

    // A pool of six, the standard order, its first ten bouts fenced: bout 11 (4-2) on the board,
    // and the partner handed 3-6.
    void SavePoolOfSix() { ASSERT_NO_FATAL_FAILURE(SavePoolOfSix({kPoolOfSix.begin(), kPoolOfSix.end()})); }
    // The same in the order `order`.
    void SavePoolOfSix(const std::vector<std::array<int, 2>>& order) {
        StatusFileContent saved = MastersPool({std::begin(kSixteen), std::begin(kSixteen) + 6}, order);
        for (int row = 1; row <= 10; ++row) {
            auto& bout = saved.Pool.PoolBoutOrder[row - 1];
            saved.Pool.BoutResults[row] = {static_cast<std::int16_t>(row), bout[1], bout[0], 2, 5, 0, -1};
            bout[0] = bout[1] = -1;
        }
        saved.Record.CurrentPoolBout = 11;
        saved.Record.PoolBoutsToGo = 5;
        ASSERT_NO_FATAL_FAILURE(SaveAsMaster(saved));
    }

    // A tableau of 16 whose first round is over (the higher seed won each bout), now its tableau
    // of 8: quarter-finals 1 (1-9) and 2 (5-13) fenced, 3 (3-11) on the board, and the partner
    // handed 4 (7-15).
    void SaveTableOfEightAfterSixteen() {
        using namespace elimination;
        StatusFileContent saved = MastersTableau({std::begin(kSixteen), std::end(kSixteen)}, 8);
        StatusRecord& r = saved.Record;
        r.DE8BoutNumber = 3;
        r.DE16BoutNumber = 9;
        r.DEBoutCount = 7;
        r.DE16RoundOneDone = 2;
        const int seeds[8][2] = {{1, 16}, {9, 8}, {5, 12}, {13, 4}, {3, 14}, {11, 6}, {7, 10}, {15, 2}};
        const auto decide = [](DEBoutRecord& record, int k, int right, int left) {
            Set(record, BoutNumber, k);
            Set(record, RightFencer, right);
            Set(record, LeftFencer, left);
            Set(record, RightScore, 15);
            Set(record, LeftScore, 3);
            Set(record, RightWon, -1);
        };
        for (int k = 1; k <= 8; ++k) decide(saved.DE.DE16Bouts[k], k, seeds[k - 1][0], seeds[k - 1][1]);
        decide(saved.DE.DE8Bouts[1], 1, 1, 9);
        decide(saved.DE.DE8Bouts[2], 2, 5, 13);
        ASSERT_NO_FATAL_FAILURE(SaveAsMaster(saved));
    }

    std::vector<Fenced> fenced_;
};

class WholeCompetition : public FencedToTheEnd, public ::testing::WithParamInterface<Case> {
protected:
    WholeCompetition() : FencedToTheEnd(GetParam().shared) {}
};

TEST_P(WholeCompetition, EveryResultIsRecordedOnce) {
    const Case& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Tableau() ? SaveTableOfEightAfterSixteen() : SavePoolOfSix());
    partner_.Start(display_);
    ASSERT_TRUE(Until([&] { return Heard("%% A2 DSAvail"); })) << "A2 does not offer itself";
    master_.Start(display_);
    ASSERT_NO_FATAL_FAILURE(LinkMaster(MastersSheet(), MastersDone()));
    ASSERT_TRUE(Until([&] { return PartnerHoldsABout(); })) << "no bout went to the partner";

    const auto master = [&] { return static_cast<pid_t>(master_.process.processId()); };
    const auto partner = [&] { return static_cast<pid_t>(partner_.process.processId()); };
    const auto s = partner_.Status();
    const Fenced first{true, Number(s->Fencers[0].DisplayName), Number(s->Fencers[1].DisplayName)};
    switch (c.event) {
    case Event::PartnerKilledAfterMakeFinal:
        ASSERT_NO_FATAL_FAILURE(Fence(partner_, first));
        ASSERT_NO_FATAL_FAILURE(Next(partner_));
        ASSERT_NO_FATAL_FAILURE(MakeFinalOnThePartner());
        partner_.Kill();
        // Restarted, the partner keeps the result if the master's answer had not come, or the bout
        // the master handed out next if it had: either is fenced to its end and made final, and
        // the master, linking to it again by itself, takes it.
        partner_.Start(display_);
        break;
    case Event::MasterHungThenKilled:
        ASSERT_NO_FATAL_FAILURE(Fence(partner_, first));
        ASSERT_NO_FATAL_FAILURE(Next(partner_));
        ASSERT_EQ(::kill(master(), SIGSTOP), 0);
        ASSERT_NO_FATAL_FAILURE(MakeFinalOnThePartner());
        ASSERT_FALSE(AwaitWindow(partner_, "^Double Strip Result$").isEmpty()) << "no result in sight";
        master_.Kill();
        master_.Start(display_);
        // It links to the partner again by itself.
        ASSERT_FALSE(AwaitWindow(master_, MastersSheet()).isEmpty()) << "the competition did not come back";
        break;
    case Event::MasterKilledWhilePartnerFences:
        master_.Kill();
        ASSERT_NO_FATAL_FAILURE(Fence(partner_, first));
        ASSERT_NO_FATAL_FAILURE(Next(partner_));
        ASSERT_NO_FATAL_FAILURE(MakeFinalOnThePartner());
        master_.Start(display_);
        ASSERT_FALSE(AwaitWindow(master_, MastersSheet()).isEmpty()) << "the competition did not come back";
        break;
    case Event::PartnerHungWhileItFences: {
        ASSERT_TRUE(KeyUntil(Board(partner_), "Left", [&] { return partner_.BoardShows("1", "0"); }));
        ASSERT_EQ(::kill(partner(), SIGSTOP), 0);
        const std::optional<std::pair<int, int>> own = MastersBout();
        ASSERT_TRUE(own.has_value()) << "the master has no bout of its own";
        ASSERT_NO_FATAL_FAILURE(FenceOnTheMaster(*own));
        ASSERT_EQ(::kill(partner(), SIGCONT), 0);
        ASSERT_NO_FATAL_FAILURE(Fence(partner_, first));
        ASSERT_NO_FATAL_FAILURE(Next(partner_));
        ASSERT_NO_FATAL_FAILURE(MakeFinalOnThePartner());
        break;
    }
    }
    ASSERT_NO_FATAL_FAILURE(FenceToTheEnd());
    ExpectEveryBoutRecordedOnce();
    EXPECT_TRUE(Window(partner_, "^Double Strip Result$").isEmpty()) << "a result is still kept on the partner";
}

INSTANTIATE_TEST_SUITE_P(
    KilledOrHung, WholeCompetition,
    ::testing::Values(Case{"PoolPartnerKilledAfterMakeFinal", Shared::Pool, Event::PartnerKilledAfterMakeFinal},
                      Case{"PoolMasterHungThenKilled", Shared::Pool, Event::MasterHungThenKilled},
                      Case{"TableauMasterKilledWhilePartnerFences", Shared::TableOfEight,
                           Event::MasterKilledWhilePartnerFences},
                      Case{"TableauPartnerHungWhileItFences", Shared::TableOfEight, Event::PartnerHungWhileItFences}),
    [](const auto& info) { return std::string(info.param.what); });

// A pool of six in the order the quick set-up installs (1-2, 4-3, 6-5, 3-1, 2-6, 5-4, 1-6, 3-5,
// 4-2, 5-1, 6-4, 2-3, 1-4, 5-2, 3-6), 6-4 on the master's board and 2-3 handed to the partner. The
// master dies while its partner fences 2-3; the partner makes it final, keeps the result and is shut
// down. The master, started anew, fences the rest of the pool alone, 2-3 last, and makes it final:
// its hand-outs end with the pool, but for the word it owes the partner that it has 2-3. A new pool
// of six set up on it (2-3 is its row 12 again), and the partner started and linked to it again:
// the master answers the result kept from the last pool that it already has that bout, so that the
// partner's window goes; the new pool records nothing nobody fenced in it.
class SecondCompetition : public FencedToTheEnd {
protected:
    SecondCompetition() : FencedToTheEnd(Shared::Pool) {}
};

TEST_F(SecondCompetition, AResultKeptFromTheLastCompetitionIsAnsweredAsABoutTheMasterHas) {
    ASSERT_NO_FATAL_FAILURE(SavePoolOfSix({{1, 2},
                                           {4, 3},
                                           {6, 5},
                                           {3, 1},
                                           {2, 6},
                                           {5, 4},
                                           {1, 6},
                                           {3, 5},
                                           {4, 2},
                                           {5, 1},
                                           {6, 4},
                                           {2, 3},
                                           {1, 4},
                                           {5, 2},
                                           {3, 6}}));
    partner_.Start(display_);
    ASSERT_TRUE(Until([&] { return Heard("%% A2 DSAvail"); })) << "A2 does not offer itself";
    master_.Start(display_);
    ASSERT_NO_FATAL_FAILURE(LinkMaster(MastersSheet(), MastersDone()));
    ASSERT_TRUE(Until([&] { return PartnerHoldsABout(); })) << "no bout went to the partner";
    const auto s = partner_.Status();
    ASSERT_TRUE(s.has_value());
    const Fenced out{true, Number(s->Fencers[0].DisplayName), Number(s->Fencers[1].DisplayName)};
    ASSERT_EQ(std::pair(out.right, out.left), std::pair(2, 3));

    master_.Kill();
    ASSERT_NO_FATAL_FAILURE(Fence(partner_, out));
    ASSERT_NO_FATAL_FAILURE(Next(partner_));
    ASSERT_NO_FATAL_FAILURE(MakeFinalOnThePartner());
    ASSERT_FALSE(AwaitWindow(partner_, "^Double Strip Result$").isEmpty()) << "no result in sight";
    // Away, it is not linked again while the master's pool lasts.
    partner_.Kill();

    // The master alone: 6-4, 1-4, 5-2, 3-6, then 2-3 (its result is on the partner, and may never
    // come).
    master_.Start(display_);
    ASSERT_FALSE(AwaitWindow(master_, MastersSheet()).isEmpty()) << "the pool did not come back";
    std::optional<std::pair<int, int>> own;
    for (int bout = 0; bout < 5; ++bout) {
        own = MastersBout();
        ASSERT_TRUE(own.has_value()) << "the master has no bout";
        ASSERT_NO_FATAL_FAILURE(CloseMastersSheet());
        ASSERT_NO_FATAL_FAILURE(FenceToNil(master_, TouchLimit()));
        if (!Finished()) {
            ASSERT_NO_FATAL_FAILURE(CloseMastersSheet());
        }
    }
    ASSERT_TRUE(Finished());
    EXPECT_EQ(*own, std::pair(2, 3)) << "2-3 was not fenced last";
    const QString sheet = AwaitWindow(master_, MastersSheet());
    ASSERT_FALSE(sheet.isEmpty()) << "the pool's sheet is not up for Make Final";
    ASSERT_TRUE(ClickUntil(sheet, 577, 298, [&] {
        const auto m = master_.Status();
        return m && m->Record.CompetitionMode == CompetitionMode::SingleBout;
    })) << "Make Final did not end the pool";
    const QString keptAfter = master_.Status().value_or(StatusFileContent{}).Record.DoubleStripKept;
    EXPECT_FALSE(keptAfter.contains("|HandOut|") || keptAfter.contains("|Taken|"))
        << "the pool's hand-outs outlived it: " << keptAfter.toStdString();
    EXPECT_TRUE(keptAfter.contains("|Owed|") && keptAfter.contains("|A2|"))
        << "the word owed to the partner is not kept: " << keptAfter.toStdString();

    // Quick Setup: six fencers, a pool. The configuration opens from the board.
    const QString board = Board(master_);
    ASSERT_TRUE(KeyUntil(board, "c", [&] { return !Window(master_, "Configuration and Settings").isEmpty(); }));
    const QString config = Window(master_, "Configuration and Settings");
    ASSERT_TRUE(ClickUntil(config, 206, 253, [&] { return !Window(master_, "^Quick Setup$").isEmpty(); }))
        << "no Quick Setup";
    const QString quick = Window(master_, "^Quick Setup$");
    ASSERT_TRUE(Xdotool({"windowraise", quick}).has_value());
    ASSERT_TRUE(Xdotool({"mousemove", "--window", quick, "271", "104", "click", "1"}).has_value());
    ASSERT_TRUE(ClickUntil(quick, 356, 224, [&] {
        const auto m = master_.Status();
        return m && m->Record.CompetitionMode == CompetitionMode::Pool && m->Record.PoolSize == 6;
    })) << "no new pool of six";
    const auto fresh = master_.Status();
    ASSERT_EQ(fresh->Pool.PoolBoutOrder[11][0], 2);
    ASSERT_EQ(fresh->Pool.PoolBoutOrder[11][1], 3);

    // The partner started again and linked to the new pool (the word owed takes no link of its own
    // while a competition is on): the result it kept goes first, and is answered.
    partner_.Start(display_);
    heard_.clear();
    ASSERT_TRUE(Until([&] { return Heard("%% A2 DSAvail"); })) << "A2 does not offer itself";
    ASSERT_NO_FATAL_FAILURE(LinkMaster(MastersSheet(), MastersDone()));
    const auto answered = [&] {
        const auto p = partner_.Status();
        return p && !p->Record.DoubleStripKept.contains("|KAQDS|DSDone|");
    };
    const auto recorded = [&] {
        const auto m = master_.Status();
        return m && m->Record.PoolBoutsToGo < 15;
    };
    ASSERT_TRUE(Until([&] { return answered() || recorded(); })) << "the kept result was never answered";
    const PoolBoutRecord row12 = master_.Status().value_or(StatusFileContent{}).Pool.BoutResults[12];
    EXPECT_FALSE(recorded()) << "the last pool's result went into the new pool: row 12 reads " << row12.RightScore
                             << "-" << row12.LeftScore;
    EXPECT_TRUE(Until([&] { return Window(partner_, "^Double Strip Result$").isEmpty(); }))
        << "the partner still asks for the result by hand";
    EXPECT_TRUE(Until([&] {
        const auto m = master_.Status();
        return m && !m->Record.DoubleStripKept.contains("|Owed|");
    })) << "the word is still owed once given";
}

}  // namespace
}  // namespace kaq::doublestrip
