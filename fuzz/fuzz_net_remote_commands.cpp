// A network remote's command text, read command by command and carried out for a remote in
// control (not granted the program-wide commands): any bytes.
#include <QApplication>
#include <QByteArrayView>
#include <cstdint>

#include "core/soft_timer.h"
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
    // Each run starts from the program's reset state: made here once, and again by every run as
    // it ends.
    static const QApplication* app = [] {
        auto* made = new QApplication(argc, argv);
        kaq::input::ResetAll();
        return made;
    }();
    (void)app;
    const QString text =
        kaq::platform::FromCp1252(QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    // Every command of the text, read where it stands (the empty ones between separators too).
    const QStringView all(text);
    for (qsizetype at = 0, cut = 0; cut >= 0; at = cut + 1) {
        cut = all.indexOf(QChar(1), at);
        const kaq::input::NetCommand c =
            kaq::input::ParseNetRemoteCommand(cut < 0 ? all.sliced(at) : all.sliced(at, cut - at));
        using Kind = kaq::input::NetCommand::Kind;
        if (c.kind == Kind::Volume && (c.Level < 0 || c.Level > 10)) __builtin_trap();
        if (c.kind == Kind::SetClock && (c.ClockMs < 0 || c.ClockMs > 599990)) __builtin_trap();
        if (c.kind == Kind::Move && (c.Dx < -32768 || c.Dx > 32767 || c.Dy < -32768 || c.Dy > 32767)) __builtin_trap();
        if (c.kind == Kind::Key && (c.Key < 1 || c.Key > 255)) __builtin_trap();
    }
    auto& net = kaq::input::NetRemote();
    net.NetRemoteOn = true;
    net.NetRemoteSocket = 0;
    net.ControlGranted = false;
    kaq::input::DoNetRemoteCommand(text, 0);
    if (kaq::engine::Clock().TimeLeftMs < 0 || kaq::engine::Clock().TimeLeftMs > 599990) __builtin_trap();
    kaq::platform::Keys().Clear();
    // Every run ends on the reset state it began with, the control time-out stopped: what a run
    // leaves behind would otherwise count as memory it took, and the fuzzer would stop for a full
    // leak search of the application's heap.
    kaq::input::ResetAll();
    kaq::input::RemoteSettingsWindow()->tmrNetRemote()->stop();
    // What the run left to the event loop (the pointer's moves and clicks, deferred deletes,
    // posted events) goes now: memory the run took and gave back is no leak to look for.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
