/*
 * Sends each change of the bout to the replay, the remotes and the tournament link according to
 * one table. RaiseBoutChange takes the parts in the order the caller lists them and sends their
 * replay and remote messages as it goes, but it reports to the link at most once, after the last
 * part. Rows are found by using the part as an index, so table and enumeration must keep the same
 * order.
 */
#include "engine/bout_change_table.h"

#include <algorithm>

#include "core/operator_input.h"
#include "core/tournament_link.h"

namespace kaq::engine {
namespace {

using R = ReplayMessage;
using N = NetRemoteMessage;
using P = BoutPart;

// Part serves the order check below; lookups return only the outlets.
struct Row {
    BoutPart Part;
    PartOutlets Outlets;
};

// In the order of BoutPart. The Scores, Flags, Lamps and Break rows carry the change's detail.
constexpr LinkReport kNone = LinkReport::None;
constexpr LinkReport kBout = LinkReport::Bout;

// Each row gives the replay messages, the remote message, its event and the link report. An empty
// message sends nothing there; an empty event lets the change's own detail go out.
constexpr std::array<Row, kBoutPartCount> kTable{{
    {P::Scores, {{R::BoutState}, N::Scores, {}, kBout}},
    {P::Weapon, {{R::Weapon}, N::Scores, net_event::WeaponChanged, kBout}},
    {P::Sides, {{R::LeftName, R::RightName}, N::Scores, net_event::Other, kBout}},
    {P::Fencers, {{R::LeftName, R::RightName}, N::Names, net_event::Other, kNone}},
    {P::ClockTick, {{R::Clock}, N::Clock, net_event::Other, kBout}},
    {P::ClockTime, {{R::Clock}, N::Clock, net_event::Other, kNone}},
    {P::ClockRun, {{R::Clock}, {}, net_event::Other, kNone}},
    {P::BoutRecord, {{R::BoutState}, {}, net_event::Other, kNone}},
    {P::LampsLit, {{R::Lamps}, {}, net_event::Other, kNone}},
    {P::Flags, {{}, N::Scores, {}, kNone}},
    {P::Lamps, {{}, N::Lamps, {}, kNone}},
    {P::Clock, {{}, N::Clock, net_event::Other, kNone}},
    {P::PCards, {{}, N::PCards, net_event::Other, kNone}},
    {P::Names, {{}, N::Names, net_event::Other, kNone}},
    {P::Progress, {{}, N::StatusPath, net_event::Other, kNone}},
    {P::Break, {{}, N::BreakCountdown, {}, kNone}},
    {P::Stopwatch, {{}, {}, net_event::Other, LinkReport::NewStopwatch}},
    {P::Report, {{}, {}, net_event::Other, kBout}},
}};

// Also catches a missing last row: it would be filled with part 0, which does not match its index.
constexpr bool InPartOrder() {
    for (int i = 0; i < kBoutPartCount; ++i)
        if (static_cast<int>(kTable[i].Part) != i) return false;
    return true;
}
static_assert(InPartOrder(), "one row per BoutPart, in its order");

}  // namespace

// The index is not checked, so the part must be a real table row.
const PartOutlets& OutletsOf(BoutPart part) {
    return kTable[static_cast<int>(part)].Outlets;
}

void RaiseBoutChange(const BoutChange& change) {
    // The change is reported as its weightiest part asks.
    LinkReport report = LinkReport::None;
    for (BoutPart part : change) {
        const PartOutlets& o = OutletsOf(part);
        for (const std::optional<ReplayMessage>& replay : o.Replay)
            if (replay) Input().SendReplayData(*replay);
        // For a left touch, BoutRecord sends only a replay message, and Flags sends the scores to
        // the remotes with TouchLeft as the event.
        if (o.Remote) Input().SendNetRemote(*o.Remote, o.RemoteEvent.value_or(change.Detail()));
        // Relies on the order of LinkReport: a later enumerator outweighs an earlier one.
        report = std::max(report, o.Link);
    }
    if (report != LinkReport::None && Link().On()) Link().BoutChanged(change.Sender(), report);
}

// These rows reach only the remotes; nothing goes to the replay or the link.
void RaiseWholeBoard() {
    RaiseBoutChange({BoutPart::Flags, BoutPart::Lamps, BoutPart::Clock, BoutPart::PCards});
}

}  // namespace kaq::engine
