/*
 * Gives link states their fixed texts and tells which assignment steps count as walking, keeping
 * no state of its own.
 */
#include "link/link_state.h"

namespace kaq::link {

QString LinkStateText(LinkState state) {
    switch (state) {
    case LinkState::Off: return QStringLiteral("Off");
    case LinkState::Waiting: return QStringLiteral("W");
    case LinkState::Sync: return QStringLiteral("Sync");
    case LinkState::Active: return QStringLiteral("Active");
    case LinkState::Fencing: return QStringLiteral("F");
    case LinkState::Halted: return QStringLiteral("H");
    case LinkState::Paused: return QStringLiteral("P");
    }
    // Reached only by a value none of the cases names.
    return QStringLiteral("Off");
}

bool Walking(CollectStep step) {
    switch (step) {
    case CollectStep::Init:
    case CollectStep::Rewind:
    case CollectStep::FastForward:
    case CollectStep::Start:
    case CollectStep::Sync: return true;
    // A DE bout, going from Init straight to Done, therefore counts as walking only at Init.
    case CollectStep::None:
    case CollectStep::Single:
    case CollectStep::Done:
    case CollectStep::Active: return false;
    }
    return false;
}

}  // namespace kaq::link
