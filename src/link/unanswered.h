#pragma once
#include <QByteArray>
#include <QObject>
#include <functional>

#include "core/soft_timer.h"

namespace kaq::link {

// A message the server has not answered yet: it goes again once strictly more than `intervalMs`
// has passed since it last went, and again after each such interval, until its answer forgets it.
// The timer is the link's own, so a silent server costs one wake-up per resend.
class Unanswered : public QObject {
    Q_OBJECT
public:
    // `resend` sends the bytes again; it decides whether they can go now (the link on, a host to
    // send to). They wait their next interval either way.
    Unanswered(std::int64_t intervalMs, std::function<void(const QByteArray&)> resend);

    // `bytes` just went: they wait for their answer.
    void Sent(QByteArray bytes);
    // They go now, and again an interval on.
    void SendNow();
    // Answered, or nothing more to send: forgotten.
    void Forget();

    bool Waiting() const { return !bytes_.isEmpty(); }
    const QByteArray& Bytes() const { return bytes_; }

private:
    std::int64_t intervalMs_;
    std::function<void(const QByteArray&)> resend_;
    QByteArray bytes_;
    SoftTimer timer_;
};

}  // namespace kaq::link
