// Putting a competition on the strip, with the sheets recorded.
#include "competition/strip_competition.h"

#include <gtest/gtest.h>

#include "competition/competition_state.h"
#include "competition_fixture.h"
#include "core/kaq_state.h"
#include "support/fake_double_strip.h"

namespace kaq::competition {
namespace {

class StripCompetitionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAll();
        Competition() = CompetitionState{};
        log.clear();
    }
    void TearDown() override { ResetAll(); }

    test::CallLog log;
    test::RecordingCompetition sheets{log};
    ScopedProvider<CompetitionSheets> installed{&sheets};
};

TEST_F(StripCompetitionTest, TheModesSheetIsSetUpForItsFencersOrTable) {
    const struct {
        CompetitionMode mode;
        bool setUp;
        test::CallLog calls;
    } cases[] = {
        {CompetitionMode::Pool, true, {"SetUpPool 5"}},
        {CompetitionMode::DirectElimination, true, {"SetUpDETable 16"}},
        {CompetitionMode::Team, true, {"SetUpTeamMatch"}},
        {CompetitionMode::SingleBout, true, {}},
        {CompetitionMode::Pool, false, {}},
    };
    for (const auto& c : cases) {
        SetUp();
        PutCompetitionOnStrip(
            {.Mode = c.mode, .FencerCount = 5, .Counts = {.PoolSize = 5, .DETableSize = 16}, .SetUpSheet = c.setUp});
        EXPECT_EQ(log, c.calls) << static_cast<int>(c.mode) << c.setUp;
        EXPECT_EQ(Competition().CompetitionMode, c.mode);
        EXPECT_EQ(Competition().FencerCount, 5);
    }
}

// The mode's tables go in before the sheet's set-up reads them; the results its set-up starts
// afresh go in after it.
TEST_F(StripCompetitionTest, TablesComeBeforeTheSetUpAndResultsAfter) {
    PutCompetitionOnStrip({.Mode = CompetitionMode::DirectElimination,
                           .FencerCount = 2,
                           .Counts = {.DETableSize = 8},
                           .SetUpSheet = true,
                           .ResultsAfterSetUp = [this] { log.push_back("results"); }},
                          [this] { log.push_back("tables"); });
    EXPECT_EQ(log, (test::CallLog{"tables", "SetUpDETable 8", "results"}));
}

// What a master strip handed out for the competition before ends first, whoever puts the new one
// on the strip (no Make Final or Clear All before it): a result of the old competition coming in
// later finds no table of the new one to go into.
TEST_F(StripCompetitionTest, TheDoubleStripsHandOutsEndBeforeTheTablesChange) {
    kaq::test::FakeDoubleStrip doubleStrip{log};
    ScopedProvider<DoubleStrip> installedDoubleStrip{&doubleStrip};
    PutCompetitionOnStrip(
        {.Mode = CompetitionMode::Pool, .FencerCount = 5, .Counts = {.PoolSize = 5}, .SetUpSheet = true},
        [this] { log.push_back("tables"); });
    EXPECT_EQ(log, (test::CallLog{"CompetitionBegins", "tables", "SetUpPool 5"}));
}

TEST_F(StripCompetitionTest, WhatIsNotGivenStaysAsItWas) {
    Competition().Fencers[2].DisplayName = "Kept";
    Competition().FencerCount = 7;
    Counts().CurrentPoolBout = 4;
    Counts().PoolBoutTotal = 21;
    Counts().Names.FullNames = true;
    FormatOptions format = Settings().Format();
    format.Kind = FormatKind::DirectElimination;
    Settings().SetFormat(format);

    PutCompetitionOnStrip({.Mode = CompetitionMode::Pool, .Counts = {.PoolSize = 2, .FencerListSource = "FT"}});
    EXPECT_EQ(Competition().Fencers[2].DisplayName, "Kept");
    EXPECT_EQ(Competition().FencerCount, 7);
    EXPECT_EQ(Counts().PoolSize, 2);
    EXPECT_EQ(Counts().FencerListSource, "FT");
    EXPECT_EQ(Counts().CurrentPoolBout, 4);
    EXPECT_EQ(Counts().PoolBoutTotal, 21);
    EXPECT_TRUE(Counts().Names.FullNames);
    EXPECT_EQ(Settings().Format(), format);
}

}  // namespace
}  // namespace kaq::competition
