/*
 * Supplies the table of callables through which input code reaches the engine, the board and the
 * core windows. Hooks() builds the one shared table from MakeDefaults on first use and hands out a
 * reference, so an entry assigned there takes effect for whoever calls it next. ResetInputHooks
 * puts the defaults back over whatever was assigned.
 */
#include "input/input_hooks.h"

#include <QAbstractButton>
#include <QWidget>

#include "board/board_procedures.h"
#include "core/about.h"
#include "core/common_services.h"
#include "core/message_box.h"
#include "core/services.h"
#include "core/shutdown.h"
#include "engine/bout_actions.h"
#include "engine/bout_clock.h"
#include "engine/bout_hooks.h"
#include "engine/bout_reset.h"
#include "engine/bout_view.h"
#include "engine/clock_steps.h"
#include "engine/non_combativity.h"
#include "engine/time_dialogs.h"
#include "engine/priority_draw.h"
#include "engine/scoring_outputs.h"
#include "engine/sounds.h"

namespace kaq::input {
namespace {

// The lambdas capture nothing, so building the table touches no engine or board state; that
// happens only when an entry is called.
InputHooks MakeDefaults() {
    InputHooks h;
    h.AddTouchLeft = [] { engine::AddTouchLeft(); };
    h.AddTouchRight = [] { engine::AddTouchRight(); };
    h.RemoveTouchLeft = [] { engine::RemoveTouchLeft(); };
    h.RemoveTouchRight = [] { engine::RemoveTouchRight(); };
    h.NextCardLeft = [] { engine::NextCardLeft(); };
    h.NextCardRight = [] { engine::NextCardRight(); };
    h.StartStopClock = [] { engine::StartStopClock(); };
    h.ToggleMute = [] { engine::ToggleMute(); };
    h.NextWeapon = [] { engine::NextWeapon(); };
    h.SetPeriods = [] { engine::SetPeriods(); };
    h.ToggleNonCombativity = [] { engine::ToggleNonCombativity(); };
    h.ResetBout = [] { engine::ResetBout(); };
    h.RunPriority = [] { engine::RunPriority(); };
    h.StepMinutes = [] { engine::StepMinutes(); };
    h.StepSeconds = [] { engine::StepSeconds(); };
    h.AddTenSeconds = [] { engine::AddTenSeconds(); };
    h.ResetClock = [] { engine::ResetClock(); };
    h.ShowRestPeriod = [] { engine::ShowRestPeriod(); };
    h.UpdateClock = [] { engine::UpdateClock(); };
    h.SetVolume = [](int slot, int level) { engine::SetVolume(slot, level); };
    h.PlaySound = [](int slot) { engine::Outputs().PlaySound(slot); };
    h.SoundCount = [] { return 12; };
    h.ShowPCardIndicators = [] { board::ShowPCardIndicators(); };
    // BoutHooksRef() is asked at each call, not while the table is built, so the redraw in force
    // at that moment is used.
    h.ShowShotClock = [] { engine::BoutHooksRef().ShowShotClock(); };

    h.FlipSides = [] { board::FlipSides(); };
    h.SelectPeriodOption = [](int number) {
        // The number is stored even when there is no board or no button of that name; 2 looks for
        // optPeriods2. The redraw comes last, once number and button are both set.
        engine::BoutView().PeriodOption = number;
        if (QWidget* board = Registered().ScoreboardForm()) {
            if (auto* option = board->findChild<QAbstractButton*>(QString("optPeriods%1").arg(number)))
                option->setChecked(true);
        }
        engine::BoutHooksRef().ShowPeriodOptions();
    };

    h.ShowTaskbar = [](bool show) { kaq::ShowTaskbar(show); };
    h.ShowConfirm = [](int mode) { kaq::ShowConfirm(mode); };
    h.ToggleDiagnostics = [] { kaq::ToggleDiagnostics(); };
    h.ShowToast = [](const QString& text, const QString& caption) { kaq::ShowToast(text, true, 0, caption); };
    h.ShowAutoOkMessage = [](const QString& text, const QString& title) {
        kaq::ShowMessage(text, "", " ", title, true);
    };

    h.ShowTimeLeft = &engine::OpenTimeEditor;
    h.Show5Mins = &engine::OpenFiveMinuteBreak;
    h.Show10Mins = &engine::OpenTenMinuteBreak;

    return h;
}

}  // namespace

InputHooks& Hooks() {
    static InputHooks hooks = MakeDefaults();
    return hooks;
}

// Assigns into the existing table, so references obtained from Hooks() stay valid. It must not be
// called from inside an entry, whose callable would be replaced while it still runs.
void ResetInputHooks() { Hooks() = MakeDefaults(); }

}  // namespace kaq::input
