#include "core/ms_timer.h"

#include "platform/ms_clock.h"

namespace kaq {
namespace {
const platform::MsClock* gSource = nullptr;
}

std::int64_t GetMsTimer() {
    return (gSource ? *gSource : platform::SteadyMsClock()).nowMs();
}

void SetMsTimerSource(const platform::MsClock* source) {
    gSource = source;
}

}  // namespace kaq
