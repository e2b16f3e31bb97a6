/*
 * Checks how choosing a competition format carries through to the settings, the scoreboard's
 * period options, the clock's period count and the saved status. Choices come in by Select, by
 * focus, through Settings().SetFormat or from the period actions, and the tests compare the
 * resulting state with a log of the calls made to the board. The kind of competition, the DE
 * format and the team format are three separate selections: changing the kind keeps the other two,
 * while choosing a DE or team format also selects its kind, except during start-up. The log
 * gathers calls until it is cleared, so a test clears it just before the step it measures.
 */
#include "settings/competition_format.h"

#include <vector>

#include "engine/bout_actions.h"
#include "engine/bout_data.h"
#include "engine/status_files.h"
#include "settings/settings_fixture.h"

namespace kaq::settings::test {
namespace {

using O = FormatOption;
// The options that depend on the kind chosen. EnabledSubFormats reports them in this order.
constexpr O kSubFormats[] = {O::ThreePeriods, O::TwoPeriods, O::Youth10, O::BestOf3, O::Relay, O::NineBouts};

// Adds a reading of which dependent options are enabled, so that a whole group can be compared at
// once.
class FormatTest : public SettingsTest {
protected:
    std::vector<O> EnabledSubFormats() const {
        std::vector<O> enabled;
        for (O o : kSubFormats)
            if (TheFormat().Enabled(o)) enabled.push_back(o);
        return enabled;
    }
};

// Each option chosen after a given history: the options, the scoreboard's period options, the
// number of periods that follows, and what the board is told of its counters and P labels.
TEST_F(FormatTest, EveryOptionKeepsTheGroupsAndTheBoardInStep) {
    using Enabled = std::array<bool, 3>;
    // These are compared as vectors with EnabledSubFormats, so they must keep the order of
    // kSubFormats.
    const std::vector<O> kDe = {O::ThreePeriods, O::TwoPeriods, O::Youth10, O::BestOf3};
    const std::vector<O> kTeam = {O::Relay, O::NineBouts};
    // The options in `before` are chosen first, and the remaining fields describe the state after
    // `chosen`. An empty `counters` or `pLabels` means the board must not be told at all, which
    // differs from being told false. A format outlives a change of kind: after best of 3, Pool
    // still holds DeFormat::BestOf3, and going by way of Team back to DE gives its single period
    // and counters again.
    const struct Case {
        const char* what;
        std::vector<O> before;
        O chosen;
        FormatKind kind;
        DeFormat de;
        TeamFormat team;
        std::vector<O> subEnabled;
        bool all9Enabled;
        int boardOption;
        Enabled boardEnabled;
        int periods;
        std::optional<bool> counters, pLabels;
    } cases[] = {
        {"DE",
         {},
         O::DE,
         FormatKind::DirectElimination,
         DeFormat::ThreePeriods,
         TeamFormat::Relay,
         kDe,
         false,
         3,
         {true, true, true},
         3,
         false,
         {}},
        {"Team",
         {},
         O::Team,
         FormatKind::Team,
         DeFormat::ThreePeriods,
         TeamFormat::Relay,
         kTeam,
         false,
         1,
         {false, false, false},
         1,
         {},
         true},
        {"Best 2 of 3",
         {},
         O::BestOf3,
         FormatKind::DirectElimination,
         DeFormat::BestOf3,
         TeamFormat::Relay,
         kDe,
         false,
         1,
         {true, true, true},
         1,
         true,
         {}},
        {"2 Periods",
         {},
         O::TwoPeriods,
         FormatKind::DirectElimination,
         DeFormat::TwoPeriods,
         TeamFormat::Relay,
         kDe,
         false,
         2,
         {true, true, true},
         2,
         false,
         {}},
        {"Y10",
         {},
         O::Youth10,
         FormatKind::DirectElimination,
         DeFormat::Youth10,
         TeamFormat::Relay,
         kDe,
         false,
         2,
         {true, true, true},
         2,
         false,
         {}},
        {"Best 5 of 9 in a relay",
         {O::Team},
         O::NineBouts,
         FormatKind::Team,
         DeFormat::ThreePeriods,
         TeamFormat::NineBouts,
         kTeam,
         true,
         1,
         {false, false, false},
         1,
         {},
         false},
        {"Relay after 5 of 9",
         {O::NineBouts},
         O::Relay,
         FormatKind::Team,
         DeFormat::ThreePeriods,
         TeamFormat::Relay,
         kTeam,
         false,
         1,
         {false, false, false},
         1,
         false,
         true},
        {"Pool after best of 3",
         {O::BestOf3},
         O::Pool,
         FormatKind::Pool,
         DeFormat::BestOf3,
         TeamFormat::Relay,
         {},
         false,
         1,
         {true, false, false},
         1,
         false,
         {}},
        {"Team with 5 of 9 chosen",
         {O::NineBouts, O::DE},
         O::Team,
         FormatKind::Team,
         DeFormat::ThreePeriods,
         TeamFormat::NineBouts,
         kTeam,
         true,
         1,
         {false, false, false},
         1,
         {},
         false},
        {"DE with best of 3 chosen",
         {O::BestOf3, O::Team},
         O::DE,
         FormatKind::DirectElimination,
         DeFormat::BestOf3,
         TeamFormat::Relay,
         kDe,
         false,
         1,
         {true, true, true},
         1,
         true,
         {}},
    };
    for (const Case& c : cases) {
        // Each case starts from Pool, three periods and relay, whatever the last one left.
        Fresh();
        for (O o : c.before) TheFormat().Select(o);
        // Drops the calls made by the history, so the checks below see only those of the chosen
        // option.
        calls.clear();
        TheFormat().Select(c.chosen);
        const FormatOptions f = Settings().Format();
        EXPECT_EQ(f.Kind, c.kind) << c.what;
        EXPECT_EQ(f.De, c.de) << c.what;
        EXPECT_EQ(f.Team, c.team) << c.what;
        EXPECT_EQ(EnabledSubFormats(), c.subEnabled) << c.what;
        EXPECT_EQ(TheFormat().All9Enabled(), c.all9Enabled) << c.what;
        EXPECT_EQ(engine::BoutView().PeriodOption, c.boardOption) << c.what;
        EXPECT_EQ(engine::BoutView().PeriodOptionEnabled, c.boardEnabled) << c.what;
        EXPECT_EQ(engine::Clock().PeriodCount, c.periods) << c.what;
        // LastShown gives no value when the call was not made, so an empty expectation fails if
        // the board was told anything.
        EXPECT_EQ(LastShown("ShowMatchCounters"), c.counters) << c.what;
        EXPECT_EQ(LastShown("ShowPLabels"), c.pLabels) << c.what;
        EXPECT_GE(Count("Board.UpdatePeriodDisplay"), 1) << c.what << ": the periods are worked out again";
    }
}

TEST_F(FormatTest, AnOptionAlreadySelectedRunsNothing) {
    int focusBacks = 0;
    QObject scope;
    // The connection ends with `scope`, which is destroyed before the counter, so the lambda
    // cannot run on a counter that is gone.
    QObject::connect(&TheFormat(), &CompetitionFormat::focusBack, &scope, [&] { ++focusBacks; });
    // These are the fresh selections of the three groups, one of each.
    for (O o : {O::Pool, O::ThreePeriods, O::Relay}) TheFormat().Select(o);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(focusBacks, 0);
    TheFormat().Select(O::DE);
    EXPECT_GE(focusBacks, 1);
}

// While starting up the defaults choose formats without choosing a mode or touching the board.
TEST_F(FormatTest, StartingUpSelectsFormatsOnly) {
    MainModule().StartingUp = true;
    TheFormat().Select(O::TwoPeriods);
    TheFormat().Select(O::BestOf3);
    TheFormat().Select(O::NineBouts);
    // Outside start-up NineBouts would have selected Team; here the kind stays at Pool.
    EXPECT_TRUE(TheFormat().Selected(O::Pool));
    EXPECT_TRUE(TheFormat().Selected(O::NineBouts));
    EXPECT_EQ(engine::BoutView().PeriodOption, 1);
    EXPECT_EQ(Count("Board.UpdatePeriodDisplay"), 0) << "no SetPeriods";
    // The board is still told of its counters and P labels during start-up, and the last word on
    // both is false.
    EXPECT_EQ(LastShown("ShowMatchCounters"), false);
    EXPECT_EQ(LastShown("ShowPLabels"), false);
    // Fence All 9 follows the team format here, even though the kind is still Pool.
    EXPECT_TRUE(TheFormat().All9Enabled());
}

TEST_F(FormatTest, AnOptionGivenTheFocusSelectsItselfAndHandsTheFocusOn) {
    // Focus alone selects DE, and the key sent passes the focus on.
    TheFormat().FocusArrived(O::DE);
    EXPECT_TRUE(TheFormat().Selected(O::DE));
    EXPECT_EQ(CallsStarting("SendKey"), (CallLog{"SendKey 9"}));
    calls.clear();
    TheFormat().FocusArrived(O::Youth10);
    // A DE format does not react to focus as DE itself does: it is neither selected nor is a key
    // sent, although DE is the kind by now.
    EXPECT_FALSE(TheFormat().Selected(O::Youth10));
    EXPECT_TRUE(calls.empty());
    TheFormat().FocusArrived(O::DE);
    EXPECT_EQ(CallsStarting("SendKey"), (CallLog{"SendKey 9"})) << "selected already: only the focus moves on";
}

// The rest of the program changes the format through Settings(): only what it changes is
// selected, each through its handling.
TEST_F(FormatTest, OtherSubsystemsSelectThroughTheOptions) {
    // The options are read as a copy, changed in one field and handed back whole. Kind still says
    // Pool in the copy, but as it is unchanged it is not selected again, so it does not undo the
    // DE that TwoPeriods brings with it.
    FormatOptions wanted = Settings().Format();
    wanted.De = DeFormat::TwoPeriods;
    Settings().SetFormat(wanted);
    EXPECT_EQ(Settings().Format().Kind, FormatKind::DirectElimination) << "a DE format selects DE";
    EXPECT_EQ(engine::Clock().PeriodCount, 2);

    // Without this the period update from choosing two periods would still be in the log and fail
    // the count of 0 below.
    calls.clear();
    wanted = Settings().Format();
    wanted.FenceAll9 = true;
    Settings().SetFormat(wanted);
    // The tick is kept even though the kind is DE, where the option is not enabled.
    EXPECT_TRUE(TheFormat().FenceAll9());
    EXPECT_EQ(Count("Board.UpdatePeriodDisplay"), 0) << "Fence All 9 has no handling";

    // The period keys of a DE: one period is the best of 3.
    Competition().CompetitionMode = CompetitionMode::DirectElimination;
    // The mode is set first because these actions are tried as the period keys of a DE.
    engine::ChooseOnePeriod();
    EXPECT_EQ(Settings().Format().De, DeFormat::BestOf3);
    EXPECT_EQ(Competition().BoutType, BoutType::DeBestOf3) << "the board shows its counters by the bout type";
    engine::ChooseThreePeriods();
    EXPECT_EQ(Settings().Format().De, DeFormat::ThreePeriods);
    EXPECT_EQ(engine::Clock().PeriodCount, 3);
}

// The format a list of clicks leaves, worked out without clicking, is the one the clicks leave.
TEST_F(FormatTest, TheFormatWithOptionsSelectedIsWhatTheirClicksLeave) {
    // The order of the options counts. Youth10 and then Pool ends as a pool that still holds
    // Youth10; the last list ends in DE with two periods, while the team format stays at
    // NineBouts.
    const std::vector<O> cases[] = {
        {O::Pool},
        {O::DE, O::ThreePeriods},
        {O::DE, O::TwoPeriods, O::Youth10},
        {O::BestOf3},
        {O::Youth10, O::Pool},
        {O::NineBouts},
        {O::Team, O::Relay},
        {O::DE, O::Team, O::NineBouts, O::TwoPeriods},
    };
    for (const std::vector<O>& options : cases) {
        // One start for each kind, so that a list is also tried over selections it does not touch.
        // The 8 lists give 24 runs.
        for (const FormatOption from : {O::Pool, O::BestOf3, O::NineBouts}) {
            Fresh();
            TheFormat().Select(from);
            // Taken before the clicks: WithSelected has to start from the same format as they did.
            const FormatOptions before = TheFormat().Options();
            for (O option : options) TheFormat().Select(option);
            EXPECT_EQ(WithSelected(before, options), TheFormat().Options())
                << options.size() << " options from " << FormatOptionName(from);
        }
    }
}

TEST_F(FormatTest, FenceAll9IsSavedAndRestoredWithTheStatus) {
    // Both values are tried, so neither a fixed result nor a default can pass.
    for (bool ticked : {true, false}) {
        Fresh();
        TheFormat().SetFenceAll9(ticked);
        ASSERT_TRUE(engine::SaveStatus("status"));
        // The tick is reversed after saving, so only a load that really restores it can bring the
        // saved value back.
        TheFormat().SetFenceAll9(!ticked);
        engine::LoadStatus("status");
        EXPECT_EQ(TheFormat().FenceAll9(), ticked);
        EXPECT_EQ(SavedStatus().FenceAll9, ticked ? 1 : 0);
    }
}

}  // namespace
}  // namespace kaq::settings::test
