#include <QApplication>

#include "board/placeholder_board.h"
#include "core/program_entry.h"
#include "platform/key_state.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("kaq");
    // The loop polls key states by virtual-key code; this filter keeps them.
    app.installEventFilter(new kaq::platform::KeyEventFilter(kaq::platform::Keys(), &app));
    kaq::board::RegisterPlaceholderBoard();
    return kaq::RunMain();
}
