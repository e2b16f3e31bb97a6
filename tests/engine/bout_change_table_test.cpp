#include "engine/bout_change_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/recording_neighbours.h"

namespace kaq::engine::test {
namespace {

using Calls = std::vector<std::string>;

class BoutChangeTableTest : public ::testing::Test, protected kaq::test::RecordingNeighbours {};

// Every part of a change, with the link on, reaches what the remotes, the replay feed and the
// tournament software read of it, in this order; with the link off, the same without its report.
// A change the link made itself reaches the same outlets, the link told it is its own.
TEST_F(BoutChangeTableTest, EachPartReachesItsOutlets) {
    struct Case {
        BoutPart part;
        int detail;
        Calls told;
    };
    const Case cases[] = {
        {BoutPart::Scores, net_event::TouchLeft, {"Replay 3", "NetRemote 2 5", "Cyrano F"}},
        {BoutPart::Weapon, net_event::Other, {"Replay 4", "NetRemote 2 8", "Cyrano F"}},
        {BoutPart::Sides, net_event::Other, {"Replay 5", "Replay 6", "NetRemote 2 255", "Cyrano F"}},
        {BoutPart::Fencers, net_event::Other, {"Replay 5", "Replay 6", "NetRemote 1 255"}},
        {BoutPart::ClockTick, net_event::Other, {"Replay 2", "NetRemote 4 255", "Cyrano F"}},
        {BoutPart::ClockTime, net_event::Other, {"Replay 2", "NetRemote 4 255"}},
        {BoutPart::ClockRun, net_event::Other, {"Replay 2"}},
        {BoutPart::BoutRecord, net_event::Other, {"Replay 3"}},
        {BoutPart::LampsLit, net_event::Other, {"Replay 1"}},
        {BoutPart::Flags, net_event::ClockHalted, {"NetRemote 2 4"}},
        {BoutPart::Lamps, net_event::LampsCleared, {"NetRemote 3 254"}},
        {BoutPart::Clock, net_event::Other, {"NetRemote 4 255"}},
        {BoutPart::PCards, net_event::Other, {"NetRemote 8 255"}},
        {BoutPart::Names, net_event::Other, {"NetRemote 1 255"}},
        {BoutPart::Progress, net_event::Other, {"NetRemote 6 255"}},
        {BoutPart::Break, 42, {"NetRemote 7 42"}},
        {BoutPart::Stopwatch, net_event::Other, {"Cyrano clock"}},
        {BoutPart::Report, net_event::Other, {"Cyrano F"}},
    };
    ASSERT_EQ(std::size(cases), static_cast<size_t>(kBoutPartCount)) << "a part without its row here";
    for (const Case& c : cases) {
        for (const ChangeSender sender : {ChangeSender::Strip, ChangeSender::Link}) {
            const ChangesMadeBy by(sender);
            for (const bool linkOn : {true, false}) {
                link.on = linkOn;
                calls.clear();
                RaiseBoutChange({{c.part}, c.detail});
                Calls expected = c.told;
                if (!linkOn) std::erase_if(expected, [](const std::string& t) { return t.starts_with("Cyrano "); });
                if (sender == ChangeSender::Link)
                    for (std::string& t : expected)
                        if (t.starts_with("Cyrano ")) t.insert(7, "own ");
                EXPECT_EQ(calls, expected) << "part " << static_cast<int>(c.part) << (linkOn ? ", link on" : ", link off")
                                           << (sender == ChangeSender::Link ? ", the link's own" : "");
            }
        }
    }
}

// A change of several parts tells them in the order named, and the link once, after them all.
TEST_F(BoutChangeTableTest, PartsInTheirOrderAndOneReport) {
    link.on = true;
    RaiseBoutChange({{BoutPart::Scores, BoutPart::Lamps, BoutPart::ClockTick, BoutPart::PCards, BoutPart::Report}});
    EXPECT_EQ(calls, (Calls{"Replay 3", "NetRemote 2 255", "NetRemote 3 255", "Replay 2", "NetRemote 4 255",
                            "NetRemote 8 255", "Cyrano F"}));
    calls.clear();
    RaiseBoutChange({{BoutPart::PCards, BoutPart::Clock}});
    EXPECT_EQ(calls, (Calls{"NetRemote 8 255", "NetRemote 4 255"}));
    // The clock given a value with a part the link reports anyway is reported as the bout; alone,
    // as the clock's new value.
    for (const BoutPart first : {BoutPart::Stopwatch, BoutPart::Scores}) {
        calls.clear();
        RaiseBoutChange({{first, first == BoutPart::Scores ? BoutPart::Stopwatch : BoutPart::Scores}});
        EXPECT_EQ(calls, (Calls{"Replay 3", "NetRemote 2 255", "Cyrano F"}));
    }
    calls.clear();
    RaiseBoutChange({{BoutPart::Clock, BoutPart::Stopwatch}});
    EXPECT_EQ(calls, (Calls{"NetRemote 4 255", "Cyrano clock"}));
}

}  // namespace
}  // namespace kaq::engine::test
