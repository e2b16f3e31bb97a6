#include "engine/undo_scoresheet.h"

#include <QCoreApplication>
#include <QPointer>

#include "core/board_active.h"
#include "core/competition_sheets.h"
#include "core/data_folder.h"
#include "core/kaq_state.h"
#include "core/reset_all.h"
#include "core/shutdown.h"
#include "core/soft_timer.h"
#include "engine/time_dialogs.h"

namespace kaq::engine {
namespace {

constexpr int kUndoScoresheetMs = 750;

UndoScoresheetState gState;

void CloseSheets() {
    BoardFocus().Flags.SheetOpen = false;
    // Of the time dialogs only the best-of-3 pause closes here; a break still up keeps the input.
    MarkTimeDialogOpen(TimeDialog::Pause2of3, false);
    Sheets().HideSheets();
    UpdateBoardActive();
    if (gState.UndoPending) {
        DeleteFileAnyCase(DataFolderPath(), kUndoFile);
        gState.UndoPending = false;
    }
}

// Untraced: every reset looks it up.
KAQ_UNTRACED SoftTimer* UndoTimer() {
    static QPointer<SoftTimer> timer;
    if (!timer && QCoreApplication::instance()) {
        timer = new SoftTimer(QCoreApplication::instance());
        QObject::connect(timer.data(), &SoftTimer::timeout, [] { CloseSheets(); });
    }
    return timer;
}

}  // namespace

UndoScoresheetState& UndoScoresheet() {
    return gState;
}

void StartUndoScoresheetTimer() {
    if (SoftTimer* timer = UndoTimer()) timer->start(kUndoScoresheetMs);
}

void CloseSheetsIfDue() {
    SoftTimer* timer = UndoTimer();
    if (!timer || !timer->isActive()) return;
    timer->stop();
    CloseSheets();
}

// Untraced: a reset (see core/reset_all.h).
KAQ_UNTRACED void ResetUndoScoresheet() {
    if (SoftTimer* timer = UndoTimer()) timer->stop();
    MakeFresh(gState);
}

}  // namespace kaq::engine
