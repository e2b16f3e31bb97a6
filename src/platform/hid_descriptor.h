#pragma once
#include <cstddef>
#include <cstdint>

namespace kaq::platform {

// True when a HID report descriptor numbers its reports (it holds a Report ID item). hidraw
// then hands input reports over with their id in front; otherwise the id byte is missing and
// the reader has to put a 0 there. A truncated descriptor is read as far as it goes.
bool DescriptorNumbersReports(const std::uint8_t* descriptor, std::size_t size);

}  // namespace kaq::platform
