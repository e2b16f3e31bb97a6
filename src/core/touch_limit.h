#pragma once
#include "core/vocabulary.h"

// How many touches a bout goes to: the rule the board keeps, which the status files' readers hold
// what they read to.
namespace kaq {

// The most touches a side's score box holds: two digits.
inline constexpr int kMostTouches = 99;
// The pool limits the weapon-parameter window offers.
inline constexpr int kFewestPoolTouches = 1;
inline constexpr int kMostPoolTouches = 15;
inline constexpr bool IsPoolLimit(int touches) {
    return touches >= kFewestPoolTouches && touches <= kMostPoolTouches;
}

// The touch limit of a bout of `type`: single 99, pool `poolMaxScore`, DE in 3 periods 15, DE in 2
// periods and youth DE 10, best of 3 5, team relay 5 x `teamBout` (5 before the first bout),
// nine-bout team match 5; 99 for any other type.
int TouchLimitOf(BoutType type, int poolMaxScore, int teamBout);

// The most touches a bout of a competition of `mode` reaches, whichever of its bout types it is
// fenced as: the period keys move a DE between its types in mid-bout, a relay match's running score
// goes up to its last relay's limit, and a single bout's board takes its two digits whatever the
// type it was left with.
int MostTouchesOf(CompetitionMode mode, int poolMaxScore, int teamBout);

}  // namespace kaq
