/*
 * Checks the delayed close that follows an undo: 750 ms after the timer starts, the sheets are
 * hidden, the pause dialog's mark is cleared and the board may take input again. Time moves only
 * through a hand-driven clock, so each test sets the open flags, starts the timer, advances and
 * then reads the shared focus state and the log of sheet calls.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "core/data_folder.h"
#include "core/hand_back.h"
#include "core/kaq_state.h"
#include "core/message_box.h"
#include "core/soft_timer.h"
#include "core/state_file.h"
#include "engine/reset_all.h"
#include "engine/time_dialogs.h"
#include "engine/undo_scoresheet.h"
#include "support/fake_competition_sheets.h"
#include "support/fake_ms_clock.h"

namespace kaq::engine {
namespace {

class UndoScoresheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetAll();
        StopMainAppTimer();
        DestroyToast();  // a notice left by another test would take the input when it comes up
        QDir().mkpath(DataFolderPath());
    }
    void TearDown() override { engine::ResetAll(); }
    // Moving the clock fires nothing by itself; the due timers run only in the second step, once,
    // at the new time.
    void Advance(std::int64_t msOn) {
        ms.Advance(msOn);
        SoftTimer::ServeDue();
    }

    kaq::test::FakeMsClock ms{1'000'000};
    kaq::test::CallLog calls;
    kaq::test::FakeCompetitionSheets sheets{calls};
    // Declared last so that it is destroyed first, while the sheets it points to still exist.
    ScopedProvider<CompetitionSheets> installed{&sheets};
};

TEST_F(UndoScoresheetTest, SheetsCloseThreeQuartersOfASecondAfterAnUndoAndTheUndoCopyGoes) {
    const QString undo = DataFolderPath() + "undo.kaq";
    for (bool pending : {true, false}) {
        SCOPED_TRACE(pending ? "an Undo of a sheet" : "no Undo pending");
        calls.clear();
        // Written afresh on each pass, because the pending pass ends with the file deleted.
        ASSERT_TRUE(ReplaceFile(undo, "x"));
        BoardFocus().Flags.SheetOpen = true;
        MarkTimeDialogOpen(TimeDialog::Pause2of3, true);
        BoardFocus().BoardActive = false;
        UndoScoresheet().UndoPending = pending;
        StartUndoScoresheetTimer();
        // 749 ms is one short of the limit, so the next single millisecond pins it at exactly 750.
        Advance(749);
        EXPECT_TRUE(BoardFocus().Flags.SheetOpen);
        EXPECT_TRUE(calls.empty());
        Advance(1);
        EXPECT_FALSE(BoardFocus().Flags.SheetOpen);
        EXPECT_FALSE(BoardFocus().Flags.TimeDialogOpen);
        EXPECT_TRUE(BoardFocus().BoardActive);
        EXPECT_EQ(calls, kaq::test::CallLog({"Sheets.HideSheets"}));
        // The copy goes only when an undo was pending; otherwise it stays.
        EXPECT_EQ(QFile::exists(undo), !pending);
        EXPECT_FALSE(UndoScoresheet().UndoPending);
    }
}

TEST_F(UndoScoresheetTest, ABreakStillUpKeepsTheInputWhenTheSheetsClose) {
    MarkTimeDialogOpen(TimeDialog::Pause2of3, true);
    MarkTimeDialogOpen(TimeDialog::Rest, true);
    BoardFocus().BoardActive = false;
    StartUndoScoresheetTimer();
    Advance(750);
    EXPECT_FALSE(TimeDialogIsOpen(TimeDialog::Pause2of3));
    EXPECT_TRUE(BoardFocus().Flags.TimeDialogOpen);
    // Rest is still open, so the board does not get the input back.
    EXPECT_FALSE(BoardFocus().BoardActive);
}

TEST_F(UndoScoresheetTest, ASecondUndoStartsTheCountAgain) {
    BoardFocus().Flags.SheetOpen = true;
    StartUndoScoresheetTimer();
    Advance(500);
    StartUndoScoresheetTimer();
    Advance(500);
    // 1000 ms after the first start but only 500 after the second; 250 more completes the
    // restarted 750.
    EXPECT_TRUE(BoardFocus().Flags.SheetOpen);
    Advance(250);
    EXPECT_FALSE(BoardFocus().Flags.SheetOpen);
    EXPECT_EQ(kaq::test::CountOf(calls, "Sheets.HideSheets"), 1);
}

}  // namespace
}  // namespace kaq::engine
