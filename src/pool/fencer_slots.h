#pragma once
#include "core/kaq_state.h"

namespace kaq::pool {

// The record of an empty slot made from `slot`: names, country, flag and club gone, withdrawn
// (empty), no black card; what the tournament software sent stays.
FencerRecord EmptiedSlot(FencerRecord slot);

}  // namespace kaq::pool
