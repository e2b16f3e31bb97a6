/*
 * Reaches the weapon timings kept inside the bout, without a second copy.
 */
#include "engine/weapon_timings.h"
#include "engine/bout_data.h"

namespace kaq::engine {

WeaponTimings& Timings() {
    return TheBout().Timings;
}

}  // namespace kaq::engine
