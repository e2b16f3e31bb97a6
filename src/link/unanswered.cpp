/*
 * Holds the last message sent and hands it to resend_ each time the timer runs out, until Forget
 * drops it.
 */
#include "link/unanswered.h"

#include <utility>

namespace kaq::link {

Unanswered::Unanswered(std::int64_t intervalMs, std::function<void(const QByteArray&)> resend,
                       std::function<void()> readWaiting)
    : intervalMs_(intervalMs), resend_(std::move(resend)), readWaiting_(std::move(readWaiting)) {
    connect(&timer_, &SoftTimer::timeout, this, [this] { Due(); });
}

void Unanswered::Due() {
    const std::uint64_t sends = sends_;
    readWaiting_();
    // A changed count means readWaiting_ led to a newer Sent, whose message waits its own full
    // interval.
    if (sends_ == sends) SendNow();
}

void Unanswered::Sent(QByteArray bytes) {
    ++sends_;
    bytes_ = std::move(bytes);
    // Due once strictly more than the interval has passed.
    timer_.start(intervalMs_ + 1);
}

void Unanswered::SendNow() {
    if (!Waiting()) return;
    // Started before resend_, so a Forget or Sent made inside that call has the last word on the
    // timer.
    timer_.start(intervalMs_ + 1);
    resend_(bytes_);
}

void Unanswered::Forget() {
    bytes_.clear();
    timer_.stop();
}

}  // namespace kaq::link
