#include "core/main_loop.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <optional>
#include <utility>

#include "core/bout_change.h"
#include "core/bout_engine.h"
#include "core/kaq_state.h"
#include "core/operator_input.h"

namespace kaq {
namespace {

// Bounds the wait for events. A box whose reports wake the loop needs a pass only when one
// comes, and otherwise one now and then for its link watchdog. A box that must be polled, or
// the clock running on the machine's clock, is polled about every millisecond. A poll that left
// work waiting on the clock asks for the next pass within a bound of its own. Otherwise only an
// event can give a pass anything to do, and the loop sleeps until one comes: an idle strip must
// not cost a core.
constexpr int kFineWaitMs = 1;
constexpr int kSoonWaitMs = 10;
constexpr int kLinkWatchMs = 250;

std::optional<int> WaitBoundMs() {
    std::optional<int> bound = std::exchange(MainModule().AskedWithinMs, std::nullopt);
    const auto within = [&bound](int ms) { bound = bound ? std::min(*bound, ms) : ms; };
    const bool boxWakes = Engine().BoxWakesLoop();
    if (boxWakes) within(kLinkWatchMs);
    if (!boxWakes && (Engine().BoxLinkOpen() || Engine().ClockRunning())) within(kFineWaitMs);
    return bound;
}

void KeepHeartbeat(std::optional<int> bound) {
    static QTimer* heartbeat = nullptr;
    if (!QCoreApplication::instance()) return;
    if (!heartbeat) {
        heartbeat = new QTimer(QCoreApplication::instance());
        heartbeat->setTimerType(Qt::PreciseTimer);
        QObject::connect(heartbeat, &QTimer::timeout, [] {});
        QObject::connect(QCoreApplication::instance(), &QObject::destroyed, [] { heartbeat = nullptr; });
    }
    if (!bound) {
        heartbeat->stop();
        return;
    }
    // Restarting an active timer on every pass would push its tick away for ever.
    if (!heartbeat->isActive() || heartbeat->interval() != *bound) heartbeat->start(*bound);
}

}  // namespace

void PollOnce() {
    // What a pass runs is the strip's, also inside a wait the link's own handling opened.
    const ChangesMadeBy strip(ChangeSender::Strip);
    KeepHeartbeat(WaitBoundMs());
    const bool boxWaiting = Engine().BoxDataPending();
    QCoreApplication::processEvents(boxWaiting ? QEventLoop::AllEvents : QEventLoop::WaitForMoreEvents);
    Input().PollInput();
    Engine().PollBoxAndClock();
}

void RunLoopPass() {
    auto& main = MainModule();
    if (!main.StartingUp) Engine().BeginLoopPass();
    main.StartingUp = false;

    while (!Engine().TimeExpired()) {
        if (MainModule().StopRequested) return;
        PollOnce();
    }
    if (MainModule().StopRequested) return;
    Engine().DecideTimeOut();
    PollOnce();
}

void PollSoon() {
    PollWithin(kSoonWaitMs);
}

void PollWithin(int ms) {
    ms = std::max(ms, kFineWaitMs);
    MainModule().AskedWithinMs = MainModule().AskedWithinMs ? std::min(*MainModule().AskedWithinMs, ms) : ms;
}

void LetWindowsCatchUp() {
    if (!QCoreApplication::instance()) return;
    // Only the windows' own layouts and paints: no input, timer or socket is served here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

void RequestLoopStop() {
    MainModule().StopRequested = true;
}
bool LoopStopRequested() {
    return MainModule().StopRequested;
}
void ClearLoopStop() {
    MainModule().StopRequested = false;
}

}  // namespace kaq
