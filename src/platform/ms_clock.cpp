#include "platform/ms_clock.h"

#include <chrono>

namespace kaq::platform {
namespace {

class SteadyClock final : public MsClock {
public:
    std::int64_t nowMs() const override {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now() - start_).count();
    }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace

MsClock& SteadyMsClock() {
    static SteadyClock clock;
    return clock;
}

}  // namespace kaq::platform
