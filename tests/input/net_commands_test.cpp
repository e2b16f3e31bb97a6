// What a network remote's commands do: the command table, who may command, and what each
// direct command changes. The remote's slot and control are set by hand here; the connections
// themselves are the endpoint tests'.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <set>

#include "core/bout_engine.h"
#include "core/main_loop.h"
#include "engine/bout_data.h"
#include "engine/bout_view.h"
#include "engine/undo_scoresheet.h"
#include "input/input_fixture.h"
#include "input/net_commands.h"
#include "input/remote_command_notice.h"
#include "support/fake_system_commands.h"

namespace kaq::input::test {
namespace {

using Kind = NetCommand::Kind;

TEST(NetCommandTable, EveryWordToItsCommand) {
    const struct {
        const char* command;
        NetCommand parsed;
    } cases[] = {
        {"Go", {.kind = Kind::Key, .Key = 13}},
        {"Left+", {.kind = Kind::Key, .Key = 37}},
        {"Right+", {.kind = Kind::Key, .Key = 39}},
        {"Left-", {.kind = Kind::Key, .Key = 122}},
        {"Right-", {.kind = Kind::Key, .Key = 123}},
        {"Mute", {.kind = Kind::Key, .Key = 81}},
        {"Reset", {.kind = Kind::Key, .Key = 71}},
        {"Card Left", {.kind = Kind::Key, .Key = 188}},
        {"Card Right", {.kind = Kind::Key, .Key = 190}},
        {"1 Period", {.kind = Kind::Key, .Key = 49}},
        {"2 Periods", {.kind = Kind::Key, .Key = 50}},
        {"3 Periods", {.kind = Kind::Key, .Key = 51}},
        {"1 Min Rest", {.kind = Kind::Key, .Key = 113}},
        {"5 Min Rest", {.kind = Kind::Key, .Key = 114}},
        {"10 Min Rest", {.kind = Kind::Key, .Key = 121}},
        {"Flip Sides", {.kind = Kind::Key, .Key = 70}},
        {"Score Sheet", {.kind = Kind::Key, .Key = 66}},
        {"Configure Settings", {.kind = Kind::Key, .Key = 67}},
        {"Reset Clock Only", {.kind = Kind::Key, .Key = 84}},
        {"Non-Combativity", {.kind = Kind::Key, .Key = 35}},
        {"Manual Priority", {.kind = Kind::Key, .Key = 80}},
        {"Manual Period", {.kind = Kind::Key, .Key = 74}},
        {"Diagnostic View", {.kind = Kind::Key, .Key = 86}},
        {"Call Tech", {.kind = Kind::Key, .Key = 219}},
        {"Call Med", {.kind = Kind::Key, .Key = 221}},
        {"Reset P Clock", {.kind = Kind::Key, .Key = 187}},
        {"Revert P Clock", {.kind = Kind::Key, .Key = 189}},
        {"Show DE KeyPad", {.kind = Kind::Key, .Key = 75}},
        {"Foil", {.kind = Kind::Weapon, .Weapon = Weapon::Foil}},
        {"Epee", {.kind = Kind::Weapon, .Weapon = Weapon::Epee}},
        {"Saber", {.kind = Kind::Weapon, .Weapon = Weapon::Sabre}},
        {"Skip Bout", {.kind = Kind::SkipBout}},
        {"Auto Score Epee", {.kind = Kind::AutoScoreEpee}},
        {"Tap-Click", {.kind = Kind::TapClick}},
        {"Shut-Off PC", {.kind = Kind::ShutOffPC}},
        {"ClearAll", {.kind = Kind::ClearAll}},
        {"SwitchKAQ", {.kind = Kind::SwitchKAQ}},
        {"QuitKAQ", {.kind = Kind::QuitKAQ}},
        {"RemoteAuth", {.kind = Kind::RemoteAuth}},
        {"Null", {.kind = Kind::Nothing}},
        // Words are exact: another case, a space or an unknown word does nothing.
        {"go", {.kind = Kind::Nothing}},
        {"Go ", {.kind = Kind::Nothing}},
        {"Sabre", {.kind = Kind::Nothing}},
        {"", {.kind = Kind::Nothing}},
        // The volume level follows the word; the slider takes 0..10.
        {"Volume7", {.kind = Kind::Volume, .Level = 7}},
        {"Volume0", {.kind = Kind::Volume, .Level = 0}},
        {"Volume 10", {.kind = Kind::Volume, .Level = 10}},
        {"Volume", {.kind = Kind::Malformed}},
        {"VolumeX", {.kind = Kind::Malformed}},
        {"Volume11", {.kind = Kind::Malformed}},
        {"Volume-1", {.kind = Kind::Malformed}},
        {"Volume7.5", {.kind = Kind::Malformed}},
        // Two right-aligned fields of five; one that is not a number counts as 0.
        {"Move  -10   25", {.kind = Kind::Move, .Dx = -10, .Dy = 25}},
        {"Move    3   -4", {.kind = Kind::Move, .Dx = 3, .Dy = -4}},
        {"Move  abc   25", {.kind = Kind::Move, .Dx = 0, .Dy = 25}},
        {"Move99999    1", {.kind = Kind::Move, .Dx = 0, .Dy = 1}},  // not a 16-bit number
        {"Move", {.kind = Kind::Move}},
        // m:ss.ff: the digits after the point are hundredths.
        {"SetClock2:59.00", {.kind = Kind::SetClock, .ClockMs = 179000}},
        {"SetClock0:05.50", {.kind = Kind::SetClock, .ClockMs = 5500}},
        {"SetClock9:59.99", {.kind = Kind::SetClock, .ClockMs = 599990}},
        {"SetClock0:60.00", {.kind = Kind::Malformed}},
        {"SetClock10:00.00", {.kind = Kind::Malformed}},
        {"SetClock2:5.00", {.kind = Kind::Malformed}},
        {"SetClock2:59", {.kind = Kind::Malformed}},
        {"SetClock2:59.0x", {.kind = Kind::Malformed}},
        {"SetClock", {.kind = Kind::Malformed}},
        {"SetClock 2:59.00", {.kind = Kind::Malformed}},
        {"SetClock2:59:00", {.kind = Kind::Malformed}},
        // One line end may follow the time; nothing else may.
        {"SetClock2:59.00\n", {.kind = Kind::SetClock, .ClockMs = 179000}},
        {"SetClock2:59.00\r", {.kind = Kind::Malformed}},
        {"SetClock2:59.00\n\n", {.kind = Kind::Malformed}},
        {"SetClock2:59.00 ", {.kind = Kind::Malformed}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseNetRemoteCommand(QString::fromLatin1(c.command)), c.parsed) << '"' << c.command << '"';
}

TEST(NetCommandTable, TallBoardsMoveThePointerHalfAsFarAgainHalvesToEven) {
    const struct {
        int step;
        bool tall;
        int moved;
    } cases[] = {{25, true, 38}, {-10, true, -15}, {5, true, 8}, {3, true, 4},  {-3, true, -4},
                 {1, true, 2},   {-1, true, -2},   {0, true, 0}, {7, false, 7}, {-25, true, -38}};
    for (const auto& c : cases) EXPECT_EQ(ScaledPointerStep(c.step, c.tall), c.moved) << c.step;
}

// The engine as far as quitting asks it: whether the bout clock runs.
class ClockEngine final : public BoutEngine {
public:
    bool ClockRunning() override { return !engine::Clock().ClockHalted; }
};

class NetCommandsTest : public InputTest {
protected:
    kaq::test::FakeSystemCommands system;
    ClockEngine clockEngine;
    ScopedProvider<BoutEngine> engineProvider{&clockEngine};

    void SetUp() override {
        InputTest::SetUp();
        auto& net = NetRemote();
        net.NetRemoteOn = true;
        net.NetRemoteSocket = 0;
        net.ControlGranted = true;
        // These tests move the clock by seconds: the sheet closing armed once when the remote
        // settings window loads must not fire then.
        RemoteSettingsWindow();
        engine::ResetUndoScoresheet();
    }
    void TearDown() override {
        ClearLoopStop();
        Confirm() = ConfirmState{};
        InputTest::TearDown();
    }

    // The keys the commands injected, in code order; the next key scan would see them.
    static std::set<int> Injected() {
        std::set<int> keys;
        for (int vk = 1; vk < platform::KeyState::kCodes; ++vk)
            if (platform::Keys().Query(vk) & platform::KeyState::kPressedSinceQuery) keys.insert(vk);
        return keys;
    }
    static bool TimeOutRunning() { return RemoteSettingsWindow()->tmrNetRemote()->isActive(); }
    // A program-wide command, left to run once its notice has been up uncancelled.
    void Commanded(const char* text) {
        const bool granted = NetRemote().ControlGranted;
        DoNetRemoteCommand(text, 0);
        ms.Advance(kRemoteCommandDelayMs);
        SoftTimer::ServeDue();
        // The remote's next command comes in time to keep its control.
        NetRemote().NetRemoteSocket = 0;
        NetRemote().ControlGranted = granted;
    }
};

TEST_F(NetCommandsTest, TheControllersCommandsBecomeKeysSeparatorsAnywhere) {
    const struct {
        const char* text;
        std::set<int> keys;
    } cases[] = {
        {"Go", {13}},
        {"Left+\x01Right+", {37, 39}},
        {"Go\x01", {13}},                      // a trailing separator
        {"\x01Mute", {81}},                    // a leading one
        {"Go\x01\x01Mute\x01\x01", {13, 81}},  // doubled ones
        {"Null\x01Reset", {71}},
        {"Nonsense\x01"
         "Card Left",
         {188}},  // an unknown word does not stop the text
    };
    for (const auto& c : cases) {
        DoNetRemoteCommand(c.text, 0);
        EXPECT_EQ(Injected(), c.keys) << c.text;
        EXPECT_TRUE(TimeOutRunning());
    }
}

TEST_F(NetCommandsTest, OnlyTheRemoteInControlIsHeard) {
    DoNetRemoteCommand("Go", 1);  // another remote has control
    EXPECT_TRUE(Injected().empty());
    EXPECT_FALSE(TimeOutRunning()) << "only the controller's commands restart its time-out";

    NetRemote().NetRemoteSocket = -1;  // nobody has control
    DoNetRemoteCommand("Go\x01Mute", 0);
    EXPECT_TRUE(Injected().empty());

    // Not allowed: nothing but the bare handshake is even looked at.
    DestroyRemoteWindow();
    NetRemote().NetRemoteOn = false;
    NetRemote().NetRemoteSocket = 0;
    for (const char* text : {"Go", "RemoteAuth\x01Go"}) {
        DoNetRemoteCommand(text, 0);
        EXPECT_TRUE(Injected().empty()) << text;
    }
    EXPECT_FALSE(TimeOutRunning());
}

TEST_F(NetCommandsTest, AMalformedValueDropsTheRestOfTheText) {
    const std::int64_t time = engine::Clock().TimeLeftMs;
    for (const char* text :
         {"VolumeX\x01Go", "Volume\x01Go", "Volume11\x01Go", "SetClock9:99.99\x01Go", "SetClock1:00\x01Go"}) {
        DoNetRemoteCommand(text, 0);
        EXPECT_TRUE(Injected().empty()) << text;
        EXPECT_EQ(board->Volume()->value(), 5) << text;
        EXPECT_EQ(engine::Clock().TimeLeftMs, time) << text;
    }
    DoNetRemoteCommand("Volume7\x01Go", 0);
    EXPECT_EQ(board->Volume()->value(), 7);
    EXPECT_EQ(Injected(), std::set<int>{13});
    DoNetRemoteCommand("Move  abc   zz\x01Go", 0);  // Move's fields count as 0 instead
    EXPECT_EQ(Injected(), std::set<int>{13});
}

TEST_F(NetCommandsTest, SetClockTakesHundredthsAndACountingClockGoesOnFromTheTimeSet) {
    const int halts = engine::Clock().HaltHistory[0][0];
    DoNetRemoteCommand("SetClock2:59.00", 0);
    EXPECT_EQ(engine::Clock().TimeLeftMs, 179000);
    EXPECT_EQ(engine::BoutView().MinsText + engine::BoutView().ColonText + engine::BoutView().SecsText, "2:59");
    EXPECT_EQ(engine::Clock().HaltHistory[0][0], halts + 1);
    EXPECT_EQ(engine::Clock().HaltHistory[halts + 1][0], 179000);
    EXPECT_EQ(sent, (kaq::test::CallLog{"NetRemote 4 255"}));

    DoNetRemoteCommand("SetClock0:05.50", 0);
    EXPECT_EQ(engine::Clock().TimeLeftMs, 5500);
    EXPECT_EQ(engine::BoutView().MinsText + engine::BoutView().ColonText + engine::BoutView().SecsText, "5.50");

    // Running: the count starts again at the time set.
    engine::StartStopClock();
    ASSERT_FALSE(engine::Clock().ClockHalted);
    engine::Clock().SampleClock += 2 * 2000;  // the box's samples: two a millisecond
    engine::UpdateClock();
    ASSERT_EQ(engine::Clock().TimeLeftMs, 3500);
    DoNetRemoteCommand("SetClock1:00.00", 0);
    EXPECT_EQ(engine::Clock().TimeLeftMs, 60000);
    engine::Clock().SampleClock += 2 * 1500;
    engine::UpdateClock();
    EXPECT_EQ(engine::Clock().TimeLeftMs, 58500);
}

TEST_F(NetCommandsTest, WeaponsVolumeSkipAndAutomaticEpeeScoring) {
    DoNetRemoteCommand("Epee", 0);
    EXPECT_EQ(engine::Bout().Weapon, Weapon::Epee);
    DoNetRemoteCommand(
        "Saber\x01"
        "Foil",
        0);
    EXPECT_EQ(engine::Bout().Weapon, Weapon::Foil);
    // A dialog has the board: the weapon stays.
    BoardFocus().BoardActive = false;
    DoNetRemoteCommand("Saber", 0);
    EXPECT_EQ(engine::Bout().Weapon, Weapon::Foil);
    BoardFocus().BoardActive = true;

    const bool autoEpee = engine::Parameters().AutoEpeeScoringOn;
    DoNetRemoteCommand("Auto Score Epee", 0);
    EXPECT_EQ(engine::Parameters().AutoEpeeScoringOn, !autoEpee);
    EXPECT_EQ(engine::TimeDefaults().AutoEpeeDefault, !autoEpee);

    const struct {
        CompetitionMode mode;
        int table;
        kaq::test::CallLog calls;
    } skips[] = {
        {CompetitionMode::Pool, 0, {"Sheets.ShowPoolSheet", "Sheets.SkipBout"}},
        {CompetitionMode::DirectElimination, 16, {"Sheets.ShowDESheet 16", "Sheets.SkipBout"}},
        {CompetitionMode::Team, 0, {"Sheets.ShowTeamSheet", "Sheets.SkipBout"}},
        {CompetitionMode::SingleBout, 0, {"Sheets.SkipBout"}},
    };
    for (const auto& s : skips) {
        calls.clear();
        Competition().CompetitionMode = s.mode;
        sheets.deTableSize = s.table;
        DoNetRemoteCommand("Skip Bout", 0);
        EXPECT_EQ(calls, s.calls);
    }
}

TEST_F(NetCommandsTest, ThePointerMovesAndClicksWhereItIs) {
    // The offscreen screen is 800 x 600: the board is moved so its left "+" button is on it.
    board->move(0, -200);
    board->show();
    QCoreApplication::processEvents();
    QCursor::setPos(board->CommandCentre(0));
    DoNetRemoteCommand("Move  -10   25", 0);
    EXPECT_EQ(QCursor::pos(), board->CommandCentre(0) + QPoint(-10, 25));
    // Back onto the left "+" button: a tap there is a touch.
    DoNetRemoteCommand("Move   10  -25\x01Tap-Click", 0);
    EXPECT_EQ(engine::Bout().ScoreLeft, 1);
}

// Quit, switch edition, turn off, Clear All: only for a remote granted control by "RemoteAuth",
// never for one that took control over from a remote that went.
TEST_F(NetCommandsTest, TheProgramWideCommandsNeedControlGrantedByTheHandshake) {
    system.log = &calls;
    system.programs = {"/opt/KAQ2.0/kaq2"};
    // The farewell waits on the program's clock.
    QTimer clockRuns;
    QObject::connect(&clockRuns, &QTimer::timeout, [this] { ms.Advance(100); });
    clockRuns.start(1);

    NetRemote().ControlGranted = false;
    for (const char* text : {"QuitKAQ", "SwitchKAQ", "Shut-Off PC", "ClearAll"}) Commanded(text);
    EXPECT_FALSE(RemoteCommandWaiting());
    EXPECT_EQ(calls, kaq::test::CallLog{});
    EXPECT_FALSE(LoopStopRequested());

    NetRemote().ControlGranted = true;
    Commanded("ClearAll");
    EXPECT_EQ(calls, kaq::test::CallLog{"ClearAllOrUndo"});
    calls.clear();
    Commanded("Shut-Off PC");
    EXPECT_EQ(kaq::test::CountOf(calls, "systemctl poweroff"), 1);
    EXPECT_FALSE(LoopStopRequested());

    // A clock that cannot be halted (a dialog holds the board) keeps the program as it is.
    calls.clear();
    engine::Clock().ClockHalted = false;
    BoardFocus().BoardActive = false;
    for (const char* text : {"QuitKAQ", "SwitchKAQ", "Shut-Off PC", "ClearAll"}) Commanded(text);
    EXPECT_EQ(calls, kaq::test::CallLog{});
    EXPECT_FALSE(LoopStopRequested());
    EXPECT_FALSE(Confirm().EditionSwitchRequested);

    // Halted: the switch starts the other edition once this one has quit, without a farewell.
    BoardFocus().BoardActive = true;
    engine::Clock().ClockHalted = true;
    Commanded("SwitchKAQ");
    EXPECT_TRUE(LoopStopRequested());
    EXPECT_EQ(calls.back(), "/opt/KAQ2.0/kaq2");
    EXPECT_EQ(kaq::test::CountOf(sent, "CloseSockets"), 1);

    ClearLoopStop();
    Confirm() = ConfirmState{};
    Commanded("QuitKAQ");
    EXPECT_TRUE(LoopStopRequested());
}

// Remote 0 holds control granted by the handshake; remote 1, connected beside it, may not end
// the program, turn the machine off, clear the competition or score.
TEST_F(NetCommandsTest, ARemoteWithoutControlCannotRunTheProgramWideCommands) {
    system.log = &calls;
    system.programs = {"/opt/KAQ2.0/kaq2"};
    // A farewell wrongly begun waits on the program's clock: it runs, so the test ends.
    QTimer clockRuns;
    QObject::connect(&clockRuns, &QTimer::timeout, [this] { ms.Advance(100); });
    clockRuns.start(1);
    for (const char* text : {"QuitKAQ", "Shut-Off PC", "SwitchKAQ", "ClearAll", "Left+"}) {
        DoNetRemoteCommand(text, 1);
        EXPECT_EQ(calls, kaq::test::CallLog{}) << text;
        EXPECT_FALSE(LoopStopRequested()) << text;
        EXPECT_FALSE(Confirm().EditionSwitchRequested) << text;
        EXPECT_TRUE(Injected().empty()) << text;
    }
    EXPECT_EQ(kaq::test::CountOf(sent, "CloseSockets"), 0);
    EXPECT_EQ(NetRemote().NetRemoteSocket, 0);
}

TEST_F(NetCommandsTest, NoOtherEditionNoSwitchAndTheProgramGoesOn) {
    system.log = &calls;
    Commanded("SwitchKAQ");
    EXPECT_FALSE(LoopStopRequested());
    EXPECT_FALSE(Confirm().EditionSwitchRequested);
    EXPECT_EQ(calls, kaq::test::CallLog{});
}

// Any device on the network may hold control: a program-wide command waits 10 s behind a
// notice naming it, which Esc or Cancel ends with nothing done, and scoring goes on meanwhile.
TEST_F(NetCommandsTest, AProgramWideCommandWaitsBehindANoticeTheOperatorCanCancel) {
    system.log = &calls;
    system.programs = {"/opt/KAQ2.0/kaq2"};
    const struct {
        const char* command;
        const char* cancel;      // "Esc", "Cancel" or "" (left to run)
        const char* carriedOut;  // what runs then, "" for nothing
    } cases[] = {
        {"Shut-Off PC", "Esc", ""}, {"Shut-Off PC", "Cancel", ""},      {"Shut-Off PC", "", "systemctl poweroff"},
        {"ClearAll", "Esc", ""},    {"ClearAll", "", "ClearAllOrUndo"}, {"QuitKAQ", "Cancel", ""},
        {"SwitchKAQ", "Esc", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " / " + c.cancel);
        calls.clear();
        ClearLoopStop();
        Confirm() = ConfirmState{};
        engine::Clock().ClockHalted = false;  // the bout goes on while the notice is up
        BoardFocus().BoardActive = true;
        NetRemote().NetRemoteSocket = 0;  // control, which a quiet 10 s ends
        NetRemote().ControlGranted = true;
        DoNetRemoteCommand(c.command, 0);
        ASSERT_TRUE(RemoteCommandWaiting());
        QWidget* notice = RemoteCommandNotice();
        EXPECT_TRUE(notice->isVisible());
        EXPECT_TRUE(notice->findChild<QLabel*>("lblRemoteCommand")->text().contains(c.command));
        ms.Advance(kRemoteCommandDelayMs - 1);
        SoftTimer::ServeDue();
        EXPECT_FALSE(engine::Clock().ClockHalted) << "the notice halted the bout";
        EXPECT_EQ(calls, kaq::test::CallLog{});
        if (std::string(c.cancel) == "Esc") {
            QWidget board;  // the keys are the board's
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(&board, &esc);
        } else if (std::string(c.cancel) == "Cancel") {
            notice->findChild<QPushButton*>("cmdCancel")->click();
        }
        ms.Advance(kRemoteCommandDelayMs);
        SoftTimer::ServeDue();
        EXPECT_FALSE(RemoteCommandWaiting());
        EXPECT_FALSE(notice->isVisible());
        if (*c.carriedOut) {
            EXPECT_EQ(kaq::test::CountOf(calls, c.carriedOut), 1);
        } else {
            EXPECT_EQ(calls, kaq::test::CallLog{});
            EXPECT_FALSE(LoopStopRequested());
            EXPECT_FALSE(engine::Clock().ClockHalted);
        }
    }
}

}  // namespace
}  // namespace kaq::input::test
