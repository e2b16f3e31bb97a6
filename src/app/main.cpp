#include <QApplication>

#include "board/board_window_provider.h"
#include "board/engine_dialogs.h"
#include "board/engine_views.h"
#include "board/priority_window.h"
#include "competition/sheet_dispatcher.h"
#include "core/program_entry.h"
#include "doublestrip/double_strip_provider.h"
#include "elimination/de_mode_sheet.h"
#include "elimination/team_mode_sheet.h"
#include "engine/box_transport.h"
#include "engine/engine_provider.h"
#include "engine/engine_wiring.h"
#include "engine/time_defaults.h"
#include "input/input_provider.h"
#include "link/assignment_import_step.h"
#include "link/link_provider.h"
#include "platform/key_state.h"
#include "pool/pool_mode_sheet.h"
#include "settings/settings_provider.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("kaq");
    // The loop polls key states by virtual-key code; this filter keeps them.
    app.installEventFilter(new kaq::platform::KeyEventFilter(kaq::platform::Keys(), &app));

    // Each subsystem puts its operations where the earlier ones call them.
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

    // Without a scoring box the clock runs on the machine's clock, as with "Interface Disabled".
    if (kaq::engine::NoBoxRequested(app.arguments())) kaq::engine::SetNoBox(true);
    return kaq::RunMain();
}
