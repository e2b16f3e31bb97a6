// Starts the program's state as at start-up, scores through the engine's own operations and
// then waits to be killed: the test kills it with SIGKILL and starts afresh from the files.
#include <QApplication>
#include <QThread>
#include <cstdio>

#include "core/kaq_state.h"
#include "engine/bout_actions.h"
#include "engine/bout_data.h"
#include "engine/start_up.h"
#include "engine/status_files.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    kaq::engine::StartUp();
    kaq::MainModule().StartingUp = false;
    for (int i = 0; i < 3; ++i) kaq::engine::AddTouchLeft();
    kaq::engine::AddTouchRight();
    kaq::engine::NextCardRight();
    std::printf("scored %d %d\n", kaq::engine::Bout().ScoreLeft, kaq::engine::Bout().ScoreRight);
    std::fflush(stdout);
    for (;;) QThread::sleep(1);
}
