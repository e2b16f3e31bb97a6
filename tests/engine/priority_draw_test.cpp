#include <QTimer>
#include <functional>

#include "engine/bout_data.h"
#include "engine/bout_test_support.h"
#include "engine/priority_draw.h"

namespace kaq::engine::test {
namespace {

// RunPriority's wait loop polls the operator input once per pass: the fixture moves the
// millisecond clock on 50 ms per pass, and presses a button once the window is up. The press is
// an event, as a click is; every other pass must come without one.
class PriorityDrawTest : public BoutEngineTest {
protected:
    // Operator input whose poll runs the test's hand.
    struct PollingInput : kaq::test::FakeOperatorInput {
        using FakeOperatorInput::FakeOperatorInput;
        void PollInput() override { onPoll(); }
        std::function<void()> onPoll;
    };

    // The window, once up, has its button pressed as an event.
    struct PressingWindows : BoutWindows {
        PriorityDrawTest& test;
        explicit PressingWindows(PriorityDrawTest& t) : test(t) {}
        void ShowPriorityWindow() override {
            test.calls.push_back("ShowPriorityWindow");
            if (test.press && !test.pressed)
                QTimer::singleShot(0, &test.stall, [this] {
                    test.pressed = true;
                    test.press();
                });
        }
    };

    std::function<void()> press;
    bool pressed = false;
    int passes = 0;
    std::vector<int> highlighted;  // the side whose border was blue after each pass
    QTimer stall;
    PressingWindows pressing{*this};
    ScopedProvider<BoutWindows> pressingInstalled{&pressing};
    PollingInput polling{calls};
    ScopedProvider<OperatorInput> pollingInstalled{&polling};

    PriorityDrawTest() {
        // A draw whose passes stop coming waits for an event that never comes: end it, failed.
        stall.setSingleShot(true);
        stall.callOnTimeout([] {
            ADD_FAILURE() << "the draw waited for an event";
            BoardFocus().Flags.PriorityDialogOpen = false;
        });
    }

    void SetUp() override {
        BoutEngineTest::SetUp();
        polling.onPoll = [this] { Poll(); };
        stall.start(10000);
    }

    void Restart() {
        press = nullptr;
        pressed = false;
        passes = 0;
        highlighted.clear();
        SetUp();
    }

    // Also the decision's own poll, so the last entry shows the borders as the draw ended.
    void Poll() {
        if (++passes > 1000) {
            ADD_FAILURE() << "the draw never decided";
            BoardFocus().Flags.PriorityDialogOpen = false;
            return;
        }
        const auto& d = PriorityDraw();
        highlighted.push_back(d.LeftBorder == kDrawBorderHighlight ? -1
                                                                   : (d.RightBorder == kDrawBorderHighlight ? 1 : 0));
        ms.Advance(50);
    }
};

TEST_F(PriorityDrawTest, PickGivesThatSideAfterHalfASecond) {
    for (Side side : {Side::Left, Side::Right}) {
        Restart();
        press = side == Side::Left ? PriorityPickLeft : PriorityPickRight;
        Clock().TimeLeftMs = 0;
        Clock().TimeExpired = true;
        Bout().ScoreLeft = Bout().ScoreRight = 4;
        RunPriority();
        EXPECT_EQ(Bout().Priority, side);
        EXPECT_FALSE(PriorityDraw().Visible);
        EXPECT_FALSE(BoardFocus().Flags.PriorityDialogOpen);
        EXPECT_TRUE(BoardFocus().BoardActive);
        EXPECT_EQ(side == Side::Left ? BoutView().PriorityLeftColour : BoutView().PriorityRightColour, kPriorityHolder);
        EXPECT_EQ(side == Side::Left ? BoutView().PriorityRightColour : BoutView().PriorityLeftColour, kPriorityOther);
        EXPECT_EQ(Count("Board.SetCommandSlider 4"), 1);
        EXPECT_EQ(Count("Replay 3"), 1);
        EXPECT_GE(passes, 500 / 50);
    }
}

TEST_F(PriorityDrawTest, RandomDrawWinnerIsTheSideLastHighlighted) {
    struct Case {
        double r;
        Side side;  // an even number of flicker ticks ends on the side first drawn
    };
    for (const Case c : {Case{0.2, Side::Left}, Case{0.0, Side::Left}, Case{0.4999, Side::Left}, Case{0.5, Side::Right},
                         Case{0.7, Side::Right}}) {
        Restart();
        SetPriorityRandomSource([r = c.r] { return r; });
        press = PriorityRandom;
        RunPriority();
        EXPECT_EQ(Bout().Priority, c.side) << c.r;
        // Forty flicker ticks over four seconds alternate the sides...
        int changes = 0;
        for (std::size_t i = 1; i < highlighted.size(); ++i) changes += highlighted[i] != highlighted[i - 1] ? 1 : 0;
        EXPECT_GE(changes, 30) << c.r;
        // ...and the last side shown in blue is the one that gets priority.
        int last = 0;
        for (int h : highlighted) last = h != 0 ? h : last;
        EXPECT_EQ(PriorityCode(Bout().Priority), last) << c.r;
    }
}

TEST_F(PriorityDrawTest, AResetGivesTheDrawItsRandomSourceBack) {
    SetPriorityRandomSource([] { return 0.2; });  // always the left side
    bool left = false;
    bool right = false;
    for (int draw = 0; draw < 40 && !(left && right); ++draw) {
        Restart();  // resets the engine
        press = PriorityRandom;
        RunPriority();
        left = left || Bout().Priority == Side::Left;
        right = right || Bout().Priority == Side::Right;
    }
    EXPECT_TRUE(left);
    EXPECT_TRUE(right);
}

TEST_F(PriorityDrawTest, CancelByClickEndsThePriorityMinute) {
    press = PriorityCancelClick;
    Clock().TimeLeftMs = 0;
    Clock().TimeExpired = true;
    Clock().PriorityMinute = true;
    RunPriority();
    EXPECT_EQ(Bout().Priority, std::nullopt);
    EXPECT_FALSE(Clock().PriorityMinute);
    EXPECT_FALSE(Clock().TimeExpired);
    EXPECT_EQ(Clock().TimeLeftMs, 1);
    EXPECT_EQ(BoutView().PriorityLeftColour, kDarkGrey);
    EXPECT_EQ(BoutView().PriorityRightColour, kDarkGrey);
}

TEST_F(PriorityDrawTest, CancelByEnterLeavesTheClockAsItWas) {
    press = PriorityCancelEnter;
    Clock().TimeLeftMs = 0;
    Clock().TimeExpired = true;
    Clock().PriorityMinute = true;
    RunPriority();
    EXPECT_EQ(Bout().Priority, std::nullopt);
    EXPECT_TRUE(Clock().PriorityMinute);
    EXPECT_TRUE(Clock().TimeExpired);
    EXPECT_EQ(Clock().TimeLeftMs, 0);
}

TEST_F(PriorityDrawTest, WindowWaitsForScoringToBeArmed) {
    press = PriorityPickRight;
    Lamps().ScoringDisarmed = true;
    int armAfter = 5;
    polling.onPoll = [&] {
        if (--armAfter == 0) Lamps().ScoringDisarmed = false;
        EXPECT_TRUE(armAfter <= 0 || Count("ShowPriorityWindow") == 0);
        Poll();
    };
    RunPriority();
    EXPECT_EQ(Count("ShowPriorityWindow"), 1);
    EXPECT_EQ(Bout().Priority, Side::Right);
    EXPECT_FALSE(Lamps().ScoringDisarmed);
}

TEST_F(PriorityDrawTest, NoDrawOnceTheBoutIsOverOrInARelayBeforeTheNinthBout) {
    struct Case {
        bool boutOver;
        BoutType boutType;
        int teamBout;
        bool draws;
    };
    for (const Case c : {Case{true, BoutType::DeThreePeriods, 0, false}, Case{false, BoutType::TeamRelay, 8, false},
                         Case{false, BoutType::TeamRelay, 9, true}}) {
        Restart();
        press = PriorityPickLeft;
        Bout().Priority = Side::Right;
        Clock().BoutOver = c.boutOver;
        Competition().BoutType = c.boutType;
        Competition().TeamBout = c.teamBout;
        RunPriority();
        EXPECT_EQ(Bout().Priority, c.draws ? Side::Left : Side::Right) << c.teamBout;
        EXPECT_EQ(Count("ShowPriorityWindow"), c.draws ? 1 : 0);
    }
}

}  // namespace
}  // namespace kaq::engine::test
