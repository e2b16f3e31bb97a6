#include "engine/bout_data.h"

namespace kaq::engine {

BoutData& TheBout() {
    static BoutData bout;
    return bout;
}
ClockState& Clock() {
    return TheBout().Clock;
}
BoutState& Bout() {
    return TheBout().Score;
}

}  // namespace kaq::engine
