/*
 * Takes a snapshot of the stored matches, the live competition and the link's data, lets the
 * builder for the current mode turn it into a new competition, then checks the result and applies
 * it. The snapshot has to be complete before the apply step, which can clear the live data it was
 * read from.
 */
#include "link/assignment_import_step.h"

#include <QCoreApplication>

#include "competition/competition_state.h"
#include "competition/mode_sheet.h"
#include "competition/strip_competition.h"
#include "core/competition_sheets.h"
#include "core/kaq_state.h"
#include "core/status_store.h"
#include "link/apply_competition.h"
#include "link/assignment_import_team.h"
#include "link/import_tables_check.h"
#include "link/link_provider.h"

namespace kaq::link {
namespace {

// The team sheet's sides, numbering and relay order, and the order its file writes.
void TakeTeamSheet(AssignmentInput& in) {
    if (competition::ModeSheet* sheet = competition::SheetInUse()) in.Sides = sheet->TeamRelaySides();
    in.RelayOrder = CompetitionData().Team.RelayOrder;
    // Anything but nine entries cannot serve as the match's order, so it is rebuilt from the
    // written one for the sides in force.
    if (in.RelayOrder.size() != 9) in.RelayOrder = RelayOrderFor(in.Sides.WrittenRelayOrder, in.Sides.TeamSidesSwapped);
}

}  // namespace

void CyranoAssignmentImport::CyranoToKAQ(const ImportRequest& request) {
    if (request.MatchCount == 0) return;
    const CyranoLink* link = InstalledLink();
    const std::vector<CyranoRecord>& stored = CompetitionData().CyranoMatches;
    AssignmentInput in;
    // MatchCount is a last index, so 8 takes nine matches; a shorter list is taken whole.
    const std::size_t count = std::min<std::size_t>(stored.size(), static_cast<std::size_t>(request.MatchCount) + 1);
    in.Matches.assign(stored.begin(), stored.begin() + static_cast<std::ptrdiff_t>(count));
    in.Mode = Competition().CompetitionMode;
    in.Protocol = request.Protocol;
    in.CurrentFencers = Competition().Fencers;
    in.Names = competition::Counts().Names;
    in.OrderFolder = QCoreApplication::applicationDirPath();
    // Without a link the assigned relay stays 0, which the whole-match builder refuses.
    if (link) {
        in.Current = link->Data().CyranoMatch;
        in.AssignedTeamBout = link->Data().AssignedTeamBout;
    }
    if (in.Mode == CompetitionMode::Team) TakeTeamSheet(in);

    NewCompetition n;
    switch (in.Mode) {
    case CompetitionMode::Pool: n = PoolFromAssignment(in); break;
    case CompetitionMode::DirectElimination: n = DEFromAssignment(in); break;
    case CompetitionMode::Team: n = in.Protocol ? TeamBoutFromAssignment(in) : TeamMatchFromAssignment(in); break;
    case CompetitionMode::SingleBout: return;
    }
    RefuseTablesNoSaveWrites(n);
    ApplyCompetition(n);
    // What was refused, or left nothing to fence, imports no fencer: the walk then ends the
    // assignment as complete.
    if (n.Effect != ImportEffect::Replace) competition::SetFencerCount(0);
}

void InstallAssignmentImport() {
    // Static, so the installed pointer stays valid for the rest of the run.
    static CyranoAssignmentImport import;
    Provider<AssignmentImport>::Install(&import);
}

}  // namespace kaq::link
