#pragma once
#include <QObject>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

#include "core/soft_timer.h"

namespace kaq::link {

// A message the server has not answered yet: it goes again once strictly more than `intervalMs`
// has passed since it last went, and again after each such interval, until its answer forgets it.
// The timer is the link's own, so a silent server costs one wake-up per resend. When it is due,
// what has come meanwhile is read first: a loop held up past the interval (a slow disk, a busy
// machine) does not send again a message whose answer is already waiting for it. What waits is
// kept as `Message` is: the bytes of a step, the match an end message names.
template <typename Message>
class Unanswered {
public:
    // `resend` sends the message again; it decides whether it can go now (the link on, a host to
    // send to). It waits its next interval either way.
    Unanswered(std::int64_t intervalMs, std::function<void(const Message&)> resend, std::function<void()> readWaiting)
        : intervalMs_(intervalMs), resend_(std::move(resend)), readWaiting_(std::move(readWaiting)) {
        QObject::connect(&timer_, &SoftTimer::timeout, &timer_, [this] { Due(); });
    }
    Unanswered(const Unanswered&) = delete;
    Unanswered& operator=(const Unanswered&) = delete;

    // `message` just went: it waits for its answer.
    void Sent(Message message) {
        ++sends_;
        message_ = std::move(message);
        // Due once strictly more than the interval has passed.
        timer_.start(intervalMs_ + 1);
    }
    // It goes now, and again an interval on.
    void SendNow() {
        if (!message_) return;
        timer_.start(intervalMs_ + 1);
        resend_(*message_);
    }
    // What waits is `message` from now on (the same message as it just went again), due when it was.
    void Replace(Message message) { message_ = std::move(message); }
    // Answered, or nothing more to send: forgotten.
    void Forget() {
        message_.reset();
        timer_.stop();
    }

    bool Waiting() const { return message_.has_value(); }
    // What waits; none while nothing does.
    const std::optional<Message>& Waits() const { return message_; }

private:
    void Due() {
        const std::uint64_t sends = sends_;
        readWaiting_();
        if (sends_ == sends) SendNow();
    }

    std::int64_t intervalMs_;
    std::function<void(const Message&)> resend_;
    std::function<void()> readWaiting_;
    std::optional<Message> message_;
    std::uint64_t sends_ = 0;  // messages handed to Sent: another one took the place of the one due
    SoftTimer timer_;
};

}  // namespace kaq::link
