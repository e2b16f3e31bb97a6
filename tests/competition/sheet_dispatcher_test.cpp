// The competition sheets' dispatcher: each operation reaches the sheet of the mode it belongs to,
// and a mode with no sheet registered gets the least answer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "competition/mode_sheet.h"
#include "competition/sheet_dispatcher.h"
#include "core/kaq_state.h"
#include "core/status_store.h"
#include "support/call_log.h"
#include "support/fake_settings_windows.h"
#include "support/fake_tournament_link.h"

namespace kaq::competition::test {
namespace {

using kaq::test::CallLog;

// A sheet that logs "<name>.<operation>" and answers its bouts to go from `toGo`.
class LoggingSheet final : public TeamSheet {
public:
    LoggingSheet(CallLog& log, std::string name, int toGo) : log_(log), name_(std::move(name)), toGo_(toGo) {}
    void SetUpNew() override { Log("SetUpNew"); }
    void TakeRestoredTables(const StatusFileContent&) override { Log("TakeRestoredTables"); }
    void SetUpRestored() override { Log("SetUpRestored"); }
    void Show() override { Log("Show"); }
    void Hide() override { Log("Hide"); }
    void AnswerBoutReset(LinkAtReset link) override {
        Log("AnswerBoutReset");
        linkAtReset = link;
    }
    void SkipBout() override { Log("SkipBout"); }
    void ShowSheetForLinkBout() override { Log("ShowSheetForLinkBout"); }
    void AnswerEndAcknowledged() override { Log("AnswerEndAcknowledged"); }
    void ShowAssignment(const QString& referee, const QString&, const QString&) override {
        Log("ShowAssignment " + referee.toStdString());
    }
    int BoutsToGo() override { return toGo_; }
    UpNextLines UpNext() override { return {QString::fromStdString(name_), std::nullopt}; }
    void LoadTeamOrder() override { Log("LoadTeamOrder"); }
    BoutFormat BoutFormatUnder(const FormatOptions& format) override {
        Log("BoutFormatUnder " + std::to_string(static_cast<int>(format.De)));
        return {BoutType::TeamNineBouts, false};
    }
    // It records no bout.
    std::optional<RecordedResult> ResultOf(const RecordedTables&, int) const override { return std::nullopt; }
    LinkAtReset linkAtReset = LinkAtReset::Off;

private:
    void Log(const std::string& what) { log_.push_back(name_ + "." + what); }
    CallLog& log_;
    std::string name_;
    int toGo_;
};

class SheetDispatcherTest : public ::testing::Test {
protected:
    CallLog calls;
    LoggingSheet pool{calls, "pool", 7};
    LoggingSheet team{calls, "team", 4};
    SheetDispatcher dispatcher;

    // The pool and team sheets registered; the DE has none.
    void SetUp() override {
        RegisterModeSheet(CompetitionMode::Pool, &pool);
        RegisterTeamSheet(&team);
    }
    void TearDown() override {
        RegisterModeSheet(CompetitionMode::Pool, nullptr);
        RegisterTeamSheet(nullptr);
        Competition() = CompetitionState{};
        SavedStatus() = StatusRecord{};
        MainModule().RestoringStatus = false;
    }
};

TEST_F(SheetDispatcherTest, TheModeInUseGetsTheBoutFlowAndAModeWithoutASheetTheLeast) {
    struct Case {
        CompetitionMode mode;
        std::vector<std::string> calls;
        int toGo;
        std::optional<QString> upNext;
    };
    const Case cases[] = {
        {CompetitionMode::Pool,
         {"pool.AnswerBoutReset", "pool.SkipBout", "pool.ShowSheetForLinkBout", "pool.AnswerEndAcknowledged",
          "pool.TakeRestoredTables", "pool.SetUpRestored"},
         7,
         "pool"},
        {CompetitionMode::Team,
         {"team.AnswerBoutReset", "team.SkipBout", "team.ShowSheetForLinkBout", "team.AnswerEndAcknowledged",
          "team.TakeRestoredTables", "team.SetUpRestored"},
         4,
         "team"},
        {CompetitionMode::DirectElimination, {}, 0, std::nullopt},
        {CompetitionMode::SingleBout, {}, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        calls.clear();
        Competition().CompetitionMode = c.mode;
        SavedStatus().CompetitionMode = c.mode;
        MainModule().RestoringStatus = true;
        dispatcher.AnswerBoutReset();
        dispatcher.SkipBout();
        dispatcher.ShowSheetForLinkBout();
        dispatcher.AnswerEndAcknowledged();
        EXPECT_FALSE(dispatcher.SetUpRestoredSheet(StatusFileContent{}));
        const int m = static_cast<int>(c.mode);
        EXPECT_EQ(calls, c.calls) << m;
        EXPECT_EQ(dispatcher.BoutsToGo(), c.toGo) << m;
        EXPECT_EQ(dispatcher.UpNext().NextUp, c.upNext) << m;
        // A restored mode without a sheet has nothing to activate: the restore ends at once.
        EXPECT_EQ(MainModule().RestoringStatus, !c.calls.empty()) << m;
    }
}

// An assignment is shown on the sheet of the kind it names, whatever the mode in use.
TEST_F(SheetDispatcherTest, AnAssignmentGoesOnTheSheetOfItsMode) {
    Competition().CompetitionMode = CompetitionMode::Pool;
    dispatcher.ShowAssignment(CompetitionMode::Team, "JUDGE Jo", "14:30", "T4");
    dispatcher.ShowAssignment(CompetitionMode::DirectElimination, "LEE Ann", "11:00", "T8");
    EXPECT_EQ(calls, CallLog{"team.ShowAssignment JUDGE Jo"});
}

// The operations every sheet has a part in reach each registered sheet once, in the modes'
// order whatever the order of registration, a sheet of any mode as well as the team's.
TEST_F(SheetDispatcherTest, EveryRegisteredSheetIsReachedInTheModesOrder) {
    LoggingSheet single{calls, "single", 0};
    LoggingSheet de{calls, "de", 0};
    RegisterModeSheet(CompetitionMode::DirectElimination, &de);
    RegisterModeSheet(CompetitionMode::SingleBout, &single);
    dispatcher.HideSheets();
    EXPECT_EQ(calls, (CallLog{"single.Hide", "pool.Hide", "de.Hide", "team.Hide"}));

    // The team's sheet stays up: every other one is hidden.
    calls.clear();
    dispatcher.HideSheetsButTeam();
    EXPECT_EQ(calls, (CallLog{"single.Hide", "pool.Hide", "de.Hide"}));

    // A sheet registered no more is reached no more.
    RegisterModeSheet(CompetitionMode::SingleBout, nullptr);
    RegisterModeSheet(CompetitionMode::DirectElimination, nullptr);
    calls.clear();
    dispatcher.HideSheets();
    EXPECT_EQ(calls, (CallLog{"pool.Hide", "team.Hide"}));
}

// A new sheet is set up for the mode on the strip; a sheet is shown for the mode asked, whatever
// the mode in use; a mode without a sheet gets neither.
TEST_F(SheetDispatcherTest, TheSetUpReachesTheModeOnTheStripAndTheShowTheModeAsked) {
    const struct {
        CompetitionMode mode;
        CallLog calls;
    } cases[] = {
        {CompetitionMode::Pool, {"pool.SetUpNew", "pool.Show"}},
        {CompetitionMode::DirectElimination, {}},
        {CompetitionMode::Team, {"team.SetUpNew", "team.Show"}},
        {CompetitionMode::SingleBout, {}},
    };
    for (const auto& c : cases) {
        calls.clear();
        Competition().CompetitionMode = c.mode;
        dispatcher.SetUpNewSheet();
        Competition().CompetitionMode = CompetitionMode::SingleBout;
        dispatcher.ShowSheet(c.mode);
        EXPECT_EQ(calls, c.calls) << static_cast<int>(c.mode);
    }
    calls.clear();
    dispatcher.ClearResults();
    EXPECT_EQ(calls, (CallLog{"team.LoadTeamOrder"}));
}

// A sheet put up (the referee's sheet key, a remote's, the configuration's) stays up: the close of
// the sheets the link asked for when the server showed a bout is cancelled before it comes up. A
// mode without a sheet shows nothing and cancels nothing.
TEST_F(SheetDispatcherTest, ASheetShownCancelsTheCloseOfTheSheetsPending) {
    kaq::test::FakeSettingsWindows settings(calls);
    ScopedProvider<SettingsWindows> settingsInstalled(&settings);
    const struct {
        CompetitionMode mode;
        CallLog expected;
    } cases[] = {
        {CompetitionMode::Pool, {"KeepSheetsUp", "pool.Show"}},
        {CompetitionMode::Team, {"KeepSheetsUp", "team.Show"}},
        {CompetitionMode::DirectElimination, {}},
    };
    for (const auto& c : cases) {
        calls.clear();
        dispatcher.ShowSheet(c.mode);
        EXPECT_EQ(calls, c.expected) << static_cast<int>(c.mode);
    }
}

TEST_F(SheetDispatcherTest, TheLinkHearsOfTheBoutsEndOnceBeforeTheSheetInUseAnswersTheReset) {
    kaq::test::FakeTournamentLink link(calls);
    kaq::test::FakeSettingsWindows settings(calls);
    ScopedProvider<TournamentLink> linkInstalled(&link);
    ScopedProvider<SettingsWindows> settingsInstalled(&settings);
    struct Case {
        bool on;
        LinkState state;
        LinkAtReset told;
    };
    const Case cases[] = {
        {false, LinkState::Fencing, LinkAtReset::Off},
        {true, LinkState::Waiting, LinkAtReset::Waiting},
        {true, LinkState::Fencing, LinkAtReset::Told},
        {true, LinkState::Off, LinkAtReset::Told},
    };
    for (const Case& c : cases) {
        for (LoggingSheet* sheet : {&pool, &team}) {
            calls.clear();
            link.on = c.on;
            link.state = c.state;
            sheet->linkAtReset = LinkAtReset::Off;
            Competition().CompetitionMode = sheet == &pool ? CompetitionMode::Pool : CompetitionMode::Team;
            dispatcher.AnswerBoutReset();
            const std::string answered = (sheet == &pool ? "pool" : "team") + std::string(".AnswerBoutReset");
            // The sheet the end brings up is kept from a close the server's last DISP asked for.
            const CallLog expected = c.told == LinkAtReset::Told
                                         ? CallLog{"KeepSheetsUp", "StopAutoEndTimer", "Cyrano E", answered}
                                         : CallLog{"KeepSheetsUp", answered};
            EXPECT_EQ(calls, expected) << c.on << static_cast<int>(c.state);
            EXPECT_EQ(sheet->linkAtReset, c.told) << c.on << static_cast<int>(c.state);
        }
    }
    // A mode without a sheet resets nothing, and the link hears nothing of it.
    calls.clear();
    Competition().CompetitionMode = CompetitionMode::DirectElimination;
    dispatcher.AnswerBoutReset();
    EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace kaq::competition::test
