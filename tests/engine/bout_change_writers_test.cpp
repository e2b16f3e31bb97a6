/*
 * Runs functions that change the bout and compares the messages each one causes with a table,
 * outlet by outlet. A case starts from a fresh strip with the link on, does its optional
 * preparation, drops the calls recorded so far, and only then makes its change. The recorded calls
 * come as one mixed list, which is split by prefix into remotes, replay feed and link, so the
 * order within an outlet is checked but not the order between outlets.
 */
#include <functional>
#include <string>
#include <vector>

#include "engine/bout_actions.h"
#include "engine/bout_clock.h"
#include "engine/bout_setters.h"
#include "engine/bout_test_support.h"
#include "engine/lamp_timers.h"
#include "engine/sounds.h"

namespace kaq::engine::test {
namespace {

using Calls = std::vector<std::string>;

// What each outlet heard, each in its own order: the remotes, the replay feed, the link.
struct Heard {
    Calls Remotes, Replay, Link;
    bool operator==(const Heard&) const = default;
};

// Sorts by prefix and cuts the prefix off: "NetRemote 2 5" becomes "2 5" under Remotes. Calls with
// none of the three prefixes, such as a sound played, are dropped, so a case does not fail over
// them.
Heard Split(const Calls& calls) {
    Heard h;
    for (const std::string& c : calls) {
        if (c.starts_with("NetRemote ")) h.Remotes.push_back(c.substr(10));
        if (c.starts_with("Replay ")) h.Replay.push_back(c.substr(7));
        if (c.starts_with("Cyrano ")) h.Link.push_back(c.substr(7));
    }
    return h;
}

std::string Show(const Heard& h) {
    std::string s;
    // The element type is deduced from the first entry alone, so that one must spell out
    // std::pair; the other braces convert to it. The lists are held by pointer and not copied.
    for (const auto& [name, list] : {std::pair{"remotes", &h.Remotes}, {"replay", &h.Replay}, {"link", &h.Link}}) {
        s += std::string(name) + ":";
        for (const std::string& c : *list) s += " [" + c + "]";
        s += "  ";
    }
    return s;
}

class BoutChangeWritersTest : public BoutEngineTest {};

// Each writer of the bout, with the link on: what the remotes, the replay feed and the tournament
// software hear of its change, which messages, how many and in what order.
TEST_F(BoutChangeWritersTest, EachWriterIsHeardByEveryOutlet) {
    struct Case {
        const char* what;
        std::function<void()> before;
        std::function<void()> change;
        Heard heard;
    };
    const auto nothing = [] {};
    const Case cases[] = {
        {"a touch by the keys", nothing, [] { AddTouchLeft(); }, {{"2 5"}, {"3"}, {"F"}}},
        {"a touch taken back", [] { SetScores(0, 1); }, [] { RemoveTouchRight(); }, {{"2 7"}, {"3"}, {"F"}}},
        {"a card", nothing, [] { NextCardLeft(); }, {{"2 255"}, {"3"}, {"F"}}},
        {"the weapon asked", nothing, [] { SetWeapon(Weapon::Sabre, WeaponChange::Asked); }, {{"2 8"}, {"4"}, {"F"}}},
        {"the sides flipped", nothing, [] { FlipSides(); }, {{"2 255"}, {"5", "6"}, {"F"}}},
        {"scores from a setter", nothing, [] { SetScores(3, 4); }, {{"2 255"}, {"3"}, {}}},
        {"priority from a setter", nothing, [] { SetPriority(Side::Left); }, {{"2 255"}, {"3"}, {}}},
        {"the clock from the link's text", nothing, [] { SetClockFromText("1:23"); }, {{"4 255"}, {"2"}, {}}},
        {"the clock started", nothing, [] { StartStopClock(); }, {{"2 3", "4 255"}, {"2", "2"}, {"F"}}},
        {"the clock halted", [] { StartStopClock(); }, [] { StartStopClock(); }, {{"2 4", "8 255"}, {"2"}, {"F"}}},
        {"the clock back to its period",
         [] { SetClockFromText("1:23"); },
         [] { ResetClockToPeriod(); },
         {{"4 255", "8 255"}, {}, {"clock"}}},
        {"two periods chosen", nothing, [] { ChooseTwoPeriods(); }, {{"1 255", "2 255", "6 255", "2 255"}, {}, {}}},
        {"the bout's format", nothing, [] { SetBoutFormat(); }, {{"1 255", "2 255", "6 255"}, {}, {}}},
        {"the sound muted", nothing, [] { ToggleMute(); }, {{"2 254"}, {}, {}}},
        {"the lamps put out", nothing, [] { ResetLights(); }, {{"3 254"}, {}, {"F"}}},
        {"the weapon the link's message names",
         nothing,
         [] {
             // The scope marks the change as the link's own, which turns the expected report from
             // "F" into "own F"; the remotes and the replay feed hear the same as from the strip.
             const ChangesMadeBy own(ChangeSender::Link);
             SetWeapon(Weapon::Sabre, WeaponChange::LoadingBout);
         },
         {{"2 8"}, {"4"}, {"own F"}}},
        {"a touch while the link's handling waits for the operator",
         nothing,
         [] {
             const ChangesMadeBy own(ChangeSender::Link);
             // The inner scope wins over the outer one while both are alive, so the touch is
             // reported as plain "F".
             const ChangesMadeBy strip(ChangeSender::Strip);
             AddTouchLeft();
         },
         {{"2 5"}, {"3"}, {"F"}}},
    };
    for (const Case& c : cases) {
        Fresh();
        cyranoOn = true;
        BoardFocus().BoardActive = true;
        c.before();
        // Messages caused by the preparation are dropped here, so only those of the change are
        // compared.
        calls.clear();
        c.change();
        const Heard heard = Split(calls);
        EXPECT_EQ(heard, c.heard) << c.what << "\n  heard    " << Show(heard) << "\n  expected " << Show(c.heard);
    }
}

}  // namespace
}  // namespace kaq::engine::test
