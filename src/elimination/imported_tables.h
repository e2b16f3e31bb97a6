#pragma once
#include <optional>

#include "core/status_record.h"

// What the tournament software sends with a DE bout or a team match, put into the tables before
// the sheet is set up for it.
namespace kaq::elimination {

// The DE bout of an import is bout 7 of the table of 8.
inline constexpr int kImportedFinal = 7;

// The imported DE bout's result: a score not given stays as it is.
void TakeImportedFinal(std::optional<int> rightScore, std::optional<int> leftScore, bool rightWon, bool leftWon);

// A team match: the sides team A fences on (nothing: as they are), the relays fenced and the relay
// order, or the relay order alone for a relay bout added to a match running (`whole` false), and
// the relay bout on the strip, which the team sheet's activation shows.
void TakeImportedTeamMatch(const TeamData& team, bool whole, int teamBout, std::optional<bool> sidesSwapped);

// The relay bout the strip is on, as the relays' scores the tournament software sent show it.
void SetTeamBout(int teamBout);

}  // namespace kaq::elimination
