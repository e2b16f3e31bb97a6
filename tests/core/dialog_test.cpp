/*
 * Tests the behaviour that KaqDialog gives its dialogs, through a small sample with a check box, a
 * pair of options and a default button. Opening raises the dialog's flag and takes the board; keys
 * act on the control that carries the focus mark; closing drops waiting keys, lowers the flag and
 * starts a timer that hands the board back. Time runs on a fake clock, so the 500 ms delay is
 * tested to the millisecond without waiting.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFocusEvent>
#include <QPushButton>
#include <QRadioButton>

#include "core/dialog.h"
#include "core/hand_back.h"
#include "core/kaq_state.h"
#include "core/reset_all.h"
#include "dialog_test_support.h"
#include "support/fake_board_window.h"

namespace kaq {
namespace {

using test::AdvanceMs;
using test::SendKey;

class SampleDialog : public KaqDialog {
public:
    SampleDialog() : KaqDialog("frmSample") {
        chk = new QCheckBox("Tick", this);
        optLeft = new QRadioButton("Left", this);
        optRight = new QRadioButton("Right", this);
        optLeft->setChecked(true);
        cmdDone = new QPushButton("Done", this);
        chk->setGeometry(0, 0, 80, 20);
        optLeft->setGeometry(0, 25, 80, 20);
        optRight->setGeometry(0, 50, 80, 20);
        cmdDone->setGeometry(0, 75, 80, 25);
        setDefaultButton(cmdDone);
        // The dialog keeps a pointer into the shared board state, and the tests read the same flag
        // there to see it open and closed.
        setOpenFlag(&BoardFocus().Flags.TimeDialogOpen);
        connect(cmdDone, &QPushButton::clicked, this, [this] {
            // Counted before the close, so a test can tell Done being pressed from the dialog
            // closing another way.
            ++doneClicks;
            closeDialog();
        });
    }
    QCheckBox* chk;
    QRadioButton* optLeft;
    QRadioButton* optRight;
    QPushButton* cmdDone;
    int doneClicks = 0;
};

void GiveFocus(QWidget* w) {
    w->setFocus(Qt::TabFocusReason);
    // The offscreen window may not be active: deliver the focus change the control would get.
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(w, &in);
}

// Sends the event alone and leaves Qt's own focus where it is; the reason lets a test imitate
// another window coming forward.
void TakeFocus(QWidget* w, Qt::FocusReason reason = Qt::TabFocusReason) {
    QFocusEvent out(QEvent::FocusOut, reason);
    QApplication::sendEvent(w, &out);
}

class KaqDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAll();
        // Stops any hand-back still running, so a timer seen active later was started by the test.
        StopMainAppTimer();
        dialog = std::make_unique<SampleDialog>();
    }
    void TearDown() override { dialog.reset(); }
    int BoardFocused() const { return test::CountOf(calls, "Board.FocusCommandSlider"); }

    test::FakeMsClock clock{1000};
    test::CallLog calls;
    test::FakeBoardWindow board{calls};
    ScopedProvider<BoardWindow> installed{&board};
    std::unique_ptr<SampleDialog> dialog;
};

TEST_F(KaqDialogTest, OpeningSetsItsFlagTakesTheBoardAndMarksTheDefaultButton) {
    const QColor before = dialog->cmdDone->palette().color(QPalette::Button);
    dialog->openDialog();
    EXPECT_TRUE(BoardFocus().Flags.TimeDialogOpen);
    EXPECT_FALSE(BoardFocus().BoardActive);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(dialog->MarkedControl(), dialog->cmdDone);
    EXPECT_TRUE(dialog->cmdDone->font().bold());
    EXPECT_EQ(dialog->cmdDone->palette().color(QPalette::Button), QColor(0xFF, 0x80, 0x00));
    // The colour before opening was not the orange already, so the mark really changed it.
    EXPECT_NE(before, kFocusOrange);
}

TEST_F(KaqDialogTest, FocusMarkMovesWithTheFocusAndPutsTheOldColourBack) {
    QPalette own = dialog->chk->palette();
    // A colour of its own, so that the end of the test can tell restoring it from falling back to
    // a default.
    own.setColor(QPalette::Button, Qt::darkGreen);
    dialog->chk->setPalette(own);
    dialog->openDialog();

    // The new control gets its focus-in before the old one gets its focus-out, and that late
    // focus-out must not take the mark off the new one.
    GiveFocus(dialog->chk);
    TakeFocus(dialog->cmdDone);
    EXPECT_EQ(dialog->MarkedControl(), dialog->chk);
    EXPECT_TRUE(dialog->chk->font().bold());
    EXPECT_EQ(dialog->chk->palette().color(QPalette::Button), kFocusOrange);
    EXPECT_FALSE(dialog->cmdDone->font().bold());
    EXPECT_NE(dialog->cmdDone->palette().color(QPalette::Button), kFocusOrange);

    GiveFocus(dialog->cmdDone);
    TakeFocus(dialog->chk);
    EXPECT_FALSE(dialog->chk->font().bold());
    EXPECT_EQ(dialog->chk->palette().color(QPalette::Button), QColor(Qt::darkGreen));
}

TEST_F(KaqDialogTest, AnotherWindowTakingTheFocusKeepsTheMark) {
    dialog->openDialog();
    // Focus lost to another window is not a move within the dialog, so the mark has to wait where
    // it is.
    TakeFocus(dialog->cmdDone, Qt::ActiveWindowFocusReason);
    EXPECT_EQ(dialog->MarkedControl(), dialog->cmdDone);
    EXPECT_TRUE(dialog->cmdDone->font().bold());
}

TEST_F(KaqDialogTest, AnyKeyTogglesTheMarkedCheckBox) {
    dialog->openDialog();
    GiveFocus(dialog->chk);
    // Space, Enter and an arrow key are included because Qt or the default button would otherwise
    // handle them in their own way.
    for (int key : {Qt::Key_A, Qt::Key_Space, Qt::Key_Return, Qt::Key_Left}) {
        const bool before = dialog->chk->isChecked();
        SendKey(dialog.get(), key);
        EXPECT_NE(dialog->chk->isChecked(), before) << key;
    }
    EXPECT_EQ(dialog->doneClicks, 0);  // Enter toggled the box, it did not press Done
}

TEST_F(KaqDialogTest, ShiftCtrlAndAltAloneNeitherToggleNorAnswer) {
    dialog->openDialog();
    GiveFocus(dialog->chk);
    // The box starts unticked and is checked after each key, so two toggles cannot cancel out
    // unseen.
    for (int key : {Qt::Key_Shift, Qt::Key_Control, Qt::Key_Alt, Qt::Key_CapsLock}) {
        SendKey(dialog.get(), key);
        EXPECT_FALSE(dialog->chk->isChecked()) << key;
    }
    // Now with the mark on the button, where a key might answer the dialog instead of toggling
    // something.
    GiveFocus(dialog->cmdDone);
    SendKey(dialog.get(), Qt::Key_Shift);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->doneClicks, 0);
}

TEST_F(KaqDialogTest, AKeyOnAMarkedOptionFlipsThePairAndFocusFollowsTheSetOne) {
    dialog->openDialog();
    GiveFocus(dialog->optLeft);
    // The key acts on the pair: the option that was set is cleared, its partner is set and the
    // mark moves along, ready for the next key.
    SendKey(dialog.get(), Qt::Key_X);
    EXPECT_FALSE(dialog->optLeft->isChecked());
    EXPECT_TRUE(dialog->optRight->isChecked());
    EXPECT_EQ(dialog->MarkedControl(), dialog->optRight);

    // The marked option now set: a key clears it and sets its partner again.
    SendKey(dialog.get(), Qt::Key_X);
    EXPECT_TRUE(dialog->optLeft->isChecked());
    EXPECT_FALSE(dialog->optRight->isChecked());
    EXPECT_EQ(dialog->MarkedControl(), dialog->optLeft);
}

TEST_F(KaqDialogTest, EnterPressesTheDefaultButton) {
    dialog->openDialog();
    SendKey(dialog.get(), Qt::Key_Return);
    EXPECT_EQ(dialog->doneClicks, 1);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(KaqDialogTest, ClosingFlushesHidesClearsTheFlagAndHandsTheBoardBackAfter500Ms) {
    dialog->openDialog();
    // Typed while the dialog is open, this key must not reach the board once it closes.
    test::PressKeyMeanwhile();
    dialog->closeDialog();
    EXPECT_FALSE(test::KeyStillPending());
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(BoardFocus().Flags.TimeDialogOpen);
    EXPECT_FALSE(BoardFocus().BoardActive);  // not yet: the hand-back waits 500 ms
    EXPECT_TRUE(MainAppTimerActive());

    // The clock stands at 1000 when the dialog closes: 1499 is still too early, and 1500 hands the
    // board back.
    AdvanceMs(clock, 499);
    EXPECT_FALSE(BoardFocus().BoardActive);
    AdvanceMs(clock, 1);
    EXPECT_TRUE(BoardFocus().BoardActive);
    EXPECT_EQ(BoardFocused(), 1);
    // The timer runs once for each close and stops after the board is handed back.
    EXPECT_FALSE(MainAppTimerActive());
}

TEST_F(KaqDialogTest, HandBackLeavesTheBoardWhileAnotherDialogIsUpOrTheBreakWindowComesForward) {
    dialog->openDialog();
    dialog->closeDialog();
    // Raised after the close but before the 500 ms are over, so the flags have to be read when the
    // time is up, not when the timer starts.
    BoardFocus().Flags.SheetOpen = true;
    AdvanceMs(clock, 500);
    EXPECT_FALSE(BoardFocus().BoardActive);

    BoardFocus().Flags.SheetOpen = false;
    board.tenMinuteBreakUp = true;
    calls.clear();
    // No dialog closes in this part, so the timer is started directly.
    StartMainAppTimer();
    AdvanceMs(clock, 500);
    // The log holds the raise alone, so the command slider was not focused behind the break
    // window.
    EXPECT_EQ(calls, test::CallLog{"Board.RaiseTenMinuteBreak"});
    EXPECT_FALSE(BoardFocus().BoardActive);
}

TEST_F(KaqDialogTest, ClosingByTheFrameClosesLikeTheDialogDoes) {
    dialog->openDialog();
    test::PressKeyMeanwhile();
    // Goes through Qt's own close, as the window frame does, and not through closeDialog; the
    // clean-up must be the same.
    dialog->close();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(BoardFocus().Flags.TimeDialogOpen);
    EXPECT_FALSE(test::KeyStillPending());
}

}  // namespace
}  // namespace kaq
