#include "core/main_loop.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include "core/kaq_state.h"
#include "core/services.h"

namespace kaq {
namespace {

bool gStopRequested = false;

// Bounds the wait for events to about a millisecond: the loop then polls the box and the
// clock at least that often without spinning a core.
void EnsureHeartbeat() {
    static QTimer* heartbeat = nullptr;
    if (heartbeat || !QCoreApplication::instance()) return;
    heartbeat = new QTimer(QCoreApplication::instance());
    heartbeat->setTimerType(Qt::PreciseTimer);
    heartbeat->setInterval(1);
    QObject::connect(heartbeat, &QTimer::timeout, [] {});
    QObject::connect(QCoreApplication::instance(), &QObject::destroyed, [] { heartbeat = nullptr; });
    heartbeat->start();
}

}  // namespace

void PollOnce() {
    auto& services = Registered();
    EnsureHeartbeat();
    const bool boxWaiting = services.BoxDataPending();
    QCoreApplication::processEvents(boxWaiting ? QEventLoop::AllEvents : QEventLoop::WaitForMoreEvents);
    services.PollInput();
    services.PollBoxAndClock();
}

void DecideTimeOut() {
    auto& clock = Clock();
    auto& bout = Bout();
    const auto& competition = Competition();
    auto& services = Registered();

    const bool tied = bout.ScoreLeft == bout.ScoreRight;
    // While the Reset/Next button flashes the bout is known to be over; a best-of-3 match ends
    // by its own rules.
    if (!bout.NextFlasherOn && competition.BoutType != 5) services.CheckBoutComplete();

    const bool team = competition.CompetitionMode == 3;
    if (clock.CurrentPeriod <= clock.PeriodCount && !team) return;  // the next pass starts the next period

    const bool relayBeforeNinth = team && competition.TeamBout < 9 && competition.TeamRelay;
    if (!tied || bout.Priority != 0 || relayBeforeNinth) {
        clock.BoutOver = true;
        return;
    }
    clock.PriorityMinute = true;
    services.SendNetRemote(2, 255);
    if (competition.CompetitionMode != 2) clock.CurrentPeriod = clock.PeriodCount;
    if (bout.Priority == 0) services.RunPriority();
}

void RunLoopPass() {
    auto& clock = Clock();
    auto& main = MainModule();
    auto& services = Registered();

    if (!main.StartingUp && !clock.BoutOver) {
        if (clock.TimeLeftMs < 1) services.ResetClock();
        services.SnapshotBoutStatus();
        services.UpdateRepeaterLights();
        for (int type : {2, 3, 4, 8}) services.SendNetRemote(type, 255);
    }
    main.StartingUp = false;

    while (!clock.TimeExpired) {
        if (gStopRequested) return;
        PollOnce();
    }
    if (gStopRequested) return;
    DecideTimeOut();
    PollOnce();
}

void RequestLoopStop() { gStopRequested = true; }
bool LoopStopRequested() { return gStopRequested; }
void ClearLoopStop() { gStopRequested = false; }

}  // namespace kaq
