#include <gtest/gtest.h>

#include "core/board_active.h"
#include "core/kaq_state.h"
#include "core/services.h"

namespace kaq {
namespace {

class BoardActiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSharedState();
        ResetServices();
        Registered().FocusCommandSlider = [this] { ++focused; };
    }
    void TearDown() override { ResetServices(); }
    int focused = 0;
};

TEST_F(BoardActiveTest, EachDialogFlagTakesTheBoardAway) {
    bool DialogFlags::*const kFlags[] = {
        &DialogFlags::SheetOpen,        &DialogFlags::SoundSettingsOpen, &DialogFlags::TimeDefaultsOpen,
        &DialogFlags::AboutOpen,        &DialogFlags::ScoreSheetMode,    &DialogFlags::TimeDialogOpen,
        &DialogFlags::PriorityDialogOpen, &DialogFlags::RemoteSettingsOpen, &DialogFlags::ConfirmOpen,
        &DialogFlags::MessageOpen,
    };
    for (auto flag : kFlags) {
        BoardFocus() = {};
        BoardFocus().flags.*flag = true;
        focused = 0;
        UpdateBoardActive();
        EXPECT_FALSE(BoardFocus().BoardActive);
        EXPECT_EQ(focused, 0);
    }
}

TEST_F(BoardActiveTest, AVisibleSheetTakesTheBoardAway) {
    Registered().AnySheetVisible = [] { return true; };
    UpdateBoardActive();
    EXPECT_FALSE(BoardFocus().BoardActive);
}

TEST_F(BoardActiveTest, NothingOpenGivesTheBoardBackWithTheSliderFocused) {
    BoardFocus().BoardActive = false;
    UpdateBoardActive();
    EXPECT_TRUE(BoardFocus().BoardActive);
    EXPECT_EQ(focused, 1);
}

}  // namespace
}  // namespace kaq
