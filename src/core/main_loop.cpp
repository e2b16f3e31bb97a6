#include "core/main_loop.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <optional>
#include <utility>

#include "core/bout_engine.h"
#include "core/kaq_state.h"
#include "core/operator_input.h"

namespace kaq {
namespace {

bool gStopRequested = false;
bool gPollSoonAsked = false;

// Bounds the wait for events. While the box streams reports or the clock runs, the loop polls
// them about every millisecond. A poll that left work waiting on the clock asks for the next
// pass within 10 ms. Otherwise only an event can give a pass anything to do, and the loop
// sleeps until one comes: an idle strip must not cost a core.
constexpr int kFineWaitMs = 1;
constexpr int kSoonWaitMs = 10;

std::optional<int> WaitBoundMs() {
    const bool asked = std::exchange(gPollSoonAsked, false);
    if (Engine().BoxLinkOpen() || Engine().ClockRunning()) return kFineWaitMs;
    if (asked) return kSoonWaitMs;
    return std::nullopt;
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
        if (gStopRequested) return;
        PollOnce();
    }
    if (gStopRequested) return;
    Engine().DecideTimeOut();
    PollOnce();
}

void PollSoon() {
    gPollSoonAsked = true;
}

void RequestLoopStop() {
    gStopRequested = true;
}
bool LoopStopRequested() {
    return gStopRequested;
}
void ClearLoopStop() {
    gStopRequested = false;
}

}  // namespace kaq
