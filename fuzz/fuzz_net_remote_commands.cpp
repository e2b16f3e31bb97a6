// A network remote's command text, read command by command and carried out for a remote in
// control (not granted the program-wide commands): any bytes.
#include <QApplication>
#include <QByteArray>
#include <cstdint>

#include "engine/bout_data.h"
#include "input/net_commands.h"
#include "input/remote_window.h"
#include "input/reset_all.h"
#include "platform/cp1252.h"
#include "platform/key_state.h"

// The remote window that keeps the control time-out loads its fonts once: fontconfig keeps them
// for the life of the process (as tests/lsan.supp says for the tests).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The pointer commands and the control time-out need the application. It stays to the end
    // of the process: the program's objects that hang on it go with it, not after the timers'
    // list they are in.
    static int argc = 1;
    static char name[] = "fuzz_net_remote_commands";
    static char* argv[] = {name, nullptr};
    static const QApplication* app = new QApplication(argc, argv);
    (void)app;
    const QString text =
        kaq::platform::FromCp1252(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    for (const QString& command : text.split(QChar(1))) {
        const kaq::input::NetCommand c = kaq::input::ParseNetRemoteCommand(command);
        using Kind = kaq::input::NetCommand::Kind;
        if (c.kind == Kind::Volume && (c.Level < 0 || c.Level > 10)) __builtin_trap();
        if (c.kind == Kind::SetClock && (c.ClockMs < 0 || c.ClockMs > 599990)) __builtin_trap();
        if (c.kind == Kind::Move && (c.Dx < -32768 || c.Dx > 32767 || c.Dy < -32768 || c.Dy > 32767)) __builtin_trap();
        if (c.kind == Kind::Key && (c.Key < 1 || c.Key > 255)) __builtin_trap();
    }
    kaq::input::ResetAll();
    auto& net = kaq::input::NetRemote();
    net.NetRemoteOn = true;
    net.NetRemoteSocket = 0;
    net.ControlGranted = false;
    kaq::input::DoNetRemoteCommand(text, 0);
    if (kaq::engine::Clock().TimeLeftMs < 0 || kaq::engine::Clock().TimeLeftMs > 599990) __builtin_trap();
    kaq::platform::Keys().Clear();
    // What the run left to the event loop (deferred deletes, posted events) goes now: memory the
    // run took and gave back is no leak to look for.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
