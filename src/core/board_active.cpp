#include "core/board_active.h"

#include "core/board_window.h"
#include "core/competition_sheets.h"
#include "core/kaq_state.h"

namespace kaq {
namespace {

bool AnyDialogOpen(const DialogFlags& f) {
    return f.SheetOpen || f.SoundSettingsOpen || f.TimeDefaultsOpen || f.AboutOpen || f.ScoreSheetMode ||
           f.TimeDialogOpen || f.PriorityDialogOpen || f.RemoteSettingsOpen || f.ConfirmOpen || f.MessageOpen;
}

}  // namespace

void UpdateBoardActive() {
    auto& focus = BoardFocus();
    // The best-of-3 pause keeps the input from the scoreboard like a competition sheet.
    const bool sheetUp = Sheets().AnySheetVisible() || Board().Pause2of3Visible();
    focus.BoardActive = !AnyDialogOpen(focus.Flags) && !sheetUp;
    if (focus.BoardActive) Board().FocusCommandSlider();
}

}  // namespace kaq
