/*
 * Puts an imported DE bout or team match into the shared competition tables, where the sheet set
 * up afterwards finds it. A team match also passes through the registered team sheet, if there is
 * one, for its sides and its assigned relay bout.
 */
#include "elimination/imported_tables.h"

#include "competition/mode_sheet.h"
#include "core/kaq_state.h"
#include "core/status_store.h"
#include "elimination/de_bracket.h"
#include "elimination/team_mode_sheet.h"

namespace kaq::elimination {

void TakeImportedFinal(std::optional<int> rightScore, std::optional<int> leftScore, bool rightWon, bool leftWon) {
    DEBoutRecord& final = CompetitionData().DE.DE8Bouts[kImportedFinal];
    if (rightScore) Set(final, RightScore, *rightScore);
    if (leftScore) Set(final, LeftScore, *leftScore);
    // A win is stored as -1, and both flags are written so that an earlier winner does not stay
    // marked.
    Set(final, RightWon, rightWon ? -1 : 0);
    Set(final, LeftWon, leftWon ? -1 : 0);
}

void TakeImportedTeamMatch(const TeamData& team, bool whole, int teamBout, std::optional<bool> sidesSwapped) {
    auto* sheet = competition::Registered<TeamModeSheet>();
    TeamMatch* match = sheet ? &sheet->Match() : nullptr;
    // Before the order is replaced: outside a restore the switch reverses the pair texts then in
    // the list, and the imported ones must stay as sent.
    if (match && sidesSwapped && match->Model().FrameALeft != *sidesSwapped) match->SwitchTeamSides();
    if (whole)
        CompetitionData().Team = team;
    else
        CompetitionData().Team.RelayOrder = team.RelayOrder;
    Competition().TeamBout = teamBout;
    if (match) match->State().AssignedTeamBout = teamBout;
}

void SetTeamBout(int teamBout) {
    Competition().TeamBout = teamBout;
}

}  // namespace kaq::elimination
