/*
 * Checks the rule that decides whether the scoreboard is active: an open dialog flag, a visible
 * sheet or the best-of-three pause takes it away, and with none of them it comes back. The fakes
 * supply the sheet and the pause, and their log shows whether the slider was focused.
 */
#include <gtest/gtest.h>

#include "core/board_active.h"
#include "core/kaq_state.h"
#include "core/reset_all.h"
#include "support/fake_board_window.h"
#include "support/fake_competition_sheets.h"

namespace kaq {
namespace {

class BoardActiveTest : public ::testing::Test {
protected:
    void SetUp() override { ResetAll(); }
    int Focused() const { return test::CountOf(calls, "Board.FocusCommandSlider"); }

    test::CallLog calls;
    test::FakeBoardWindow board{calls};
    test::FakeCompetitionSheets sheets{calls};
    ScopedProvider<BoardWindow> boardInstalled{&board};
    ScopedProvider<CompetitionSheets> sheetsInstalled{&sheets};
};

TEST_F(BoardActiveTest, EachDialogFlagTakesTheBoardAway) {
    bool DialogFlags::*const kFlags[] = {
        &DialogFlags::SheetOpen,          &DialogFlags::SoundSettingsOpen,  &DialogFlags::TimeDefaultsOpen,
        &DialogFlags::AboutOpen,          &DialogFlags::ScoreSheetMode,     &DialogFlags::TimeDialogOpen,
        &DialogFlags::PriorityDialogOpen, &DialogFlags::RemoteSettingsOpen, &DialogFlags::ConfirmOpen,
        &DialogFlags::MessageOpen,
    };
    for (auto flag : kFlags) {
        // Clears the flag of the round before, so one flag alone has to be enough.
        BoardFocus() = {};
        BoardFocus().Flags.*flag = true;
        calls.clear();
        UpdateBoardActive();
        EXPECT_FALSE(BoardFocus().BoardActive);
        EXPECT_EQ(Focused(), 0);
    }
}

TEST_F(BoardActiveTest, AVisibleSheetOrTheBestOf3PauseTakesTheBoardAway) {
    for (bool sheet : {true, false}) {
        sheets.sheetVisible = sheet;
        // One reason at a time: first the sheet without the pause, then the pause without the
        // sheet.
        board.pause2of3Visible = !sheet;
        UpdateBoardActive();
        EXPECT_FALSE(BoardFocus().BoardActive) << sheet;
        EXPECT_EQ(Focused(), 0) << sheet;
    }
}

TEST_F(BoardActiveTest, NothingOpenGivesTheBoardBackWithTheSliderFocused) {
    // Starts from false, so the true below must come from the update.
    BoardFocus().BoardActive = false;
    UpdateBoardActive();
    EXPECT_TRUE(BoardFocus().BoardActive);
    EXPECT_EQ(Focused(), 1);
}

}  // namespace
}  // namespace kaq
