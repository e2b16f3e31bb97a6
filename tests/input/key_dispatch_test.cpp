#include <QAbstractButton>
#include <QCheckBox>
#include <QCursor>
#include <utility>

#include "engine/bout_clock.h"

#include "input/input_fixture.h"
#include "input/key_dispatch.h"

namespace kaq::input::test {
namespace {

std::string Joined(const QStringList& calls) { return calls.join('|').toStdString(); }

class DispatchTest : public InputTest {};

// Code x clock halted x board active x minus prefix -> what the command asked for, and which
// command button it marked (-1: the selection was left alone).
TEST_F(DispatchTest, EveryCommandOfTheTable) {
    struct Case {
        int code;
        bool halted;
        bool active;
        bool minus;
        const char* expected;
        int marked;
    } cases[] = {
        {81, false, true, false, "ToggleMute", 5},
        {37, false, true, false, "AddTouchLeft", 0},
        {39, true, true, false, "AddTouchRight", 8},
        {37, true, true, true, "RemoveTouchLeft", 1},
        {39, false, true, true, "RemoveTouchRight", 7},
        {122, false, true, false, "RemoveTouchLeft", 1},
        {123, true, true, false, "RemoveTouchRight", 7},
        {81, true, true, true, "", -1},       // the prefix lets only the arrows act
        {188, true, true, true, "", -1},
        {122, true, true, true, "", -1},
        {188, false, true, false, "NextCardLeft", 2},
        {190, true, true, false, "NextCardRight", 6},
        {36, false, true, false, "ShowTaskbar off", -1},
        {116, true, true, false, "ShowTaskbar off", -1},
        {35, true, true, false, "ToggleNonCombativity", -1},
        {35, false, true, false, "", -1},
        {87, true, true, false, "NextWeapon", -1},
        {87, false, true, false, "", -1},
        {219, false, true, false, "tech", -1},
        {221, true, true, false, "med", -1},
        {53, false, true, false, "FlipSides", -1},
        {70, true, true, false, "FlipSides", -1},
        {71, true, true, false, "ResetBout", 4},
        {78, true, true, false, "ResetBout", 4},
        {71, false, true, false, "", -1},
        {67, true, true, false, "config", -1},
        {67, false, true, false, "", -1},
        {80, true, true, false, "RunPriority", -1},
        {80, false, true, false, "", -1},
        {65, true, true, false, "ShowTimeLeft", -1},
        {65, false, true, false, "", -1},
        {77, false, true, false, "StepMinutes", -1},
        {83, true, true, false, "StepSeconds", -1},
        {68, false, true, false, "AddTenSeconds", -1},
        {76, true, true, false, "", -1},
        {84, true, true, false, "ResetClock", -1},
        {84, false, true, false, "", -1},
        {88, false, true, false, "ShowConfirm 0", -1},
        {117, true, true, false, "ShowConfirm 2", -1},
        {117, false, true, false, "", -1},
        {114, true, true, false, "Show5Mins", -1},
        {114, false, true, false, "", -1},
        {121, true, true, false, "Show10Mins", -1},
        {121, false, true, false, "", -1},
        {86, false, true, false, "ToggleDiagnostics", -1},
        {75, true, true, false, "", -1},      // the key pad button is disabled
        {13, true, true, false, "StartStopClock", -1},
        {13, true, false, false, "", -1},
        {85, true, false, false, "", -1},
        {191, true, true, false, "", -1},
        {0, true, true, false, "", -1},
        {2, true, true, false, "", -1},
    };
    for (const auto& c : cases) {
        calls.clear();
        MainModule().TaskbarShown = true;
        Clock().ClockHalted = c.halted;
        BoardFocus().BoardActive = c.active;
        for (int i = 0; i < 9; ++i) board->Marker(i)->setVisible(false);
        if (c.code == 13) board->Marker(3)->setVisible(true);
        board->Selector()->setValue(4);
        DoKeyCommand(c.code, c.minus);
        const std::string where = "code " + std::to_string(c.code) + (c.halted ? " halted" : " running") +
                                  (c.active ? "" : " inactive") + (c.minus ? " minus" : "");
        EXPECT_EQ(Joined(calls), c.expected) << where;
        if (c.code == 13) continue;
        EXPECT_EQ(board->Marked(), c.marked) << where;
        if (c.marked >= 0) {
            EXPECT_EQ(board->Selector()->value(), c.marked + 1) << where;
            EXPECT_EQ(QCursor::pos(), board->CommandCentre(c.marked)) << where;
        } else {
            EXPECT_EQ(board->Selector()->value(), 4) << where;
        }
    }
}

// Once the installed code table is loaded a key acts only through its own row: every code on
// which the dispatcher does anything must map to itself there.
TEST_F(DispatchTest, EveryCodeThatActsIsReachableByItsOwnKeyThroughTheInstalledTable) {
    LoadRemoteCodes();
    ASSERT_TRUE(RemoteCodes().ScoringRemoteCodesLoaded);
    link.keyPadButtonEnabled = true;
    Competition().FencerCount = 2;
    configSet = {"optPool"};
    int acting = 0;
    for (int code = 1; code <= 255; ++code) {
        if (code == 8) continue;  // Backspace arms the prefix and is never dispatched
        calls.clear();
        Clock().ClockHalted = true;
        BoardFocus().BoardActive = true;
        board->Marker(3)->show();
        board->Selector()->setValue(5);
        QCursor::setPos(0, 0);
        DoKeyCommand(code, false);
        // The pointer jump (U) and the remote window (F7) act without a recorded call.
        const bool acted = !calls.empty() || board->Selector()->value() != 5 ||
                           std::exchange(BoardFocus().flags.RemoteSettingsOpen, false);
        if (!acted) continue;
        ++acting;
        EXPECT_EQ(LookUpKeyCode(std::vector<std::int16_t>{static_cast<std::int16_t>(code)}, 1), code) << code;
    }
    EXPECT_GE(acting, 45);
}

TEST_F(DispatchTest, EnterActsOnlyWithAVisibleSelection) {
    board->Selector()->setValue(7);
    DoKeyCommand(13, false);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(board->Selector()->value(), 7);
    board->Marker(6)->show();
    DoKeyCommand(13, false);
    EXPECT_EQ(calls, QStringList({"StartStopClock"}));
    EXPECT_EQ(board->Selector()->value(), 4);
}

TEST_F(DispatchTest, UJumpsToTheOuterPlusOnTheOtherHalf) {
    const int centre = board->mapToGlobal(QPoint(0, 0)).x() + board->width() / 2;
    struct Case {
        int pointerX;
        int button;
    } cases[] = {{centre - 1, 8}, {centre, 0}, {centre + 200, 0}};
    for (const auto& c : cases) {
        QCursor::setPos(c.pointerX, 50);
        DoKeyCommand(85, false);
        EXPECT_EQ(QCursor::pos(), board->CommandCentre(c.button)) << c.pointerX;
        EXPECT_EQ(board->Selector()->value(), c.button + 1) << c.pointerX;
    }
}

TEST_F(DispatchTest, VolumeStepsEverySlotAndStopsAtTheEnds) {
    struct Case {
        int start, code, level;
    } cases[] = {{5, 175, 6}, {5, 174, 4}, {10, 175, 10}, {0, 174, 0}};
    for (const auto& c : cases) {
        calls.clear();
        board->Volume()->setValue(c.start);
        DoKeyCommand(c.code, false);
        const std::string l = std::to_string(c.level);
        EXPECT_EQ(Joined(calls), "SetVolume 0 " + l + "|SetVolume 1 " + l + "|SetVolume 2 " + l);
        EXPECT_EQ(board->Volume()->value(), c.level);
    }
}

TEST_F(DispatchTest, ECyclesPeriodsOneTwoThreeOutsideADE) {
    Clock().PeriodCount = 1;
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        DoKeyCommand(69, false);
        seen.push_back(Clock().PeriodCount);
        EXPECT_EQ(engine::BoutView().PeriodOption, Clock().PeriodCount);
    }
    EXPECT_EQ(seen, std::vector<int>({2, 3, 1, 2}));
    EXPECT_EQ(Count("SetPeriods"), 4);
}

TEST_F(DispatchTest, ECyclesTheDEFormats) {
    Competition().CompetitionMode = 2;
    configSet = {"optDE", "opt2Periods"};
    Clock().PeriodCount = 2;
    const char* formats[] = {"optY10", "opt3Periods", "optBest2of3", "opt2Periods"};
    const int periods[] = {2, 3, 1, 2};
    for (int i = 0; i < 4; ++i) {
        DoKeyCommand(69, false);
        // SetPeriods of the engine selects opt3Periods itself for three periods.
        if (Clock().PeriodCount == 3) SelectOption("opt3Periods");
        EXPECT_EQ(Clock().PeriodCount, periods[i]) << i;
        EXPECT_TRUE(IsSet(formats[i])) << formats[i];
    }
}

TEST_F(DispatchTest, PeriodKeysByCompetitionMode) {
    struct Case {
        int mode, code;
        const char* expected;
    } cases[] = {
        {0, 49, "SelectPeriodOption 1|SetPeriods"}, {1, 49, "SelectPeriodOption 1|SetPeriods"},
        {2, 49, ""},
        {0, 50, "SelectPeriodOption 2|SetPeriods"}, {1, 50, ""},
        {2, 51, "SelectPeriodOption 3|SetPeriods"}, {1, 51, ""}, {3, 51, ""},
    };
    for (const auto& c : cases) {
        calls.clear();
        Competition().CompetitionMode = c.mode;
        Clock().PeriodCount = 1;
        DoKeyCommand(c.code, false);
        EXPECT_EQ(Joined(calls), c.expected) << "mode " << c.mode << " key " << c.code;
    }
}

TEST_F(DispatchTest, TwoAgainSwitchesBetweenTwoPeriodsAndYouthTen) {
    Competition().CompetitionMode = 2;
    configSet = {"optDE", "opt2Periods"};
    auto* caption = board->findChild<QAbstractButton*>("optPeriods2");
    Clock().PeriodCount = 1;
    DoKeyCommand(50, false);
    EXPECT_TRUE(IsSet("opt2Periods"));
    EXPECT_EQ(caption->text(), "2");
    DoKeyCommand(50, false);
    EXPECT_TRUE(IsSet("optY10"));
    EXPECT_EQ(caption->text(), "Y");
    DoKeyCommand(50, false);
    EXPECT_TRUE(IsSet("opt2Periods"));
    EXPECT_EQ(caption->text(), "2");
    DoKeyCommand(50, false);
    DoKeyCommand(51, false);
    EXPECT_EQ(caption->text(), "2");
    EXPECT_EQ(Clock().PeriodCount, 2) << "3 selects the option; SetPeriods counts";
}

TEST_F(DispatchTest, JStepsThePeriodAndWrapsAfterTheLast) {
    Clock().PeriodCount = 3;
    Clock().CurrentPeriod = 2;
    DoKeyCommand(74, false);
    EXPECT_EQ(Clock().CurrentPeriod, 3);
    DoKeyCommand(74, false);
    EXPECT_EQ(Clock().CurrentPeriod, 1);
    Clock().ClockHalted = false;
    DoKeyCommand(74, false);
    EXPECT_EQ(Clock().CurrentPeriod, 1);
}

TEST_F(DispatchTest, IAndOStepThePCardLevels) {
    std::vector<int> left, right;
    for (int i = 0; i < 6; ++i) {
        DoKeyCommand(73, false);
        left.push_back(Bout().PCardLeft);
    }
    DoKeyCommand(79, false);
    right.push_back(Bout().PCardRight);
    EXPECT_EQ(left, std::vector<int>({1, 2, 3, 4, 0, 1}));
    EXPECT_EQ(right, std::vector<int>({1}));
    EXPECT_EQ(Count("ShowPCardIndicators"), 7);
    Clock().ClockHalted = false;
    DoKeyCommand(73, false);
    EXPECT_EQ(Bout().PCardLeft, 1);
}

TEST_F(DispatchTest, BNextBoutOrScoreSheet) {
    struct Case {
        int fencers;
        bool flasher;
        std::vector<std::string> options;
        int deSize;
        const char* expected;
    } cases[] = {
        {0, true, {"optPool"}, 0, "Message No Fencers: You must enter some competitors first."},
        {5, true, {"optPool"}, 0, "ResetBout"},
        {5, false, {"optPool"}, 0, "pool sheet"},
        {12, false, {"optDE"}, 16, "DE sheet 16"},
        {6, false, {"optDE"}, 8, "DE sheet 8"},
        {6, false, {"optTeam"}, 0, "team sheet"},
        {6, false, {}, 0, ""},
    };
    for (const auto& c : cases) {
        calls.clear();
        Competition().FencerCount = c.fencers;
        Bout().NextFlasherOn = c.flasher;
        configSet = c.options;
        sheets.deTableSize = c.deSize;
        KeyPoll().KeyBuffer[0] = 37;
        DoKeyCommand(66, false);
        EXPECT_EQ(Joined(calls), c.expected) << c.fencers;
        // The keys collected while "No Fencers" was up are made void.
        EXPECT_EQ(KeyPoll().KeyBuffer[0], c.fencers < 1 ? 0 : 37);
    }
}

TEST_F(DispatchTest, F2RestBreak) {
    // Halted: the one-minute break counted from zero.
    DoKeyCommand(113, false);
    EXPECT_EQ(Joined(calls), "ShowRestPeriod");
    EXPECT_FALSE(BoardFocus().BoardActive);
    EXPECT_TRUE(Clock().RestFromZero);

    struct Case {
        std::int64_t left;
        int period, periods;
        bool acts;
    } cases[] = {{14999, 1, 3, true}, {15000, 1, 3, false}, {5000, 3, 3, false}, {5000, 1, 1, false}};
    for (const auto& c : cases) {
        calls.clear();
        ResetSharedState();
        Clock().ClockHalted = false;
        Clock().TimeLeftMs = c.left;
        Clock().CurrentPeriod = c.period;
        Clock().PeriodCount = c.periods;
        DoKeyCommand(113, false);
        if (!c.acts) {
            EXPECT_TRUE(calls.empty()) << c.left << " " << c.period << "/" << c.periods;
            continue;
        }
        EXPECT_EQ(Joined(calls),
                  "StartStopClock|UpdatePeriodDisplay|PlaySound 8|ResetClock|ShowRestPeriod|SnapshotBoutStatus");
        EXPECT_EQ(Clock().CurrentPeriod, 2);
        EXPECT_TRUE(Clock().RestFromZero);
        EXPECT_TRUE(Clock().HalfTimeBreakDone);
    }
}

// Halts recorded as (time left, P-clock mark), row 1 the reset.
void SetHalts(std::initializer_list<std::pair<int, int>> halts) {
    auto& h = Clock().HaltHistory;
    h = {};
    int n = 0;
    for (const auto& [left, mark] : halts) {
        ++n;
        h[n][0] = left;
        h[n][1] = mark;
    }
    h[0][0] = n;
}

TEST_F(DispatchTest, MinusRevertsThePClockToTheHaltBeforeTheLast) {
    engine::Parameters().PCardMs = 60000;
    Clock().TimeLeftMs = 100000;
    Clock().PClockMarkMs = 100000;

    // Fewer than two halts: nothing to go back to.
    for (auto halts : {std::initializer_list<std::pair<int, int>>{}, {{180000, 180000}}}) {
        calls.clear();
        SetHalts(halts);
        DoKeyCommand(189, false);
        EXPECT_TRUE(calls.empty());
        EXPECT_EQ(Clock().PClockMarkMs, 100000);
    }

    // P-time left above 15 s and the display normal: the redraw only, no network message.
    SetHalts({{180000, 180000}, {150000, 170000}, {120000, 120000}});
    calls.clear();
    DoKeyCommand(189, false);
    EXPECT_EQ(Clock().PClockMarkMs, 100000 + (170000 - 150000));
    EXPECT_EQ(Joined(calls), "Toast P-Card clock reverted to previous value|UpdateClock");
    EXPECT_EQ(engine::BoutView().ShotClockText, "40.0");

    // 10 s left: the warning band, and the remotes hear of it.
    SetHalts({{180000, 180000}, {150000, 200000}, {120000, 120000}});
    calls.clear();
    DoKeyCommand(189, false);
    EXPECT_EQ(Clock().PClockState, 1);
    EXPECT_TRUE(engine::BoutView().ShotClockVisible);
    EXPECT_EQ(engine::BoutView().ShotClockText, "10.0");
    EXPECT_EQ(Count("NetRemote 4 255"), 1);
    EXPECT_EQ(Count("NetRemote 8 255"), 1);

    // Run out with Auto Halt while running: halted, P card given, the expired band.
    engine::TimeDefaults().PCardAutoHalt = true;
    Clock().ClockHalted = false;
    SetHalts({{180000, 180000}, {150000, 215000}, {120000, 120000}});
    calls.clear();
    DoKeyCommand(189, false);
    EXPECT_EQ(Joined(calls), "Toast P-Card clock reverted to previous value|UpdateClock|StartStopClock|PlaySound "
                             "8|ToggleNonCombativity|NetRemote 4 255|NetRemote 8 255");
    EXPECT_EQ(Clock().PClockState, 2);

    // The same while halted never starts the clock.
    Clock().ClockHalted = true;
    Clock().PClockState = 0;
    calls.clear();
    DoKeyCommand(189, false);
    EXPECT_EQ(Count("StartStopClock"), 0);
    EXPECT_EQ(Count("ToggleNonCombativity"), 1);

    // Back above 15 s from a band: the display returns to normal.
    SetHalts({{180000, 180000}, {150000, 150000}, {120000, 120000}});
    DoKeyCommand(189, false);
    EXPECT_EQ(Clock().PClockState, 0);
    EXPECT_FALSE(engine::BoutView().ShotClockVisible);
    EXPECT_TRUE(engine::BoutView().LogoVisible);
}

TEST_F(DispatchTest, EqualsRestartsThePClock) {
    engine::Parameters().PCardMs = 45000;
    Clock().TimeLeftMs = 90000;
    Clock().PClockMarkMs = 150000;
    Clock().PClockState = 2;
    engine::ApplyPClockBand(2);
    DoKeyCommand(187, false);
    EXPECT_EQ(Clock().PClockMarkMs, 90000);
    EXPECT_EQ(Clock().PClockElapsedMs, 0);
    EXPECT_EQ(Clock().PClockState, 0);
    EXPECT_FALSE(engine::BoutView().ShotClockVisible);
    EXPECT_EQ(Joined(calls), "Toast P-Card clock reset to 45|UpdateClock|NetRemote 4 255|NetRemote 8 255");
}

TEST_F(DispatchTest, KOpensTheKeyPadOnlyWhenItsButtonIsEnabled) {
    link.keyPadButtonEnabled = true;
    Clock().ClockHalted = false;
    DoKeyCommand(75, false);
    EXPECT_TRUE(calls.empty());
    Clock().ClockHalted = true;
    DoKeyCommand(75, false);
    EXPECT_EQ(Joined(calls), "key pad");
    EXPECT_TRUE(BoardFocus().flags.SheetOpen);
    EXPECT_FALSE(BoardFocus().BoardActive);
}

TEST_F(DispatchTest, F7FlipsTheNetworkRemotePermissionAndShowsTheRemoteWindow) {
    NetRemote().NetRemoteOn = false;
    DoKeyCommand(118, false);
    RemoteWindow* window = RemoteSettingsWindow();
    EXPECT_TRUE(window->findChild<QCheckBox*>("chkNetRemote")->isChecked());
    EXPECT_TRUE(NetRemote().NetRemoteOn);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(BoardFocus().flags.RemoteSettingsOpen);
    EXPECT_FALSE(BoardFocus().BoardActive);
}

}  // namespace
}  // namespace kaq::input::test
