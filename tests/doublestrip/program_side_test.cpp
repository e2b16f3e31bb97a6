// The partner strip's set-up of a bout handed to it, on the real engine with the sheets recorded.
#include <gtest/gtest.h>

#include <QDir>

#include "core/data_folder.h"
#include "core/kaq_state.h"
#include "core/settings_windows.h"
#include "doublestrip/partner_setup.h"
#include "doublestrip/program_side.h"
#include "engine/bout_actions.h"
#include "engine/bout_data.h"
#include "engine/bout_setters.h"
#include "engine/bout_view.h"
#include "engine/time_defaults.h"
#include "pool/pool_progress.h"
#include "support/fake_competition_sheets.h"
#include "support/mode_bout_formats.h"

namespace kaq::doublestrip {
namespace {

class PartnerSetUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        pool::ResetAll();
        QDir().mkpath(DataFolderPath());
    }
    void TearDown() override { pool::ResetAll(); }

    // A warm-up left on the board: 2-1, a yellow and a red card, priority, the clock run down.
    static void WarmUpOnTheBoard() {
        engine::SetScores(1, 2);
        engine::SetCards(1, 2);
        engine::SetPriority(Side::Left);
        engine::StageClock(83000, 4000);
    }

    static ToDoMessage ToDo(int boutType) {
        const FencerBlock right{"ANN A.", "ANN", "Ann", "", "Club", "CLB", "FRA", ""};
        const FencerBlock left{"BEA B.", "BEA", "Bea", "", "Club", "CLB", "ITA", ""};
        return {"M1", "A2", "epee", boutType, right, left, "0.5"};
    }

    test::CallLog log;
    test::FakeCompetitionSheets sheets{log, test::BoutFormatOfModeInUse};
    ScopedProvider<CompetitionSheets> installed{&sheets};
};

TEST_F(PartnerSetUpTest, AServedBoutStartsAtNilAllWhateverTheBoardHeld) {
    const struct {
        int boutType;
        CompetitionMode mode;
    } cases[] = {{2, CompetitionMode::Pool}, {3, CompetitionMode::DirectElimination}, {1, CompetitionMode::SingleBout}};
    for (const auto& c : cases) {
        SetUp();
        WarmUpOnTheBoard();
        ProgramSide side;
        side.SetUpPartnerBout(PlanPartnerBout(ToDo(c.boutType), Weapon::Foil));

        const engine::BoutState& bout = engine::Bout();
        EXPECT_EQ(Competition().CompetitionMode, c.mode) << c.boutType;
        EXPECT_EQ(Competition().Fencers[0].DisplayName, "ANN A.") << c.boutType;
        EXPECT_EQ(bout.Weapon, Weapon::Epee) << c.boutType;
        EXPECT_EQ(bout.ScoreLeft, 0) << c.boutType;
        EXPECT_EQ(bout.ScoreRight, 0) << c.boutType;
        EXPECT_EQ(bout.CardLeft, 0) << c.boutType;
        EXPECT_EQ(bout.CardRight, 0) << c.boutType;
        EXPECT_FALSE(bout.Priority.has_value()) << c.boutType;
        EXPECT_EQ(engine::Clock().TimeLeftMs, 1000LL * engine::Parameters().PeriodLengthSecs) << c.boutType;
        EXPECT_EQ(engine::Clock().CurrentPeriod, 1) << c.boutType;
    }
}

// A board last set to three periods (a DE in three periods, its option chosen) takes a best-of-3
// bout handed to it in the best-of-3 format: one period per bout, the best-of-3 bout type, and the
// format the status saves.
TEST_F(PartnerSetUpTest, ABestOf3BoutKeepsItsFormatOnABoardSetToThreePeriods) {
    engine::SelectDeFormat(DeFormat::ThreePeriods);
    engine::SelectPeriodOption(3);
    engine::SetPeriods();
    ASSERT_EQ(engine::Clock().PeriodCount, 3);
    ProgramSide side;
    side.SetUpPartnerBout(PlanPartnerBout(ToDo(5), Weapon::Foil));
    EXPECT_EQ(Competition().CompetitionMode, CompetitionMode::DirectElimination);
    EXPECT_EQ(Competition().BoutType, BoutType::DeBestOf3);
    EXPECT_EQ(Settings().Format().De, DeFormat::BestOf3);
    EXPECT_EQ(engine::BoutView().PeriodOption, 1);
    EXPECT_EQ(engine::Clock().PeriodCount, 1);
}

}  // namespace
}  // namespace kaq::doublestrip
