// Setting a pool up from the installed bout order, the tournament software's list or a
// restored status.
#include <QCoreApplication>

#include "core/provider.h"
#include "engine/bout_view.h"
#include "pool_fixture.h"
#include "support/fake_tournament_link.h"

namespace kaq::pool::test {
namespace {

using SetUpTest = PoolTest;

TEST_F(SetUpTest, APoolOfFiveFencesTheFileOrderAndShowsItsFirstBout) {
    StartPool(5);
    const PoolSheetModel& m = M();
    ASSERT_EQ(m.ToGo.Count(), 10);
    EXPECT_EQ(m.ToGo.Entries.front(), "2-1");
    EXPECT_EQ(m.ToGo.Entries.back(), "5-4");
    EXPECT_TRUE(m.Skipped.Empty());
    EXPECT_EQ(PoolBoutsToGo(), 10);
    EXPECT_EQ(competition::Counts().CurrentPoolBout, 1);
    EXPECT_EQ(Shown(), std::make_pair(2, 1));
    EXPECT_EQ(Competition().CompetitionMode, CompetitionMode::Pool);
    EXPECT_EQ(engine::BoutView().ResetCaption, "Next");
    EXPECT_EQ(engine::BoutView().PeriodOptionEnabled, (std::array<bool, 3>{true, false, false}));
    EXPECT_TRUE(m.Visible);
    EXPECT_EQ(m.Rows[0].Name, "ADAMS Anna");
    // The rows and columns past the pool are greyed; the diagonal is black.
    EXPECT_TRUE(m.Rows[5].Removed);
    EXPECT_EQ(m.Cells[9][2].Ground, Shade::Removed);
    EXPECT_EQ(m.Cells[2][9].Ground, Shade::Removed);
    EXPECT_EQ(m.Cells[2][2].Ground, Shade::Diagonal);
    EXPECT_TRUE(m.Cells[0][1].Locked);
    EXPECT_EQ(m.NowRt, "BROWN Beth");
    EXPECT_EQ(m.NextRt, "CLARK Cleo");
    EXPECT_EQ(m.HoleLt, "ADAMS Anna");
}

TEST_F(SetUpTest, MissingWithdrawnAndDamagedCasesEndAsTheyShould) {
    struct Case {
        const char* name;
        int poolSize;
        std::function<void(SetUpTest&)> before;
        int bouts;
        std::pair<int, int> board;
        CompetitionMode mode;
        bool sheetShown;
        const char* told;  // part of the notice; empty: none
    };
    const Case cases[] = {
        {"an empty slot loses its bouts",
         5,
         [](SetUpTest&) { Competition().Fencers[2].DisplayName.clear(); },
         6,
         {2, 1},
         CompetitionMode::Pool,
         true,
         ""},
        {"a withdrawn fencer who still has a name loses his bouts",
         5,
         [](SetUpTest&) { Competition().Fencers[0].Withdrawn = -1; },
         6,
         {3, 2},
         CompetitionMode::Pool,
         true,
         ""},
        {"two fencers: the bout is up, the sheet is not", 2, nullptr, 1, {2, 1}, CompetitionMode::Pool, false, ""},
        {"no bout-order file",
         5,
         [](SetUpTest& t) { QFile::remove(t.orders.path() + "/poolorder500.kaq"); },
         0,
         {0, 0},
         CompetitionMode::SingleBout,
         true,
         "poolorder500.kaq"},
        {"a short bout-order file",
         5,
         [](SetUpTest& t) { t.WriteOrderFile(5, "2,1,3,1"); },
         0,
         {0, 0},
         CompetitionMode::SingleBout,
         true,
         "2 of the 10 bouts"},
    };
    for (const Case& c : cases) {
        SetUp();
        // Rows an earlier pool left behind must not come back as bouts.
        for (OrderRow& row : Order()) row = {7, 8, 0, 0};
        auto& competition = Competition();
        for (int i = 0; i < kMaxPoolSize; ++i) competition.Fencers[i] = FencerRecord{};
        for (int i = 0; i < c.poolSize; ++i) competition.Fencers[i].DisplayName = kNames[i];
        competition.FencerCount = c.poolSize;
        competition::Counts().PoolSize = c.poolSize;
        competition::Counts().PoolBoutTotal = BoutTotalFor(c.poolSize);
        if (c.before) c.before(*this);
        sheet->SetUpPoolBouts();

        const PoolSheetModel& m = M();
        EXPECT_EQ(m.ToGo.Count(), c.bouts) << c.name;
        EXPECT_EQ(PoolBoutsToGo(), c.bouts) << c.name;
        EXPECT_EQ(Shown(), c.board) << c.name;
        EXPECT_EQ(Competition().CompetitionMode, c.mode) << c.name;
        EXPECT_EQ(m.Visible, c.sheetShown) << c.name;
        for (int row = BoutTotalFor(c.poolSize); row < kOrderRows; ++row) EXPECT_FALSE(IsOpen(Order()[row])) << c.name;
        if (*c.told) {
            ASSERT_EQ(prompter.told.size(), 1u) << c.name;
            EXPECT_TRUE(prompter.told[0].contains(QLatin1String(c.told))) << prompter.told[0].toStdString();
        } else {
            EXPECT_TRUE(prompter.told.empty()) << c.name;
        }
        TearDown();
    }
}

TEST_F(SetUpTest, TheListFromTheTournamentSoftwareIsValidatedEntryByEntry) {
    auto& competition = Competition();
    for (int i = 0; i < 4; ++i) competition.Fencers[i].DisplayName = kNames[i];
    competition.FencerCount = 4;
    competition::Counts().PoolSize = 4;
    competition::Counts().PoolBoutTotal = 6;
    competition::Counts().FencerListSource = "FT";
    Progress().ImportedOrder = {"4-1", "2-3", "3-x", "1-9", "4-2", "1-3"};
    sheet->SetUpPoolBouts();
    EXPECT_EQ(M().ToGo.Entries, (std::vector<QString>{"4-1", "2-3", "4-2", "1-3"}));
    ASSERT_EQ(prompter.told.size(), 1u);
    EXPECT_TRUE(prompter.told[0].contains("2 of the bouts received")) << prompter.told[0].toStdString();
}

TEST_F(SetUpTest, ARestoredPoolComesBackAsItStoodAndItsActivationEndsTheRestore) {
    StartPool(5);
    Fence(5, 3);            // 2-1: the left fencer (1) wins
    sheet->SkipThisBout();  // 3-1 to the skipped bouts
    ChooseAt(2);            // 3-2, a later bout, becomes current
    const auto expectedCurrent = competition::Counts().CurrentPoolBout;
    const auto order = Order();
    const auto results = CompetitionData().Pool.BoutResults;

    // Another sheet, as after a restart: the tables and the progress come back from the file.
    ScriptedPrompter again;
    PoolSheet restored(again, 16);
    restored.SetOrderFolder(orders.path());
    MainModule().RestoringStatus = true;
    restored.SetUpPoolBouts();
    EXPECT_EQ(Order(), order);
    EXPECT_EQ(CompetitionData().Pool.BoutResults, results);
    EXPECT_EQ(competition::Counts().CurrentPoolBout, expectedCurrent);
    EXPECT_EQ(restored.Model().Skipped.Entries, (std::vector<QString>{"3-1"}));
    EXPECT_EQ(restored.Model().ToGo.Count(), 8);
    EXPECT_EQ(Cell(restored.Model(), 1, 2), "5");
    EXPECT_EQ(Cell(restored.Model(), 2, 1), "3");
    EXPECT_FALSE(restored.Model().Cells[0][1].Locked);
    // The activation comes once the restore is over, and ends it.
    EXPECT_TRUE(MainModule().RestoringStatus);
    QCoreApplication::processEvents();
    EXPECT_FALSE(MainModule().RestoringStatus);
    EXPECT_EQ(restored.Model().PrevBout, "2 vs 1");
    EXPECT_EQ(restored.Model().Cells[1][0].Ground, Shade::PreviousRight);
}

// A pool of two whose one bout is recorded, restored after a restart: under the Cyrano protocol it
// is the bout the server showed, fenced, and it stays on the strip as its end left it, its sheet
// up and the board's button "Next", until the server shows the next one; without the protocol
// the pool is over and the strip goes back to a single bout.
TEST_F(SetUpTest, APoolOfTheProtocolRestoredBetweenBoutsShowsItsSheetAndNext) {
    std::vector<std::string> log;
    kaq::test::FakeTournamentLink link(log);
    const ScopedProvider<TournamentLink> installed(&link);
    for (const bool protocol : {true, false}) {
        SCOPED_TRACE(protocol ? "under the protocol" : "without it");
        SetUp();
        link.on = true;
        link.protocolOn = protocol;
        link.state = LinkState::Active;
        StartPool(2);
        Fence(5, 3);
        ScriptedPrompter again;
        PoolSheet restored(again, 16);
        restored.SetOrderFolder(orders.path());
        MainModule().RestoringStatus = true;
        restored.SetUpPoolBouts();
        MainModule().RestoringStatus = false;
        EXPECT_EQ(restored.Model().Visible, protocol);
        EXPECT_EQ(engine::BoutView().ResetCaption, protocol ? "Next" : "Reset");
        EXPECT_EQ(Competition().CompetitionMode, protocol ? CompetitionMode::Pool : CompetitionMode::SingleBout);
        TearDown();
    }
}

}  // namespace
}  // namespace kaq::pool::test
