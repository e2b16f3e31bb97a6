#include "core/board_active.h"

#include "core/kaq_state.h"
#include "core/services.h"

namespace kaq {
namespace {

bool AnyDialogOpen(const DialogFlags& f) {
    return f.SheetOpen || f.SoundSettingsOpen || f.TimeDefaultsOpen || f.AboutOpen || f.ScoreSheetMode ||
           f.TimeDialogOpen || f.PriorityDialogOpen || f.RemoteSettingsOpen || f.ConfirmOpen || f.MessageOpen;
}

}  // namespace

void UpdateBoardActive() {
    auto& focus = BoardFocus();
    focus.BoardActive = !AnyDialogOpen(focus.flags) && !Registered().AnySheetVisible();
    if (focus.BoardActive) Registered().FocusCommandSlider();
}

}  // namespace kaq
