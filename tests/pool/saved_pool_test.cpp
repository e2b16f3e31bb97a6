// What the pool's sheet saves, flow by flow, reads back whole: beside the status readers' tables
// of rows no save writes, the rows the program writes itself.
#include "competition/sheet_dispatcher.h"
#include "engine/time_defaults.h"
#include "pool_fixture.h"
#include "support/saved_status.h"

namespace kaq::pool::test {
namespace {

// Start is public because the flows call it through a SavedPoolTest reference, which a test body
// derived from this class could not do with a protected member.
class SavedPoolTest : public PoolTest {
public:
    // A pool of `size` to `limit` set up.
    void Start(int size, int limit) {
        // The limit goes in before the pool starts, so the sheet starts under the limit it is
        // fenced to.
        engine::Parameters().PoolMaxScore = limit;
        StartPool(size);
    }

protected:
    // The program's sheets save the pool's counts with the status.
    competition::SheetDispatcher dispatcher;
    // Members are destroyed in reverse order, so this provider goes before the dispatcher it
    // points at; swapping the two declarations would leave it holding a dead pointer.
    ScopedProvider<CompetitionSheets> sheets{&dispatcher};
};

// Every flow begins with Start, so none leans on the pool left by the one before it. Answers are
// queued ahead of the call that asks, because the question comes up while that call runs.
TEST_F(SavedPoolTest, EveryFlowOfThePoolSavesAStatusThatReadsBack) {
    kaq::test::ExpectEachFlowSavesAStatusThatReadsBack<SavedPoolTest>(
        *this, {
                   {"a pool of two fenced 5-3",
                    [](SavedPoolTest& t) {
                        t.Start(2, 5);
                        t.Fence(5, 3);
                    }},
                   {"a pool to 15 at 15-14",
                    [](SavedPoolTest& t) {
                        t.Start(3, 15);
                        t.Fence(14, 15);
                    }},
                   {"a bout won on priority at 4-4",
                    [](SavedPoolTest& t) {
                        t.Start(3, 5);
                        // 4-4 has no winner by score, so the priority must stand before the bout
                        // is fenced.
                        engine::Bout().Priority = Side::Left;
                        t.Fence(4, 4);
                    }},
                   {"a tie typed in, its winner kept and changed",
                    [](SavedPoolTest& t) {
                        t.Start(3, 5);
                        t.Fence(5, 3);
                        t.Fence(2, 5);
                        t.prompter.answers = {1, 2};
                        // Fencer 2 had lost 3-5; his 5 makes it 5-5, which the score alone cannot
                        // decide.
                        t.sheet->EditCell(2, 1, "5");
                        t.sheet->EditCell(1, 3, "5");
                    }},
                   {"a fencer withdrawn after his bouts",
                    [](SavedPoolTest& t) {
                        t.Start(4, 5);
                        t.Fence(5, 2);
                        t.Fence(1, 5);
                        t.prompter.answers = {1, 2};
                        t.sheet->Withdraw(0);
                    }},
                   {"a fencer black-carded",
                    [](SavedPoolTest& t) {
                        t.Start(4, 5);
                        t.Fence(5, 2);
                        t.prompter.answers = {1, 1};
                        t.sheet->Withdraw(1);
                    }},
                   {"a withdrawal that leaves nothing to fence",
                    [](SavedPoolTest& t) {
                        t.Start(3, 5);
                        t.Fence(5, 2);
                        t.Fence(3, 5);
                        t.prompter.answers = {1, 2};
                        // The index counts from 0, so 2 is fencer 3. Bout 2-1 is already fenced,
                        // so the one bout left of the three is his.
                        t.sheet->Withdraw(2);
                        // No bout is current: the strip saves 0, and reads it back.
                        EXPECT_EQ(competition::Counts().CurrentPoolBout, 0);
                    }},
                   {"every bout fenced",
                    [](SavedPoolTest& t) {
                        t.Start(4, 5);
                        // Four fencers make 4 x 3 / 2 = 6 bouts. Even k gives 3-5 and odd k 5-4,
                        // so each side wins three.
                        for (int k = 0; k < 6; ++k) t.Fence(k % 2 ? 5 : 3, k % 2 ? 4 : 5);
                    }},
               });
}

}  // namespace
}  // namespace kaq::pool::test
