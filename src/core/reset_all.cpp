#include "core/reset_all.h"

#include "core/kaq_state.h"
#include "core/layout_choice.h"
#include "core/main_loop.h"
#include "core/shutdown.h"
#include "core/status_store.h"

namespace kaq {

void ResetAll() {
    Competition() = {};
    MainModule() = {};
    BoardFocus() = {};
    SavedStatus() = {};
    BoutStatusSnapshot() = {};
    CompetitionData() = {};
    ResetLayoutChoice();
    Confirm() = {};
    ClearLoopStop();
}

}  // namespace kaq
