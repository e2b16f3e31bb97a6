#pragma once
#include <cstdint>

namespace kaq::platform {

// A monotonic millisecond source. 64-bit, so it neither wraps nor needs re-basing in a run.
class MsClock {
public:
    virtual ~MsClock() = default;
    virtual std::int64_t nowMs() const = 0;
};

// The steady clock of the machine, counted from the first call.
MsClock& SteadyMsClock();

}  // namespace kaq::platform
