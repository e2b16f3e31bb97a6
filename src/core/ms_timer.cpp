#include "core/ms_timer.h"

#include "platform/ms_clock.h"
#include "platform/untraced.h"

namespace kaq {
namespace {
const platform::MsClock* gSource = nullptr;
}

// Untraced: a clock read (a timer is restarted by every command of a network remote).
KAQ_UNTRACED std::int64_t GetMsTimer() {
    return (gSource ? *gSource : platform::SteadyMsClock()).nowMs();
}

void SetMsTimerSource(const platform::MsClock* source) {
    gSource = source;
}

}  // namespace kaq
