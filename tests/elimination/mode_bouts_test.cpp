// The bout each kind of competition fences, as the program answers it: the sheets of the pool,
// the DE and the team match registered beside the dispatcher, and the engine writing the bout.
#include "competition/sheet_dispatcher.h"
#include "de_fixture.h"
#include "elimination/de_mode_sheet.h"
#include "elimination/team_mode_sheet.h"
#include "engine/bout_actions.h"
#include "engine/bout_clock.h"
#include "engine/bout_view.h"
#include "pool/pool_mode_sheet.h"

namespace kaq::elimination::test {
namespace {

// Registers the sheets of the three kinds of competition, so that SetBoutFormat gets its answer
// through the dispatcher as in the running program.
class ModeBoutsTest : public DeTest {
protected:
    competition::SheetDispatcher dispatcher;
    // Declared after the dispatcher it points to, so it is destroyed before it.
    ScopedProvider<CompetitionSheets> installed{&dispatcher};
    pool::PoolModeSheet pool;
    // This member hides the base fixture's tableau of the same name; inside this class the name
    // means the mode sheet.
    DeModeSheet de;
    TeamModeSheet team;

    // The sheets are registered by address, so they must live as long as the registration does.
    void SetUp() override {
        DeTest::SetUp();
        competition::RegisterModeSheet(CompetitionMode::Pool, &pool);
        competition::RegisterModeSheet(CompetitionMode::DirectElimination, &de);
        competition::RegisterTeamSheet(&team);
    }
    // The sheets die with the fixture. Their registrations are cleared first, so that later tests
    // do not reach destroyed objects.
    void TearDown() override {
        competition::RegisterModeSheet(CompetitionMode::Pool, nullptr);
        competition::RegisterModeSheet(CompetitionMode::DirectElimination, nullptr);
        competition::RegisterTeamSheet(nullptr);
        DeTest::TearDown();
    }
};

// The bout type and whether P-cards can be given, by competition mode, configured format and
// number of periods.
TEST_F(ModeBoutsTest, EachModeFencesItsOwnBout) {
    // The competition mode decides the bout, not the kind stored with the format: a DE format
    // saved under the pool kind still gives the youth bout in DE mode. The number of periods alone
    // does not settle P-cards either, since a pool with 3 periods has none and a DE with 2 has
    // them.
    struct Case {
        const char* what;
        CompetitionMode mode;
        int periods;
        FormatOptions format;
        BoutType boutType;
        bool pCards;
    };
    using DE = DeFormat;
    using Kind = FormatKind;
    using CM = CompetitionMode;
    using BT = BoutType;
    const FormatOptions nine{FormatKind::Team, DE::ThreePeriods, TeamFormat::NineBouts};
    const Case cases[] = {
        {"single, 3 periods", CM::SingleBout, 3, {}, BT::SingleBout, true},
        {"single, 1 period", CM::SingleBout, 1, {}, BT::SingleBout, false},
        {"pool", CM::Pool, 3, {}, BT::Pool, false},
        {"DE 3 periods",
         CM::DirectElimination,
         3,
         {Kind::DirectElimination, DE::ThreePeriods},
         BT::DeThreePeriods,
         true},
        {"DE 2 periods", CM::DirectElimination, 2, {Kind::DirectElimination, DE::TwoPeriods}, BT::DeTwoPeriods, true},
        {"DE youth 10", CM::DirectElimination, 2, {Kind::DirectElimination, DE::Youth10}, BT::DeYouth10, true},
        {"DE best of 3", CM::DirectElimination, 1, {Kind::DirectElimination, DE::BestOf3}, BT::DeBestOf3, false},
        {"DE format set under another kind", CM::DirectElimination, 2, {Kind::Pool, DE::Youth10}, BT::DeYouth10, true},
        {"team relay", CM::Team, 3, {Kind::Team, DE::ThreePeriods, TeamFormat::Relay}, BT::TeamRelay, true},
        {"team of nine bouts", CM::Team, 3, nine, BT::TeamNineBouts, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Format, mode and period count are inputs to SetBoutFormat, so all three are set before
        // the call.
        Settings().SetFormat(c.format);
        Competition().CompetitionMode = c.mode;
        engine::Clock().PeriodCount = c.periods;
        // Starts from the opposite of the expected value, so a case cannot pass on what the case
        // before left behind.
        engine::BoutView().NonCombatEnabled = !c.pCards;
        engine::SetBoutFormat();
        EXPECT_EQ(Competition().BoutType, c.boutType);
        EXPECT_EQ(engine::BoutView().NonCombatEnabled, c.pCards);
    }
}

}  // namespace
}  // namespace kaq::elimination::test
