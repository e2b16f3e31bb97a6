#include "core/touch_limit.h"

#include <algorithm>
#include <initializer_list>

namespace kaq {

int TouchLimitOf(BoutType type, int poolMaxScore, int teamBout) {
    switch (type) {
    case BoutType::Pool: return poolMaxScore;
    case BoutType::DeThreePeriods: return 15;
    case BoutType::DeTwoPeriods:
    case BoutType::DeYouth10: return 10;
    case BoutType::DeBestOf3: return 5;
    case BoutType::TeamRelay: return teamBout == 0 ? 5 : 5 * teamBout;
    case BoutType::TeamNineBouts: return 5;
    default: return kMostTouches;
    }
}

namespace {

// The bouts of a relay match; its running score goes on past them as its sheet comes up again.
constexpr int kRelayMatchBouts = 9;

}  // namespace

int MostTouchesOf(CompetitionMode mode, int poolMaxScore, int teamBout) {
    // A relay's running score may be shown before the relay it belongs to is set (the link's walk
    // shows the server's before its import): a team's bouts reach what the match's last relay does.
    teamBout = std::max(teamBout, kRelayMatchBouts);
    const auto most = [&](std::initializer_list<BoutType> types) {
        int touches = 0;
        for (const BoutType type : types) touches = std::max(touches, TouchLimitOf(type, poolMaxScore, teamBout));
        return std::min(touches, kMostTouches);
    };
    switch (mode) {
    case CompetitionMode::SingleBout: return kMostTouches;
    case CompetitionMode::Pool: return most({BoutType::Pool});
    case CompetitionMode::DirectElimination:
        return most({BoutType::DeThreePeriods, BoutType::DeTwoPeriods, BoutType::DeYouth10, BoutType::DeBestOf3});
    case CompetitionMode::Team: return most({BoutType::TeamRelay, BoutType::TeamNineBouts});
    }
    return kMostTouches;
}

}  // namespace kaq
