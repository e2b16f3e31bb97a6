/*
 * Keeps one shared timer, created on first use, whose tick settles where the input goes. Without
 * an application object there is no timer: start and stop do nothing and the active test answers
 * false.
 */
#include "core/hand_back.h"

#include <QCoreApplication>
#include <QPointer>

#include "core/board_active.h"
#include "core/board_window.h"
#include "core/soft_timer.h"

namespace kaq {
namespace {

constexpr int kHandBackMs = 500;

SoftTimer* MainAppTimer() {
    // The application owns the timer; QPointer turns null on its deletion, so no dangling pointer
    // stays behind.
    static QPointer<SoftTimer> timer;
    if (!timer && QCoreApplication::instance()) {
        timer = new SoftTimer(QCoreApplication::instance());
        QObject::connect(timer.data(), &SoftTimer::timeout, [] {
            if (!Board().RaiseTenMinuteBreak()) UpdateBoardActive();
        });
    }
    return timer;
}

}  // namespace

void StartMainAppTimer() {
    if (SoftTimer* timer = MainAppTimer()) timer->start(kHandBackMs);
}

bool MainAppTimerActive() {
    SoftTimer* timer = MainAppTimer();
    return timer && timer->isActive();
}

void StopMainAppTimer() {
    if (SoftTimer* timer = MainAppTimer()) timer->stop();
}

}  // namespace kaq
