// Seeded schedules of two strips sharing their competitions: a master and its partner, two copies
// of the real program (master_and_partner.h), fence a pool of six or a tableau of 16, then a second
// competition the master sets up with its quick set-up, while at steps a seed chooses either strip
// is killed and started again or hung and resumed, or the connection between them is cut (with
// the master's sheet up or not), and a stranger on the venue network connects to the partner's
// port or announces itself. The organiser's part is played as an organiser plays it: each bout is
// fenced on the strip that holds it, a result the partner keeps goes to the master when the two
// are linked again or is entered there by hand, and a refused one is noted.
//
// After every step the master records no bout that nobody fenced; after every event it answers
// its keys; at the end of each competition every bout is recorded once, with the score it was
// fenced to, in its own competition; at the end every result the partner kept was taken or is
// shown as refused. Nothing waits for a time: each step waits for what the programs write, show
// or send.
//
// Every choice comes from the seed. A failure prints the seed and the steps taken, and
// KAQ_SCHEDULES=strips:<seed> runs that schedule again (tests/support/schedule_seeds.h);
// scripts/schedules runs many seeds. A few fixed seeds run with the suite. The choices are made
// among what the strips offer at the time, so where their answers race (a touch typed before or
// after a hand-out comes) a schedule run again can take another turn: its printed steps say which.
#include <signal.h>

#include <QElapsedTimer>
#include <QTcpSocket>
#include <iostream>
#include <map>
#include <tuple>

#include "doublestrip/ds_stream.h"
#include "doublestrip/kept_for_master.h"
#include "master_and_partner.h"
#include "schedule_model.h"

namespace kaq::doublestrip {
namespace {

using kaq::test::ScheduleSeed;
using schedule::Competition;
using schedule::PlannedBout;

constexpr const char* kSixteen[] = {"ALPHA Ann", "BRAVO Bea",    "CHARLIE Cy", "DELTA Di",  "ECHO Eve", "FOXTROT Flo",
                                    "GOLF Gil",  "HOTEL Hal",    "INDIA Ida",  "JULIET Jo", "KILO Kit", "LIMA Lu",
                                    "MIKE Mo",   "NOVEMBER Ned", "OSCAR Ozzy", "PAPA Pia"};
const QByteArray kPartnerOffers = "%% A2 DSAvail";

// Where a strip's process stands between two steps.
enum class Life { Running, Hung, Down };

struct Process {
    Strip& strip;
    const char* name;
    Life life = Life::Running;
    int stepsLeft = 0;  // the schedule's steps until it comes back
};

// A sheet of the master: its title and where its Done and its Make Final (or the table of 16's
// hand-over) stand.
struct MastersSheet {
    QString title;
    QPoint done;
    QPoint finish;
};

const std::array<MastersSheet, 3>& MastersSheets() {
    static const std::array<MastersSheet, 3> sheets{
        MastersSheet{"Pool Score Sheet", {577, 370}, {577, 298}},
        MastersSheet{"Table of Sixteen", test::DeSheetControl(16, "cmdDone"), test::DeSheetControl(16, "cmdFinish16")},
        MastersSheet{"DE Final Score Sheet", test::DeSheetControl(8, "cmdDone"),
                     test::DeSheetControl(8, "cmdFinalize")}};
    return sheets;
}

const MastersSheet& SheetOf(const StatusFileContent& s) {
    if (s.Record.CompetitionMode == CompetitionMode::Pool) return MastersSheets()[0];
    return s.Record.DETableSize == 16 ? MastersSheets()[1] : MastersSheets()[2];
}

QString Score(int right, int left) {
    return QStringLiteral("%1-%2").arg(right).arg(left);
}

// What the partner holds, as its status saves it.
struct PartnerNow {
    std::optional<StatusFileContent> status;
    KeptForMaster kept;
    // the bout open on it, its fencers right first
    bool holdsBout = false;
    QString right, left;
    // the result kept first, the one asked about
    std::optional<DoneMessage> result() const {
        return kept.Results.empty() ? std::nullopt : std::optional<DoneMessage>(kept.Results.front().Result);
    }
    // a result kept for its master, not refused
    bool keepsResult() const { return result() && !refused(); }
    bool refused() const { return result() && kept.Results.front().Standing == KeptStanding::Refused; }
};

class Schedule : public MasterAndPartner {
protected:
    void TearDown() override {
        if (HasFailure())
            std::cout << "\nThe schedule of seed " << seed_ << " (" << ScheduleSeed{"strips", seed_}.Replay()
                      << " runs it again), to its failure:\n"
                      << steps_.join('\n').toStdString() << "\nThe master shows " << Shown(master_).toStdString()
                      << "; the partner shows " << Shown(partner_).toStdString() << "\n"
                      << std::flush;
        MasterAndPartner::TearDown();
    }

    void Run(std::uint64_t seed) {
        seed_ = seed;
        draws_.emplace(seed);
        clock_.start();
        // The size of the second competition is drawn first, with that of the first: a seed's
        // length can be told from its first draws.
        // Four, five or six fencers: a pool of four keeps a schedule short, and still has two bouts
        // at a time for the two strips.
        secondCount_ = 4 + Draws().Below(3);
        ASSERT_NO_FATAL_FAILURE(BeginFirstCompetition());
        ASSERT_NO_FATAL_FAILURE(FenceTheCompetition());
        ASSERT_NO_FATAL_FAILURE(EndTheCompetition());
        ASSERT_NO_FATAL_FAILURE(BeginSecondCompetition());
        ASSERT_NO_FATAL_FAILURE(FenceTheCompetition());
        ASSERT_NO_FATAL_FAILURE(EndTheCompetition());
        ASSERT_NO_FATAL_FAILURE(ExpectEveryKeptResultAnswered());
        std::cout << "Seed " << seed_ << ": " << steps_.size() << " steps\n" << std::flush;
    }

    schedule::ScheduleDraws& Draws() { return *draws_; }
    Competition& Current() { return competitions_.back(); }
    // A step of the schedule, kept for a failure's message and printed as it is taken (a schedule
    // stopped from outside still shows how far it came).
    void Say(const QString& step) {
        steps_ << QStringLiteral("%1. %2").arg(steps_.size() + 1).arg(step);
        std::cout << "    " << steps_.last().toStdString() << "  [" << clock_.elapsed() / 1000 << " s]" << std::endl;
    }
    std::string Where() const {
        return QStringLiteral(" (seed %1, step %2)").arg(seed_).arg(steps_.size()).toStdString();
    }

    // --- the competitions ---

    // A1's first competition: a pool of six or a tableau of 16, from its start or part fenced.
    void BeginFirstCompetition() {
        StatusFileContent saved;
        if (Draws().Percent(50)) {
            const int fenced = Draws().Below(12);
            saved = PoolOfSix(fenced);
            Say(QStringLiteral("competition 1: a pool of six, its first %1 bouts fenced").arg(fenced));
        } else if (Draws().Percent(50)) {
            const int decided = Draws().Below(8);
            saved = TableOfSixteen(decided);
            Say(QStringLiteral("competition 1: a tableau of 16, its first %1 bouts fenced").arg(decided));
        } else {
            const int decided = Draws().Below(6);
            saved = TableOfEightAfterSixteen(decided);
            Say(QStringLiteral("competition 1: a tableau of 16 in its table of 8, %1 of its bouts fenced")
                    .arg(decided));
        }
        ASSERT_NO_FATAL_FAILURE(SaveAsMaster(saved));
        canForget_ = true;
        partner_.Start(display_);
        ASSERT_TRUE(Until([&] { return Heard(kPartnerOffers); })) << "A2 does not offer itself";
        master_.Start(display_);
        ASSERT_NO_FATAL_FAILURE(AwaitTheMastersCompetition());
        ASSERT_NO_FATAL_FAILURE(LinkFirst());
    }

    // A pool of six in the standard order, its first `fenced` bouts recorded.
    StatusFileContent PoolOfSix(int fenced) {
        std::vector<std::array<int, 2>> order(kPoolOfSix.begin(), kPoolOfSix.end());
        StatusFileContent saved = MastersPool({std::begin(kSixteen), std::begin(kSixteen) + 6}, order);
        competitions_.emplace_back(1, 5);
        for (int row = 1; row <= fenced; ++row) {
            auto& bout = saved.Pool.PoolBoutOrder[static_cast<std::size_t>(row - 1)];
            const auto [right, left] = DrawnScore(5);
            saved.Pool.BoutResults[static_cast<std::size_t>(row)] = {static_cast<std::int16_t>(row),
                                                                     bout[1],
                                                                     bout[0],
                                                                     static_cast<std::int16_t>(left),
                                                                     static_cast<std::int16_t>(right),
                                                                     static_cast<std::int16_t>(left > right ? -1 : 0),
                                                                     static_cast<std::int16_t>(right > left ? -1 : 0)};
            Current().Before(kSixteen[bout[0] - 1], kSixteen[bout[1] - 1], right, left);
            bout[0] = bout[1] = -1;
        }
        saved.Record.CurrentPoolBout = static_cast<std::int16_t>(fenced + 1);
        saved.Record.PoolBoutsToGo = static_cast<std::int16_t>(15 - fenced);
        return saved;
    }
    // A finished bout's score: the limit to one side, fewer to the other.
    std::pair<int, int> DrawnScore(int limit) {
        const int loser = Draws().Below(5);
        return Draws().Percent(50) ? std::pair{limit, loser} : std::pair{loser, limit};
    }
    // Bout `k` of a tableau decided between `right` and `left` with a drawn score.
    void Decide(DEBoutRecord& record, int k, int right, int left) {
        using namespace elimination;
        const auto [rightScore, leftScore] = DrawnScore(15);
        Set(record, BoutNumber, k);
        Set(record, RightFencer, right);
        Set(record, LeftFencer, left);
        Set(record, RightScore, rightScore);
        Set(record, LeftScore, leftScore);
        Set(record, RightWon, rightScore > leftScore ? -1 : 0);
        Set(record, LeftWon, leftScore > rightScore ? -1 : 0);
        Current().Before(kSixteen[right - 1], kSixteen[left - 1], rightScore, leftScore);
    }
    // A tableau of 16 for sixteen fencers, its first `decided` bouts fenced.
    StatusFileContent TableOfSixteen(int decided) {
        StatusFileContent saved = MastersTableau({std::begin(kSixteen), std::end(kSixteen)}, 16);
        competitions_.emplace_back(1, 15);
        for (int k = 1; k <= decided; ++k)
            Decide(saved.DE.DE16Bouts[static_cast<std::size_t>(k)], k, elimination::Table16().Bout(k).Seeds[0],
                   elimination::Table16().Bout(k).Seeds[1]);
        saved.Record.DE16BoutNumber = static_cast<std::int16_t>(decided + 1);
        saved.Record.DEBoutCount = 15;
        saved.Record.DE16RoundOneDone = static_cast<std::int16_t>(decided);
        return saved;
    }
    // The same tableau with its table of 16 over, in its table of 8 with `decided` bouts fenced.
    StatusFileContent TableOfEightAfterSixteen(int decided) {
        StatusFileContent saved = TableOfSixteen(8);
        saved.Record.DETableSize = 8;
        saved.Record.DE16BoutNumber = 9;
        saved.Record.DEBoutCount = 7;
        for (int k = 1; k <= decided; ++k) {
            saved.Record.DE8BoutNumber = static_cast<std::int16_t>(k);
            const auto bout = schedule::BoutOnTheBoard(saved);
            Decide(saved.DE.DE8Bouts[static_cast<std::size_t>(k)], k, bout->first, bout->second);
        }
        saved.Record.DE8BoutNumber = static_cast<std::int16_t>(decided + 1);
        saved.Record.DE16RoundOneDone = static_cast<std::int16_t>(decided);
        return saved;
    }

    // A second competition on A1 after its first: the board's C, the configuration's Quick Setup, a
    // number of fencers and Done (a pool, or a tableau of 8 after a tableau: the format the strip
    // was left in).
    void BeginSecondCompetition() {
        const int count = secondCount_;
        Say(QStringLiteral("competition 2: the master's quick set-up for %1").arg(count));
        canForget_ = false;
        ASSERT_NO_FATAL_FAILURE(BringBackAll());
        const QString board = Board(master_);
        ASSERT_FALSE(board.isEmpty());
        ASSERT_TRUE(KeyUntil(board, "c", [&] { return !Window(master_, "Configuration and Settings").isEmpty(); }))
            << "no configuration screen" << Where();
        const QString config = Window(master_, "Configuration and Settings");
        ASSERT_TRUE(ClickUntil(config, 206, 253, [&] { return !Window(master_, "^Quick Setup$").isEmpty(); }))
            << "no quick set-up" << Where();
        const QString setup = Window(master_, "^Quick Setup$");
        const int countButton = 14 + 58 * (count - 2) + 25;
        ASSERT_TRUE(ClickUntil(setup, countButton, 104, [] { return true; }));
        std::optional<StatusFileContent> saved;
        ASSERT_TRUE(ClickUntil(
            setup, 356, 224,
            [&] { return (saved = master_.Status()) && saved->Record.CompetitionMode != CompetitionMode::SingleBout; }))
            << "the quick set-up's Done set nothing up" << Where();
        ASSERT_EQ(saved->Record.FencerCount, count) << Where();
        const bool pool = saved->Record.CompetitionMode == CompetitionMode::Pool;
        competitions_.emplace_back(2, pool ? saved->Record.PoolMaxScore : 15);
        Say(QStringLiteral("  it is a %1").arg(pool ? "pool" : "tableau of 8"));
        ASSERT_NO_FATAL_FAILURE(LinkFirst());
    }

    // The master links to its partner as its competition begins, once the partner offers itself.
    void LinkFirst() {
        const qsizetype mark = Drain();
        ASSERT_TRUE(Until([&] { return HeardSince(mark, kPartnerOffers); })) << "A2 does not offer itself" << Where();
        ASSERT_NO_FATAL_FAILURE(Relink());
    }

    // Every bout of the master's competition fenced, step by step, events between.
    void FenceTheCompetition() {
        int idle = 0;
        for (int step = 0; step < 3000; ++step) {
            const auto s = master_.Status();
            if (master.life == Life::Running && s && schedule::AllRecorded(*s)) return;
            const Seen before = Look();
            bool acted = false;
            ASSERT_NO_FATAL_FAILURE(Act(acted));
            if (acted) {
                idle = 0;
                CountDown();
                ASSERT_NO_FATAL_FAILURE(ExpectNothingRecordedUnfenced());
                if (Draws().Percent(10)) {
                    ASSERT_NO_FATAL_FAILURE(Event());
                }
                ASSERT_NO_FATAL_FAILURE(ExpectNothingRecordedUnfenced());
                continue;
            }
            // Nothing to do while a strip is away: it comes back now.
            if (master.life != Life::Running || partner.life != Life::Running) {
                ASSERT_NO_FATAL_FAILURE(BringBack(master.life != Life::Running ? master : partner));
                continue;
            }
            ASSERT_LT(++idle, 40) << "neither strip moves on: " << Describe() << Where();
            ASSERT_NO_FATAL_FAILURE(AwaitChange(before));
        }
        FAIL() << "the competition did not end in 3000 steps" << Where();
    }

    // The master's competition is over: every bout recorded once, in this competition, with its
    // score; then its Make Final.
    void EndTheCompetition() {
        ASSERT_NO_FATAL_FAILURE(BringBackAll());
        const auto s = master_.Status();
        ASSERT_TRUE(s.has_value());
        const QStringList faults = Current().NotRecordedOnce(schedule::Records(*s));
        EXPECT_TRUE(faults.isEmpty()) << faults.join("; ").toStdString() << Where();
        Say(QStringLiteral("the master makes competition %1 final").arg(Current().Number()));
        const MastersSheet& sheet = SheetOf(*s);
        ASSERT_NO_FATAL_FAILURE(BringUpMastersSheet());
        const QString window = Window(master_, sheet.title);
        ASSERT_FALSE(window.isEmpty()) << "the master's sheet did not come up" << Where();
        // A tableau's results file is named in a file window first: Enter takes the name it offers.
        ASSERT_TRUE(ClickUntil(window, sheet.finish.x(), sheet.finish.y(),
                               [&] {
                                   if (const QString file = Window(master_, "^Write File"); !file.isEmpty()) {
                                       Xdotool({"windowfocus", "--sync", file});
                                       Xdotool({"key", "Return"});
                                   }
                                   const auto now = master_.Status();
                                   return now && now->Record.CompetitionMode == CompetitionMode::SingleBout;
                               }))
            << "Make Final did not end the master's competition; it shows " << Shown(master_).toStdString() << Where();
        linked_ = false;
    }

    // Every result the partner kept was taken, or is shown as refused.
    void ExpectEveryKeptResultAnswered() {
        ASSERT_NO_FATAL_FAILURE(BringBackAll());
        const PartnerNow p = Partner();
        EXPECT_FALSE(p.keepsResult()) << "the partner keeps " << ResultLine(*p.result()).toStdString()
                                      << ", neither taken nor refused" << Where();
        if (p.refused()) {
            EXPECT_FALSE(Window(partner_, "^Double Strip Result$").isEmpty())
                << "the partner does not show that " << ResultLine(*p.result()).toStdString() << " was refused"
                << Where();
        }
    }

    // --- one step of the organiser ---

    // One thing done on either strip, chosen by the dice among what can be done now: nothing
    // when nothing can.
    void Act(bool& acted) {
        std::vector<std::pair<QString, std::function<void()>>> can;
        ASSERT_NO_FATAL_FAILURE(PartnersChoices(can));
        ASSERT_NO_FATAL_FAILURE(MastersChoices(can));
        if (can.empty()) return;
        const auto& [what, act] = can[static_cast<std::size_t>(Draws().Below(static_cast<int>(can.size())))];
        if (!what.isEmpty()) Say(what);
        act();
        acted = true;
    }

    void PartnersChoices(std::vector<std::pair<QString, std::function<void()>>>& can) {
        if (partner.life != Life::Running) return;
        const PartnerNow p = Partner();
        if (!p.status) return;
        const QString result = Window(partner_, "^Double Strip Result$");
        if (!result.isEmpty() && p.result()) {
            const QString line = ResultLine(*p.result());
            PlannedBout* bout = Current().Find(p.result()->Right.DisplayName, p.result()->Left.DisplayName);
            if (p.refused()) {
                // The organiser enters it on the master, where its bout is still open.
                can.emplace_back(QStringLiteral("the partner shows %1 refused: Noted").arg(line), [this, result, bout] {
                    if (bout) bout->ByHand = true;
                    AnswerKeptResult(result);
                });
                return;
            }
            if (MayRelink(p))
                can.emplace_back(QStringLiteral("the partner keeps %1 in sight").arg(line), [this] { Relink(); });
            // Whether the organiser enters it by hand is drawn once for each result kept.
            auto [decision, fresh] = byHand_.try_emplace(p.result()->Token);
            if (fresh) {
                decision->second.enter = Draws().Percent(25);
                decision->second.forget = Draws().Percent(30) && canForget_;
            }
            if (decision->second.enter && !decision->second.done) {
                // Entered on the master by hand; "Entered by Hand" pressed, or forgotten (once the
                // master takes no result of that competition, it refuses it on the next link).
                const bool forget = decision->second.forget;
                can.emplace_back(QStringLiteral("the organiser enters %1 by hand on the master%2")
                                     .arg(line, forget ? " and leaves it kept on the partner" : ""),
                                 [this, result, bout, forget, &done = decision->second.done] {
                                     done = true;
                                     if (bout) bout->ByHand = true;
                                     if (!forget) AnswerKeptResult(result);
                                 });
            }
        }
        const QString sheetTitle =
            p.status->Record.CompetitionMode == CompetitionMode::Pool ? "Pool Score Sheet" : "DE Final Score Sheet";
        if (const QString sheet = p.status->Record.CompetitionMode == CompetitionMode::SingleBout
                                      ? QString()
                                      : Window(partner_, sheetTitle);
            !sheet.isEmpty()) {
            can.emplace_back(QStringLiteral("the partner's Make Final"), [this, sheet, sheetTitle] {
                const QPoint at =
                    sheetTitle == "Pool Score Sheet" ? QPoint(577, 298) : test::DeSheetControl(8, "cmdFinalize");
                ASSERT_TRUE(ClickUntil(sheet, at.x(), at.y(), [&] { return Window(partner_, sheetTitle).isEmpty(); }))
                    << "Make Final did not act" << Where();
                // The result is taken, or kept in sight (no link carried it, or its master did not
                // answer): the next step starts from either, not from a race between them.
                ASSERT_TRUE(Until([&] {
                    return !Partner().keepsResult() || !Window(partner_, "^Double Strip Result$").isEmpty();
                })) << "the partner's result is neither taken nor kept in sight; "
                    << Describe() << Where();
            });
            return;
        }
        if (!p.holdsBout) return;
        ASSERT_EQ(p.kept.ServedMaster, "A1") << "the partner took the bout of a stranger, " << p.right.toStdString()
                                             << " against " << p.left.toStdString() << Where();
        ASSERT_FALSE(RecordedOnTheMaster(p.right, p.left))
            << "the partner was handed " << p.right.toStdString() << " against " << p.left.toStdString()
            << ", which the master recorded" << Where();
        PlannedBout& bout = Current().Plan(p.right, p.left, Draws());
        // The same hand-out, or another one of the same bout.
        const bool sameHandOut = partnerTokens_[{p.right, p.left}] == p.kept.ServedToken;
        if (bout.FencedOn == "partner" && !bout.ByHand && !sameHandOut)
            FAIL() << p.right.toStdString() << " against " << p.left.toStdString()
                   << " was handed to the partner again after the partner fenced it" << Where();
        const auto board = partner_.Board();
        // Next recorded it: its sheet comes up with Make Final.
        if (bout.FencedOn == "partner" && sameHandOut && board && board->ScoreLeftText == "0" &&
            board->ScoreRightText == "0")
            return;
        can.emplace_back(QString(), [this, &bout, p] {
            FenceStep(partner, p.right, p.left, bout);
            if (!HasFatalFailure()) partnerTokens_[{p.right, p.left}] = p.kept.ServedToken;
        });
    }

    void MastersChoices(std::vector<std::pair<QString, std::function<void()>>>& can) {
        if (master.life != Life::Running) return;
        const auto s = master_.Status();
        if (!s || s->Record.CompetitionMode == CompetitionMode::SingleBout) return;
        if (schedule::TableOfSixteenDone(*s)) {
            can.emplace_back(QStringLiteral("the master hands its table of 16 over to its table of 8"), [this] {
                ASSERT_NO_FATAL_FAILURE(BringUpMastersSheet());
                const QString sheet = Window(master_, MastersSheets()[1].title);
                const QPoint at = MastersSheets()[1].finish;
                ASSERT_TRUE(ClickUntil(sheet, at.x(), at.y(),
                                       [&] {
                                           const auto now = master_.Status();
                                           return now && now->Record.DETableSize == 8;
                                       }))
                    << "the table of 16 did not hand over" << Where();
                // The table of 8 comes up with its first bout.
                ASSERT_TRUE(Until([&] { return UpSheet() == &MastersSheets()[2]; }))
                    << "the table of 8 did not come up" << Where();
            });
            return;
        }
        const PartnerNow p = Partner();
        if (MayRelink(p) && !p.keepsResult())
            can.emplace_back(QStringLiteral("the partner offers itself"), [this] { Relink(); });
        const auto fencers = schedule::BoutOnTheBoard(*s);
        if (!fencers) return;
        const QString right = schedule::NameOf(*s, fencers->first);
        const QString left = schedule::NameOf(*s, fencers->second);
        // A bout the partner holds, or whose result it keeps (refused, until the organiser notes it
        // and enters it here), waits for it.
        if (p.holdsBout && p.right == right && p.left == left) return;
        if (p.result() && p.result()->Right.DisplayName == right && p.result()->Left.DisplayName == left) return;
        const PlannedBout* planned = Current().Find(right, left);
        ASSERT_FALSE(planned && planned->FencedOn == "before")
            << "the master puts up " << right.toStdString() << " against " << left.toStdString()
            << ", recorded before the schedule began" << Where();
        if (planned && planned->FencedOn == "partner" && !planned->ByHand) {
            // The partner's result for it may still be on its way to the master's record.
            if (test::WaitFor([&] { return RecordedOnTheMaster(right, left); }, 5000)) return;
            FAIL() << "the master puts up " << right.toStdString() << " against " << left.toStdString()
                   << ", fenced on the partner to " << Score(planned->RightScore, planned->LeftScore).toStdString()
                   << ": the partner keeps no result of it and the master has none; " << Describe() << Where();
        }
        can.emplace_back(QString(),
                         [this, right, left] { FenceStep(master, right, left, Current().Plan(right, left, Draws())); });
    }

    // A few touches on `p`'s board toward the bout's planned score, as many as the dice say, all to
    // one side (the loser's first: the winner's last touch ends the bout); Next once the board
    // shows the score.
    void FenceStep(Process& p, const QString& right, const QString& left, PlannedBout& bout) {
        if (&p == &master) {
            ASSERT_NO_FATAL_FAILURE(CloseMastersSheet());
        }
        const auto board = p.strip.Board();
        const int r = board ? board->ScoreRightText.toInt() : 0;
        const int l = board ? board->ScoreLeftText.toInt() : 0;
        const QString which = right + " against " + left + " on the " + p.name;
        ASSERT_TRUE(r <= bout.RightScore && l <= bout.LeftScore)
            << "the board shows " << Score(r, l).toStdString() << " for " << which.toStdString() << ", fenced to "
            << Score(bout.RightScore, bout.LeftScore).toStdString() << Where();
        const bool rightWins = bout.RightScore > bout.LeftScore;
        const bool loserFirst = rightWins ? l < bout.LeftScore : r < bout.RightScore;
        const bool toRight = loserFirst ? !rightWins : r < bout.RightScore;
        if (!loserFirst && r == bout.RightScore && l == bout.LeftScore) {
            Say(QStringLiteral("%1: Next at %2").arg(which, Score(r, l)));
            ASSERT_NO_FATAL_FAILURE(Next(p.strip));
            bout.FencedOn = p.name;
            // The master's status records it before the schedule reads that status again.
            if (&p == &master) {
                ASSERT_TRUE(Until([&] { return RecordedOnTheMaster(right, left); }))
                    << "the master's Next did not record " << which.toStdString() << Where();
            }
            return;
        }
        if (r == 0 && l == 0) Say(QStringLiteral("%1, to %2").arg(which, Score(bout.RightScore, bout.LeftScore)));
        const int touches = 1 + Draws().Below(toRight ? bout.RightScore - r : bout.LeftScore - l);
        const int wantRight = r + (toRight ? touches : 0);
        const int wantLeft = l + (toRight ? 0 : touches);
        // The keys still missing are typed again: one that went astray (another window took the
        // keyboard a moment) is typed once more, never one that counted. Keys typed closer than
        // the board's poll are one combination, which means nothing: they are typed apart.
        const QString window = Board(p.strip);
        ASSERT_TRUE(ActOnUntil(
            &p.strip,
            [&] {
                const auto now = p.strip.Board();
                const int missing = toRight ? wantRight - (now ? now->ScoreRightText.toInt() : r)
                                            : wantLeft - (now ? now->ScoreLeftText.toInt() : l);
                QStringList keys{"key", "--delay", "200"};
                for (int k = 0; k < missing; ++k) keys << (toRight ? "Right" : "Left");
                if (missing <= 0) return;
                // A sheet of the master's that came up meanwhile has the keyboard: it goes first.
                if (const MastersSheet* up = &p == &master ? UpSheet() : nullptr)
                    Xdotool({"mousemove", "--window", Window(master_, up->title), QString::number(up->done.x()),
                             QString::number(up->done.y()), "click", "1"});
                Xdotool({"windowfocus", "--sync", window});
                Xdotool(keys);
            },
            [&] { return p.strip.BoardShows(QString::number(wantLeft), QString::number(wantRight)); }))
            << "the touches did not score on the " << p.name << "; its board shows " << BoardText(p.strip).toStdString()
            << Where();
        // The master's bout is fenced once its board shows it over: a sheet brought up by a restart
        // records a bout over on the board before its Next, as B does.
        if (&p == &master && wantRight == bout.RightScore && wantLeft == bout.LeftScore) bout.FencedOn = p.name;
    }

    // The organiser answers the partner's kept result ("Noted", "Entered by Hand").
    // Its one button stands at the foot of the window, in the middle.
    void AnswerKeptResult(const QString& window) {
        const QSize size = Size(window);
        ASSERT_TRUE(ClickUntil(window, size.width() / 2, size.height() - 24,
                               [&] { return Window(partner_, "^Double Strip Result$").isEmpty(); }))
            << "the partner's kept result takes no answer" << Where();
    }

    // The organiser links the master to its partner: the board's C, the configuration's Double
    // Strip, Do it!. Do it! acts once the master has heard its partner offer itself, and not
    // while it still counts on a link (a hung master resumed): then the window is closed.
    // A master that lost its link links again by itself once the partner offers itself, so it
    // may take the partner's last result before the organiser gets there: its sheet then comes
    // up with Make Final and keeps the keyboard, and nothing is left to link.
    void Relink() {
        Say(QStringLiteral("the master links to the partner (Do it!)"));
        ASSERT_NO_FATAL_FAILURE(CloseMastersSheet());
        const QString board = Board(master_);
        ASSERT_FALSE(board.isEmpty());
        ASSERT_TRUE(KeyUntil(
            board, "c",
            [&] { return !Window(master_, "Configuration and Settings").isEmpty() || MastersCompetitionComplete(); }))
            << "no configuration screen; the master shows " << Shown(master_).toStdString() << Where();
        const QString config = Window(master_, "Configuration and Settings");
        if (config.isEmpty()) {
            Say(QStringLiteral("  the master took the partner's last result meanwhile: nothing to link"));
            linked_ = true;
            availMark_ = Drain();
            return;
        }
        ASSERT_TRUE(ClickUntil(config, 340, 291, [&] { return !OptionsWindow().isEmpty(); }))
            << "no double-strip window" << Where();
        const QString options = OptionsWindow();
        bool acted = false;
        // Each try waits for the click to act (the master heard the offer the test heard) and, for
        // a part as long as the double strip's beacons make it, for an offer it may have missed.
        for (const int clickMs : {500, 1000, 2000}) {
            const int waitMs = clickMs + static_cast<int>(test::ProtocolMs(4 * clickMs));
            Xdotool({"windowraise", options});
            Xdotool({"mousemove", "--window", options, "300", "255", "click", "1"});
            if ((acted = test::WaitFor([&] { return OptionsWindow().isEmpty(); }, waitMs))) break;
        }
        if (!acted) {
            Say(QStringLiteral("  Do it! does not act: the window's Done"));
            ASSERT_TRUE(ClickUntil(options, 70, 303, [&] { return OptionsWindow().isEmpty(); })) << Where();
        }
        linked_ = acted;
        availMark_ = Drain();
    }

    // Whether the organiser can link the master to the partner now: both up, the master's
    // competition going on, and the partner heard offering itself since the last link or event.
    bool MayRelink(const PartnerNow& p) {
        if (master.life != Life::Running || partner.life != Life::Running || p.holdsBout) return false;
        const auto s = master_.Status();
        if (!s || s->Record.CompetitionMode == CompetitionMode::SingleBout || MastersCompetitionComplete())
            return false;
        return HeardSince(availMark_, kPartnerOffers);
    }

    // --- events ---

    // One event the dice choose, the master's sheet up or not; then the master answers its keys.
    void Event() {
        const auto s = master_.Status();
        const bool going = s && s->Record.CompetitionMode != CompetitionMode::SingleBout && !schedule::AllRecorded(*s);
        if (master.life == Life::Running && going && Draws().Percent(50)) {
            Say(QStringLiteral("the master's sheet is up"));
            ASSERT_NO_FATAL_FAILURE(BringUpMastersSheet());
        }
        const int roll = Draws().Below(100);
        Say(QStringLiteral("the boards: the master's %1, the partner's %2")
                .arg(BoardText(master_), BoardText(partner_)));
        QString what;
        if (roll < 20) {
            ASSERT_NO_FATAL_FAILURE(KillAndKeepDown(partner));
            what = "the partner's kill";
        } else if (roll < 35) {
            ASSERT_NO_FATAL_FAILURE(Cut());
            what = "the cut";
        } else if (roll < 47) {
            ASSERT_NO_FATAL_FAILURE(KillAndKeepDown(master));
            what = "the master's kill";
        } else if (roll < 57) {
            Hang(partner);
            what = "the partner's hang";
        } else if (roll < 69) {
            Hang(master);
            what = "the master's hang";
        } else if (roll < 87) {
            ASSERT_NO_FATAL_FAILURE(StrangerConnects());
            what = "the stranger's connection";
        } else {
            StrangerAnnounces();
            what = "the stranger's announcement";
        }
        ASSERT_NO_FATAL_FAILURE(ExpectTheMasterAnswers(what));
    }

    void KillAndKeepDown(Process& p) {
        if (p.life == Life::Down) return;
        const bool wasLinked = linked_;
        p.strip.Kill();
        p.life = Life::Down;
        p.stepsLeft = Draws().Below(5);
        Say(QStringLiteral("the %1 is killed, for %2 steps").arg(p.name).arg(p.stepsLeft));
        linked_ = false;
        availMark_ = Drain();
        if (&p == &partner && wasLinked) AwaitTheMastersNotice();
        if (p.stepsLeft == 0) {
            ASSERT_NO_FATAL_FAILURE(BringBack(p));
        }
    }

    void Hang(Process& p) {
        if (p.life != Life::Running) return;
        ::kill(static_cast<pid_t>(p.strip.process.processId()), SIGSTOP);
        p.life = Life::Hung;
        p.stepsLeft = 1 + Draws().Below(5);
        Say(QStringLiteral("the %1 hangs, for %2 steps").arg(p.name).arg(p.stepsLeft));
        availMark_ = Drain();
    }

    // The connection between the two strips ends at once at both ends, as a network fault ends it.
    void Cut() {
        QProcess ss;
        ss.start(QStandardPaths::findExecutable("ss"),
                 {"-K", "state", "established", "( sport = :50110 or dport = :50110 )"});
        ss.waitForFinished(test::kPatienceMs);
        const int cut = static_cast<int>(ss.readAllStandardOutput().trimmed().split('\n').size()) - 1;
        Say(QStringLiteral("the connection is cut (%1 sockets ended)").arg(std::max(cut, 0)));
        availMark_ = Drain();
        if (cut > 0 && std::exchange(linked_, false)) AwaitTheMastersNotice();
    }

    // A stranger on the venue network (127.0.0.3) connects to the partner's port, named as another
    // master or not, answers a result it is sent as taken, and hands a bout of its own to a partner
    // that keeps a result.
    void StrangerConnects() {
        const PartnerNow before = Partner();
        QTcpSocket socket;
        socket.bind(QHostAddress("127.0.0.3"), 0);
        socket.connectToHost(QHostAddress::LocalHost, 50110);
        Until([&] {
            return socket.state() == QAbstractSocket::ConnectedState ||
                   socket.state() == QAbstractSocket::UnconnectedState;
        });
        if (socket.state() != QAbstractSocket::ConnectedState) {
            Say(QStringLiteral("a stranger connects to the partner's port: refused"));
            return;
        }
        // Named as a master of its own, or not named at all: a partner's kept result is for neither.
        const bool named = Draws().Percent(50);
        if (named) {
            socket.write(BuildDSMasterMessage({"M9", "A2", "", 0, kNoHandOut}).toLatin1());
            socket.flush();
        }
        StreamReader reader;
        QStringList got;
        // What a partner sends at once on a link it takes, if anything.
        test::HappensWithin(
            [&] {
                reader.Feed(socket.readAll());
                while (reader.HasMessage()) got << reader.TakeMessage();
                return !got.isEmpty() || socket.state() != QAbstractSocket::ConnectedState;
            },
            1500);
        QString what = QStringLiteral("a stranger connects to the partner's port") +
                       (named ? QStringLiteral(" naming itself M9") : QString());
        for (const QString& text : got) {
            const std::optional<Message> m = ParseMessage(text);
            if (!m || !std::holds_alternative<DoneMessage>(*m)) continue;
            socket.write(BuildDSAckMessage(kDone, std::get<DoneMessage>(*m).Token).toLatin1());
            what += QStringLiteral(", is sent %1 and acknowledges it").arg(ResultLine(std::get<DoneMessage>(*m)));
        }
        if (Draws().Percent(70) && before.keepsResult()) {
            const FencerBlock right{"STRANGER One", "STRANGER", "One", "", "", "", "", ""};
            const FencerBlock left{"STRANGER Two", "STRANGER", "Two", "", "", "", "", ""};
            socket.write(BuildDSToDoMessage({"M9", "A2", "epee", 2, right, left, "0.125"}).toLatin1());
            what += QStringLiteral(", hands out a bout of its own");
        }
        socket.flush();
        Say(what);
        // Whatever it sent is read before the stranger leaves.
        test::HappensWithin([&] { return socket.state() != QAbstractSocket::ConnectedState; }, 1000);
        socket.abort();
        if (!before.keepsResult()) return;
        // The result the partner kept is still kept, unless its master has it.
        const DoneMessage kept = *before.result();
        const PartnerNow after = Partner();
        const bool stillKept = after.result() && after.result()->Token == kept.Token;
        EXPECT_TRUE(stillKept || RecordedOnTheMaster(kept.Right.DisplayName, kept.Left.DisplayName))
            << "the stranger made the partner drop " << ResultLine(kept).toStdString()
            << ", which its master does not have" << Where();
    }

    // A stranger announces itself on the double strips' presence port.
    void StrangerAnnounces() {
        static const QByteArray kAnnouncements[] = {"%% X9 DSAvail", "%% B3 DSAvail", "%% Z4 DSNotAvail",
                                                    "%% A1 DSAvail"};
        const QByteArray& text = kAnnouncements[Draws().Below(4)];
        QUdpSocket socket;
        socket.bind(QHostAddress("127.0.0.3"), 50111, QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint);
        socket.writeDatagram(text, QHostAddress("127.255.255.255"), 50112);
        Say(QStringLiteral("a stranger announces \"%1\"").arg(QString::fromLatin1(text)));
    }

    // After the partner's link went (the link was up): the master says so, as it does a second
    // after; what the check of its keys then finds is the master as the loss left it.
    void AwaitTheMastersNotice() {
        if (master.life != Life::Running) return;
        test::HappensWithin([&] { return MastersNoticeUp(); }, 5000);
    }

    // The master answers its keys: its sheet, if up, takes a click on Done, and its board then
    // brings the sheet up with B (and the sheet is left as it was).
    void ExpectTheMasterAnswers(const QString& after) {
        if (master.life != Life::Running) return;
        const auto s = master_.Status();
        if (!s || s->Record.CompetitionMode == CompetitionMode::SingleBout || MastersCompetitionComplete()) return;
        const std::string message = "after " + after.toStdString() + ", ";
        const MastersSheet* up = UpSheet();
        if (up) {
            // A master resumed from a hang may record the last bout from the partner's result only
            // now, after the check above: its sheet then offers Make Final instead of Done.
            const QString sheet = Window(master_, up->title);
            ASSERT_TRUE(
                ClickUntil(sheet, up->done.x(), up->done.y(),
                           [&] { return Window(master_, up->title).isEmpty() || MastersCompetitionComplete(); }))
                << message << "the master's sheet takes no click on Done; it shows " << Shown(master_).toStdString()
                << Where();
        }
        ASSERT_NO_FATAL_FAILURE(SettleMastersBout());
        // Its Next may have recorded the last bout: Make Final then stands in the place of Done.
        if (MastersCompetitionComplete()) return;
        if (!UpSheet()) {
            ASSERT_TRUE(KeyUntil(Board(master_), "b", [&] { return UpSheet() != nullptr; }))
                << message << "the master's board does not answer its keys (B brings no sheet up); it shows "
                << Shown(master_).toStdString() << Where();
        }
        if (!up) {
            ASSERT_NO_FATAL_FAILURE(CloseMastersSheet());
        }
    }

    // --- strips coming back ---

    void CountDown() {
        for (Process* p : {&master, &partner})
            if (p->life != Life::Running && --p->stepsLeft <= 0) {
                ASSERT_NO_FATAL_FAILURE(BringBack(*p));
            }
    }

    void BringBack(Process& p) {
        if (p.life == Life::Running) return;
        // A partner waiting for its hung master's answer puts its result in sight first.
        if (p.life == Life::Hung && &p == &master) {
            const PartnerNow now = Partner();
            if (partner.life == Life::Running && now.keepsResult() &&
                Window(partner_, "^Double Strip Result$").isEmpty())
                Until([&] { return !Window(partner_, "^Double Strip Result$").isEmpty() || !Partner().keepsResult(); });
        }
        if (p.life == Life::Hung) {
            ::kill(static_cast<pid_t>(p.strip.process.processId()), SIGCONT);
            Say(QStringLiteral("the %1 resumes").arg(p.name));
        } else {
            p.strip.Start(display_);
            Say(QStringLiteral("the %1 starts again").arg(p.name));
            if (&p == &master) {
                linked_ = false;
                ASSERT_NO_FATAL_FAILURE(AwaitTheMastersCompetition());
            }
        }
        p.life = Life::Running;
        availMark_ = Drain();
        if (&p == &master) {
            ASSERT_NO_FATAL_FAILURE(ExpectTheMasterAnswers(QStringLiteral("its return")));
        }
    }

    // The master just started: its competition comes back with its sheet, which takes the
    // keyboard; a key typed to its board before then would go to the sheet.
    void AwaitTheMastersCompetition() {
        const auto s = master_.Status();
        if (!s || s->Record.CompetitionMode == CompetitionMode::SingleBout) return;
        ASSERT_TRUE(Until([&] { return UpSheet() != nullptr; }))
            << "the master's competition did not come back with its sheet; it shows " << Shown(master_).toStdString()
            << (QFile::exists(master_.data + "status.kaq.rejected")
                    ? "; it refused its status, which keeps for the double strip \"" +
                          s->Record.DoubleStripKept.toStdString() + "\""
                    : std::string())
            << Where();
    }

    void BringBackAll() {
        for (Process* p : {&master, &partner}) ASSERT_NO_FATAL_FAILURE(BringBack(*p));
    }

    // --- what the strips show ---

    static QString BoardText(const Strip& strip) {
        const auto board = strip.Board();
        return board ? board->ScoreRightText + "-" + board->ScoreLeftText : QStringLiteral("none");
    }

    PartnerNow Partner() const {
        PartnerNow p;
        p.status = partner_.Status();
        if (!p.status) return p;
        if (const auto kept = DecodeKept(p.status->Record.DoubleStripKept)) p.kept = *kept;
        const CompetitionMode mode = p.status->Record.CompetitionMode;
        p.holdsBout = !p.kept.ServedMaster.isEmpty() &&
                      (mode == CompetitionMode::Pool || mode == CompetitionMode::DirectElimination);
        p.right = p.status->Fencers[0].DisplayName;
        p.left = p.status->Fencers[1].DisplayName;
        return p;
    }

    bool RecordedOnTheMaster(const QString& right, const QString& left) const {
        const auto s = master_.Status();
        if (!s) return false;
        for (const schedule::RecordedBout& r : schedule::Records(*s))
            if (r.Right == right && r.Left == left) return true;
        return false;
    }

    void ExpectNothingRecordedUnfenced() {
        const auto s = master_.Status();
        if (!s || s->Record.CompetitionMode == CompetitionMode::SingleBout) return;
        const QStringList faults = Current().Unfenced(schedule::Records(*s));
        ASSERT_TRUE(faults.isEmpty()) << faults.join("; ").toStdString() << Where();
    }

    // Every bout of the master's competition, or of its table of 16, is recorded: its sheet offers
    // Make Final (or the hand-over to the table of 8) and no Done.
    bool MastersCompetitionComplete() const {
        const auto s = master_.Status();
        return s && (schedule::AllRecorded(*s) || schedule::TableOfSixteenDone(*s));
    }

    // The master's sheet that is up, if any.
    const MastersSheet* UpSheet() const {
        for (const MastersSheet& sheet : MastersSheets())
            if (!Window(master_, sheet.title).isEmpty()) return &sheet;
        return nullptr;
    }
    // Its Done, unless Make Final stands in its place.
    void CloseMastersSheet() {
        const MastersSheet* up = UpSheet();
        if (!up || MastersCompetitionComplete()) return;
        const QString sheet = Window(master_, up->title);
        ASSERT_TRUE(ClickUntil(sheet, up->done.x(), up->done.y(), [&] { return Window(master_, up->title).isEmpty(); }))
            << "Done did not close the master's sheet" << Where();
    }
    void BringUpMastersSheet() {
        if (UpSheet()) return;
        ASSERT_NO_FATAL_FAILURE(SettleMastersBout());
        if (UpSheet()) return;
        ASSERT_TRUE(KeyUntil(Board(master_), "b", [&] { return UpSheet() != nullptr; }))
            << "B did not bring the master's sheet up; it shows " << Shown(master_).toStdString() << Where();
    }

    // B on a board whose bout has ended records it, as Next does: a bout at its planned score is
    // recorded with Next first.
    void SettleMastersBout() {
        const auto s = master_.Status();
        if (!s) return;
        const auto fencers = schedule::BoutOnTheBoard(*s);
        if (!fencers) return;
        PlannedBout* bout = Current().Find(schedule::NameOf(*s, fencers->first), schedule::NameOf(*s, fencers->second));
        if (!bout || !master_.BoardShows(QString::number(bout->LeftScore), QString::number(bout->RightScore))) return;
        ASSERT_NO_FATAL_FAILURE(CloseMastersSheet());
        Say(QStringLiteral("the master's bout is over: Next"));
        ASSERT_NO_FATAL_FAILURE(Next(master_));
        bout->FencedOn = "master";
        ASSERT_TRUE(Until([&] {
            return RecordedOnTheMaster(schedule::NameOf(*s, fencers->first), schedule::NameOf(*s, fencers->second));
        })) << "the master's Next did not record its bout"
            << Where();
    }

    // The master's double-strip window (its notices share the title, not the size).
    QString OptionsWindow() const {
        for (const QString& id : Windows(master_, "^Double Strip$"))
            if (Size(id) == QSize(420, 330)) return id;
        return {};
    }
    bool MastersNoticeUp() const {
        for (const QString& id : Windows(master_, "^Double Strip$"))
            if (Size(id) != QSize(420, 330)) return true;
        return false;
    }
    QStringList Windows(const Strip& strip, const QString& title) const {
        return Xdotool({"search", "--all", "--onlyvisible", "--pid", strip.Pid(), "--name", title})
            .value_or("")
            .split('\n', Qt::SkipEmptyParts);
    }
    QSize Size(const QString& id) const {
        QSize size;
        for (const QString& line : Xdotool({"getwindowgeometry", "--shell", id}).value_or("").split('\n')) {
            if (line.startsWith("WIDTH=")) size.setWidth(line.mid(6).toInt());
            if (line.startsWith("HEIGHT=")) size.setHeight(line.mid(7).toInt());
        }
        return size;
    }

    // The presence datagrams heard so far; one heard after `mark` is fresh.
    qsizetype Drain() {
        Heard("");
        return heard_.size();
    }
    bool HeardSince(qsizetype mark, const QByteArray& text) {
        Heard("");
        for (qsizetype i = mark; i < heard_.size(); ++i)
            if (heard_[i] == text) return true;
        return false;
    }

    // What the strips have written and show, and whether the partner offered itself: what the
    // next step is chosen from.
    using Seen = std::tuple<std::optional<QByteArray>, std::optional<QByteArray>, std::optional<QByteArray>,
                            std::optional<QByteArray>, QString, QString, bool>;
    Seen Look() {
        return {ReadWholeFile(master_.data + "status.kaq"),
                ReadWholeFile(partner_.data + "status.kaq"),
                ReadWholeFile(master_.data + "BoutStatus.kaq"),
                ReadWholeFile(partner_.data + "BoutStatus.kaq"),
                Shown(master_),
                Shown(partner_),
                HeardSince(availMark_, kPartnerOffers)};
    }
    // Waits until a strip writes or shows something other than `before`, which was looked at
    // before the step found nothing to do: a change since then is not waited for again.
    void AwaitChange(const Seen& before) {
        ASSERT_TRUE(test::WaitFor([&] { return Look() != before; }, test::kPatienceMs, 200))
            << "neither strip moves on: " << Describe() << Where();
    }

    std::string Describe() const {
        const PartnerNow p = Partner();
        const auto s = master_.Status();
        QString text = QStringLiteral("the master shows %1").arg(Shown(master_));
        if (s) {
            const auto bout = schedule::BoutOnTheBoard(*s);
            text += bout ? QStringLiteral(" with %1 against %2 on its board")
                               .arg(schedule::NameOf(*s, bout->first), schedule::NameOf(*s, bout->second))
                         : QStringLiteral(" with no bout on its board");
        }
        text += QStringLiteral("; the partner shows %1").arg(Shown(partner_));
        if (p.holdsBout) text += QStringLiteral(" and holds %1 against %2").arg(p.right, p.left);
        if (p.result())
            text += QStringLiteral(" and keeps %1%2").arg(ResultLine(*p.result()), p.refused() ? " (refused)" : "");
        // What the partner last said of itself, and the connections on the double strips' port.
        for (qsizetype i = heard_.size() - 1; i >= 0; --i)
            if (heard_[i].startsWith("%% A2 ") || heard_[i].startsWith("%% DS:")) {
                text += QStringLiteral("; the partner last announced \"%1\"").arg(QString::fromLatin1(heard_[i]));
                break;
            }
        QProcess ss;
        ss.start(QStandardPaths::findExecutable("ss"), {"-tan", "( sport = :50110 or dport = :50110 )"});
        ss.waitForFinished(test::kPatienceMs);
        text += QStringLiteral("; on port 50110: ") +
                QString::fromLatin1(ss.readAllStandardOutput()).simplified().replace("Recv-Q", "\nRecv-Q");
        return text.toStdString();
    }

    std::uint64_t seed_ = 0;
    int secondCount_ = 6;
    QElapsedTimer clock_;
    std::optional<schedule::ScheduleDraws> draws_;
    QStringList steps_;
    std::vector<Competition> competitions_;
    Process master{master_, "master"};
    Process partner{partner_, "partner"};
    // the presence datagrams heard before it are not fresh
    qsizetype availMark_ = 0;
    // the master was linked, and no event since has ended the link
    bool linked_ = false;
    // an organiser may leave a result entered by hand kept on the partner (the first competition)
    bool canForget_ = true;
    // the organiser's choice for each result the partner kept in sight, by its token: enter it on
    // the master by hand (and leave it kept on the partner, forgotten), and whether that was done
    struct ByHand {
        bool enter = false;
        bool forget = false;
        bool done = false;
    };
    std::map<QString, ByHand> byHand_;
    // the hand-out under which the partner fenced each bout
    std::map<std::pair<QString, QString>, QString> partnerTokens_;
};

// The seeds KAQ_SCHEDULES names of the kind "strips", else a few fixed ones, each a test of its
// own. Each takes minutes of two programs: the optimised tree runs them with the tests, and
// scripts/schedules -t build-asan runs seeds under the sanitizers.
class Seeds : public Schedule, public ::testing::WithParamInterface<ScheduleSeed> {};

TEST_P(Seeds, EveryResultOnceInItsOwnCompetition) {
    Run(GetParam().Seed);
}

INSTANTIATE_TEST_SUITE_P(Schedule, Seeds,
                         ::testing::ValuesIn(kaq::test::SchedulesToRun(
                             {"strips"}, {{"strips", 1, true}, {"strips", 2, true}, {"strips", 3, true}})),
                         [](const auto& info) { return info.param.TestName(); });
// KAQ_SCHEDULES may name no schedule of two strips, and the sanitizer tree runs none of the fixed ones.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Seeds);

}  // namespace
}  // namespace kaq::doublestrip
