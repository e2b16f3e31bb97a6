#include "core/reset_all.h"

#include "core/kaq_state.h"
#include "core/layout_choice.h"
#include "core/main_loop.h"
#include "core/shutdown.h"
#include "core/status_store.h"

namespace kaq {

void ResetAll() {
    MakeFresh(Competition());
    MakeFresh(MainModule());
    MakeFresh(BoardFocus());
    MakeFresh(SavedStatus());
    MakeFresh(BoutStatusSnapshot());
    MakeFresh(CompetitionData());
    ResetLayoutChoice();
    MakeFresh(Confirm());
    ClearLoopStop();
}

}  // namespace kaq
