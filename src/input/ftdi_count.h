#pragma once
#include <optional>

namespace kaq::input {

// How many FTDI devices are attached (any of the driver's usual product IDs); nullopt when
// the USB layer cannot be asked (no permission, no USB at all).
std::optional<int> CountAttachedFtdiDevices();

}  // namespace kaq::input
