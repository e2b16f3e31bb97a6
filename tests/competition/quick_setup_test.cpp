/*
 * Drives the quick set-up by its clicks: Show opens it, CountClicked and ChangeTypeClicked choose
 * the number of fencers and the format, and DoneClicked or CancelClicked closes it. The results
 * are read from shared objects, namely the competition, the format settings, the counts and the
 * log of calls to the sheets. That state outlasts a case, so a test that runs several cases calls
 * Fresh between them.
 */
#include "competition/quick_setup.h"

#include <QFile>

#include "competition/competition_state.h"
#include "competition/quick_setup_window.h"
#include "core/hand_back.h"
#include "settings/settings_fixture.h"

namespace kaq::competition::test {
namespace {

using kaq::test::CallLog;
using settings::TheFormat;
using O = settings::FormatOption;

// The settings subsystem as the program installs it, with the quick set-up fresh beside it.
class QuickSetupTest : public settings::test::SettingsTest {
protected:
    // A reference to one shared object, not one per test; Reset is what keeps an earlier test's
    // choice out.
    QuickSetup& setup = TheQuickSetup();
    void SetUp() override {
        SettingsTest::SetUp();
        setup.Reset();
    }
    void Fresh() {
        SettingsTest::Fresh();
        setup.Reset();
    }
    std::vector<int> EnabledCounts() const {
        std::vector<int> counts;
        for (int n = kFewestFencers; n <= kMostFencers; ++n)
            if (setup.CountButtonEnabled(n)) counts.push_back(n);
        return counts;
    }
};

// The count shown and the buttons offered follow the format; the count chosen is kept.
TEST_F(QuickSetupTest, TheCountFollowsTheFormat) {
    // A chosen count of 0 means that no count button is pressed. A team match needs at least 6, so
    // a choice of 4 is shown as 6 while ChosenCount still gives 4; a choice of 7 passes unchanged.
    const struct {
        O format;
        int chosen;
        const char* shown;
        std::vector<int> enabled;
        const char* focus;
        CompetitionMode mode;
    } cases[] = {
        {O::Pool, 0, "2", {2, 3, 4, 5, 6, 7, 8}, "cmd4", CompetitionMode::Pool},
        {O::DE, 0, "2", {2, 3, 4, 5, 6, 7, 8}, "cmd2", CompetitionMode::DirectElimination},
        {O::Team, 0, "6", {6, 7, 8}, "cmd6", CompetitionMode::Team},
        {O::Pool, 5, "5", {2, 3, 4, 5, 6, 7, 8}, "cmd4", CompetitionMode::Pool},
        {O::Team, 4, "6", {6, 7, 8}, "cmd6", CompetitionMode::Team},
        {O::Team, 7, "7", {6, 7, 8}, "cmd6", CompetitionMode::Team},
    };
    for (const auto& c : cases) {
        Fresh();
        TheFormat().Select(c.format);
        if (c.chosen) setup.CountClicked(c.chosen);
        setup.Show();
        EXPECT_EQ(setup.ChooseNum, c.shown) << c.shown;
        EXPECT_EQ(EnabledCounts(), c.enabled) << c.shown;
        EXPECT_EQ(setup.Focused(), c.focus) << c.shown;
        EXPECT_EQ(Competition().CompetitionMode, c.mode) << c.shown;
        EXPECT_EQ(setup.ChosenCount(), c.chosen) << "a team minimum does not change the choice";
        EXPECT_TRUE(BoardFocus().Flags.SheetOpen);
    }
}

// From a pool, seven presses lead through four kinds of direct elimination and two of team match
// back to the pool. The last step still has NineBouts selected: going to a pool leaves the team
// choice as it was.
TEST_F(QuickSetupTest, ChangeTypeStepsRoundEveryFormat) {
    const struct {
        FormatKind kind;
        O sub;
        CompetitionMode mode;
    } steps[] = {
        {FormatKind::DirectElimination, O::ThreePeriods, CompetitionMode::DirectElimination},
        {FormatKind::DirectElimination, O::TwoPeriods, CompetitionMode::DirectElimination},
        {FormatKind::DirectElimination, O::BestOf3, CompetitionMode::DirectElimination},
        {FormatKind::DirectElimination, O::Youth10, CompetitionMode::DirectElimination},
        {FormatKind::Team, O::Relay, CompetitionMode::Team},
        {FormatKind::Team, O::NineBouts, CompetitionMode::Team},
        {FormatKind::Pool, O::NineBouts, CompetitionMode::Pool},
    };
    // 4 is below the team minimum, so the steps through the team formats would lose it if they
    // changed the choice.
    setup.CountClicked(4);
    setup.Show();
    int press = 0;
    for (const auto& s : steps) {
        ++press;
        setup.ChangeTypeClicked();
        EXPECT_EQ(Settings().Format().Kind, s.kind) << "press " << press;
        EXPECT_TRUE(TheFormat().Selected(s.sub)) << "press " << press;
        EXPECT_EQ(Competition().CompetitionMode, s.mode) << "press " << press;
        EXPECT_EQ(setup.Focused(), "cmdChangeType") << "press " << press;
    }
    EXPECT_EQ(setup.ChooseNum, "4") << "back in a pool the chosen count shows again";
}

TEST_F(QuickSetupTest, DoneKeepsAnUndoCopyAndSetsUpPlaceholders) {
    const struct {
        O format;
        int count;
        CompetitionMode mode;
        CallLog setUp;
    } cases[] = {
        {O::Pool, 5, CompetitionMode::Pool, {"Sheets.SetUpNewSheet", "Sheets.ShowPoolSheet"}},
        {O::DE, 2, CompetitionMode::DirectElimination, {"Sheets.SetUpNewSheet", "Sheets.ShowDESheet 8"}},
        {O::Team, 6, CompetitionMode::Team, {"Sheets.SetUpNewSheet", "Sheets.ShowTeamSheet"}},
    };
    for (const auto& c : cases) {
        Fresh();
        sheets.deTableSize = 8;  // the table the DE's set-up makes of up to 8 fencers
        // Slot 8 is the ninth fencer, beyond the largest count used here, so it has to be erased
        // and not just written over.
        Competition().FencerCount = 9;
        Competition().Fencers[8].LastName = "Earlier";
        Competition().Fencers[12].FTFencerID = "FT13";
        Competition().TeamBout = 7;  // where the match before stopped
        TheFormat().Select(c.format);
        setup.Show();
        setup.CountClicked(c.count);
        // Drops what Show and CountClicked may have logged, so that the log holds Done's calls
        // alone.
        calls.clear();
        setup.DoneClicked();
        // The copy must be written before the slots are emptied, or it would hold the placeholders
        // instead.
        EXPECT_TRUE(QFile::exists(DataFolderPath() + "undo.kaq"));
        const auto undo = ReadStatusFile("undo");
        ASSERT_TRUE(undo);
        EXPECT_EQ(undo->Fencers[8].LastName, "Earlier") << "the copy holds what was erased";
        const auto& f = Competition().Fencers;
        EXPECT_EQ(Competition().FencerCount, c.count);
        // k counts from 1 as the names do, slots from 0: fencer 5 is in f[4] as "Fencer" "5".
        for (int k = 1; k <= c.count; ++k) {
            EXPECT_EQ(f[k - 1].LastName, "Fencer");
            EXPECT_EQ(f[k - 1].FirstName, QString::number(k));
            EXPECT_EQ(f[k - 1].DisplayName, PlaceholderName(k));
            EXPECT_EQ(f[k - 1].Withdrawn, 0);
        }
        EXPECT_EQ(f[c.count].LastName, "");
        EXPECT_EQ(f[c.count].Withdrawn, -1) << "an empty slot";
        EXPECT_EQ(f[12].FTFencerID, "FT13") << "what the tournament software sent stays";
        EXPECT_EQ(Competition().CompetitionMode, c.mode);
        if (c.mode == CompetitionMode::Pool) {
            EXPECT_EQ(Counts().PoolSize, c.count);
        }
        if (c.mode == CompetitionMode::Team) {
            EXPECT_EQ(Competition().TeamBout, 0) << "the match starts before its first relay bout";
        }
        // Keeps the sheet calls in their order and leaves out the rest, so the comparison also
        // shows that the new sheet is set up before it is shown. rfind with position 0 matches at
        // the start of the text alone.
        CallLog setUp;
        for (const std::string& call : calls)
            if (call.rfind("Sheets.SetUp", 0) == 0 || call.rfind("Sheets.Show", 0) == 0) setUp.push_back(call);
        EXPECT_EQ(setUp, c.setUp);
        EXPECT_EQ(Count("Sheets.EntryRowsFromFencers " + std::to_string(c.count)), 1);
        EXPECT_FALSE(setup.Visible());
        EXPECT_FALSE(BoardFocus().Flags.SheetOpen);
        EXPECT_TRUE(MainAppTimerActive());
    }
    EXPECT_EQ(PlaceholderName(8), "Eight");
}

TEST_F(QuickSetupTest, TheWindowCarriesItsTitle) {
    EXPECT_EQ(TheQuickSetupWindow()->windowTitle(), "Quick Setup");
    // A Qt widget must be gone before the application object is, so the window is not left to the
    // end of the program.
    DestroyQuickSetupWindow();
}

// Cancel goes back to what was running: a competition keeps its mode and format.
TEST_F(QuickSetupTest, CancelKeepsARunningCompetition) {
    TheFormat().Select(O::Team);
    Competition().CompetitionMode = CompetitionMode::Team;
    Competition().FencerCount = 6;
    setup.Show();
    // One press goes from Relay to NineBouts, the second to the pool, so both mode and format
    // differ from the running match when Cancel comes.
    setup.ChangeTypeClicked();
    setup.ChangeTypeClicked();
    ASSERT_EQ(Competition().CompetitionMode, CompetitionMode::Pool);
    setup.CancelClicked();
    EXPECT_EQ(Competition().CompetitionMode, CompetitionMode::Team);
    EXPECT_TRUE(TheFormat().Selected(O::Team));
    EXPECT_TRUE(TheFormat().Selected(O::Relay));
    EXPECT_EQ(Competition().FencerCount, 6);
    EXPECT_FALSE(setup.Visible());

    // No competition this time: Cancel leaves the mode at a single bout, but the format the press
    // chose is kept.
    Fresh();
    setup.Show();
    setup.ChangeTypeClicked();
    setup.CancelClicked();
    EXPECT_EQ(Competition().CompetitionMode, CompetitionMode::SingleBout);
    EXPECT_TRUE(TheFormat().Selected(O::DE)) << "without a competition the format chosen stays";
}

}  // namespace
}  // namespace kaq::competition::test
