// What the pool's sheet saves, flow by flow, reads back whole: beside the status readers' tables
// of rows no save writes, the rows the program writes itself.
#include <functional>

#include "competition/sheet_dispatcher.h"
#include "core/state_file.h"
#include "engine/status_files.h"
#include "engine/time_defaults.h"
#include "pool_fixture.h"

namespace kaq::pool::test {
namespace {

class SavedPoolTest : public PoolTest {
protected:
    // The program's sheets save the pool's counts with the status.
    competition::SheetDispatcher dispatcher;
    ScopedProvider<CompetitionSheets> sheets{&dispatcher};
};

TEST_F(SavedPoolTest, EveryFlowOfThePoolSavesAStatusThatReadsBack) {
    using Flow = std::function<void(SavedPoolTest&)>;
    const struct {
        const char* name;
        int size;
        int limit;
        Flow flow;
    } cases[] = {
        {"a pool of two fenced 5-3", 2, 5, [](SavedPoolTest& t) { t.Fence(5, 3); }},
        {"a pool to 15 at 15-14", 3, 15, [](SavedPoolTest& t) { t.Fence(14, 15); }},
        {"a bout won on priority at 4-4", 3, 5,
         [](SavedPoolTest& t) {
             engine::Bout().Priority = Side::Left;
             t.Fence(4, 4);
         }},
        {"a tie typed in, its winner kept", 3, 5,
         [](SavedPoolTest& t) {
             t.Fence(5, 3);
             t.prompter.answers = {1};
             t.sheet->EditCell(2, 1, "5");
         }},
        {"a tie typed in, its winner changed", 3, 5,
         [](SavedPoolTest& t) {
             t.Fence(5, 3);
             t.prompter.answers = {2};
             t.sheet->EditCell(2, 1, "5");
         }},
        {"a fencer withdrawn after his bouts", 4, 5,
         [](SavedPoolTest& t) {
             t.Fence(5, 2);
             t.Fence(1, 5);
             t.prompter.answers = {1, 2};
             t.sheet->Withdraw(0);
         }},
        {"a fencer black-carded", 4, 5,
         [](SavedPoolTest& t) {
             t.Fence(5, 2);
             t.prompter.answers = {1, 1};
             t.sheet->Withdraw(1);
         }},
        {"a withdrawal that leaves nothing to fence", 3, 5,
         [](SavedPoolTest& t) {
             t.Fence(5, 2);
             t.Fence(3, 5);
             t.prompter.answers = {1, 2};
             t.sheet->Withdraw(2);
             // No bout is current: the strip saves 0, and reads it back.
             EXPECT_EQ(competition::Counts().CurrentPoolBout, 0);
         }},
        {"every bout fenced", 4, 5,
         [](SavedPoolTest& t) {
             for (int k = 0; k < 6; ++k) t.Fence(k % 2 ? 5 : 3, k % 2 ? 4 : 5);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        engine::Parameters().PoolMaxScore = c.limit;
        StartPool(c.size);
        c.flow(*this);
        ASSERT_TRUE(engine::SaveStatus(QStringLiteral("status")));
        QString why;
        EXPECT_TRUE(DecodeStatusFile(ReadWholeFile(StateFilePath(QStringLiteral("status"))).value_or(""), &why))
            << why.toStdString();
        TearDown();
    }
}

}  // namespace
}  // namespace kaq::pool::test
