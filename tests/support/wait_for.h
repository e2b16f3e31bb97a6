#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <functional>

namespace kaq::test {

// The bound of every wait for a state a test expects: minutes, far beyond what the busiest
// machine needs, so that only a state that never comes ends a wait.
inline constexpr int kPatienceMs = 180000;

// True once `done` holds, checked every `pollMs` for at most `timeoutMs`; this process's own
// sockets and timers keep running meanwhile.
inline bool WaitFor(const std::function<bool()>& done, int timeoutMs = kPatienceMs, int pollMs = 50) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (done()) return true;
        if (pollMs > 0) QThread::msleep(static_cast<unsigned long>(pollMs));
    }
    return done();
}

// Whether `happened` comes true within `windowMs`, for a check that something wrong does not
// happen: a busy machine can only make it miss a wrong thing that comes late, never see one that
// did not come, so the window is short where a longer one would catch nothing more.
inline bool HappensWithin(const std::function<bool()>& happened, int windowMs) {
    return WaitFor(happened, windowMs, 10);
}

// Does `act` until `done`, for a key or click that may go astray. Each try waits for `done`
// twice as long as the one before, from `firstWaitMs`: an act repeated while the first is still
// being acted on could land on the window that comes next. At most kPatienceMs in all.
inline bool RepeatUntil(const std::function<void()>& act, const std::function<bool()>& done, int firstWaitMs = 5000) {
    QElapsedTimer all;
    all.start();
    for (int waitMs = firstWaitMs;; waitMs *= 2) {
        const qint64 left = kPatienceMs - all.elapsed();
        if (left <= 0) return false;
        act();
        if (WaitFor(done, static_cast<int>(std::min<qint64>(waitMs, left)))) return true;
    }
}

// Does `act` until `done`, for input to a program that may drop it (a key in the moment before
// its board takes the keyboard back) or send it astray: the act is repeated only once
// `passedNow()`, asked right after it, says the program has been through it since. It is then
// not `done` because it went astray, never because it is still under way, so a repeat cannot
// double it; a program stopped meanwhile is not sent it twice. At most kPatienceMs in all.
inline bool RepeatOncePassed(const std::function<void()>& act, const std::function<bool()>& done,
                             const std::function<std::function<bool()>()>& passedNow) {
    QElapsedTimer all;
    all.start();
    for (;;) {
        act();
        const std::function<bool()> passed = passedNow();
        const qint64 left = kPatienceMs - all.elapsed();
        if (left <= 0 || !WaitFor([&] { return done() || passed(); }, static_cast<int>(left))) return done();
        if (done()) return true;
    }
}

}  // namespace kaq::test
