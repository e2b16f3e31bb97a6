#pragma once
#include <cstdint>

// How long a clock the status files may hold.
namespace kaq {

// Where the time editor's repeat stops: the longest clock set by hand.
inline constexpr std::int32_t kLongestEditedClockMs = 999999;

// The longest clock this strip writes into its files: where the time editor stops, or the period
// length in force when that is longer (set with it). The readers of the status files take a
// longer clock, or one below 0, for damage.
std::int32_t& LongestClockMs();

}  // namespace kaq
