#include "engine/bout_change_table.h"

#include "core/operator_input.h"
#include "core/tournament_link.h"

namespace kaq::engine {
namespace {

using R = ReplayMessage;
using N = NetRemoteMessage;
using P = BoutPart;

struct Row {
    BoutPart Part;
    PartOutlets Outlets;
};

// In the order of BoutPart. The Scores, Flags, Lamps and Break rows carry the change's detail.
constexpr std::array<Row, kBoutPartCount> kTable{{
    {P::Scores, {{R::BoutState}, N::Scores, {}, true}},
    {P::Weapon, {{R::Weapon}, N::Scores, net_event::WeaponChanged, true}},
    {P::Sides, {{R::LeftName, R::RightName}, N::Scores, net_event::Other, true}},
    {P::Fencers, {{R::LeftName, R::RightName}, N::Names, net_event::Other, false}},
    {P::ClockTick, {{R::Clock}, N::Clock, net_event::Other, true}},
    {P::ClockTime, {{R::Clock}, N::Clock, net_event::Other, false}},
    {P::ClockRun, {{R::Clock}, {}, net_event::Other, false}},
    {P::BoutRecord, {{R::BoutState}, {}, net_event::Other, false}},
    {P::LampsLit, {{R::Lamps}, {}, net_event::Other, false}},
    {P::Flags, {{}, N::Scores, {}, false}},
    {P::Lamps, {{}, N::Lamps, {}, false}},
    {P::Clock, {{}, N::Clock, net_event::Other, false}},
    {P::PCards, {{}, N::PCards, net_event::Other, false}},
    {P::Names, {{}, N::Names, net_event::Other, false}},
    {P::Progress, {{}, N::StatusPath, net_event::Other, false}},
    {P::Break, {{}, N::BreakCountdown, {}, false}},
    {P::Report, {{}, {}, net_event::Other, true}},
}};

constexpr bool InPartOrder() {
    for (int i = 0; i < kBoutPartCount; ++i)
        if (static_cast<int>(kTable[i].Part) != i) return false;
    return true;
}
static_assert(InPartOrder(), "one row per BoutPart, in its order");

}  // namespace

const PartOutlets& OutletsOf(BoutPart part) {
    return kTable[static_cast<int>(part)].Outlets;
}

void RaiseBoutChange(const BoutChange& change) {
    bool reported = false;
    for (BoutPart part : change) {
        const PartOutlets& o = OutletsOf(part);
        for (const std::optional<ReplayMessage>& replay : o.Replay)
            if (replay) Input().SendReplayData(*replay);
        if (o.Remote) Input().SendNetRemote(*o.Remote, o.RemoteEvent.value_or(change.Detail()));
        reported = reported || o.Reported;
    }
    if (reported && Link().On()) Link().BoutChanged(change.Sender());
}

void RaiseWholeBoard() {
    RaiseBoutChange({BoutPart::Flags, BoutPart::Lamps, BoutPart::Clock, BoutPart::PCards});
}

}  // namespace kaq::engine
