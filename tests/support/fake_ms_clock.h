#pragma once
#include "core/ms_timer.h"
#include "platform/ms_clock.h"

namespace kaq::test {

// A millisecond clock the test moves by hand; installed as GetMsTimer's source while it lives.
class FakeMsClock final : public platform::MsClock {
public:
    explicit FakeMsClock(std::int64_t start = 0) : now_(start) { SetMsTimerSource(this); }
    ~FakeMsClock() override { SetMsTimerSource(nullptr); }
    std::int64_t nowMs() const override { return now_; }
    void Advance(std::int64_t ms) { now_ += ms; }
    void Set(std::int64_t ms) { now_ = ms; }

private:
    std::int64_t now_;
};

}  // namespace kaq::test
