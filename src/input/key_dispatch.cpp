/*
 * Carries out one operator command per call: DoKeyCommand switches on a virtual-key code and calls
 * the engine, a window or one of the local helpers. Many codes act only under a condition, such as
 * a halted clock or an active board, and otherwise do nothing. The touch, card, mute and
 * bout-reset commands go through Selected, which moves the board's selection along with the
 * action.
 */
#include "input/key_dispatch.h"

#include <QCursor>
#include <QSlider>
#include <QWidget>
#include <algorithm>
#include <functional>

#include "board/board_procedures.h"
#include "board/scoreboard.h"
#include "core/about.h"
#include "core/common_services.h"
#include "core/competition_sheets.h"
#include "core/diagnostics.h"
#include "core/kaq_state.h"
#include "core/message_box.h"
#include "core/settings_windows.h"
#include "core/shutdown.h"
#include "core/tournament_link.h"
#include "engine/bout_actions.h"
#include "engine/bout_clock.h"
#include "engine/bout_data.h"
#include "engine/bout_reset.h"
#include "engine/clock_rules.h"
#include "engine/clock_steps.h"
#include "engine/non_combativity.h"
#include "engine/p_clock.h"
#include "engine/priority_draw.h"
#include "engine/sounds.h"
#include "engine/start_up.h"
#include "engine/status_files.h"
#include "engine/time_defaults.h"
#include "engine/time_dialogs.h"
#include "input/board_controls.h"
#include "input/key_poll.h"
#include "input/remote_devices.h"
#include "input/remote_window.h"

namespace kaq::input {
namespace {

// Read afresh for each command, so a key refused while the clock runs works as soon as it is
// halted.
bool Halted() {
    return engine::Clock().ClockHalted;
}

void SetCommandSlider(int value) {
    if (QSlider* slider = CommandSlider()) slider->setValue(value);
}

// U: the pointer jumps to the outer "+" button on the other half of the board.
void PointerJump() {
    QWidget* board = BoardWindow();
    if (!board) return;
    // In screen coordinates, like the cursor position. A board 800 wide with its left edge at 100
    // has its centre at 500: a pointer at 300 goes to command 8, one at exactly 500 counts as the
    // right half and goes to command 0. In both branches the slider value is the command number
    // plus one.
    const int centre = board->mapToGlobal(QPoint(0, 0)).x() + board->width() / 2;
    if (QCursor::pos().x() < centre) {
        PointerToCommand(8);
        SetCommandSlider(9);
    } else {
        PointerToCommand(0);
        SetCommandSlider(1);
    }
    if (board::Scoreboard* b = board::CurrentBoard()) b->FocusCommandSelector();
}

void StepVolume(int step) {
    QSlider* slider = VolumeSlider();
    // The slider holds the working level; the default level stands in when there is no slider.
    const int current = slider ? slider->value() : engine::SoundModule().DefaultVolumeLevel;
    // The ends hold: a step up from 9 gives 10, and another step stays at 10.
    const int level = std::clamp(current + step, 0, 10);
    const int count = engine::StartUpFiles().SoundCount;
    // Every slot gets the same level, so volumes set separately for single slots are evened out by
    // one step.
    for (int i = 0; i < count; ++i) engine::SetVolume(i, level);
    if (slider) slider->setValue(level);
}

void NextBoutOrSheet() {
    if (Competition().FencerCount < 1) {
        // Answers itself after 5 s; the loop keeps polling meanwhile.
        ShowMessage(kNoFencersText, "", " ", kNoFencersTitle, true);
        // Keys collected while the message was up must not act: their combination matches nothing.
        KeyPoll().KeyBuffer[0] = 0;
        return;
    }
    // While this flag is on, the key resets the bout and returns, so the competition sheet opens
    // only with the flag off.
    if (engine::Bout().NextFlasherOn) {
        engine::ResetBout();
        return;
    }
    Sheets().ShowSheet(ModeOf(Settings().Format().Kind));
}

// The keys 1, 2 and 3 choose as many periods where the mode's clock rules let them.
bool PeriodKeyChooses(int periods) {
    // Periods count from 1 and the table from 0, so key 2 reads entry 1. Callers must pass 1 to 3.
    return engine::ClockRulesInUse().PeriodKeys[periods - 1];
}

// The commands that move the board's command selection: the old one is cleared, the button of
// the command is marked (before or after the action, as the operator sees it).
void Selected(const std::function<void()>& action, int mark, bool markFirst) {
    ClearSelection();
    // Marked first, the button already shows while the action runs, and the action may still
    // change the marks. Marked afterwards, the button has the last word over whatever the action
    // did to the selection.
    if (markFirst) MarkButton(mark);
    action();
    if (!markFirst) MarkButton(mark);
}

}  // namespace

void DoKeyCommand(int code, bool minusPrefix) {
    if (minusPrefix) {
        if (code == 37) Selected(engine::RemoveTouchLeft, 1, false);
        if (code == 39) Selected(engine::RemoveTouchRight, 7, false);
        return;
    }
    switch (code) {
    case 81: Selected(engine::ToggleMute, 5, false); break;
    case 13:
        if (!BoardFocus().BoardActive) break;
        // One shown highlight among the nine is enough, and with none Enter does nothing. The
        // break after the call ends the search, so two highlights cannot call StartStopClock
        // twice.
        for (int i = 0; i <= 8; ++i) {
            if (!HighlightShown(i)) continue;
            SetCommandSlider(4);
            // Asked again because moving the slider runs whatever is connected to it, which may
            // have taken the input away from the board.
            if (BoardFocus().BoardActive) engine::StartStopClock();
            break;
        }
        break;
    case 85:
        if (BoardFocus().BoardActive) PointerJump();
        break;
    case 37: Selected(engine::AddTouchLeft, 0, true); break;
    case 39: Selected(engine::AddTouchRight, 8, true); break;
    case 36:
    // Passes the opposite of the present state, so the same key shows and hides the taskbar.
    case 116: ShowTaskbar(!MainModule().TaskbarShown); break;
    case 35:
        if (Halted()) engine::ToggleNonCombativity();
        break;
    case 87:
        if (Halted()) engine::NextWeapon();
        break;
    case 188: Selected(engine::NextCardLeft, 2, false); break;
    case 190: Selected(engine::NextCardRight, 6, false); break;
    case 175: StepVolume(+1); break;
    case 174: StepVolume(-1); break;
    case 219: Settings().CallTech(); break;
    case 221: Settings().CallMed(); break;
    case 69: engine::CyclePeriods(); break;
    case 49:
        // The digit keys 1 to 3 have the codes 49 to 51; a choice the rules refuse is dropped
        // without a message.
        if (PeriodKeyChooses(1)) engine::ChooseOnePeriod();
        break;
    case 50:
        if (PeriodKeyChooses(2)) engine::ChooseTwoPeriods();
        break;
    case 51:
        if (PeriodKeyChooses(3)) engine::ChooseThreePeriods();
        break;
    case 53:
    case 70: engine::FlipSides(); break;
    case 71:
    case 78:
        // Marked before the reset, unlike the card and mute commands, so the button shows while
        // the reset runs.
        if (Halted()) Selected(engine::ResetBout, 4, true);
        break;
    case 67:
        if (Halted()) Settings().ShowConfig();
        break;
    case 80:
        if (Halted()) engine::RunPriority();
        break;
    case 74:
        if (Halted()) engine::NextCurrentPeriod();
        break;
    case 65:
        if (Halted()) engine::OpenTimeEditor();
        break;
    case 66:
        if (Halted()) NextBoutOrSheet();
        break;
    // Minutes, seconds and the ten-second step are passed on even while the clock runs; this
    // switch holds back only the full clock reset, code 84, until it is halted.
    case 77: engine::StepMinutes(); break;
    case 83: engine::StepSeconds(); break;
    case 68: engine::AddTenSeconds(); break;
    case 76: break;  // skipping a bout by key works only while a sheet has the input
    case 84:
        if (Halted()) engine::ResetClock();
        break;
    case 88: ShowConfirm(0); break;
    case 113: engine::RestBreak(); break;
    case 114:
        if (Halted()) {
            // Cleared before the break window opens, so Enter and U, which test this flag, leave
            // the board alone meanwhile. Nothing in this dispatcher sets it again.
            BoardFocus().BoardActive = false;
            engine::OpenFiveMinuteBreak();
        }
        break;
    case 117:
        if (Halted()) ShowConfirm(2);
        break;
    case 118:
        if (Halted()) ToggleNetRemoteAndShow();
        break;
    case 189: engine::RevertPClockToPreviousElapsed(); break;
    case 187: engine::ResetPClock(); break;
    case 121:
        if (Halted()) {
            BoardFocus().BoardActive = false;
            engine::OpenTenMinuteBreak();
        }
        break;
    // F11 and F12 take a touch away without the prefix, with the same actions and marks as the
    // prefixed arrows 37 and 39.
    case 122: Selected(engine::RemoveTouchLeft, 1, false); break;
    case 123: Selected(engine::RemoveTouchRight, 7, false); break;
    case 86: ToggleDiagnostics(); break;
    case 73: engine::StepPCardLeft(); break;
    case 79: engine::StepPCardRight(); break;
    case 75:
        if (Halted() && Link().KeyPadButtonEnabled()) {
            // Both flags change before the key pad is shown, so code that runs during the call
            // already finds the board without the input.
            BoardFocus().Flags.SheetOpen = true;
            BoardFocus().BoardActive = false;
            Link().ShowKeyPad();
        }
        break;
    default: break;
    }
}

}  // namespace kaq::input
