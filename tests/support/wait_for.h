#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <functional>

namespace kaq::test {

// True once `done` holds, checked every `pollMs` for at most `timeoutMs`; this process's own
// sockets and timers keep running meanwhile.
inline bool WaitFor(const std::function<bool()>& done, int timeoutMs, int pollMs = 50) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (done()) return true;
        QThread::msleep(pollMs);
    }
    return done();
}

}  // namespace kaq::test
