// The competition sheets' dispatcher: each operation reaches the sheet of the mode it belongs to,
// and a mode with no sheet registered gets the least answer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "competition/mode_sheet.h"
#include "competition/sheet_dispatcher.h"
#include "core/kaq_state.h"
#include "support/call_log.h"

namespace kaq::competition::test {
namespace {

using kaq::test::CallLog;

// A sheet that logs "<name>.<operation>" and answers its bouts to go from `toGo`.
class LoggingSheet final : public TeamSheet {
public:
    LoggingSheet(CallLog& log, std::string name, int toGo) : log_(log), name_(std::move(name)), toGo_(toGo) {}
    void SetUpNew(int size) override { Log("SetUpNew " + std::to_string(size)); }
    void SetUpRestored() override { Log("SetUpRestored"); }
    void Show() override { Log("Show"); }
    void AnswerBoutReset() override { Log("AnswerBoutReset"); }
    void SkipBout() override { Log("SkipBout"); }
    int BoutsToGo() override { return toGo_; }
    UpNextTexts UpNext() override { return {QString::fromStdString(name_), {}, {}, {}, {}, {}, false}; }
    void LoadTeamOrder() override { Log("LoadTeamOrder"); }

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
        MainModule().RestoringStatus = false;
    }
};

TEST_F(SheetDispatcherTest, TheModeInUseGetsTheBoutFlowAndAModeWithoutASheetTheLeast) {
    struct Case {
        CompetitionMode mode;
        std::vector<std::string> calls;
        int toGo;
        QString upNext;
    };
    const Case cases[] = {
        {CompetitionMode::Pool, {"pool.AnswerBoutReset", "pool.SkipBout", "pool.SetUpRestored"}, 7, "pool"},
        {CompetitionMode::Team, {"team.AnswerBoutReset", "team.SkipBout", "team.SetUpRestored"}, 4, "team"},
        {CompetitionMode::DirectElimination, {}, 0, ""},
        {CompetitionMode::SingleBout, {}, 0, ""},
    };
    for (const Case& c : cases) {
        calls.clear();
        Competition().CompetitionMode = c.mode;
        MainModule().RestoringStatus = true;
        dispatcher.AnswerBoutReset();
        dispatcher.SkipBout();
        dispatcher.SetUpSheet(c.mode);
        const int m = static_cast<int>(c.mode);
        EXPECT_EQ(calls, c.calls) << m;
        EXPECT_EQ(dispatcher.BoutsToGo(), c.toGo) << m;
        EXPECT_EQ(dispatcher.UpNext().NextRt, c.upNext) << m;
        // A restored mode without a sheet has nothing to activate: the restore ends at once.
        EXPECT_EQ(MainModule().RestoringStatus, !c.calls.empty()) << m;
    }
}

TEST_F(SheetDispatcherTest, EachModesOwnOperationsReachItsSheetWhateverTheModeInUse) {
    Competition().CompetitionMode = CompetitionMode::SingleBout;
    dispatcher.SetUpPool(5);
    dispatcher.ShowPoolSheet();
    dispatcher.SetUpDETable(16);
    dispatcher.ShowDESheet(16);
    dispatcher.SetUpTeamMatch();
    dispatcher.ShowTeamSheet();
    dispatcher.ClearResults();
    EXPECT_EQ(calls, (CallLog{"pool.SetUpNew 5", "pool.Show", "team.SetUpNew 0", "team.Show", "team.LoadTeamOrder"}));
}

TEST_F(SheetDispatcherTest, UntilTheTeamSheetRegistersATeamMatchStillCountsItsRelayBouts) {
    RegisterTeamSheet(nullptr);
    Competition().CompetitionMode = CompetitionMode::Team;
    Competition().TeamBout = 4;
    EXPECT_EQ(dispatcher.BoutsToGo(), 6);
}

}  // namespace
}  // namespace kaq::competition::test
