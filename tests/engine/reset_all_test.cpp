/*
 * Checks that ResetAll() brings the shared bout returned by TheBout() back to the state of a
 * value-initialised BoutData. Each case is a small function that alters the bout between two
 * resets, after which six fields are compared.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/bout_data.h"
#include "engine/reset_all.h"

namespace kaq::engine {
namespace {

// The bout is put back part by part: whichever part a case changed, alone or with others, the
// whole bout reads as a fresh one afterwards.
TEST(EngineResetAll, PutsEveryPartOfTheBoutBack) {
    const struct {
        const char* what;
        std::function<void(BoutData&)> change;
    } cases[] = {
        {"nothing", [](BoutData&) {}},
        {"a halt", [](BoutData& b) { b.Clock.HaltHistory[1024][2] = 7; }},
        {"the clock", [](BoutData& b) { b.Clock.TimeLeftMs = 5; }},
        {"the weapon", [](BoutData& b) { b.Score.Weapon = Weapon::Sabre; }},
        {"a score and a halt",
         [](BoutData& b) {
             b.Score.ScoreLeft = 4;
             b.Clock.HaltHistory[0][0] = 1;
         }},
        {"the tie answer", [](BoutData& b) { b.TieAnswer = TieScoreAnswer::Right; }},
        {"a timer", [](BoutData& b) { b.Timers.Rearm.IntervalMs = 1; }},
    };
    // Stays untouched as the reference, since the cases are handed TheBout() instead.
    static const BoutData fresh{};
    for (const auto& c : cases) {
        // Resets first as well, so a case starts from a reset bout whatever ran before it.
        ResetAll();
        c.change(TheBout());
        ResetAll();
        const BoutData& b = TheBout();
        // All six fields are compared in each case, so a reset that mends one part but disturbs
        // another also fails.
        EXPECT_EQ(b.Clock.HaltHistory, fresh.Clock.HaltHistory) << c.what;
        EXPECT_EQ(b.Clock.TimeLeftMs, fresh.Clock.TimeLeftMs) << c.what;
        EXPECT_EQ(b.Score.Weapon, fresh.Score.Weapon) << c.what;
        EXPECT_EQ(b.Score.ScoreLeft, fresh.Score.ScoreLeft) << c.what;
        EXPECT_EQ(b.TieAnswer, fresh.TieAnswer) << c.what;
        EXPECT_EQ(b.Timers.Rearm.IntervalMs, fresh.Timers.Rearm.IntervalMs) << c.what;
    }
}

}  // namespace
}  // namespace kaq::engine
