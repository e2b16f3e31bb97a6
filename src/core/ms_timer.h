#pragma once
#include <cstdint>

namespace kaq::platform {
class MsClock;
}

namespace kaq {

// The program's millisecond clock: soft timers, debounce times and resend deadlines run on it.
// Monotonic and 64-bit, so deadlines never move and nothing wraps however long the program runs.
std::int64_t GetMsTimer();

// Tests drive time by hand; nullptr goes back to the machine's steady clock.
void SetMsTimerSource(const platform::MsClock* source);

}  // namespace kaq
