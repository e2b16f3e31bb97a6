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
    return QStringLiteral("Off");
}

}  // namespace kaq::link
