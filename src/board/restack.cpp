/*
 * Settles which window lies on top and which one has the keys. The board goes to the front first
 * and each later step raises windows over it, so later groups lie above earlier ones. The flags in
 * BoardFocus() choose the groups, and Raise passes over a window that is missing or hidden.
 */
#include "board/board_procedures.h"
#include "board/scoreboard.h"
#include "board/window_focus.h"
#include "core/competition_sheets.h"
#include "core/hand_back.h"
#include "core/kaq_state.h"
#include "core/operator_input.h"

namespace kaq::board {
namespace {

QWidget* Window(const char* name) {
    return FindWindow(name);
}
bool Visible(QWidget* w) {
    return w && w->isVisible();
}

// Brings a visible window to the front and gives it (or its named control) the focus.
bool Raise(QWidget* w, const char* control = nullptr) {
    if (!Visible(w)) return false;
    BringToFront(w);
    QWidget* target = control ? w->findChild<QWidget*>(control) : w;
    GiveFocus(target ? target : w);
    return true;
}

void FocusNothing() {
    if (Scoreboard* b = CurrentBoard()) {
        GiveFocus(b);
        b->FocusCommandSelector();
    }
}

// The caller's flag is cleared even when no window of that name is found; with the flag already
// false the window is left alone.
void HideWindow(const char* name, bool& flag) {
    if (!flag) return;
    if (QWidget* w = Window(name)) w->hide();
    flag = false;
}

}  // namespace

void RestackWindows() {
    auto& flags = BoardFocus().Flags;
    if (flags.ScoreSheetMode) Input().ToggleScoreSheet();
    HideWindow("frmAbout", flags.AboutOpen);
    HideWindow("frmTimeDefaults", flags.TimeDefaultsOpen);
    HideWindow("frmSoundGamePad", flags.SoundSettingsOpen);
    FocusNothing();
    if (Scoreboard* b = CurrentBoard()) BringToFront(b);

    const SheetWindows sheet = Sheets().WindowsToRaise();
    bool raised = false;
    for (QWidget* w : sheet.Windows) {
        if (!Visible(w)) continue;
        BringToFront(w);
        if (sheet.TakeKeys) GiveFocus(w);
        raised = true;
    }
    // Sheets that are all hidden, or that don't take the keys, leave the focus on the board's
    // selector.
    if (!sheet.Windows.empty() && (!raised || !sheet.TakeKeys)) FocusNothing();
    if (flags.PriorityDialogOpen) Raise(Window("frmPriority"));
    if (flags.TimeDialogOpen)
        for (const char* name : {"frmRestPeriod", "frmPause2of3", "frm5Mins", "frm10Mins"}) Raise(Window(name));
    if (flags.MessageOpen)
        for (const char* name : {"frmToastMsg", "frmMessage"}) Raise(Window(name));
    if (flags.ConfirmOpen) Raise(Window("frmConfirm"));
    if (flags.SheetOpen) {
        // The config window gets the focus without being raised; a visible window below then takes
        // it over.
        if (QWidget* config = Window("frmConfig"); Visible(config)) GiveFocus(config);
        Raise(Window("frmFencerDataInput"), "cmdDone");
        Raise(Window("frmExploreIn"), "cmdOK");
        Raise(Window("frmExploreOut"), "cmdOK");
    }
    StartMainAppTimer();
}

}  // namespace kaq::board
