// The pool as the rest of the program reaches it: through the competition sheets' interface,
// the bout reset, the status files, Back and Clear All.
#include <QApplication>
#include <algorithm>
#include <tuple>

#include "competition/sheet_dispatcher.h"
#include "competition/strip_competition.h"
#include "core/board_active.h"
#include "core/layout_choice.h"
#include "core/soft_timer.h"
#include "core/state_file.h"
#include "core/status_record.h"
#include "engine/bout_actions.h"
#include "engine/bout_end.h"
#include "engine/bout_reset.h"
#include "engine/status_files.h"
#include "engine/time_defaults.h"
#include "engine/undo_scoresheet.h"
#include "pool/partner_result.h"
#include "pool/pool_mode_sheet.h"
#include "pool_fakes.h"
#include "pool_fixture.h"
#include "sheets/up_next_lines.h"
#include "support/fake_ms_clock.h"

namespace kaq::pool::test {
namespace {

class ProviderTest : public PoolTest {
protected:
    kaq::test::FakeMsClock clock{5'000'000};
    competition::SheetDispatcher dispatcher;
    ScopedProvider<CompetitionSheets> installed{&dispatcher};
    std::unique_ptr<PoolModeSheet> provider;

    void SetUp() override {
        PoolTest::SetUp();
        Restart();
    }
    void TearDown() override {
        competition::RegisterModeSheet(CompetitionMode::Pool, nullptr);
        provider.reset();
        PoolTest::TearDown();
    }
    // The program as it starts again: a new pool sheet registered, empty.
    void Restart() {
        competition::RegisterModeSheet(CompetitionMode::Pool, nullptr);
        provider = std::make_unique<PoolModeSheet>();
        provider->Sheet().SetOrderFolder(orders.path());
        competition::RegisterModeSheet(CompetitionMode::Pool, provider.get());
    }
    void Enter(int n) {
        auto& competition = Competition();
        for (int i = 0; i < kMaxPoolSize; ++i) {
            competition.Fencers[i] = FencerRecord{};
            if (i < n) competition.Fencers[i].DisplayName = kNames[i];
        }
        competition.FencerCount = n;
    }
    // The bout on the board ends at these scores and the referee presses Next.
    static void FenceAndNext(int leftScore, int rightScore) {
        engine::Bout().ScoreLeft = leftScore;
        engine::Bout().ScoreRight = rightScore;
        engine::CheckBoutComplete();
        ASSERT_TRUE(engine::Bout().NextFlasherOn);
        engine::ResetBout();
    }
    // A new pool of `n`, started as the competition's operation starts one.
    static void SetUpPool(int n) {
        competition::PutCompetitionOnStrip({.Mode = CompetitionMode::Pool,
                                            .Counts = {.PoolSize = n},
                                            .Board = competition::BoardStep::None,
                                            .SetUpSheet = true});
    }
    const PoolSheetModel& Pm() const { return provider->Sheet().Model(); }
    static void Settle() {
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    }
};

TEST_F(ProviderTest, ThePoolIsReachedThroughTheSheetsInterface) {
    EXPECT_FALSE(provider->Begun()) << "no pool";
    Sheets().ShowSheet(CompetitionMode::Pool);
    EXPECT_FALSE(Sheets().AnySheetVisible()) << "no pool, no sheet";
    Enter(5);
    SetUpPool(5);
    EXPECT_TRUE(Sheets().AnySheetVisible());
    UpdateBoardActive();
    EXPECT_FALSE(BoardFocus().BoardActive);
    // The board brings the pool's window forward, and it takes the keys.
    const SheetWindows raised = Sheets().WindowsToRaise();
    ASSERT_EQ(raised.Windows, std::vector<QWidget*>{provider->Window()});
    EXPECT_TRUE(raised.TakeKeys);
    EXPECT_TRUE(provider->Window()->isVisible());
    EXPECT_EQ(Sheets().BoutsToGo(), 10);
    EXPECT_EQ(Competition().BoutType, BoutType::Pool);
    const UpNextLines next = Sheets().UpNext();
    EXPECT_EQ(next.NextUp, sheets::UpNextPair("CLARK Cleo", "ADAMS Anna"));
    EXPECT_EQ(next.FollowedBy, sheets::UpNextPair("DAVIS Dana", "ADAMS Anna"));

    // The bout reset records the bout through the sheets and saves the status after it.
    FenceAndNext(5, 2);
    EXPECT_TRUE(provider->Begun());
    EXPECT_EQ(CompetitionData().Pool.BoutResults[1].LeftWon, -1);
    EXPECT_EQ(Sheets().BoutsToGo(), 9);
    EXPECT_EQ(Shown(), std::make_pair(3, 1));
    EXPECT_EQ(SavedStatus().PoolBoutsToGo, 9);
    EXPECT_EQ(SavedStatus().CurrentPoolBout, 2);

    // A name corrected in the competitor entry shows on the sheet and in its panel.
    Competition().Fencers[2].DisplayName = "CLARKE Cleo";
    Sheets().ShowCorrectedName(3);
    EXPECT_EQ(Pm().Rows[2].Name, "CLARKE Cleo");
    EXPECT_EQ(Pm().NowRt, "CLARKE Cleo");

    // The skip command walks the list on show; over an empty one it stops.
    Sheets().SkipBout();
    EXPECT_EQ(Shown(), std::make_pair(4, 1));
    Sheets().HideSheets();
    EXPECT_FALSE(Sheets().AnySheetVisible());

    // The up-next panel tells when one bout follows the next, then when none does.
    for (int bout = 0; bout < 7; ++bout) FenceAndNext(5, 2);
    EXPECT_EQ(Sheets().UpNext().FollowedBy, sheets::UpNextNotice("Only 1 Bout Left"));
    FenceAndNext(5, 2);
    EXPECT_EQ(Sheets().UpNext().NextUp, sheets::UpNextNotice("No More Bouts"));
    EXPECT_EQ(Sheets().UpNext().FollowedBy, sheets::UpNextNotice("No More Bouts"));

    // A pool made final is shown no more.
    FenceAndNext(5, 2);
    ASSERT_TRUE(provider->Sheet().MakeFinal(QDateTime(QDate(2024, 5, 17), QTime(9, 0))));
    Sheets().ShowSheet(CompetitionMode::Pool);
    EXPECT_FALSE(Sheets().AnySheetVisible());
}

TEST_F(ProviderTest, ThePoolSizeAndTheLayoutsWidthChooseTheSheetInUse) {
    EXPECT_EQ(provider->Window()->objectName(), "frmPool8") << "before any pool";
    struct Case {
        int fencers;
        int rezWidth;  // the width the scoreboard layout was chosen from
        const char* sheet;
    };
    const Case cases[] = {
        {6, 1920, "frmPool8"},        {8, 640, "frmPool8"},   {9, 800, "frmPool16scroll"}, {9, 801, "frmPool16"},
        {12, 800, "frmPool16scroll"}, {9, 1024, "frmPool16"},  // an 800 screen with the 1024 x 768 layout saved
        {16, 640, "frmPool16scroll"}, {5, 800, "frmPool8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sheet + QStringLiteral(" for %1 at %2").arg(c.fencers).arg(c.rezWidth).toStdString());
        LayoutChoice().RezWidth = c.rezWidth;
        Enter(c.fencers);
        SetUpPool(c.fencers);
        QWidget* form = provider->Window();
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->objectName(), c.sheet);
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(provider->Sheet().Rows(), provider->Window()->Layout().Rows);
        EXPECT_EQ(form->findChild<QWidget*>(QStringLiteral("FName(%1)").arg(c.fencers - 1))->property("text"),
                  kNames[c.fencers - 1]);
        EXPECT_EQ(Sheets().BoutsToGo(), c.fencers * (c.fencers - 1) / 2);
        // One sheet window only, whichever is in use.
        int sheets = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->windowTitle() == "Pool Score Sheet") ++sheets;
        EXPECT_EQ(sheets, 1);
    }
}

TEST_F(ProviderTest, TheBoutOrdersInstalledBesideTheProgramSetUpEveryPoolSize) {
    PoolModeSheet installedOrders;
    competition::RegisterModeSheet(CompetitionMode::Pool, &installedOrders);
    for (int n = 2; n <= kMaxPoolSize; ++n) {
        Enter(n);
        SetUpPool(n);
        EXPECT_EQ(Sheets().BoutsToGo(), n * (n - 1) / 2) << n;
        EXPECT_EQ(Competition().CompetitionMode, CompetitionMode::Pool) << n;
    }
}

TEST_F(ProviderTest, AResetRecordsTheFinishedBoutAndTellsAFencingLinkItEnded) {
    struct Case {
        const char* name;
        bool link;
        LinkState linkState;
        int infoE;
    };
    const Case cases[] = {
        {"no link", false, LinkState::Off, 0},
        {"link waiting", true, LinkState::Waiting, 0},
        {"link fencing", true, LinkState::Fencing, 1},
    };
    for (const Case& c : cases) {
        ResetAll();
        Restart();
        RecordingLink link;
        link.on = c.link;
        link.state = c.linkState;
        ScopedProvider<TournamentLink> linked(&link);
        Enter(5);
        SetUpPool(5);
        FenceAndNext(5, 2);
        EXPECT_EQ(Sheets().BoutsToGo(), 9) << c.name;
        EXPECT_EQ(std::count(link.calls.begin(), link.calls.end(), QStringLiteral("Info E")), c.infoE) << c.name;
    }
}

TEST_F(ProviderTest, AResetBeforeThePoolBoutIsOverChangesNothing) {
    Enter(5);
    SetUpPool(5);
    engine::Bout().ScoreLeft = 3;
    engine::Bout().ScoreRight = 1;
    engine::FlipSides();
    const auto flipped = std::make_pair(engine::Bout().ScoreLeft, engine::Bout().ScoreRight);
    engine::ResetBout();
    EXPECT_TRUE(engine::Bout().SidesFlipped);
    EXPECT_EQ(std::make_pair(engine::Bout().ScoreLeft, engine::Bout().ScoreRight), flipped);
    EXPECT_EQ(Sheets().BoutsToGo(), 10);
    EXPECT_EQ(CompetitionData().Pool.BoutResults[1], PoolBoutRecord{});
    EXPECT_FALSE(QFile::exists(StateFilePath("undo")));
}

TEST_F(ProviderTest, ARestoredPoolComesBackOnItsSheet) {
    Enter(5);
    SetUpPool(5);
    FenceAndNext(5, 2);
    provider->Sheet().SkipThisBout();  // 3-1 to the skipped bouts
    ASSERT_TRUE(engine::SaveStatus("status"));

    ResetAll();
    Restart();
    engine::LoadStatus("status");
    EXPECT_TRUE(MainModule().RestoringStatus);
    Settle();
    EXPECT_FALSE(MainModule().RestoringStatus);
    EXPECT_EQ(Competition().CompetitionMode, CompetitionMode::Pool);
    EXPECT_EQ(competition::Counts().PoolSize, 5);
    EXPECT_EQ(Pm().Skipped.Entries, (std::vector<QString>{"3-1"}));
    EXPECT_EQ(Pm().ToGo.Count(), 8);
    EXPECT_EQ(Cell(Pm(), 1, 2), "5");
    EXPECT_EQ(Pm().Rows[0].Vs, "1");
    EXPECT_EQ(Shown(), std::make_pair(4, 1));
    EXPECT_TRUE(provider->Window()->isVisible());
    EXPECT_EQ(Pm().PrevBout, "2 vs 1");
}

TEST_F(ProviderTest, BackReloadsTheUndoCopyAndTheSheetsCloseLater) {
    Enter(5);
    SetUpPool(5);
    FenceAndNext(5, 2);
    ASSERT_EQ(Sheets().BoutsToGo(), 9);
    provider->Sheet().Back();
    EXPECT_TRUE(engine::UndoScoresheet().UndoPending);
    EXPECT_FALSE(BoardFocus().Flags.SheetOpen);
    Settle();
    // The bout is on the board again as it ended, not recorded.
    EXPECT_EQ(Sheets().BoutsToGo(), 10);
    EXPECT_EQ(CompetitionData().Pool.BoutResults[1], PoolBoutRecord{});
    EXPECT_EQ(engine::Bout().ScoreLeft, 5);
    EXPECT_EQ(Shown(), std::make_pair(2, 1));
    clock.Advance(800);
    SoftTimer::ServeDue();
    EXPECT_FALSE(Sheets().AnySheetVisible());
    EXPECT_FALSE(engine::UndoScoresheet().UndoPending);
    EXPECT_FALSE(QFile::exists(StateFilePath("undo")));

    // Showing the sheet again records the bout still waiting on the board (and keeps an undo
    // copy of it); without that copy Back restores nothing, saves the status and still closes.
    Sheets().ShowSheet(CompetitionMode::Pool);
    ASSERT_EQ(Sheets().BoutsToGo(), 9);
    ASSERT_TRUE(QFile::remove(StateFilePath("undo")));
    provider->Sheet().Back();
    Settle();
    EXPECT_EQ(Sheets().BoutsToGo(), 9);
    EXPECT_EQ(SavedStatus().PoolBoutsToGo, 9);
    clock.Advance(800);
    SoftTimer::ServeDue();
    EXPECT_FALSE(Sheets().AnySheetVisible());
}

// A master shares a pool of six with a partner strip (order 1-2, 3-4, 5-1, 3-6, 2-6, ...): it
// fences 1-2 to 5-2 while 3-4 is out, then 3-4 comes back 5-3 and 3-6 goes out; with or without a
// skip after it, Back takes back 1-2 alone. The partner's result stays in the sheet, the lists and
// the saved status, so 3-4 is never fenced twice; and the sheet names the strip as before.
TEST_F(ProviderTest, BackTakesBackThisStripsBoutAndKeepsThePartnersResults) {
    for (const bool skip : {false, true}) {
        SCOPED_TRACE(skip ? "a skip before Back" : "Back at once");
        ResetAll();
        Restart();
        QFile::remove(StateFilePath("undo"));
        WriteOrderFile(6,
                       "1,2\r\n3,4\r\n5,1\r\n3,6\r\n2,6\r\n1,3\r\n1,4\r\n1,6\r\n2,3\r\n2,4\r\n2,5\r\n3,5\r\n"
                       "4,5\r\n4,6\r\n5,6\r\n");
        PartnerStrip partner;
        ScopedProvider<DoubleStrip> linked(&partner);
        engine::Defaults().StripName = "A1";
        engine::Defaults().StripNumberText = "# A1";  // as the configuration screen leaves it
        Enter(6);
        SetUpPool(6);
        partner.partner = {2, 3, 4};
        ASSERT_NO_FATAL_FAILURE(FenceAndNext(2, 5));
        ASSERT_EQ(Shown(), std::make_pair(5, 1));
        RecordPartnerResult(provider->Sheet(), {0, 2, 3, 4, 5, 3, true, false}, false);
        partner.partner = {4, 3, 6};
        ASSERT_EQ(Sheets().BoutsToGo(), 13);
        if (skip) provider->Sheet().SkipThisBout();

        provider->Sheet().Back();
        Settle();
        EXPECT_EQ(Shown(), std::make_pair(1, 2));
        EXPECT_EQ(std::make_pair(engine::Bout().ScoreLeft, engine::Bout().ScoreRight), std::make_pair(2, 5));
        EXPECT_EQ(Sheets().BoutsToGo(), 14);
        EXPECT_EQ(Order()[0][kRight], 1) << "1-2 is to fence again";
        EXPECT_EQ(Order()[1][kRight], -1) << "the partner's 3-4 is open again";
        const PoolBoutRecord kept = CompetitionData().Pool.BoutResults[2];
        EXPECT_EQ(std::make_tuple(kept.RightFencer, kept.LeftFencer, kept.RightScore, kept.LeftScore, kept.RightWon),
                  std::make_tuple(3, 4, 5, 3, -1));
        EXPECT_EQ(CompetitionData().Pool.BoutResults[1], PoolBoutRecord{});
        EXPECT_EQ(std::make_pair(Cell(Pm(), 3, 4), Cell(Pm(), 4, 3)), std::make_pair(QString("5"), QString("3")));
        EXPECT_EQ(std::count(Pm().ToGo.Entries.begin(), Pm().ToGo.Entries.end(), "3-4"), 0);
        EXPECT_EQ(Pm().ToGo.Entries.front(), "1-2");
        EXPECT_EQ(Pm().StripNum, "# A1");
        const auto bytes = ReadWholeFile(StateFilePath("status"));
        ASSERT_TRUE(bytes.has_value());
        const auto saved = DecodeStatusFile(*bytes);
        ASSERT_TRUE(saved.has_value());
        EXPECT_EQ(saved->Pool.PoolBoutOrder[1][kRight], -1) << "status.kaq lost the partner's result";
        EXPECT_EQ(saved->Pool.BoutResults[2].RightScore, 5);
        EXPECT_EQ(saved->Record.PoolBoutsToGo, 14);

        // 1-2 is recorded again as the sheet comes up: only the partner's bout and the rest remain.
        clock.Advance(800);
        SoftTimer::ServeDue();
        Sheets().ShowSheet(CompetitionMode::Pool);
        EXPECT_EQ(Sheets().BoutsToGo(), 13);
        EXPECT_EQ(Order()[0][kRight], -1);
        EXPECT_EQ(Pm().StripNum, "# A1");
    }
}

TEST_F(ProviderTest, ClearAllClearsEveryCompetitionWhateverTheFormatShows) {
    Enter(5);
    SetUpPool(5);
    FenceAndNext(5, 2);
    CompetitionData().DE.DE8Bouts[1].Fields[0] = 1;
    for (FencerRecord& fencer : Competition().Fencers) fencer.FTFencerID = "42";
    Sheets().ClearAll();
    EXPECT_EQ(Competition().CompetitionMode, CompetitionMode::SingleBout);
    EXPECT_EQ(Sheets().BoutsToGo(), 0);
    EXPECT_EQ(CompetitionData().Pool, PoolData{});
    EXPECT_EQ(CompetitionData().DE.DE8Bouts[1], DEBoutRecord{});
    for (const FencerRecord& fencer : Competition().Fencers) {
        EXPECT_TRUE(fencer.DisplayName.isEmpty());
        EXPECT_TRUE(fencer.FTFencerID.isEmpty());
    }
    EXPECT_TRUE(Pm().ToGo.Empty());
    EXPECT_EQ(Cell(Pm(), 1, 2), "");
    EXPECT_EQ(competition::Counts().PoolSize, 0);
    EXPECT_EQ(competition::Counts().FencerListSource, "KAQ");
    EXPECT_EQ(Shown(), std::make_pair(0, 0));
    // The pool's format was chosen: no relay is on.
    EXPECT_EQ(Competition().TeamBout, 0);
}

}  // namespace
}  // namespace kaq::pool::test
