#pragma once
#include "doublestrip/bout_pick.h"

namespace kaq::elimination {
class DeTableau;
}

// The master's tableau as the hand-out reads it: the table in use, the bout on this strip, the
// bouts' records, the sheets' name slots and the fencers who fence.
namespace kaq::doublestrip {

TableauFacts ReadTableau(const elimination::DeTableau& tableau);

}  // namespace kaq::doublestrip
