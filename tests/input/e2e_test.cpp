// A single bout driven from the keyboard, in process: the keys go into the platform key table
// as the key-event filter would put them there, and the program's own polls, dispatcher, bout
// engine and scoreboard do the rest. The scoring box is switched off, so the clock runs on the
// millisecond clock that the test moves.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>

#include "board/board_widgets.h"
#include "board/board_window_provider.h"
#include "board/colour.h"
#include "board/scoreboard.h"
#include "board/scoreboard_view_provider.h"
#include "core/board_active.h"
#include "core/board_window.h"
#include "core/bout_engine.h"
#include "core/data_folder.h"
#include "core/kaq_state.h"
#include "core/layout_chooser.h"
#include "core/main_loop.h"
#include "core/operator_input.h"
#include "core/settings_windows.h"
#include "core/soft_timer.h"
#include "engine/bout_data.h"
#include "engine/bout_view.h"
#include "engine/box_transport.h"
#include "engine/engine_provider.h"
#include "engine/engine_wiring.h"
#include "engine/sample_processing.h"
#include "engine/sounds.h"
#include "engine/time_defaults.h"
#include "engine/time_out.h"
#include "engine/touch_decision.h"
#include "input/input_provider.h"
#include "input/key_poll.h"
#include "input/remote_window.h"
#include "input/reset_all.h"
#include "platform/key_state.h"
#include "support/fake_hid.h"
#include "support/fake_ms_clock.h"
#include "support/fake_sound_player.h"

namespace kaq::input::test {
namespace {

class KeyboardBoutTest : public ::testing::Test {
protected:
    kaq::test::FakeMsClock ms{2'000'000};
    kaq::test::FakeSoundPlayer player;
    kaq::test::FakeHidBus bus;
    board::ScoreboardViewProvider view;
    ScopedProvider<engine::ScoreboardView> viewInstalled{&view};
    board::BoardWindowProvider boardWindow;
    ScopedProvider<BoardWindow> boardWindowInstalled{&boardWindow};

    void SetUp() override {
        Reset();
        engine::SetHidBus(&bus);
        engine::WireEngineSounds(&player);
        engine::InstallEngineProvider();
        InstallInputProvider();
        // The program's own start-up order, on a data folder of its own: no bout left by an
        // earlier test comes back.
        QDir(DataFolderPath()).removeRecursively();
        UseLayout("DERIZ1024x768");
        ChooseRez();
        Input().LoadRemoteSettings();
        Engine().StartUp();
        engine::SetNoBox(true);
        UpdateBoardActive();
        Run(300);
    }
    void TearDown() override {
        if (board::Scoreboard* b = board::CurrentBoard()) {
            board::SetCurrentBoard(nullptr);
            delete b;
        }
        DestroyRemoteWindow();
        Provider<BoutEngine>::Install(nullptr);
        Provider<OperatorInput>::Install(nullptr);
        ResetLayoutChooser();
        Reset();
        engine::SetHidBus(nullptr);
    }
    static void Reset() {
        input::ResetAll();
        engine::SoundModule() = engine::SoundModuleState{};
        // No settings windows yet: the defaults keep the format, and it starts afresh.
        Settings().SetFormat(FormatOptions{});
        platform::Keys().Clear();
    }

    // The main loop's passes for `msOn` of program time, 20 ms a poll; when the clock runs out
    // the loop's time-out decision follows. Program time moves only by the test's hand, so no
    // pass would come by itself while the program waits for nothing: each is asked for.
    void Run(std::int64_t msOn) {
        for (std::int64_t done = 0; done < msOn; done += 20) {
            ms.Advance(20);
            SoftTimer::ServeDue();
            PollSoon();
            PollOnce();
            if (engine::Clock().TimeExpired && !decided_) {
                engine::DecideTimeOut();
                decided_ = true;
            }
        }
    }
    // One key typed on the keyboard, then time for its combination to close and act.
    void Type(int vk) {
        platform::Keys().Press(vk);
        platform::Keys().Release(vk);
        Run(160);
    }
    static QString Shown(const char* name) {
        auto* label = board::CurrentBoard()->findChild<QLabel*>(name);
        return label ? label->text() : QString("<no %1>").arg(name);
    }
    static QString ClockShown() { return Shown("lblMins") + Shown("lblColon") + Shown("lblSecs"); }

    static unsigned CardBorder(const char* name) {
        auto* shape = board::CurrentBoard()->findChild<board::ShapeWidget*>(name);
        return shape ? shape->BorderColour() : 0xFFFFFFFFu;
    }
    static void ExpectScoresShown(const char* left, const char* right) {
        EXPECT_EQ(Shown("lblScore_Left").toStdString(), left);
        EXPECT_EQ(Shown("lblScore_Right").toStdString(), right);
    }
    static void ExpectClockShown(const char* text) { EXPECT_EQ(ClockShown().toStdString(), text); }

    bool decided_ = false;
};

TEST_F(KeyboardBoutTest, ABoutFromStartToResetByKeys) {
    ASSERT_NE(board::CurrentBoard(), nullptr);
    ASSERT_TRUE(BoardFocus().BoardActive);
    ASSERT_TRUE(RemoteCodes().ScoringRemoteCodesLoaded);
    ExpectScoresShown("0", "0");
    ExpectClockShown("3:00");

    // Enter on the selected Start button starts the clock.
    board::CurrentBoard()->SetCommandSelector(4);
    Run(40);
    Type(13);
    ASSERT_FALSE(engine::Clock().ClockHalted);
    Run(2000);
    EXPECT_LT(engine::Clock().TimeLeftMs, 179000);
    ExpectClockShown("2:57");

    // Touches to both fencers and a yellow card to the left one.
    Type(37);
    Type(39);
    Type(37);
    Type(188);
    EXPECT_EQ(engine::Bout().ScoreLeft, 2);
    EXPECT_EQ(engine::Bout().ScoreRight, 1);
    EXPECT_EQ(engine::Bout().CardLeft, 1);
    ExpectScoresShown("2", "1");
    EXPECT_EQ(CardBorder("shpCard_Left"), board::kYellow);
    EXPECT_EQ(CardBorder("shpCard_Right"), board::kDarkGrey);

    // Enter again (the card button is selected now) halts the clock.
    Type(13);
    ASSERT_TRUE(engine::Clock().ClockHalted);

    // A short time with the clock-step keys: minutes round to 0, then seconds up to 12.
    const int minutePresses = (10 - engine::Clock().ClockMins) % 10;
    for (int i = 0; i < minutePresses; ++i) Type(77);
    const int secondPresses = (12 - engine::Clock().ClockSecs + 60) % 60;
    for (int i = 0; i < secondPresses; ++i) Type(83);
    EXPECT_EQ(engine::Clock().ClockMins, 0);
    EXPECT_EQ(engine::Clock().ClockSecs, 12);
    EXPECT_GE(engine::Clock().TimeLeftMs, 12000);
    EXPECT_LT(engine::Clock().TimeLeftMs, 13000);
    ExpectClockShown("0:12");

    // Start and let the last (only) period run out with the scores unequal.
    board::CurrentBoard()->SetCommandSelector(4);
    Run(40);
    Type(13);
    ASSERT_FALSE(engine::Clock().ClockHalted);
    Run(14000);
    EXPECT_TRUE(engine::Clock().ClockHalted);
    EXPECT_EQ(engine::Clock().TimeLeftMs, 0);
    EXPECT_TRUE(engine::Clock().BoutOver);
    ExpectClockShown("0:00");
    Run(3000);
    EXPECT_EQ(engine::Clock().TimeLeftMs, 0) << "held at zero";
    ExpectClockShown("0:00");

    // G resets: a clean board for the next bout.
    Type(71);
    EXPECT_FALSE(engine::Clock().BoutOver);
    EXPECT_EQ(engine::Bout().ScoreLeft, 0);
    EXPECT_EQ(engine::Bout().ScoreRight, 0);
    EXPECT_EQ(engine::Bout().CardLeft, 0);
    EXPECT_EQ(engine::Clock().TimeLeftMs, 180000);
    ExpectScoresShown("0", "0");
    ExpectClockShown("3:00");
    EXPECT_EQ(CardBorder("shpCard_Left"), board::kDarkGrey);
}

}  // namespace
}  // namespace kaq::input::test
