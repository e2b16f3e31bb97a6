// The clock's rules of a bout are those of the bout format the mode in use answers: each rule,
// answered on or off, decides what the engine does, whichever mode is on the strip.
#include <QTimer>
#include <string>

#include "bout_test_support.h"
#include "engine/bout_end.h"
#include "engine/time_out.h"

namespace kaq::engine::test {
namespace {

class ClockRulesTest : public BoutEngineTest {
public:
    // The scenarios, each telling what the rule it stands for decided.

    // Sabre, three periods: the right fencer reaches 8 in the first.
    std::string EightInTheFirstPeriod() {
        Bout().Weapon = Weapon::Sabre;
        Clock().PeriodCount = 3;
        Clock().CurrentPeriod = 1;
        StartStopClock();
        Tick(30000);
        Bout().ScoreRight = 8;
        Tick(100);
        return Count("ShowBreak Rest") == 1 ? "break" : "fencing on";
    }
    // The first of three periods has run out; the time-expired wait ends.
    std::string TimeExpiredWaitEnds() {
        Clock().PeriodCount = 3;
        Clock().CurrentPeriod = 2;
        Lamps().ScoringDisarmed = true;
        Lamps().PeriodTimeUp = true;
        LampTimers().TimeExpWait.On = true;
        ServeAfter(0);
        ServeAfter(6000);
        return Count("ShowBreak Rest") == 1 ? "rest" : "no rest";
    }
    // A fencer reaches 5 while the clock runs.
    std::string FiveTouches() {
        StartStopClock();
        Tick(20000);
        Bout().ScoreLeft = 5;
        Tick(100);
        return Count("ShowPause2of3") == 1 ? "match over" : "fencing on";
    }
    // The first of three periods runs out.
    std::string FirstPeriodRunsOut() {
        Clock().PeriodCount = 3;
        StartStopClock();
        Tick(180000);
        return "period " + std::to_string(Clock().CurrentPeriod);
    }
    // The loop decides after the first of three periods, 4-3.
    std::string DecidedAfterTheFirstPeriod() {
        Clock().PeriodCount = 3;
        Clock().CurrentPeriod = 2;
        Bout().ScoreLeft = 4;
        Bout().ScoreRight = 3;
        DecideTimeOut();
        return Clock().BoutOver ? "over" : "fencing on";
    }
    // The loop decides after the first of three periods, tied in the fifth bout of a relay.
    std::string TiedInTheFifthRelay() {
        Competition().TeamRelay = true;
        Competition().TeamBout = 5;
        Clock().PeriodCount = 3;
        Clock().CurrentPeriod = 2;
        Bout().ScoreLeft = Bout().ScoreRight = 25;
        DecideTimeOut();
        return Clock().BoutOver ? "over" : "fencing on";
    }
    // The loop decides after the last of three periods, tied and no priority yet.
    std::string TiedAfterTheLastPeriod() {
        // The priority draw that starts is closed by the operator at once.
        struct ClosingWindows : BoutWindows {
            void ShowPriorityWindow() override {
                QTimer::singleShot(0, [] { BoardFocus().Flags.PriorityDialogOpen = false; });
            }
        } closing;
        ScopedProvider<BoutWindows> closingInstalled{&closing};
        Clock().PeriodCount = 3;
        Clock().CurrentPeriod = 4;
        Bout().ScoreLeft = Bout().ScoreRight = 9;
        DecideTimeOut();
        return std::string(Clock().PriorityMinute ? "priority minute" : "no minute") + ", period " +
               std::to_string(Clock().CurrentPeriod);
    }
    // A pool bout at 5, with the automatic end ticked.
    std::string BoutComplete() {
        settings.autoEnd = true;
        Competition().BoutType = BoutType::Pool;
        Bout().ScoreLeft = 5;
        CheckBoutComplete();
        return Count("StartAutoEndTimer") == 1 ? "automatic end" : "no automatic end";
    }
    // One period chosen on a bout of three, a DE of three periods configured.
    std::string OnePeriodChosen() {
        Clock().PeriodCount = 3;
        BoutView().PeriodOption = 0;
        settings.SetFormat({FormatKind::DirectElimination, DeFormat::ThreePeriods});
        ChooseOnePeriod();
        return Periods();
    }
    // The period key on a bout of three, a DE of three periods configured.
    std::string PeriodKeyAfterThree() {
        Clock().PeriodCount = 3;
        settings.SetFormat({FormatKind::DirectElimination, DeFormat::ThreePeriods});
        CyclePeriods();
        return Periods();
    }

protected:
    // Every mode's sheet answers these rules.
    void Answer(const ClockRules& rules) {
        sheets.boutFormat = [rules](const FormatOptions&, int) {
            return BoutFormat{BoutType::SingleBout, false, rules};
        };
    }
    void ServeAfter(std::int64_t msOn) {
        ms.Advance(msOn);
        CheckAutoReset();
    }
    static std::string Periods() {
        const char* de = Settings().Format().De == DeFormat::BestOf3 ? "best of 3" : "DE 3 periods";
        return std::to_string(Clock().PeriodCount) + " periods, option " + std::to_string(BoutView().PeriodOption) +
               ", " + de;
    }
};

TEST_F(ClockRulesTest, EachRuleIsTheModesAnswerNotTheMode) {
    using S = ClockRulesTest;
    using One = OnePeriodChoice;
    struct Case {
        const char* what;
        ClockRules answer;
        std::string (ClockRulesTest::*scenario)();
        std::string outcome;
    };
    const Case cases[] = {
        {"no half-time break", {}, &S::EightInTheFirstPeriod, "fencing on"},
        {"a half-time break", {.HalfTimeBreak = true}, &S::EightInTheFirstPeriod, "break"},
        {"no rest", {}, &S::TimeExpiredWaitEnds, "no rest"},
        {"a rest between periods", {.RestBetweenPeriods = true}, &S::TimeExpiredWaitEnds, "rest"},
        {"periods", {}, &S::FiveTouches, "fencing on"},
        {"best of three matches", {.BestOf3Matches = true}, &S::FiveTouches, "match over"},
        {"periods move on at time", {}, &S::FirstPeriodRunsOut, "period 2"},
        {"a round keeps its period", {.BoutIsOneRound = true}, &S::FirstPeriodRunsOut, "period 1"},
        {"the next period follows", {}, &S::DecidedAfterTheFirstPeriod, "fencing on"},
        {"a round ends at its time", {.BoutIsOneRound = true}, &S::DecidedAfterTheFirstPeriod, "over"},
        {"a tie after a period fences on", {}, &S::TiedInTheFifthRelay, "fencing on"},
        {"a relay's round before the ninth ends tied", {.BoutIsOneRound = true}, &S::TiedInTheFifthRelay, "over"},
        {"the priority minute is the last period", {}, &S::TiedAfterTheLastPeriod, "priority minute, period 3"},
        {"the priority minute past the last period",
         {.PriorityMinutePastLastPeriod = true},
         &S::TiedAfterTheLastPeriod,
         "priority minute, period 4"},
        {"no automatic end", {}, &S::BoutComplete, "no automatic end"},
        {"the automatic end", {.AutoEnd = true}, &S::BoutComplete, "automatic end"},
        {"one period chooses nothing",
         {.ChoosingOnePeriod = One::Nothing},
         &S::OnePeriodChosen,
         "3 periods, option 0, DE 3 periods"},
        {"one period is one",
         {.ChoosingOnePeriod = One::OnePeriod},
         &S::OnePeriodChosen,
         "1 periods, option 1, DE 3 periods"},
        {"one period is the best of 3",
         {.ChoosingOnePeriod = One::BestOf3},
         &S::OnePeriodChosen,
         "1 periods, option 1, best of 3"},
        {"the key steps from three to one",
         {.ChoosingOnePeriod = One::OnePeriod},
         &S::PeriodKeyAfterThree,
         "1 periods, option 1, DE 3 periods"},
        {"the key steps from three to the best of 3",
         {.ChoosingOnePeriod = One::BestOf3},
         &S::PeriodKeyAfterThree,
         "1 periods, option 1, best of 3"},
    };
    for (const Case& c : cases) {
        for (CompetitionMode mode : {CompetitionMode::SingleBout, CompetitionMode::Pool,
                                     CompetitionMode::DirectElimination, CompetitionMode::Team}) {
            SCOPED_TRACE(std::string(c.what) + ", mode " + std::to_string(static_cast<int>(mode)));
            Fresh();
            Competition().CompetitionMode = mode;
            Answer(c.answer);
            EXPECT_EQ((this->*c.scenario)(), c.outcome);
        }
    }
}

}  // namespace
}  // namespace kaq::engine::test
