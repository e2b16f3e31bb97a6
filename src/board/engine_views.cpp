/*
 * Installs the scoreboard view and the bout windows as function statics, so the installed pointers
 * outlive the call.
 */
#include "board/engine_views.h"

#include "board/bout_windows_provider.h"
#include "board/scoreboard_view_provider.h"

namespace kaq::board {

void InstallEngineViews() {
    static ScoreboardViewProvider view;
    static BoutWindowsProvider windows;
    Provider<engine::ScoreboardView>::Install(&view);
    Provider<engine::BoutWindows>::Install(&windows);
}

}  // namespace kaq::board
