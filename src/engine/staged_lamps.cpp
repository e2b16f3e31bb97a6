/*
 * Copies eight flags into the shared lamp state; each is assigned whether true or false, so a lamp
 * left at its default in the argument goes out.
 */
#include "engine/staged_lamps.h"

#include "engine/bout_data.h"

namespace kaq::engine {

void StageLamps(const StagedLamps& lit) {
    LampState& lamps = Lamps();
    lamps.LampLeftValid = lit.LeftValid;
    lamps.LampRightValid = lit.RightValid;
    lamps.LampLeftOffTarget = lit.LeftOffTarget;
    lamps.LampRightOffTarget = lit.RightOffTarget;
    lamps.LampLeftSBC = lit.LeftSBC;
    lamps.LampRightSBC = lit.RightSBC;
    lamps.LampLeftBlocking = lit.LeftBlocking;
    lamps.LampRightBlocking = lit.RightBlocking;
}

}  // namespace kaq::engine
