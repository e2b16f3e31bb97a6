#include <QApplication>

#include "app/program_parts.h"
#include "core/program_entry.h"
#include "engine/box_transport.h"
#include "engine/time_defaults.h"
#include "platform/key_state.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("kaq");
    // The loop polls key states by virtual-key code; this filter keeps them.
    app.installEventFilter(new kaq::platform::KeyEventFilter(kaq::platform::Keys(), &app));

    // Each subsystem puts its operations where the earlier ones call them.
    kaq::app::InstallProgramParts();

    // Without a scoring box the clock runs on the machine's clock, as with "Interface Disabled".
    if (kaq::engine::NoBoxRequested(app.arguments())) kaq::engine::SetNoBox(true);
    return kaq::RunMain();
}
