#pragma once
#include <QByteArray>
#include <QObject>
#include <cstdint>
#include <functional>
#include <utility>

#include "core/soft_timer.h"

namespace kaq::link {

// A message the server has not answered yet: it goes again once strictly more than `intervalMs`
// has passed since it last went, and again after each such interval, until its answer forgets it.
// The timer is the link's own, so a silent server costs one wake-up per resend. When it is due,
// what has come meanwhile is read first: a loop held up past the interval (a slow disk, a busy
// machine) does not send again a message whose answer is already waiting for it.
class Unanswered : public QObject {
    Q_OBJECT
public:
    // `resend` sends the bytes again; it decides whether they can go now (the link on, a host to
    // send to). They wait their next interval either way.
    Unanswered(std::int64_t intervalMs, std::function<void(const QByteArray&)> resend,
               std::function<void()> readWaiting);

    // `bytes` just went: they wait for their answer.
    void Sent(QByteArray bytes);
    // They go now, and again an interval on.
    void SendNow();
    // Answered, or nothing more to send: forgotten.
    void Forget();
    // What waits is `bytes` from now on (the same message, corrected), due when it was.
    void Replace(QByteArray bytes) { bytes_ = std::move(bytes); }

    bool Waiting() const { return !bytes_.isEmpty(); }
    const QByteArray& Bytes() const { return bytes_; }

private:
    void Due();

    std::int64_t intervalMs_;
    std::function<void(const QByteArray&)> resend_;
    std::function<void()> readWaiting_;
    QByteArray bytes_;
    std::uint64_t sends_ = 0;  // messages handed to Sent: another one took the place of the one due
    SoftTimer timer_;
};

}  // namespace kaq::link
