#pragma once
#include <array>
#include <optional>

#include "core/bout_change.h"
#include "core/vocabulary.h"

// The one table from the parts of a bout change to what the network remotes, the replay feed and
// the tournament link are told: a new message or a new reported part is one row here.
namespace kaq::engine {

struct PartOutlets {
    std::array<std::optional<ReplayMessage>, 2> Replay;  // the replay feed's datagrams, in order
    std::optional<NetRemoteMessage> Remote;              // the network remotes' message
    std::optional<int> RemoteEvent = net_event::Other;   // its parameter; none: the change's detail
    LinkReport Link = LinkReport::None;                  // what the tournament link's report makes of it
};

const PartOutlets& OutletsOf(BoutPart part);

// Tells every outlet of `change`: part by part, the replay datagrams then the remotes' message;
// last, once, the link told of it, with its sender and what its report makes of it, when a part
// is reported and the link is on.
void RaiseBoutChange(const BoutChange& change);
// The board as the remotes show it, told whole: a bout put up or brought back, a loop pass begun.
void RaiseWholeBoard();

}  // namespace kaq::engine
