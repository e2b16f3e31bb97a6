/*
 * Operates the engine's dialogs (time editor, keyboard time entry, breaks, best-of-3 pause, tie
 * score) as an operator would, with key events, mouse events and button clicks, and checks
 * captions, focus and the engine state left behind. The engine opens windows through the provider
 * that the fixture installs, and the windows read and write shared engine state. Time comes from a
 * fake millisecond clock: a test advances it and then serves the window's timer or repeat itself,
 * so durations are exact. While a dialog is open a flag in BoardFocus() is set, and closing the
 * dialog has to clear it.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>

#include "board/board_widgets.h"
#include "board/board_window_provider.h"
#include "board/bout_windows_provider.h"
#include "board/break_window.h"
#include "board/engine_dialogs.h"
#include "board/pause2of3_window.h"
#include "board/reset_all.h"
#include "board/scoreboard.h"
#include "board/tie_score_window.h"
#include "board/time_editor_window.h"
#include "board/time_input_window.h"
#include "core/board_active.h"
#include "core/board_window.h"
#include "core/dialog_test_support.h"
#include "core/kaq_state.h"
#include "engine/best_of3_pause.h"
#include "engine/bout_data.h"
#include "engine/bout_end.h"
#include "engine/clock_steps.h"
#include "engine/time_defaults.h"
#include "engine/time_dialogs.h"
#include "engine/time_editor.h"
#include "platform/key_state.h"
#include "support/message_answerer.h"

namespace kaq::board {
namespace {

using kaq::test::AdvanceMs;
using kaq::test::Child;
using kaq::test::SendKey;

// sendEvent delivers before it returns, so the effect can be checked on the next line. The event
// goes to the child holding the window's focus, or to the window itself when no child has it.
// Nothing is released here, which lets a test hold the key down.
void Press(QWidget* window, int qtKey, const QString& text = {}, Qt::KeyboardModifiers mods = Qt::NoModifier,
           bool autoRepeat = false) {
    QWidget* target = window->focusWidget() ? window->focusWidget() : window;
    QKeyEvent press(QEvent::KeyPress, qtKey, mods, text, autoRepeat);
    QApplication::sendEvent(target, &press);
}

// Kept apart from Press so that the clock can be advanced in between. With autoRepeat set it
// stands for the release that a held key produces before its next repeated press.
void Release(QWidget* window, int qtKey, const QString& text = {}, bool autoRepeat = false) {
    QWidget* target = window->focusWidget() ? window->focusWidget() : window;
    QKeyEvent release(QEvent::KeyRelease, qtKey, Qt::NoModifier, text, autoRepeat);
    QApplication::sendEvent(target, &release);
}

// Aims at the button's centre. The held buttons describe the state after the event, so a press
// carries the left button and a release carries none.
void Mouse(QWidget* button, QEvent::Type type) {
    const QPointF at(button->width() / 2.0, button->height() / 2.0);
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent event(type, at, button->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(button, &event);
}

// Reading the text property works alike for labels, buttons and line edits. A name that is not
// found comes back as a readable marker, so the comparison fails with the control's name instead
// of crashing.
QString Text(QWidget* window, const char* name) {
    QWidget* w = Child(window, name);
    return w ? w->property("text").toString() : QStringLiteral("<missing %1>").arg(name);
}

// Gives each test freshly built dialogs over a real scoreboard. A provider is declared before the
// ScopedProvider that takes its address; members are destroyed in reverse order, so the provider
// outlives its installation.
class EngineDialogsTest : public ::testing::Test {
protected:
    kaq::test::FakeMsClock ms{1'000'000};
    std::unique_ptr<Scoreboard> board;
    BoutWindowsProvider windows;
    ScopedProvider<engine::BoutWindows> windowsInstalled{&windows};
    BoardWindowProvider boardWindow;
    ScopedProvider<BoardWindow> boardWindowInstalled{&boardWindow};

    void SetUp() override {
        board::ResetAll();
        engine::Parameters() = engine::ProgramParameters{};
        engine::ThePause().Forget();
        // The windows read the fencers' names from the scoreboard in use.
        board.reset(CreateScoreboard("DERIZ1920x1080"));
        board->Label("lblLeftName")->setText("Ann");
        board->Label("lblRightName")->setText("Bea");
        // The current board is only a raw pointer; the fixture's board member keeps ownership.
        SetCurrentBoard(board.get());
        BuildEngineDialogs();
    }
    void TearDown() override {
        // The pointer to the current board has to be cleared before the board it refers to is
        // destroyed.
        SetCurrentBoard(nullptr);
        board.reset();
        DestroyEngineDialogs();
        board::ResetAll();
    }
};

TEST_F(EngineDialogsTest, WindowsCarryTheirNamesTitlesAndCaptions) {
    struct Case {
        QWidget* window;
        const char* name;
        const char* title;
        std::vector<std::pair<const char*, const char*>> captions;
    };
    const Case cases[] = {
        {TheTimeEditorWindow(),
         "frmTimeLeft",
         "High Resolution Time Remaining",
         {{"Label1", "Time Remaining"},
          {"Label2", "P-Clock"},
          {"Label3", "Main Clock"},
          {"cmdPClockKeyIn", "Enter Using Keyboard"},
          {"cmdRevert_P_Clock", "Revert to Previous"},
          {"cmdIncrease", "+"},
          {"cmdDecrease", "-"},
          {"cmdAccept", "Accept"},
          {"cmdPrevHalt", "Prev Halt"},
          {"cmdNextHalt", "Next Halt"},
          {"cmdCancel", "Cancel"}}},
        {TheTimeInputWindow(),
         "frmTimeInput",
         "Keyboard Time Remaining Entry",
         {{"txtMins", "0"}, {"txtSecs", "00"}, {"txtMils", "000"}, {"cmdCancel", "Cancel"}, {"cmdDone", "Done"}}},
        {TheBreakWindow(0),
         "frmRestPeriod",
         "Rest Period",
         {{"Label1", "Rest Period"}, {"lblSecondsGoneBy", "60"}, {"cmdCancelRest", "Cancel Rest"}}},
        {TheBreakWindow(1),
         "frm5Mins",
         "5 Minute Timer",
         {{"Label1", "Rest Period"}, {"lblSecondsGoneBy", "5:00"}, {"cmdCancelRest", "Cancel Rest"}}},
        {TheBreakWindow(2),
         "frm10Mins",
         "10 Minute Timer",
         {{"Label1", "Rest Period"}, {"lblSecondsGoneBy", "10:00"}, {"cmdCancelRest", "Cancel Rest"}}},
        {TheBreakWindow(3),
         "frmAutoReset",
         "Still there?",
         {{"Label1", "Reset/Next In:"}, {"lblSecondsGoneBy", "30"}, {"cmdCancelRest", "Cancel Reset"}}},
        {ThePause2of3Window(),
         "frmPause2of3",
         "Next:",
         {{"lblRestPeriod", "Rest Period"},
          {"lblWinner", "Winner"},
          {"Label2", "Bout Scores"},
          {"Label6", "Wins:"},
          {"lblBout(2)", "Bout 3"},
          {"lblTo(0)", "to"},
          {"cmdCancelRest", "Cancel Rest: Go to next bout"},
          {"cmdUndo", "Undo: Return to last bout"}}},
        {TheTieScoreWindow(),
         "frmTieScore",
         "Choose Priority",
         {{"Label1", "Score tied with no priority. Choose priority  or click cancel."},
          {"cmdPickLeft", "Left"},
          {"cmdPickRight", "Right"},
          {"cmdCancel", "Cancel and return to bout in progress..."}}},
    };
    for (const Case& c : cases) {
        // The assertion stops the test on a null window, since the lines below dereference it.
        ASSERT_NE(c.window, nullptr) << c.name;
        EXPECT_EQ(c.window->objectName(), c.name);
        EXPECT_EQ(c.window->windowTitle(), c.title);
        EXPECT_FALSE(c.window->isVisible()) << c.name;
        for (auto [control, caption] : c.captions) EXPECT_EQ(Text(c.window, control), caption) << c.name;
    }
}

TEST_F(EngineDialogsTest, TimeEditorHoldsPlusOnTheKeyboardAndAcceptsTheTime) {
    engine::Clock().TimeLeftMs = 95000;
    engine::OpenTimeEditor();
    TimeEditorWindow* w = TheTimeEditorWindow();
    ASSERT_TRUE(w->isVisible());
    EXPECT_EQ(Text(w, "lblTimeLeft"), "1:35.000");
    EXPECT_EQ(Text(w, "cmdreset_P_Clock"), "Reset to 60 secs");
    EXPECT_TRUE(BoardFocus().Flags.TimeDialogOpen);

    // The press alone adds nothing: the three serves at 40 ms intervals add 1 ms each, giving
    // 95003 ms. The serve after the release shows that the hold has ended.
    Press(w, Qt::Key_Plus, "+");
    for (int i = 0; i < 3; ++i) {
        ms.Advance(40);
        w->ServeRepeat();
    }
    Release(w, Qt::Key_Plus, "+");
    ms.Advance(40);
    w->ServeRepeat();
    EXPECT_EQ(Text(w, "lblTimeLeft"), "1:35.003");

    // Puts a key press into the shared key state before Accept, so that the query below can tell
    // whether closing the editor discarded it.
    platform::Keys().Inject(188);
    Child<QPushButton>(w, "cmdAccept")->click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(engine::Clock().TimeLeftMs, 95003);
    EXPECT_FALSE(BoardFocus().Flags.TimeDialogOpen);
    EXPECT_FALSE(platform::Keys().Query(188) & platform::KeyState::kPressedSinceQuery) << "keys flushed";
}

// "+" held for six seconds, a step served every 40 ms. On the keyboard the window system
// repeats the key (a release and a press, after half a second and then every 30 ms), which
// keeps the step at 1 ms: 150 steps. The mouse button is pressed once: 24 steps of 1, 50 of 10,
// 51 of 100 and 25 of 500 ms.
TEST_F(EngineDialogsTest, TimeEditorKeyboardRepeatKeepsTheFirstStepTheHeldButtonSpeedsUp) {
    struct Case {
        const char* name;
        bool keyboard;
        const char* shown;
    };
    for (const Case c : {Case{"keyboard", true, "1:35.150"}, Case{"mouse", false, "1:53.124"}}) {
        SCOPED_TRACE(c.name);
        engine::Clock().TimeLeftMs = 95000;
        engine::OpenTimeEditor();
        TimeEditorWindow* w = TheTimeEditorWindow();
        QWidget* plus = Child(w, "cmdIncrease");
        if (c.keyboard)
            Press(w, Qt::Key_Plus, "+");
        else
            Mouse(plus, QEvent::MouseButtonPress);
        // Steps of 10 ms meet both rhythms exactly: key repeats at 500, 530, 560 ms and so on, and
        // a serve at each multiple of 40 ms, 150 in all.
        for (int t = 10; t <= 6000; t += 10) {
            ms.Advance(10);
            if (c.keyboard && t >= 500 && (t - 500) % 30 == 0) {
                Release(w, Qt::Key_Plus, "+", true);
                Press(w, Qt::Key_Plus, "+", Qt::NoModifier, true);
            }
            if (t % 40 == 0) w->ServeRepeat();
        }
        if (c.keyboard)
            Release(w, Qt::Key_Plus, "+");
        else
            Mouse(plus, QEvent::MouseButtonRelease);
        // For the mouse the steps add up to 24 + 500 + 5100 + 12500 = 18124 ms, which takes 95000
        // to 113124, shown as 1:53.124. The keyboard's 150 steps of 1 ms give 1:35.150.
        EXPECT_EQ(Text(w, "lblTimeLeft").toStdString(), c.shown);
        // Cancel leaves the editor closed, so the next row can open it afresh.
        Child<QPushButton>(w, "cmdCancel")->click();
        EXPECT_FALSE(w->isVisible());
    }
}

TEST_F(EngineDialogsTest, SlidersFollowTheValueWithoutFeedingBack) {
    engine::Parameters().PeriodLengthSecs = 60;
    engine::Clock().TimeLeftMs = 45000;
    engine::OpenTimeEditor();
    TimeEditorWindow* w = TheTimeEditorWindow();
    auto* slider = Child<QSlider>(w, "sldMainClock");
    EXPECT_EQ(slider->maximum(), 60000);
    EXPECT_EQ(slider->value(), 45000);
    slider->setValue(30000);  // as the operator's drag does
    EXPECT_EQ(Text(w, "lblTimeLeft"), "0:30.000");
    engine::TheTimeEditor().BeginKeyIn(true);
    // 75000 lies beyond the slider's maximum of 60000, so the slider stops at its end. If that
    // change were fed back as a drag, the value would drop to 60000 and the label would read
    // 1:00.000 instead of 1:15.000.
    engine::TheTimeEditor().KeyedValue(75000);
    w->Refresh();
    EXPECT_EQ(slider->value(), 60000);
    EXPECT_EQ(Text(w, "lblTimeLeft"), "1:15.000");
    Child<QPushButton>(w, "cmdCancel")->click();
    // Neither the drag nor the keyed value reaches the engine's clock without Accept.
    EXPECT_EQ(engine::Clock().TimeLeftMs, 45000);
}

TEST_F(EngineDialogsTest, KeyedEntryFillsFromTheRightAndHandsOverAfterDone) {
    engine::OpenTimeEditor();
    TimeEditorWindow* editor = TheTimeEditorWindow();
    Child<QPushButton>(editor, "cmdPClockKeyIn")->click();
    TimeInputWindow* entry = TheTimeInputWindow();
    ASSERT_TRUE(entry->isVisible());
    // Digits enter at the last millisecond place and push the others left, so 1, 0, 5, 0, 0 end as
    // 10 seconds and 500 milliseconds.
    for (char c : std::string("10500")) SendKey(entry, Qt::Key_0 + (c - '0'), QString(QChar(c)));
    Press(entry, Qt::Key_7, "7", Qt::KeypadModifier);  // keypad digits do nothing
    EXPECT_EQ(Text(entry, "txtMins"), "0");
    EXPECT_EQ(Text(entry, "txtSecs"), "10");
    EXPECT_EQ(Text(entry, "txtMils"), "500");
    // Backspace turns 10500 into 1050. The 0 typed after Done makes it 10500 again, so the 10.500
    // handed over proves that the late key was counted.
    SendKey(entry, Qt::Key_Backspace);
    Child<QPushButton>(entry, "cmdDone")->click();
    EXPECT_TRUE(entry->isVisible());
    SendKey(entry, Qt::Key_0, "0");  // still counts within the 250 ms
    // The window is still open at 249 ms and closes on the 250th, when the value goes to the field
    // whose button opened it; the main clock keeps 3:00.000.
    AdvanceMs(ms, 249);
    EXPECT_TRUE(entry->isVisible());
    AdvanceMs(ms, 1);
    EXPECT_FALSE(entry->isVisible());
    EXPECT_EQ(Text(editor, "txtAdjShotClock"), "10.500");
    EXPECT_EQ(Text(editor, "lblTimeLeft"), "3:00.000");
    EXPECT_TRUE(editor->isVisible());

    // Cancel drops the entry.
    Child<QPushButton>(editor, "cmdKeyin")->click();
    SendKey(entry, Qt::Key_9, "9");
    Child<QPushButton>(entry, "cmdCancel")->click();
    EXPECT_EQ(Text(editor, "lblTimeLeft"), "3:00.000");
}

TEST_F(EngineDialogsTest, BreakWindowsCountOnTheClockAndSpaceCloses) {
    engine::OpenTenMinuteBreak();
    BreakWindow* ten = TheBreakWindow(2);
    ASSERT_TRUE(ten->isVisible());
    EXPECT_FALSE(BoardFocus().BoardActive);
    // 600 s less 61.5 s leaves 538.5 s, and the display rounds up to 539 s, which is 8:59.
    ms.Advance(61500);
    ten->ServeTimer();
    EXPECT_EQ(Text(ten, "lblSecondsGoneBy"), "8:59");
    EXPECT_TRUE(Board().RaiseTenMinuteBreak());
    SendKey(ten, Qt::Key_A, "a");
    EXPECT_TRUE(ten->isVisible());
    // Space closes the window and sets its label back to 10:00, so the next opening does not start
    // from the old remainder.
    SendKey(ten, Qt::Key_Space, " ");
    EXPECT_FALSE(ten->isVisible());
    EXPECT_EQ(Text(ten, "lblSecondsGoneBy"), "10:00");
    EXPECT_FALSE(Board().RaiseTenMinuteBreak());
    EXPECT_FALSE(BoardFocus().Flags.TimeDialogOpen);

    // The engine's rest break opens the rest window.
    engine::Clock().RestFromZero = true;
    engine::ShowRestPeriod();
    EXPECT_TRUE(TheBreakWindow(0)->isVisible());
    EXPECT_EQ(Text(TheBreakWindow(0), "lblSecondsGoneBy"), "60");
}

TEST_F(EngineDialogsTest, PauseWindowShowsTheMatchAndHoldsTheBoardUntilUndo) {
    Competition().CompetitionMode = CompetitionMode::DirectElimination;
    Competition().BoutType = BoutType::DeBestOf3;
    engine::Bout().ScoreLeft = 5;
    engine::Bout().ScoreRight = 3;
    engine::EndBestOf3Match();
    Pause2of3Window* w = ThePause2of3Window();
    ASSERT_TRUE(w->isVisible());
    QCoreApplication::processEvents();
    EXPECT_EQ(w->windowTitle(), "Next: Bout 2");
    EXPECT_EQ(Text(w, "txtBoutLeft(0)"), "5");
    EXPECT_EQ(Text(w, "txtBoutRight(0)"), "3");
    // Only bouts already fenced show their score boxes, and the index counts from 0: box 0 belongs
    // to bout 1, box 1 to the bout still to come.
    EXPECT_TRUE(Child<QWidget>(w, "txtBoutLeft(0)")->isVisible());
    EXPECT_FALSE(Child<QWidget>(w, "txtBoutLeft(1)")->isVisible());
    EXPECT_EQ(Text(w, "lblLeftName"), "Ann");
    EXPECT_EQ(Text(w, "lblLeftWins"), "1");
    UpdateBoardActive();
    EXPECT_FALSE(BoardFocus().BoardActive);

    // The boxes take digits only; a tie committed asks once.
    std::vector<std::string> inputCalls;
    // Answers the question in the operator's place and records it. With answer 2 the tied bout is
    // counted for the right, as the wins label shows below.
    kaq::test::MessageAnswerer answerer{inputCalls};
    answerer.answer = 2;
    ScopedProvider<OperatorInput> answererInstalled{&answerer};
    const std::vector<QString>& asked = answerer.questions;
    auto* box = Child<QLineEdit>(w, "txtBoutRight(0)");
    box->setFocus();
    // With the whole text selected, an accepted x would have replaced the 3, so the unchanged box
    // proves that the letter was refused.
    box->selectAll();
    SendKey(w, Qt::Key_X, "x");
    EXPECT_EQ(box->text(), "3");
    box->setText("5");
    // setText does not emit editingFinished, so the commit has to be signalled by hand. It makes
    // the bout 5 to 5 and brings up one question.
    emit box->editingFinished();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(Text(w, "lblRightWins"), "1");

    // Escape acts as Undo: the bout comes back with the left on 4, one below the 5 it ended with,
    // and the board can become active again.
    SendKey(w, Qt::Key_Escape, QString(QChar(27)));
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(engine::Bout().ScoreLeft, 4);
    UpdateBoardActive();
    EXPECT_TRUE(BoardFocus().BoardActive);
}

// Decided: the keys go to Undo, and the orange mark shows it, while Next Bout stays red.
TEST_F(EngineDialogsTest, DecidedPauseMarksUndoWhereTheKeysGo) {
    Competition().CompetitionMode = CompetitionMode::DirectElimination;
    Competition().BoutType = BoutType::DeBestOf3;
    Pause2of3Window* w = ThePause2of3Window();
    // The left wins both bouts 5 to 3. After the first the match is open, so the mark sits on the
    // button for the next bout and CancelRest moves on; the second win makes it 2 to 0 and decides
    // the match.
    for (int match = 0; match < 2; ++match) {
        engine::Bout().ScoreLeft = 5;
        engine::Bout().ScoreRight = 3;
        engine::EndBestOf3Match();
        QCoreApplication::processEvents();
        if (match == 0) {
            EXPECT_EQ(w->MarkedControl(), Child<QPushButton>(w, "cmdCancelRest"));
            engine::ThePause().CancelRest();
        }
    }
    ASSERT_TRUE(w->isVisible());
    ASSERT_EQ(w->windowTitle(), "Bout Over");
    auto* undo = Child<QPushButton>(w, "cmdUndo");
    auto* next = Child<QPushButton>(w, "cmdCancelRest");
    EXPECT_EQ(w->focusWidget(), undo);
    EXPECT_EQ(w->MarkedControl(), undo);
    EXPECT_EQ(next->text(), "Next Bout");
    EXPECT_EQ(next->palette().color(QPalette::Button), QColor(0xFF, 0x20, 0x20));
}

TEST_F(EngineDialogsTest, TieScoreWindowGivesPriorityOrCancels) {
    struct Case {
        const char* button;
        std::optional<Side> priority;
    };
    for (const Case c :
         {Case{"cmdPickLeft", Side::Left}, Case{"cmdPickRight", Side::Right}, Case{"cmdCancel", std::nullopt}}) {
        // Cleared for each row, since the Cancel row expects no priority and would otherwise find
        // the Right given by the row before.
        engine::Bout().Priority = std::nullopt;
        TieScoreWindow* w = TheTieScoreWindow();
        w->Open();
        EXPECT_TRUE(BoardFocus().Flags.PriorityDialogOpen);
        EXPECT_EQ(w->MarkedControl(), Child<QPushButton>(w, "cmdCancel"));
        Child<QPushButton>(w, c.button)->click();
        EXPECT_FALSE(w->isVisible());
        EXPECT_FALSE(BoardFocus().Flags.PriorityDialogOpen);
        EXPECT_EQ(engine::Bout().Priority, c.priority) << c.button;
    }
}

}  // namespace
}  // namespace kaq::board
