/*
 * Runs the key dispatcher one code at a time and compares what the operator would see before and
 * after. A test prepares the shared bout, clock and board, calls DoKeyCommand with a code and the
 * minus-prefix flag, and reads the outcome from BoutLook, the board's controls and the fakes'
 * logs. The key poll is bypassed on the way in, but commands that wait for the operator still
 * poll, and the fixture answers them there. The state is global, so a loop over cases has to put
 * back whatever the previous round may have changed.
 */
#include <QAbstractButton>
#include <QCheckBox>
#include <QCursor>
#include <utility>

#include "board/board_widgets.h"
#include "board/colour.h"
#include "core/diagnostics.h"
#include "engine/bout_clock.h"
#include "engine/bout_data.h"
#include "engine/start_up.h"

#include "input/input_fixture.h"
#include "input/key_dispatch.h"
#include "input/reset_all.h"
#include "support/halt_history.h"
#include "support/snapshot_on_disk.h"

namespace kaq::input::test {
namespace {

class DispatchTest : public InputTest {
protected:
    // A bout under way before each command: 1-1, three periods, 2:05 left, the board in control
    // and its command selection at rest.
    void FreshBout(bool halted, bool active) {
        // The reset goes first, because the values below are written over its defaults.
        input::ResetAll();
        engine::BoutView().PeriodOption = 3;
        // Both hold the resting value 4, so no movement of the selection slider is pending when
        // the command runs.
        KeyPoll().SliderValue = KeyPoll().LastSliderValue = 4;
        engine::SoundModule().SoundOn = true;
        ConfirmWindow()->hide();
        if (DiagnosticsVisible()) ToggleDiagnostics();
        auto& clock = engine::Clock();
        clock.PeriodCount = 3;
        clock.TimeLeftMs = clock.TimeLeftAtStartMs = clock.PClockMarkMs = 125000;
        clock.ClockHalted = halted;
        // One point each leaves room for a step down as well as up on either side.
        engine::Bout().ScoreLeft = engine::Bout().ScoreRight = 1;
        BoardFocus().BoardActive = active;
        // Cleared last, so that nothing logged during the preparation counts as an effect of the
        // command.
        calls.clear();
    }
    // What a command did: what changed on the bout, the clock and the windows, then what the
    // later subsystems were asked.
    std::string Effects(const BoutLook& before) const {
        // The visible changes come first and the logged calls after them, so the string does not
        // tell the order in time between the two groups.
        return Joined(Both(BoutLook::Now().ChangesSince(before), calls));
    }
};

// Code x clock halted x board active x minus prefix -> what the command did, and which command
// button it marked (-1: the selection was left alone).
TEST_F(DispatchTest, EveryCommandOfTheTable) {
    // Several codes appear twice to fix the clock state they need: 35 raises both P-cards while
    // halted and does nothing while running. The times are steps from 2:05, so 77 adds a minute
    // (3:05), 83 a second (2:06) and 68 ten seconds (2:15). With the prefix the arrows reverse: 37
    // turns 1-1 into 0-1 and marks button 1 where it otherwise marks 0.
    struct Case {
        int code;
        bool halted;
        bool active;
        bool minus;
        const char* expected;
        int marked;
    } cases[] = {
        {81, false, true, false, "sound off", 5},
        {37, false, true, false, "score 2-1", 0},
        {39, true, true, false, "score 1-2", 8},
        {37, true, true, true, "score 0-1", 1},
        {39, false, true, true, "score 1-0", 7},
        {122, false, true, false, "score 0-1", 1},
        {123, true, true, false, "score 1-0", 7},
        {81, true, true, true, "", -1},  // the prefix lets only the arrows act
        {188, true, true, true, "", -1},
        {122, true, true, true, "", -1},
        {188, false, true, false, "cards 1-0", 2},
        {190, true, true, false, "cards 0-1", 6},
        {36, false, true, false, "taskbar hidden", -1},
        {116, true, true, false, "taskbar hidden", -1},
        {35, true, true, false, "P-cards 1-1", 3},
        {35, false, true, false, "", -1},
        {87, true, true, false, "weapon 1", -1},
        {87, false, true, false, "", -1},
        {219, false, true, false, "CallTech", -1},
        {221, true, true, false, "CallMed", -1},
        {53, true, true, false, "sides flipped", -1},
        {70, true, true, false, "sides flipped", -1},
        {53, false, true, false, "", -1},  // the board flips only while the clock is halted
        {71, true, true, false, "score 0-0|time 3:00|StopAutoEndTimer|HidePriorityWindow", 4},
        {78, true, true, false, "score 0-0|time 3:00|StopAutoEndTimer|HidePriorityWindow", 4},
        {71, false, true, false, "", -1},
        {67, true, true, false, "ShowConfig", -1},
        {67, false, true, false, "", -1},
        {80, true, true, false, "priority left|ShowPriorityWindow|HidePriorityWindow", -1},
        {80, false, true, false, "", -1},
        {65, true, true, false, "ShowTimeEditor", -1},
        {65, false, true, false, "", -1},
        {77, true, true, false, "time 3:05", -1},
        {83, true, true, false, "time 2:06", -1},
        {68, true, true, false, "time 2:15", -1},
        {77, false, true, false, "", -1},  // the clock steps only while halted
        {76, true, true, false, "", -1},
        {84, true, true, false, "time 3:00", -1},
        {84, false, true, false, "", -1},
        {88, false, true, false, "board inactive|confirm 0", -1},
        {117, true, true, false, "board inactive|confirm 2", -1},
        {117, false, true, false, "", -1},
        {114, true, true, false, "board inactive|ShowBreak FiveMinutes", -1},
        {114, false, true, false, "", -1},
        {121, true, true, false, "board inactive|ShowBreak TenMinutes", -1},
        {121, false, true, false, "", -1},
        {86, false, true, false, "diagnostics", -1},
        {75, true, true, false, "", -1},  // the key pad button is disabled
        {13, true, true, false, "clock running", -1},
        {13, true, false, false, "", -1},
        {85, true, false, false, "", -1},
        {191, true, true, false, "", -1},
        {0, true, true, false, "", -1},
        {2, true, true, false, "", -1},
    };
    for (const auto& c : cases) {
        FreshBout(c.halted, c.active);
        // The taskbar codes 36 and 116 can show "taskbar hidden" as a change only if it was shown
        // before.
        MainModule().TaskbarShown = true;
        for (int i = 0; i < 9; ++i) board->Marker(i)->setVisible(false);
        // Enter acts only on a visible selection, so its rows get a marker. The row with an
        // inactive board then proves that the inactive board, and not a missing marker, is what
        // stops it.
        if (c.code == 13) board->Marker(3)->setVisible(true);
        board->Selector()->setValue(4);
        const BoutLook before = BoutLook::Now();
        DoKeyCommand(c.code, c.minus);
        const std::string where = "code " + std::to_string(c.code) + (c.halted ? " halted" : " running") +
                                  (c.active ? "" : " inactive") + (c.minus ? " minus" : "");
        EXPECT_EQ(Effects(before), c.expected) << where;
        // The marker in Enter's rows was put up by the test itself, so the checks on marker and
        // selector below would not describe the command.
        if (c.code == 13) continue;
        EXPECT_EQ(board->Marked(), c.marked) << where;
        if (c.marked >= 0) {
            // Slider values count from 1 and markers from 0: code 37 marks 0 and leaves the slider
            // at 1, code 39 marks 8 and leaves it at 9.
            EXPECT_EQ(board->Selector()->value(), c.marked + 1) << where;
            // The P-card key's pointer move is the view's, which moves it only onto a shown board.
            if (c.code != 35) {
                EXPECT_EQ(QCursor::pos(), board->CommandCentre(c.marked)) << where;
            }
        } else {
            // Still at the value set before the command, so a command without a button of its own
            // did not touch the selection.
            EXPECT_EQ(board->Selector()->value(), 4) << where;
        }
    }
}

// Once the installed code table is loaded a key acts only through its own row: every code on
// which the dispatcher does anything must map to itself there.
TEST_F(DispatchTest, EveryCodeThatActsIsReachableByItsOwnKeyThroughTheInstalledTable) {
    LoadRemoteCodes();
    ASSERT_TRUE(RemoteCodes().ScoringRemoteCodesLoaded);
    // Without this K would do nothing, and its row in the code table would go unchecked.
    link.keyPadButtonEnabled = true;
    int acting = 0;
    for (int code = 1; code <= 255; ++code) {
        if (code == 8) continue;  // Backspace arms the prefix and is never dispatched
        // Halted with an active board is the state in which most of the halt-dependent commands
        // act, so their codes are counted here.
        FreshBout(true, true);
        Competition().FencerCount = 2;
        engine::BoutView().PeriodOption = 0;  // no period option chosen: each period key chooses one
        // A visible marker lets Enter act. The slider stands at 5, away from its resting value 4,
        // so that a command returning it to rest also shows as a change.
        board->Marker(3)->show();
        board->Selector()->setValue(5);
        board->Volume()->setValue(5);
        // The pointer starts left of the board's centre, so U has a jump to make: it goes to
        // button 8 and sets the slider to 9.
        QCursor::setPos(0, 0);
        const BoutLook before = BoutLook::Now();
        DoKeyCommand(code, false);
        // The pointer jump (U), the volume keys and the remote window (F7) act on the board's
        // controls and the window only.
        const bool acted = !Effects(before).empty() || engine::BoutView().PeriodOption != 0 ||
                           board->Selector()->value() != 5 || board->Volume()->value() != 5 ||
                           std::exchange(BoardFocus().Flags.RemoteSettingsOpen, false);
        if (!acted) continue;
        ++acting;
        // A single code is looked up as a sequence of length one. Any other result would mean that
        // pressing this key runs a different command, or none, once the table is loaded.
        EXPECT_EQ(LookUpKeyCode(std::vector<std::int16_t>{static_cast<std::int16_t>(code)}, 1), code) << code;
    }
    // A floor on the count, so the test cannot pass merely because hardly any code acted and the
    // lookup was skipped.
    EXPECT_GE(acting, 45);
}

// The first Enter finds no marker and leaves both the clock and the slider alone. With marker 6,
// the partner of slider value 7, the second one starts the clock and returns the slider to its
// resting 4.
TEST_F(DispatchTest, EnterActsOnlyWithAVisibleSelection) {
    board->Selector()->setValue(7);
    DoKeyCommand(13, false);
    EXPECT_TRUE(engine::Clock().ClockHalted);
    EXPECT_EQ(board->Selector()->value(), 7);
    board->Marker(6)->show();
    DoKeyCommand(13, false);
    EXPECT_FALSE(engine::Clock().ClockHalted);
    EXPECT_EQ(board->Selector()->value(), 4);
}

// The centre column belongs to the right half: at centre - 1 the pointer goes to button 8, at
// centre already to button 0. These are the buttons that the right and left arrow keys mark when
// they add a point.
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

TEST_F(DispatchTest, VolumeStepsEverySoundAndStopsAtTheEnds) {
    // The loop below checks slots 0 to 11, which covers every sound only as long as there are
    // twelve.
    ASSERT_EQ(engine::StartUpFiles().SoundCount, 12);
    struct Case {
        int start, code, level;
    } cases[] = {{5, 175, 6}, {5, 174, 4}, {10, 175, 10}, {0, 174, 0}};
    for (const auto& c : cases) {
        board->Volume()->setValue(c.start);
        // Cleared after the slider was placed, so the levels read back are not left over from an
        // earlier case or from placing it.
        player.volume.clear();
        DoKeyCommand(c.code, false);
        for (int slot = 0; slot < 12; ++slot)
            EXPECT_EQ(player.volume[PlayerSound(slot)], engine::VolumeLevelToMillibels(c.level)) << slot;
        EXPECT_EQ(board->Volume()->value(), c.level);
    }
}

// E steps the number of periods, in a DE the DE format.
TEST_F(DispatchTest, ECyclesThePeriods) {
    // From two periods the first E keeps the count and changes the format to Youth10; the second
    // goes on to three periods. Two formats share the count of 2, so the count alone does not tell
    // where the cycle stands.
    Competition().CompetitionMode = CompetitionMode::DirectElimination;
    settings.SetFormat({FormatKind::DirectElimination, DeFormat::TwoPeriods});
    engine::Clock().PeriodCount = 2;
    DoKeyCommand(69, false);
    EXPECT_EQ(settings.Format().De, DeFormat::Youth10);
    DoKeyCommand(69, false);
    EXPECT_EQ(engine::Clock().PeriodCount, 3);
    EXPECT_EQ(engine::BoutView().PeriodOption, 3);
}

TEST_F(DispatchTest, PeriodKeysByCompetitionMode) {
    struct Case {
        CompetitionMode mode;
        int code;
        int periods;  // 0: the key does nothing in that mode
    } cases[] = {
        {CompetitionMode::SingleBout, 49, 1},
        {CompetitionMode::Pool, 49, 1},
        {CompetitionMode::DirectElimination, 49, 0},
        {CompetitionMode::SingleBout, 50, 2},
        {CompetitionMode::Pool, 50, 0},
        {CompetitionMode::DirectElimination, 51, 3},
        {CompetitionMode::Pool, 51, 0},
        {CompetitionMode::Team, 51, 0},
    };
    for (const auto& c : cases) {
        Competition().CompetitionMode = c.mode;
        engine::Clock().PeriodCount = 0;
        // Set beforehand so that the two outcomes differ: a key that chooses a period count clears
        // BoutOver, one that does nothing in this mode leaves it set.
        engine::Clock().BoutOver = true;
        engine::BoutView().PeriodOption = 0;
        DoKeyCommand(c.code, false);
        EXPECT_EQ(engine::BoutView().PeriodOption, c.periods)
            << "mode " << static_cast<int>(c.mode) << " key " << c.code;
        EXPECT_EQ(engine::Clock().PeriodCount, c.periods) << "mode " << static_cast<int>(c.mode) << " key " << c.code;
        EXPECT_EQ(engine::Clock().BoutOver, c.periods == 0) << "mode " << static_cast<int>(c.mode) << " key " << c.code;
    }
}

// The keys 1, 2 and 3 choose as many periods where the mode's answer lets them, whichever mode is
// on the strip.
TEST_F(DispatchTest, PeriodKeysAreTheModesAnswerNotTheMode) {
    // All modes are run against an answer made up by the test, so a dispatcher that looked at the
    // mode itself would fail: Team, which refuses key 3 in the test above, must accept it when the
    // rules do.
    for (CompetitionMode mode : {CompetitionMode::SingleBout, CompetitionMode::Pool, CompetitionMode::DirectElimination,
                                 CompetitionMode::Team}) {
        for (int periods = 1; periods <= 3; ++periods) {
            for (bool chosen : {false, true}) {
                SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(mode) << " key " << periods
                                                << (chosen ? " chooses" : " does nothing"));
                ClockRules rules{.ChoosingOnePeriod = OnePeriodChoice::OnePeriod};
                // The array counts from 0, so key 1 is entry 0 and key 3 is entry 2. Only the
                // entry of the key being pressed is set.
                rules.PeriodKeys[periods - 1] = chosen;
                // The rules are captured by copy, because the function is kept in the fake sheets
                // after this round's local variable is gone.
                sheets.boutFormat = [rules](const FormatOptions&, int) {
                    return BoutFormat{BoutType::SingleBout, false, rules};
                };
                Competition().CompetitionMode = mode;
                engine::Clock().PeriodCount = 0;
                engine::BoutView().PeriodOption = 0;
                // The digit keys have codes 49 to 51, so 48 + 3 = 51 is the key 3.
                DoKeyCommand(48 + periods, false);
                EXPECT_EQ(engine::BoutView().PeriodOption, chosen ? periods : 0);
                EXPECT_EQ(engine::Clock().PeriodCount, chosen ? periods : 0);
            }
        }
    }
}

// The first press only brings the count from 1 to 2 and keeps the format. With two periods already
// chosen, the second press switches to Youth10 while the count stays 2, and key 3 then leaves both
// for three periods.
TEST_F(DispatchTest, TwoAgainSwitchesBetweenTwoPeriodsAndYouthTen) {
    Competition().CompetitionMode = CompetitionMode::DirectElimination;
    settings.SetFormat({FormatKind::DirectElimination, DeFormat::TwoPeriods});
    engine::Clock().PeriodCount = 1;
    DoKeyCommand(50, false);
    EXPECT_EQ(settings.Format().De, DeFormat::TwoPeriods);
    DoKeyCommand(50, false);
    EXPECT_EQ(settings.Format().De, DeFormat::Youth10);
    EXPECT_EQ(engine::Clock().PeriodCount, 2);
    DoKeyCommand(51, false);
    EXPECT_EQ(settings.Format().De, DeFormat::ThreePeriods);
    EXPECT_EQ(engine::Clock().PeriodCount, 3);
}

// J steps the period from 2 to 3 while the clock is halted; the same key with the clock running
// must leave it at 3.
TEST_F(DispatchTest, JStepsThePeriodOnlyWhileHalted) {
    engine::BoutView().PeriodOption = 3;
    engine::Clock().PeriodCount = 3;
    engine::Clock().CurrentPeriod = 2;
    DoKeyCommand(74, false);
    EXPECT_EQ(engine::Clock().CurrentPeriod, 3);
    engine::Clock().ClockHalted = false;
    DoKeyCommand(74, false);
    EXPECT_EQ(engine::Clock().CurrentPeriod, 3);
}

TEST_F(DispatchTest, IAndOStepThePCardLevels) {
    std::vector<int> left, right;
    // Six presses go once round the five levels 0 to 4: after 4 comes 0, and the sixth press gives
    // 1 again.
    for (int i = 0; i < 6; ++i) {
        DoKeyCommand(73, false);
        left.push_back(engine::Bout().PCardLeft);
    }
    DoKeyCommand(79, false);
    right.push_back(engine::Bout().PCardRight);
    EXPECT_EQ(left, std::vector<int>({1, 2, 3, 4, 0, 1}));
    EXPECT_EQ(right, std::vector<int>({1}));
    // Six steps on the left and one on the right make seven messages, so the step from 4 back to 0
    // is announced too.
    EXPECT_EQ(kaq::test::CountOf(sent, "NetRemote 8 255"), 7) << "the remotes see every step";
    engine::Clock().ClockHalted = false;
    DoKeyCommand(73, false);
    EXPECT_EQ(engine::Bout().PCardLeft, 1);
}

// The checks come in a fixed order: no fencers gives the message even with the flasher on, then
// the flasher moves to the next bout, and only without it does the format pick a sheet. A DE sheet
// opens at the size of the table, so 12 fencers in a table of 16 give 16, and size 0 opens
// nothing.
TEST_F(DispatchTest, BNextBoutOrScoreSheet) {
    struct Case {
        int fencers;
        bool flasher;
        FormatKind kind;
        int deSize;
        const char* expected;
    } cases[] = {
        {0, true, FormatKind::Pool, 0, "message No Fencers: You must enter some competitors first."},
        {5, true, FormatKind::Pool, 0, "score 0-0|time 3:00|StopAutoEndTimer|HidePriorityWindow"},
        {5, false, FormatKind::Pool, 0, "Sheets.ShowPoolSheet"},
        {12, false, FormatKind::DirectElimination, 16, "Sheets.ShowDESheet 16"},
        {6, false, FormatKind::DirectElimination, 8, "Sheets.ShowDESheet 8"},
        {6, false, FormatKind::DirectElimination, 0, ""},  // no table set up yet
        {6, false, FormatKind::Team, 0, "Sheets.ShowTeamSheet"},
    };
    for (const auto& c : cases) {
        FreshBout(true, true);
        Competition().FencerCount = c.fencers;
        engine::Bout().NextFlasherOn = c.flasher;
        settings.SetFormat({c.kind});
        sheets.deTableSize = c.deSize;
        // An arrow key code left in the buffer shows whether the command threw away waiting keys.
        // It must be gone after the message box and still there otherwise.
        KeyPoll().KeyBuffer[0] = 37;
        const BoutLook before = BoutLook::Now();
        DoKeyCommand(66, false);
        // The message box took the input while it waited; its hand-back is not due yet.
        kaq::test::CallLog effects = Both(BoutLook::Now().ChangesSince(before), calls);
        // Taken out so that the expected strings hold just the effect that tells the cases apart.
        std::erase(effects, "board inactive");
        EXPECT_EQ(Joined(effects), c.expected) << c.fencers;
        // The keys collected while "No Fencers" was up are made void.
        EXPECT_EQ(KeyPoll().KeyBuffer[0], c.fencers < 1 ? 0 : 37);
    }
}

// F2: halted, the rest minute; running late in a period, the period ends and the break starts.
TEST_F(DispatchTest, F2RestBreak) {
    // The fixture starts with the clock halted, so this first press takes the plain path: the
    // break window opens and no period is ended.
    DoKeyCommand(113, false);
    EXPECT_EQ(calls, kaq::test::CallLog({"ShowBreak Rest"}));
    EXPECT_FALSE(BoardFocus().BoardActive);
    EXPECT_TRUE(engine::Clock().RestFromZero);

    struct Case {
        std::int64_t left;
        int period, periods;
        bool acts;
    } cases[] = {{14999, 1, 3, true}, {15000, 1, 3, false}, {5000, 3, 3, false}, {5000, 1, 1, false}};
    // Running, the key acts only below 15 seconds, so 14999 ms passes and 15000 does not, and only
    // if another period follows: 3 of 3 and 1 of 1 are refused even at 5 seconds.
    for (const auto& c : cases) {
        calls.clear();
        player.calls.clear();
        // The snapshot outlives a reset of the shared state, so it is forgotten for each case;
        // otherwise one taken earlier would count for a case that must not take any.
        kaq::test::ForgetSnapshot();
        input::ResetAll();
        engine::Clock().ClockHalted = false;
        engine::Clock().TimeLeftMs = c.left;
        engine::Clock().CurrentPeriod = c.period;
        engine::Clock().PeriodCount = c.periods;
        const BoutLook before = BoutLook::Now();
        DoKeyCommand(113, false);
        const std::string effects = Joined(Both(BoutLook::Now().ChangesSince(before), calls));
        if (!c.acts) {
            EXPECT_TRUE(effects.empty()) << c.left << " " << c.period << "/" << c.periods;
            EXPECT_FALSE(kaq::test::SnapshotTaken());
            continue;
        }
        // Halted, the next period set up at full time, the time-up sound, the break window, and
        // the bout kept in the crash-recovery snapshot.
        EXPECT_EQ(effects, "clock halted|time 3:00|period 2|board inactive|ShowBreak Rest");
        // The play log was emptied at the start of the case, so one entry means the sound came
        // from this press and was not doubled.
        EXPECT_EQ(Plays(engine::kTimeExpiredSound), 1);
        EXPECT_TRUE(kaq::test::SnapshotTaken());
        // The board's period dots show the second period under way.
        EXPECT_EQ(board->Shape("shpP2Dot")->FillColour(), board::kCyan);
        EXPECT_EQ(engine::Clock().CurrentPeriod, 2);
        EXPECT_TRUE(engine::Clock().RestFromZero);
        EXPECT_TRUE(engine::Clock().HalfTimeBreakDone);
    }
}

// Minus takes the P-clock back to the fencing time of the halt before the last, equals starts
// it from zero again.
TEST_F(DispatchTest, MinusAndEqualsRevertAndRestartThePClock) {
    // The limit of 60000 ms appears in seconds in the second notice, which ends in 60.
    engine::Parameters().PCardMs = 60000;
    engine::Clock().TimeLeftMs = engine::Clock().TimeLeftAtStartMs = 100000;
    engine::Clock().PClockMarkMs = 100000;
    kaq::test::SetHalts({{180000, 180000}, {150000, 170000}, {120000, 120000}});
    DoKeyCommand(189, false);
    // The mark equalled the time left, so no P-clock time had passed before the key; the 20000 ms
    // come from the halt history set above.
    EXPECT_EQ(engine::Clock().PClockElapsedMs, 20000);
    EXPECT_EQ(BoutLook::ToastText(), "P-Card clock reverted to previous value");
    DoKeyCommand(187, false);
    EXPECT_EQ(engine::Clock().PClockElapsedMs, 0);
    // The first notice is not up yet: the second joins it.
    EXPECT_EQ(BoutLook::ToastText(), "P-Card clock reverted to previous value\n\nP-Card clock reset to 60");
    EXPECT_EQ(sent, kaq::test::CallLog({"NetRemote 4 255", "NetRemote 8 255"}));
}

// Both conditions are needed: with the button enabled but the clock running nothing opens. Once it
// opens, SheetOpen is set and the board gives up control, so its keys do not act behind the key
// pad.
TEST_F(DispatchTest, KOpensTheKeyPadOnlyWhenItsButtonIsEnabled) {
    link.keyPadButtonEnabled = true;
    engine::Clock().ClockHalted = false;
    DoKeyCommand(75, false);
    EXPECT_TRUE(calls.empty());
    engine::Clock().ClockHalted = true;
    DoKeyCommand(75, false);
    EXPECT_EQ(calls, kaq::test::CallLog({"ShowKeyPad"}));
    EXPECT_TRUE(BoardFocus().Flags.SheetOpen);
    EXPECT_FALSE(BoardFocus().BoardActive);
}

// One press does two things: it flips the permission, here from off to on, and opens the window.
// The check box and the shared flag are tested separately because they must agree after the flip.
TEST_F(DispatchTest, F7FlipsTheNetworkRemotePermissionAndShowsTheRemoteWindow) {
    NetRemote().NetRemoteOn = false;
    DoKeyCommand(118, false);
    RemoteWindow* window = RemoteSettingsWindow();
    EXPECT_TRUE(window->findChild<QCheckBox*>("chkNetRemote")->isChecked());
    EXPECT_TRUE(NetRemote().NetRemoteOn);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(BoardFocus().Flags.RemoteSettingsOpen);
    EXPECT_FALSE(BoardFocus().BoardActive);
}

}  // namespace
}  // namespace kaq::input::test
