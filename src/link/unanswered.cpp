#include "link/unanswered.h"

#include <utility>

namespace kaq::link {

Unanswered::Unanswered(std::int64_t intervalMs, std::function<void(const QByteArray&)> resend)
    : intervalMs_(intervalMs), resend_(std::move(resend)) {
    connect(&timer_, &SoftTimer::timeout, this, [this] { SendNow(); });
}

void Unanswered::Sent(QByteArray bytes) {
    bytes_ = std::move(bytes);
    // Due once strictly more than the interval has passed.
    timer_.start(intervalMs_ + 1);
}

void Unanswered::SendNow() {
    if (!Waiting()) return;
    timer_.start(intervalMs_ + 1);
    resend_(bytes_);
}

void Unanswered::Forget() {
    bytes_.clear();
    timer_.stop();
}

}  // namespace kaq::link
