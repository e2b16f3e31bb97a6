// What the DE's and the team match's sheets save, flow by flow, reads back whole: beside the
// status readers' tables of rows no save writes, the rows the program writes itself.
#include "de_fixture.h"
#include "support/saved_status.h"
#include "team_fixture.h"

namespace kaq::elimination::test {
namespace {

// Gives the helper template a fixture type of its own to hand to the flows.
class SavedTableauTest : public DeTest {};

// Each flow pairs a description with a function that drives the fixture to one state; the helper
// then checks that the status saved from it reads back.
TEST_F(SavedTableauTest, EveryFlowOfTheTableauSavesAStatusThatReadsBack) {
    kaq::test::ExpectEachFlowSavesAStatusThatReadsBack<SavedTableauTest>(
        *this, {
                   {"a tableau of 7 fenced to its end, its bye passed",
                    [](SavedTableauTest& t) {
                        t.Start(7);
                        t.FenceAll(true);
                    }},
                   {"a bout won on priority at 14-14",
                    [](SavedTableauTest& t) {
                        t.Start(8);
                        // The priority must be set before the level score is completed, because
                        // 14-14 alone names no winner.
                        engine::Bout().Priority = Side::Right;
                        t.Fence(14, 14);
                    }},
                   {"a fencer withdrawn at 3-2, and one black-carded in the semi-final",
                    [](SavedTableauTest& t) {
                        t.Start(8);
                        engine::Bout().ScoreLeft = 3;
                        engine::Bout().ScoreRight = 2;
                        t.de->Activate(8);
                        // Answers are queued before the call that asks: yes to the removal and no
                        // to the black card here, yes to both in the second withdrawal.
                        t.prompter.answers = {1, 2};
                        t.de->Withdraw(8, {0, 1});
                        // The withdrawal has decided bout 1, so these three results finish the
                        // first round and bring up bout 5, whose lower place is column 1, index 1.
                        for (int k = 0; k < 3; ++k) t.Fence(10, 15);
                        t.de->Activate(8);
                        t.prompter.answers = {1, 1};
                        t.de->Withdraw(8, {1, 1});
                    }},
                   {"a youth DE to 10",
                    [](SavedTableauTest& t) {
                        t.Start(5, BoutType::DeYouth10);
                        t.FenceAll(false);
                    }},
                   {"a best-of-3 bout over three matches",
                    [](SavedTableauTest& t) {
                        t.Start(8, BoutType::DeBestOf3);
                        auto& bout = engine::Bout();
                        // The rows agree with the wins set below: 5-3 goes to the left fencer, 2-5
                        // to the right, and 4-4 to the right on priority, which makes 1-2, the
                        // score then fenced.
                        bout.BestOf3Scores = {{{5, 3, 0}, {2, 5, 0}, {4, 4, 1}}};
                        bout.BestOf3WinsRight = 2;
                        bout.BestOf3WinsLeft = 1;
                        t.Fence(1, 2);
                    }},
                   {"a score corrected by hand, its winner kept",
                    [](SavedTableauTest& t) {
                        t.Start(8);
                        for (int k = 0; k < 4; ++k) t.Fence(10, 15);
                        // Bout 2 was fenced 10-15. The 15 stays and the 10 becomes 12, so the
                        // result changes without moving a different fencer on.
                        t.de->ChangeDEScore(8, 2, "15", "12");
                    }},
                   {"a first round of 16 finished, then its table of 8",
                    [](SavedTableauTest& t) {
                        t.Start(12);
                        t.FenceAll(true);
                        // The winners reach the table of 8 through FinishRound, so it comes
                        // between the two rounds.
                        t.de->FinishRound();
                        t.FenceAll(false);
                    }},
               });
}

class SavedRelayTest : public TeamTest {};

TEST_F(SavedRelayTest, EveryFlowOfTheTeamMatchSavesAStatusThatReadsBack) {
    kaq::test::ExpectEachFlowSavesAStatusThatReadsBack<SavedRelayTest>(
        *this,
        {
            {"a relay's running scores to 15-11, team A ahead once",
             [](SavedRelayTest& t) {
                 t.Start();
                 // Relay scores are running totals of the match, not results of single bouts: 5-2
                 // followed by 7-10 means that the second bout went 2-8.
                 t.Fence(5, 2);
                 t.Fence(7, 10);
                 t.Fence(15, 11);
             }},
            {"the sides swapped",
             [](SavedRelayTest& t) {
                 t.Start();
                 // The swap comes before the first score, so both bouts are recorded with the
                 // teams on their new sides.
                 t.match.SwitchTeamSides();
                 t.Fence(3, 5);
                 t.Fence(10, 9);
             }},
            {"a level bout to the priority holder",
             [](SavedRelayTest& t) {
                 t.Start(Format::BestOf9);
                 // A 3-3 score needs a priority holder to have a winner, so the side and the
                 // decided time-up are in place before the bout is completed.
                 engine::Bout().Priority = Side::Left;
                 engine::Clock().TimeUpDecided = true;
                 t.Fence(3, 3);
             }},
            {"best of 9 to five wins",
             [](SavedRelayTest& t) {
                 t.Start(Format::BestOf9);
                 // The right side wins bouts 2, 3, 5, 6 and 7 and the left side bouts 1 and 4. The
                 // fifth win comes in the seventh bout, so the match ends 2-5 with two bouts
                 // unfenced.
                 for (const auto& [left, right] : {std::pair(5, 2), std::pair(1, 5), std::pair(3, 5), std::pair(5, 4),
                                                   std::pair(0, 5), std::pair(2, 5), std::pair(4, 5)})
                     t.Fence(left, right);
             }},
            {"a team forfeited",
             [](SavedRelayTest& t) {
                 t.Start(Format::BestOf9);
                 // One bout is fenced first, so the saved rows mix a real result with the forfeit.
                 t.Fence(0, 5);
                 t.prompter.answers = {1, 1};
                 t.match.Withdraw(Team::A);
             }},
        });
}

}  // namespace
}  // namespace kaq::elimination::test
