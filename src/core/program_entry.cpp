/*
 * Takes the program from the single-copy check to the end of its polling loop. RunMain claims the
 * data folder first; if that fails it exits with 0 when the other copy answers and 1 when it does
 * not. Otherwise StartProgram readies settings, engine and board before the first loop pass.
 */
#include "core/program_entry.h"

#include <QElapsedTimer>
#include <QThread>
#include <QWidget>
#include <cstdio>

#include "core/board_active.h"
#include "core/board_window.h"
#include "core/bout_engine.h"
#include "core/common_services.h"
#include "core/data_folder.h"
#include "core/kaq_state.h"
#include "core/layout_chooser.h"
#include "core/main_loop.h"
#include "core/operator_input.h"
#include "core/os_services.h"
#include "core/settings_windows.h"
#include "platform/screen_saver.h"
#include "platform/single_instance.h"
#include "platform/window_place.h"

namespace kaq {
namespace {

// The first copy may still be starting: give it a few seconds to answer.
bool ActivatePreviousInstance(platform::SingleInstance& instance) {
    QElapsedTimer waited;
    waited.start();
    // Checked only between attempts: one begun at 2900 ms still runs in full, so the wait can
    // exceed 3 s.
    while (waited.elapsed() < 3000) {
        if (instance.AskFirstToActivate(500)) return true;
        QThread::msleep(100);
    }
    return false;
}

}  // namespace

int RunMain() {
    platform::SingleInstance instance(DataFolderPath());
    if (!instance.Acquire()) {
        // Two copies would share the scoring box and the state files: never run beside one.
        if (ActivatePreviousInstance(instance)) return 0;
        std::fprintf(stderr, "kaq: another copy is running on the data folder %s and did not answer.\n",
                     qPrintable(DataFolderPath()));
        return 1;
    }
    // The scoreboard is looked up when the signal arrives, not here, where StartProgram has not
    // yet run.
    QObject::connect(&instance, &platform::SingleInstance::activateRequested,
                     [] { platform::BringToFront(Board().Scoreboard()); });

    StartProgram();
    while (!LoopStopRequested()) RunLoopPass();

    platform::InhibitScreenSaver(false);
    return 0;
}

void StartProgram() {
    auto& main = MainModule();
    main.NetworkStarted = false;
    ShowTaskbar(false);
    main.OSVersionName = GetWindowsVersionName(main.OSMajorVersion);
    ChooseRez();
    Input().LoadRemoteSettings();
    Settings().LoadSettingsWindows();
    Engine().StartUp();
    // Stays on after StartProgram returns; RunMain lifts it once the loop ends.
    platform::InhibitScreenSaver(true);
    UpdateBoardActive();
    Board().UpdatePeriodDisplay();
    if (QWidget* board = Board().Scoreboard()) board->update();
    Board().SetCommandSlider(4);
    Board().FocusCommandSlider();
}

}  // namespace kaq
