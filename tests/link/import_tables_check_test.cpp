// What the tournament software sends goes onto the strip only when the status saved with it reads
// back: otherwise the next start would refuse that status, and the competition with it.
#include <gtest/gtest.h>

#include <functional>

#include "elimination/de_bracket.h"
#include "engine/time_defaults.h"
#include "link/import_tables_check.h"

namespace kaq::link {
namespace {

// A pool of three as the software sends it: bout 1 fenced 5-3 (fencer 2 on the left won), bout 2
// in progress at 2-1, bout 3 not begun.
NewCompetition PoolOfThree() {
    NewCompetition n;
    n.Effect = ImportEffect::Replace;
    n.Mode = CompetitionMode::Pool;
    n.FencerCount = 3;
    n.PoolBoutTotal = 3;
    for (int i = 0; i < 3; ++i) n.Fencers[static_cast<std::size_t>(i)].DisplayName = QStringLiteral("F%1").arg(i + 1);
    // A row holds the bout number, left and right fencer, left and right score, then left and
    // right victory, where -1 means won. BoutResults is indexed by bout number from 1.
    n.BoutResults[1] = {1, 2, 1, 5, 3, -1, 0};
    // Order counts from 0, so bout 1 is at index 0. A decided bout has -1 for both fencers; the
    // others name right, then left: bout 2 is {3, 1}.
    n.Order[0] = {-1, -1, 0, 0};
    n.BoutResults[2] = {2, 1, 3, 2, 1, 0, 0};
    n.Order[1] = {3, 1, 0, 0};
    n.BoutResults[3] = {3, 3, 2, 0, 0, 0, 0};
    n.Order[2] = {2, 3, 0, 0};
    return n;
}

// Both victory flags can be set, so that a record with two winners can be built. The refusals call
// this final bout 7 of the tableau of 8: four bouts, two, then one.
NewCompetition FinalOfADE(int rightScore, int leftScore, bool rightWon, bool leftWon) {
    NewCompetition n;
    n.Effect = ImportEffect::Replace;
    n.Mode = CompetitionMode::DirectElimination;
    n.FencerCount = 2;
    n.DEBout = {rightScore, leftScore, rightWon, leftWon};
    return n;
}

TEST(ImportTablesCheck, WhatNoSaveWritesIsRefusedAndTheRestGoesThrough) {
    // The limit is global and the check reads it: the "outside 0..5" expected below depends on
    // this line.
    engine::Parameters().PoolMaxScore = 5;
    const struct {
        const char* name;
        // A function, so that each case changes a fresh competition of its own.
        std::function<NewCompetition()> made;
        const char* why;  // empty: taken
    } cases[] = {
        {"a pool with a bout fenced, one under way and one to fence", PoolOfThree, ""},
        {"an abandon: the victory to the fencer who scored less",
         [] {
             NewCompetition n = PoolOfThree();
             // Fencer 2 wins on the left with 2 touches to 4. This passes only together with
             // fencer 1's withdrawal; the 3-5 case further down has the same shape without one and
             // is refused.
             n.BoutResults[1] = {1, 2, 1, 2, 4, -1, 0};
             n.Fencers[0].Withdrawn = -1;
             return n;
         },
         ""},
        {"a DE final won 15-12", [] { return FinalOfADE(15, 12, true, false); }, ""},
        {"a DE final not yet decided", [] { return FinalOfADE(3, 4, false, false); }, ""},
        {"a pool bout with two winners",
         [] {
             // The left fencer already has the victory from PoolOfThree, so this adds a second.
             NewCompetition n = PoolOfThree();
             n.BoutResults[1].RightWon = -1;
             return n;
         },
         "pool bout 1 has two winners"},
        {"a pool bout's winner with fewer touches",
         [] {
             NewCompetition n = PoolOfThree();
             n.BoutResults[1] = {1, 2, 1, 3, 5, -1, 0};
             return n;
         },
         "pool bout 1's winner has fewer touches than its loser"},
        {"the same two fencers in two bouts",
         [] {
             // Bout 1 has fencer 2 on the left and 1 on the right. Here the sides are swapped, and
             // it must still count as the same pair.
             NewCompetition n = PoolOfThree();
             n.BoutResults[3].LeftFencer = 1;
             n.BoutResults[3].RightFencer = 2;
             return n;
         },
         "pool bout 3 records the fencers of bout 1 again"},
        {"a pool score past the strip's limit",
         [] {
             NewCompetition n = PoolOfThree();
             // At 7-3 the winner is still ahead, so only the limit can refuse it.
             n.BoutResults[1].LeftScore = 7;
             return n;
         },
         "a recorded pool bout's left score is 7, outside 0..5"},
        {"a DE final with two winners", [] { return FinalOfADE(15, 12, true, true); },
         "bout 7 of the tableau of 8 has two winners"},
        {"a DE final scored 16", [] { return FinalOfADE(16, 14, true, false); },
         "bout 7 of the tableau of 8: its right score is 16, outside 0..15"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NewCompetition n = c.made();
        // Works on n in place: a refusal turns Effect to Nothing and fills ToastText, while an
        // accepted competition keeps Replace and an empty text.
        RefuseTablesNoSaveWrites(n);
        if (QString(c.why).isEmpty()) {
            EXPECT_EQ(n.Effect, ImportEffect::Replace) << n.ToastText.toStdString();
            EXPECT_TRUE(n.ToastText.isEmpty());
        } else {
            EXPECT_EQ(n.Effect, ImportEffect::Nothing);
            EXPECT_EQ(n.ToastText, QStringLiteral("The assignment was not taken: %1.").arg(c.why));
        }
    }
}

}  // namespace
}  // namespace kaq::link
