// Questions and messages over the pool sheet: a tie question's answer is for the scores that
// raised it, and a sheet shown under a message is activated when the message closes.
#include <QCoreApplication>
#include <QFile>
#include <QPushButton>

#include "core/main_loop.h"
#include "core/message_box.h"
#include "core/provider.h"
#include "pool_fixture.h"
#include "support/fake_operator_input.h"

namespace kaq::pool::test {
namespace {

using MessagesTest = PoolTest;

TEST_F(MessagesTest, ACellChangedWhileTheTieQuestionIsUpIsWhatTheResultHolds) {
    struct Case {
        const char* name;
        const char* meanwhile;  // fencer 2's cell typed while the question waits; empty: nothing
        int answer;
        int leftScore, rightScore;
        std::int16_t leftWon, rightWon;
    };
    const Case cases[] = {
        {"untouched, Yes", "", 1, 5, 5, -1, 0},
        {"untouched, No", "", 2, 5, 5, 0, -1},
        {"changed to 1, No", "1", 2, 5, 1, -1, 0},
        {"changed to 5 and back to 4, Yes", "4", 1, 5, 4, -1, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        StartPool(3);
        Fence(5, 3);  // 2-1: fencer 1 (left) 5, fencer 2 (right) 3
        if (*c.meanwhile) prompter.meanwhile = [&] { sheet->EditCell(2, 1, c.meanwhile); };
        prompter.answers = {c.answer};
        sheet->EditCell(2, 1, "5");  // a tie: who won?
        const PoolBoutRecord& bout = CompetitionData().Pool.BoutResults[1];
        EXPECT_EQ(bout.LeftScore, c.leftScore) << c.name;
        EXPECT_EQ(bout.RightScore, c.rightScore) << c.name;
        EXPECT_EQ(bout.LeftWon, c.leftWon) << c.name;
        EXPECT_EQ(bout.RightWon, c.rightWon) << c.name;
        // The sheet agrees with the result.
        EXPECT_EQ(Cell(M(), 1, 2), QString::number(c.leftScore)) << c.name;
        EXPECT_EQ(Cell(M(), 2, 1), QString::number(c.rightScore)) << c.name;
        EXPECT_EQ(M().Rows[0].Vs, c.leftWon ? "1" : "0") << c.name;
        EXPECT_EQ(M().Rows[1].Vs, c.rightWon ? "1" : "0") << c.name;
        TearDown();
    }
}

// The operator's steps, one at each poll of the inputs while a message waits.
class StepsAtTheBox final : public kaq::test::FakeOperatorInput {
public:
    using FakeOperatorInput::FakeOperatorInput;
    std::deque<std::function<void()>> steps;
    void PollInput() override {
        FakeOperatorInput::PollInput();
        if (!steps.empty()) {
            auto step = std::move(steps.front());
            steps.pop_front();
            step();
        }
        PollSoon();
    }
};

TEST_F(MessagesTest, ASheetShownUnderAMessageIsActivatedWhenTheMessageCloses) {
    std::vector<std::string> calls;
    StepsAtTheBox input{calls};
    ScopedProvider<OperatorInput> installed{&input};
    StartPool(4);
    sheet->Hide();  // the entry window is up instead
    BoardFocus().Flags.SheetOpen = false;
    bool halfBuilt = false;
    input.steps = {[&] {
                       QFile::remove(StateFilePath("status"));
                       sheet->Show();
                   },
                   [&] {
                       halfBuilt =
                           M().Visible && !BoardFocus().Flags.SheetOpen && !QFile::exists(StateFilePath("status"));
                       OpenMessageBox()->findChild<QPushButton*>("OKButton")->click();
                   }};
    ShowMessage("You need at least 6 fencers for 2 teams.", "", "", "Not Enough Fencers", true);
    EXPECT_TRUE(halfBuilt) << "the sheet was activated under the message";
    // The activation runs from the event loop once the message is gone.
    for (int i = 0; i < 5 && !QFile::exists(StateFilePath("status")); ++i) QCoreApplication::processEvents();
    EXPECT_TRUE(BoardFocus().Flags.SheetOpen);
    EXPECT_EQ(M().NumBouts, "6");
    EXPECT_EQ(M().Rows[0].Vs, "0");
    EXPECT_EQ(M().Rows[0].TS, "0");
    EXPECT_TRUE(QFile::exists(StateFilePath("status")));
}

}  // namespace
}  // namespace kaq::pool::test
