#include "platform/ms_clock.h"

#include <chrono>

#include "platform/untraced.h"

namespace kaq::platform {
namespace {

// Untraced, as the look-up below: a clock read teaches a fuzzer nothing, and the program reads
// the clock at every command of a network remote.
class SteadyClock final : public MsClock {
public:
    KAQ_UNTRACED std::int64_t nowMs() const override {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now() - start_).count();
    }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace

KAQ_UNTRACED MsClock& SteadyMsClock() {
    static SteadyClock clock;
    return clock;
}

}  // namespace kaq::platform
