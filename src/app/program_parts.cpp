/*
 * Runs the start-up list that hooks the engine, board, input, settings, competition, link and
 * double-strip subsystems into the program.
 */
#include "app/program_parts.h"

#include "board/board_window_provider.h"
#include "board/engine_dialogs.h"
#include "board/engine_views.h"
#include "board/priority_window.h"
#include "competition/sheet_dispatcher.h"
#include "doublestrip/double_strip_provider.h"
#include "elimination/de_mode_sheet.h"
#include "elimination/team_mode_sheet.h"
#include "engine/engine_provider.h"
#include "engine/engine_wiring.h"
#include "input/input_provider.h"
#include "link/assignment_import_step.h"
#include "link/link_provider.h"
#include "pool/pool_mode_sheet.h"
#include "settings/settings_provider.h"

namespace kaq::app {

// Called from main between building the QApplication and RunMain, so any widget these steps create
// has the application object Qt requires. The steps run straight through in this order and report
// no result; a further subsystem joins by including its header and adding its call here.
void InstallProgramParts() {
    kaq::engine::WireEngineSounds();
    kaq::engine::InstallEngineProvider();
    kaq::board::InstallEngineViews();
    kaq::board::InstallBoardWindowProvider();
    kaq::board::BuildPriorityWindow();
    kaq::board::BuildEngineDialogs();
    kaq::input::InstallInputProvider();
    kaq::settings::InstallSettingsProvider();
    kaq::competition::InstallSheetDispatcher();
    kaq::pool::RegisterPoolSheet();
    kaq::elimination::RegisterDESheet();
    kaq::elimination::RegisterTeamModeSheet();
    kaq::link::InstallLinkProvider();
    kaq::link::InstallAssignmentImport();
    kaq::doublestrip::InstallDoubleStripProvider();
}

}  // namespace kaq::app
