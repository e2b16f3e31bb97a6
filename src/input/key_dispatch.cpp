#include "input/key_dispatch.h"

#include <QAbstractButton>
#include <QCursor>
#include <QSlider>
#include <QWidget>
#include <algorithm>
#include <functional>

#include "core/competition_sheets.h"
#include "core/kaq_state.h"
#include "core/services.h"
#include "core/settings_windows.h"
#include "core/shutdown.h"
#include "core/tournament_link.h"
#include "engine/bout_clock.h"
#include "engine/bout_hooks.h"
#include "engine/bout_view.h"
#include "engine/sounds.h"
#include "engine/time_defaults.h"
#include "input/board_controls.h"
#include "input/input_hooks.h"
#include "input/key_poll.h"
#include "input/remote_window.h"

namespace kaq::input {
namespace {

constexpr std::int64_t kPClockWarningMs = 15000;
constexpr std::int64_t kRestBreakWindowMs = 15000;
constexpr int kMaxPCardLevel = 4;

bool Halted() { return Clock().ClockHalted; }
bool ConfigSet(const char* name) { return engine::BoutHooksRef().ConfigOptionSet(name); }
void SelectConfig(const char* name) { engine::BoutHooksRef().SelectConfigOption(name); }

void SetCommandSlider(int value) {
    if (QSlider* slider = CommandSlider()) slider->setValue(value);
}

void SetPeriod2Caption(const QString& caption) {
    if (QWidget* board = BoardWindow())
        if (auto* option = board->findChild<QAbstractButton*>("optPeriods2")) option->setText(caption);
}

// U: the pointer jumps to the outer "+" button on the other half of the board.
void PointerJump() {
    QWidget* board = BoardWindow();
    if (!board) return;
    const int centre = board->mapToGlobal(QPoint(0, 0)).x() + board->width() / 2;
    if (QCursor::pos().x() < centre) {
        PointerToCommand(8);
        SetCommandSlider(9);
    } else {
        PointerToCommand(0);
        SetCommandSlider(1);
    }
    Registered().FocusCommandSlider();
}

void StepVolume(int step) {
    QSlider* slider = VolumeSlider();
    const int current = slider ? slider->value() : engine::SoundModule().DefaultVolumeLevel;
    const int level = std::clamp(current + step, 0, 10);
    const int count = Hooks().SoundCount();
    for (int i = 0; i < count; ++i) Hooks().SetVolume(i, level);
    if (slider) slider->setValue(level);
}

void CyclePeriods() {
    auto& clock = Clock();
    auto& hooks = Hooks();
    if (!(ConfigSet("opt2Periods") && ConfigSet("optDE"))) clock.PeriodCount += 1;
    if (clock.PeriodCount > 3) clock.PeriodCount = 1;
    switch (clock.PeriodCount) {
        case 1:
            hooks.SelectPeriodOption(1);
            if (Competition().CompetitionMode == 2) SelectConfig("optBest2of3");
            break;
        case 2:
            SelectConfig(ConfigSet("opt2Periods") ? "optY10" : "opt2Periods");
            hooks.SelectPeriodOption(2);
            break;
        case 3:
            hooks.SelectPeriodOption(3);
            break;
        default:
            break;
    }
    hooks.SetPeriods();
}

void TwoPeriods() {
    // Pressing 2 again switches between "2 Periods" and "Y10 2 Periods".
    if (Clock().PeriodCount == 2) SelectConfig(ConfigSet("optY10") ? "opt2Periods" : "optY10");
    Clock().PeriodCount = 2;
    SetPeriod2Caption(ConfigSet("optY10") ? "Y" : "2");
    Hooks().SelectPeriodOption(2);
    Hooks().SetPeriods();
}

void NextBoutOrSheet() {
    auto& hooks = Hooks();
    if (Competition().FencerCount < 1) {
        hooks.ShowAutoOkMessage(kNoFencersText, kNoFencersTitle);
        // Keys collected while the message was up must not act: their combination matches nothing.
        KeyPoll().KeyBuffer[0] = 0;
        return;
    }
    if (Bout().NextFlasherOn) {
        hooks.ResetBout();
        return;
    }
    if (ConfigSet("optPool")) Sheets().ShowPoolSheet();
    if (ConfigSet("optDE")) {
        const int size = Sheets().DETableSize();
        if (size == 8 || size == 16) Sheets().ShowDESheet(size);
    }
    if (ConfigSet("optTeam")) Sheets().ShowTeamSheet();
}

void RestBreak() {
    auto& clock = Clock();
    auto& hooks = Hooks();
    if (clock.ClockHalted) {
        BoardFocus().BoardActive = false;
        clock.RestFromZero = true;
        hooks.ShowRestPeriod();
        return;
    }
    // While running: ends the period early when less than 15 s remain and starts the break.
    if (clock.TimeLeftMs >= kRestBreakWindowMs || clock.PeriodCount <= 1 || clock.CurrentPeriod == clock.PeriodCount)
        return;
    hooks.StartStopClock();
    clock.CurrentPeriod = std::min(clock.CurrentPeriod + 1, clock.PeriodCount);
    Registered().UpdatePeriodDisplay();
    hooks.PlaySound(engine::kTimeExpiredSound);
    hooks.ResetClock();
    clock.RestFromZero = true;
    clock.HalfTimeBreakDone = true;
    hooks.ShowRestPeriod();
    Registered().SnapshotBoutStatus();
}

void ResetPClockDisplay() {
    engine::ApplyPClockBand(0);
    Clock().PClockState = 0;
}

void SendClockMessages() {
    Registered().SendNetRemote(4, 255);
    Registered().SendNetRemote(8, 255);
}

// Minus: the P-clock gets back the elapsed time it had at the halt before the latest one.
void RevertPClock() {
    auto& clock = Clock();
    auto& hooks = Hooks();
    const int n = clock.HaltHistory[0][0];
    // With fewer than two halts there is no earlier halt to go back to.
    if (n < 2) return;
    const auto& earlier = clock.HaltHistory[n - 1];
    clock.PClockMarkMs = clock.TimeLeftMs + (std::int64_t(earlier[1]) - earlier[0]);
    hooks.ShowToast("P-Card clock reverted to previous value", "P-Card Shot Clock Reverted");
    hooks.UpdateClock();
    const std::int64_t remaining = engine::Parameters().PCardMs - clock.PClockElapsedMs;
    auto& view = engine::BoutView();
    view.ShotClockText = engine::ShotClockTenthsText(remaining);
    hooks.ShowShotClock();
    if (remaining > kPClockWarningMs) {
        if (clock.PClockState == 0) return;
        ResetPClockDisplay();
    } else if (remaining >= 1) {
        if (!view.NonCombatEnabled || clock.PClockState == 1) return;
        engine::ApplyPClockBand(1);
        clock.PClockState = 1;
    } else {
        if (engine::TimeDefaults().PCardAutoHalt) {
            // Only ever a halt: a toggle would start a clock that is already halted.
            if (!clock.ClockHalted) hooks.StartStopClock();
            hooks.PlaySound(engine::kTimeExpiredSound);
            hooks.ToggleNonCombativity();
        }
        if (!view.NonCombatEnabled || clock.PClockState == 2) return;
        engine::ApplyPClockBand(2);
        clock.PClockState = 2;
    }
    SendClockMessages();
}

// Equals: the P-clock starts again from zero.
void ResetPClock() {
    auto& clock = Clock();
    Hooks().ShowToast("P-Card clock reset to " + QString::number(engine::Parameters().PCardMs / 1000),
                      "P-Card Shot Clock Reset");
    clock.PClockMarkMs = clock.TimeLeftMs;
    Hooks().UpdateClock();
    ResetPClockDisplay();
    SendClockMessages();
}

void StepPCard(int& level) {
    level = level + 1 > kMaxPCardLevel ? 0 : level + 1;
    Hooks().ShowPCardIndicators();
}

// The commands that move the board's command selection: the old one is cleared, the button of
// the command is marked (before or after the action, as the operator sees it).
void Selected(const std::function<void()>& action, int mark, bool markFirst) {
    ClearSelection();
    if (markFirst) MarkButton(mark);
    action();
    if (!markFirst) MarkButton(mark);
}

}  // namespace

void DoKeyCommand(int code, bool minusPrefix) {
    auto& hooks = Hooks();
    auto& clock = Clock();
    if (minusPrefix) {
        if (code == 37) Selected(hooks.RemoveTouchLeft, 1, false);
        if (code == 39) Selected(hooks.RemoveTouchRight, 7, false);
        return;
    }
    const int mode = Competition().CompetitionMode;
    switch (code) {
        case 81: Selected(hooks.ToggleMute, 5, false); break;
        case 13:
            if (!BoardFocus().BoardActive) break;
            for (int i = 0; i <= 8; ++i) {
                if (!HighlightShown(i)) continue;
                SetCommandSlider(4);
                if (BoardFocus().BoardActive) hooks.StartStopClock();
                break;
            }
            break;
        case 85:
            if (BoardFocus().BoardActive) PointerJump();
            break;
        case 37: Selected(hooks.AddTouchLeft, 0, true); break;
        case 39: Selected(hooks.AddTouchRight, 8, true); break;
        case 36:
        case 116: hooks.ShowTaskbar(!MainModule().TaskbarShown); break;
        case 35:
            if (Halted()) hooks.ToggleNonCombativity();
            break;
        case 87:
            if (Halted()) hooks.NextWeapon();
            break;
        case 188: Selected(hooks.NextCardLeft, 2, false); break;
        case 190: Selected(hooks.NextCardRight, 6, false); break;
        case 175: StepVolume(+1); break;
        case 174: StepVolume(-1); break;
        case 219: Settings().CallTech(); break;
        case 221: Settings().CallMed(); break;
        case 69: CyclePeriods(); break;
        case 49:
            if (mode == 0 || mode == 1) {
                hooks.SelectPeriodOption(1);
                hooks.SetPeriods();
            }
            break;
        case 50:
            if (mode == 0 || mode == 2) TwoPeriods();
            break;
        case 51:
            if (mode == 0 || mode == 2) {
                hooks.SelectPeriodOption(3);
                SetPeriod2Caption("2");
                hooks.SetPeriods();
            }
            break;
        case 53:
        case 70: hooks.FlipSides(); break;
        case 71:
        case 78:
            if (Halted()) Selected(hooks.ResetBout, 4, true);
            break;
        case 67:
            if (Halted()) Settings().ShowConfig();
            break;
        case 80:
            if (Halted()) hooks.RunPriority();
            break;
        case 74:
            if (Halted()) {
                clock.CurrentPeriod += 1;
                if (clock.CurrentPeriod > clock.PeriodCount) clock.CurrentPeriod = 1;
                hooks.SetPeriods();
            }
            break;
        case 65:
            if (Halted()) hooks.ShowTimeLeft();
            break;
        case 66:
            if (Halted()) NextBoutOrSheet();
            break;
        case 77: hooks.StepMinutes(); break;
        case 83: hooks.StepSeconds(); break;
        case 68: hooks.AddTenSeconds(); break;
        case 76: break;  // skipping a bout by key works only while a sheet has the input
        case 84:
            if (Halted()) hooks.ResetClock();
            break;
        case 88: hooks.ShowConfirm(0); break;
        case 113: RestBreak(); break;
        case 114:
            if (Halted()) {
                BoardFocus().BoardActive = false;
                hooks.Show5Mins();
            }
            break;
        case 117:
            if (Halted()) hooks.ShowConfirm(2);
            break;
        case 118:
            if (Halted()) ToggleNetRemoteAndShow();
            break;
        case 189: RevertPClock(); break;
        case 187: ResetPClock(); break;
        case 121:
            if (Halted()) {
                BoardFocus().BoardActive = false;
                hooks.Show10Mins();
            }
            break;
        case 122: Selected(hooks.RemoveTouchLeft, 1, false); break;
        case 123: Selected(hooks.RemoveTouchRight, 7, false); break;
        case 86: hooks.ToggleDiagnostics(); break;
        case 73:
            if (Halted()) StepPCard(Bout().PCardLeft);
            break;
        case 79:
            if (Halted()) StepPCard(Bout().PCardRight);
            break;
        case 75:
            if (Halted() && Link().KeyPadButtonEnabled()) {
                BoardFocus().flags.SheetOpen = true;
                BoardFocus().BoardActive = false;
                Link().ShowKeyPad();
            }
            break;
        default: break;
    }
}

}  // namespace kaq::input
