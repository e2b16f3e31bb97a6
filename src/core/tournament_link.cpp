#include "core/tournament_link.h"

#include "core/status_store.h"

namespace kaq {

// Until the link runs, the identifiers are those the saved status brought back.
QString TournamentLink::TournamentId() {
    return SavedStatus().TournamentID;
}

QString TournamentLink::EventId() {
    return SavedStatus().AssignmentEventIDText;
}

QString TournamentLink::MatchId() {
    return SavedStatus().PoolID;
}

}  // namespace kaq
