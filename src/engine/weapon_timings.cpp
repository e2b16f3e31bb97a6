#include "engine/weapon_timings.h"

namespace kaq::engine {

WeaponTimings& Timings() {
    static WeaponTimings timings;
    return timings;
}

}  // namespace kaq::engine
