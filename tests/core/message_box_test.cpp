/*
 * Checks which answer a message box gives, what it does to the board's focus while it waits, and
 * when toasts come up, join and go. ShowMessage blocks, so a test queues the operator's steps
 * first; the loop running inside that call polls the inputs, and a poll takes one step off the
 * queue. A step looks at the open box, moves the fake clock or presses a button. Toasts do not
 * block, so their tests mostly advance the clock themselves. The board's focus flags and the stop
 * request live outside the fixture, hence the resets around a test.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <deque>
#include <functional>

#include "core/hand_back.h"
#include "core/kaq_state.h"
#include "core/main_loop.h"
#include "core/message_box.h"
#include "core/operator_input.h"
#include "core/reset_all.h"
#include "dialog_test_support.h"
#include "support/fake_bout_engine.h"

namespace kaq {
namespace {

using test::AdvanceMs;
using test::Child;
using test::SendKey;

// Plays the operator: each poll of the inputs while a message box waits runs the next step.
class OperatorAtTheBox final : public OperatorInput {
public:
    void PollInput() override {
        ++polls;
        if (!steps.empty()) {
            // The step leaves the queue before it runs, because it may open a nested box whose
            // polls come back here, or assign a new queue. Run in place, it would be repeated by
            // the nested poll or destroyed while still executing.
            auto step = std::move(steps.front());
            steps.pop_front();
            step();
        }
        // The operator's next step comes at the next poll, as an open key combination closes
        // there: no event brings that poll.
        if (!steps.empty()) PollSoon();
    }
    // Steps still to be played, front first. With the queue empty a poll only counts, so a test's
    // last step has to bring about the end of the wait.
    std::deque<std::function<void()>> steps;
    int polls = 0;
};

class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAll();
        ClearLoopStop();
    }
    // A toast left up or a stop request left set would otherwise carry over into the next test.
    void TearDown() override {
        DestroyToast();
        ClearLoopStop();
    }

    // Searches the box that is open at the moment of the call, so with nested boxes it finds the
    // inner one's button.
    static QPushButton* Button(const char* name) { return Child<QPushButton>(OpenMessageBox(), name); }

    test::FakeMsClock clock{5000};
    OperatorAtTheBox operatorInput;
    // Declared after the fake it installs: members are destroyed in reverse order, so the provider
    // goes before the object it points to. The engine below keeps the same order.
    ScopedProvider<OperatorInput> inputInstalled{&operatorInput};
    std::deque<std::function<void()>>& steps = operatorInput.steps;
    int& polls = operatorInput.polls;
    test::CallLog engineCalls;
    test::FakeBoutEngine engine{engineCalls};
    ScopedProvider<BoutEngine> engineInstalled{&engine};
};

TEST_F(MessageBoxTest, AnswersByButtonKeyAndFrame) {
    struct Case {
        const char* how;
        std::function<void()> answer;
        int expected;
        bool flushes;
    };
    // Answer 1 is the first button and 2 the second. Closing by the frame counts as 2 as well, but
    // unlike the second button it leaves pending keys alone.
    const Case cases[] = {
        {"first button", [] { Button("OKButton")->click(); }, 1, false},
        {"second button flushes the keys", [] { Button("CancelButton")->click(); }, 2, true},
        {"Enter chooses the focused first button", [] { SendKey(OpenMessageBox(), Qt::Key_Return); }, 1, false},
        {"closing by the frame", [] { OpenMessageBox()->close(); }, 2, false},
    };
    for (const Case& c : cases) {
        // Three of the four cases leave their key pending, so each case starts empty; an old key
        // could otherwise pass for the one pressed meanwhile.
        platform::Keys().Clear();
        // The key comes while the box waits and before the answer, so what is pending afterwards
        // shows whether that answer flushed it.
        steps = {[&c] {
            test::PressKeyMeanwhile();
            c.answer();
        }};
        EXPECT_EQ(ShowMessage("Delete the pool?", "Yes", "No", "Pool"), c.expected) << c.how;
        EXPECT_EQ(test::KeyStillPending(), !c.flushes) << c.how;
        EXPECT_EQ(OpenMessageBox(), nullptr) << c.how;
        EXPECT_FALSE(BoardFocus().Flags.MessageOpen) << c.how;
    }
}

TEST_F(MessageBoxTest, OtherKeysNeitherAnswerNorReachTheButtons) {
    int clicks = 0;
    bool stillAsking = false;
    // The check runs one poll after the keys, so an answer that took effect only when the loop
    // went on would show too. The third step then presses Cancel, which gives the 2.
    steps = {[&] {
                 QObject::connect(Button("OKButton"), &QPushButton::clicked, [&] { ++clicks; });
                 for (int key : {Qt::Key_Space, Qt::Key_A, Qt::Key_Tab, Qt::Key_Left, Qt::Key_Escape})
                     SendKey(OpenMessageBox(), key);
             },
             [&] {
                 EXPECT_EQ(clicks, 0);
                 stillAsking = OpenMessageBox() != nullptr;
             },
             [] { Button("CancelButton")->click(); }};
    EXPECT_EQ(ShowMessage("Text", "", "", ""), 2);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(stillAsking) << "a key answered the question";
    // Three steps, three polls: the click in the third ended the wait without another poll of the
    // inputs.
    EXPECT_EQ(polls, 3);
}

TEST_F(MessageBoxTest, WhileWaitingTheProgramKeepsPollingAndTheBoardIsInactive) {
    for (int i = 0; i < 5; ++i)
        steps.push_back([] {
            EXPECT_TRUE(BoardFocus().Flags.MessageOpen);
            EXPECT_FALSE(BoardFocus().BoardActive);
        });
    steps.push_back([] { Button("OKButton")->click(); });
    // The blank caption hides the first button, but QAbstractButton::click() asks only whether a
    // button is enabled, so the step above can still press it and get 1.
    EXPECT_EQ(ShowMessage("Text", " ", "", ""), 1);
    // Five checking steps and the answering one need six polls of the input, and the loop polls
    // the box and clock after each of those.
    EXPECT_GE(test::CountOf(engineCalls, "Engine.PollBoxAndClock"), 6);
    // The board comes back through the hand-back timer only.
    EXPECT_FALSE(BoardFocus().BoardActive);
    EXPECT_TRUE(MainAppTimerActive());
}

TEST_F(MessageBoxTest, AQuestionHoldsTheInputOfEveryWindowANoticeDoesNot) {
    struct Case {
        const char* name;
        const char* ok;
        const char* cancel;
        bool autoOk;
        bool holds;
    };
    // A box holds the input when it offers two buttons and does not confirm itself. The last row
    // has both default captions, yet its auto-OK makes it a mere notice.
    const Case cases[] = {
        {"Yes/No question", "Yes", "No", false, true},
        {"Who Won?", "Left", "Right", false, true},
        {"notice with one button", "", " ", false, false},
        {"self-confirming message", "", "", true, false},
    };
    for (const Case& c : cases) {
        QWidget sheetBeneath;
        sheetBeneath.show();
        bool blocked = false;
        Qt::WindowModality modality = Qt::NonModal;
        steps = {[&] {
            // OpenMessageBox() gives null once the call has returned, so modality and blocking are
            // noted while the box still waits.
            modality = OpenMessageBox()->windowModality();
            blocked = QApplication::activeModalWidget() == OpenMessageBox();
            Button("OKButton")->click();
        }};
        EXPECT_EQ(ShowMessage("Text", c.ok, c.cancel, "Title", c.autoOk), 1) << c.name;
        EXPECT_EQ(modality == Qt::ApplicationModal, c.holds) << c.name;
        EXPECT_EQ(blocked, c.holds) << c.name;
    }
}

TEST_F(MessageBoxTest, WhatWaitsForTheMessagesRunsOnceTheLastCloses) {
    QObject context;
    int runs = 0;
    // Starts as true, so the final EXPECT_FALSE passes only if the callback ran and found the flag
    // cleared.
    bool openWhenRun = true;
    steps = {[&] {
                 WhenMessagesClosed(&context, [&] {
                     ++runs;
                     openWhenRun = BoardFocus().Flags.MessageOpen;
                 });
                 // The outer box's own closing step is already queued. Put in front of it, this
                 // click is what the inner wait polls next; at the back, the outer step would run
                 // first and press the inner button.
                 steps.push_front([] { Button("OKButton")->click(); });
                 ShowMessage("inner", "Yes", "No", "");
             },
             [&] {
                 EXPECT_EQ(runs, 0) << "ran while the outer box still waited";
                 Button("OKButton")->click();
             }};
    ShowMessage("outer", "Yes", "No", "");
    EXPECT_EQ(runs, 0) << "ran inside the message call";
    // The callback is left to the event loop: runs is still 0 after both calls have returned and
    // becomes 1 here.
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(openWhenRun);

    // With no message up it runs at the next turn of the loop; a context gone drops it.
    WhenMessagesClosed(&context, [&] { ++runs; });
    {
        QObject gone;
        WhenMessagesClosed(&gone, [&] { runs += 100; });
    }
    QCoreApplication::processEvents();
    // 1 from the first part plus 1 from the living context; had the destroyed one run too, this
    // would be 102.
    EXPECT_EQ(runs, 2);
}

TEST_F(MessageBoxTest, CaptionsDefaultAndABlankHidesItsButton) {
    QString title, ok, cancel;
    bool okShown = false, cancelShown = false;
    // An empty caption takes its default (KAQ, Ok, Cancel), while a single space hides the button.
    // As a step of its own, this reads the box before the next step closes it.
    auto look = [&] {
        QWidget* box = OpenMessageBox();
        title = box->windowTitle();
        ok = Button("OKButton")->text();
        cancel = Button("CancelButton")->text();
        // isHidden() reports whether the button itself was hidden, whereas isVisible() would also
        // depend on its window being shown.
        okShown = !Button("OKButton")->isHidden();
        cancelShown = !Button("CancelButton")->isHidden();
        EXPECT_EQ(Child<QLabel>(box, "lblMessage")->text(), "You must enter some competitors first.");
    };
    steps = {look, [] { Button("OKButton")->click(); }};
    EXPECT_EQ(ShowMessage("You must enter some competitors first.", "", " ", ""), 1);
    EXPECT_EQ(title, "KAQ");
    EXPECT_EQ(ok, "Ok");
    EXPECT_TRUE(okShown);
    EXPECT_FALSE(cancelShown);

    steps = {look, [] { OpenMessageBox()->close(); }};
    EXPECT_EQ(ShowMessage("You must enter some competitors first.", " ", "", "No Fencers"), 2);
    EXPECT_EQ(title, "No Fencers");
    EXPECT_EQ(cancel, "Cancel");
    EXPECT_FALSE(okShown);
    EXPECT_TRUE(cancelShown);
}

TEST_F(MessageBoxTest, AutoOkPressesTheFirstButtonFiveSecondsAfterTheCall) {
    bool answeredEarly = true;
    // At 4999 ms the box must still be up, which is checked in a separate poll; 1 ms more makes
    // the full 5000 and presses the button.
    steps = {[&] { AdvanceMs(clock, 4999); }, [&] { answeredEarly = OpenMessageBox() == nullptr; },
             [&] { AdvanceMs(clock, 1); }};
    EXPECT_EQ(ShowMessage("You must enter some competitors first.", "", " ", "No Fencers", true), 1);
    EXPECT_FALSE(answeredEarly);
    EXPECT_EQ(polls, 3);
}

TEST_F(MessageBoxTest, WithBothButtonsHiddenOnlyTheAutoOkOrTheFrameEndsIt) {
    // Enter would choose the first button if it were shown. Here neither key may end the wait: had
    // one done so, there would be fewer than three polls and the clock would not have moved.
    steps = {[] { SendKey(OpenMessageBox(), Qt::Key_Return); }, [] { SendKey(OpenMessageBox(), Qt::Key_Escape); },
             [&] { AdvanceMs(clock, 5000); }};
    EXPECT_EQ(ShowMessage("Working", " ", " ", "", true), 1);
    EXPECT_EQ(polls, 3);
}

TEST_F(MessageBoxTest, TheAnswerIsTheButtonPressedEvenWhenTheClockRanOut) {
    steps = {[this] {
        // The expired clock and the click fall in the same poll, so the wait meets both at once
        // and the button has to win.
        engine.timeExpired = true;
        Button("OKButton")->click();
    }};
    EXPECT_EQ(ShowMessage("Next bout?", "Yes", "No", ""), 1);
}

TEST_F(MessageBoxTest, NestedQuestionsEachGetTheirOwnAnswer) {
    int inner = 0;
    steps = {[&] {
        QWidget* outer = OpenMessageBox();
        // Replacing the queue is possible here because PollInput has already taken the running
        // step out of it. The first new step runs in the inner wait, the other two in the outer
        // wait after this step has returned.
        steps = {[&, outer] {
                     EXPECT_NE(OpenMessageBox(), outer);
                     Button("CancelButton")->click();  // answers the inner box only
                 },
                 [&, outer] {
                     // The enclosing step has returned by now and its local variable is gone,
                     // which is why outer is captured by value.
                     EXPECT_EQ(OpenMessageBox(), outer);
                     EXPECT_TRUE(BoardFocus().Flags.MessageOpen);
                 },
                 [] { Button("OKButton")->click(); }};
        inner = ShowMessage("Inner", "Yes", "No", "");
        EXPECT_TRUE(BoardFocus().Flags.MessageOpen);  // the outer one still waits
    }};
    EXPECT_EQ(ShowMessage("Outer", "Yes", "No", ""), 1);
    EXPECT_EQ(inner, 2);
    EXPECT_FALSE(BoardFocus().Flags.MessageOpen);
}

TEST_F(MessageBoxTest, AStopRequestEndsTheWaitWithTheSecondAnswer) {
    // No button is pressed: the request alone ends the wait, with the same 2 as the second button.
    // TearDown clears it again.
    steps = {[] { RequestLoopStop(); }};
    EXPECT_EQ(ShowMessage("Text", "", "", ""), 2);
}

class ToastTest : public MessageBoxTest {};

TEST_F(ToastTest, ShowsAfterOneSecondAndHidesTenSecondsAfterTheCall) {
    // The 0 gives the standard ten seconds, counted from this call and not from the moment the
    // toast appears: 999 + 1 ms until it shows, 8999 + 1 until it hides, 10000 in all.
    ShowToast("P-Card clock reverted to previous value", true, 0, "P-Card Shot Clock Reverted");
    QWidget* toast = ToastWindow();
    EXPECT_EQ(Child<QLabel>(toast, "lblMessage")->text(), "P-Card clock reverted to previous value");
    EXPECT_EQ(toast->windowTitle(), "P-Card Shot Clock Reverted");
    AdvanceMs(clock, 999);
    EXPECT_FALSE(toast->isVisible());
    // A toast that is due but not yet up does not count as an open message.
    EXPECT_FALSE(BoardFocus().Flags.MessageOpen);

    AdvanceMs(clock, 1);
    EXPECT_TRUE(toast->isVisible());
    EXPECT_TRUE(BoardFocus().Flags.MessageOpen);
    EXPECT_FALSE(BoardFocus().BoardActive);
    EXPECT_EQ(engineCalls, test::CallLog{"Engine.PlaySound 11"});

    AdvanceMs(clock, 8999);
    EXPECT_TRUE(toast->isVisible());
    AdvanceMs(clock, 1);
    EXPECT_FALSE(toast->isVisible());
    EXPECT_FALSE(BoardFocus().Flags.MessageOpen);
    EXPECT_TRUE(MainAppTimerActive());
}

TEST_F(ToastTest, EnterOrAClickHidesIt) {
    const std::function<void(QWidget*)> hides[] = {
        [](QWidget* toast) { SendKey(toast, Qt::Key_Return); },
        [](QWidget* toast) {
            // The press goes to the label, so a click on the text has to hide the whole toast.
            // sendEvent() delivers at once, which lets the event live on the stack.
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
            QApplication::sendEvent(Child(toast, "lblMessage"), &press);
        },
    };
    for (const auto& hide : hides) {
        ShowToast("Notice", true, 0, "");
        AdvanceMs(clock, 1000);
        QWidget* toast = ToastWindow();
        ASSERT_TRUE(toast->isVisible());
        EXPECT_EQ(toast->windowTitle(), "KAQ");
        hide(toast);
        EXPECT_FALSE(toast->isVisible());
        EXPECT_FALSE(BoardFocus().Flags.MessageOpen);
        AdvanceMs(clock, 10000);  // the time-out was stopped: nothing comes back
        EXPECT_FALSE(toast->isVisible());
    }
}

TEST_F(ToastTest, AnotherKeyHandsTheBoardBackButTheNoticeStays) {
    ShowToast("Notice", true, 0, "");
    AdvanceMs(clock, 1000);
    SendKey(ToastWindow(), Qt::Key_A);
    EXPECT_TRUE(ToastWindow()->isVisible());
    EXPECT_FALSE(BoardFocus().Flags.MessageOpen);
    // The board becomes active again within 500 ms, while the toast's own time runs on: 1000 + 500
    // + 8500 = 10000.
    AdvanceMs(clock, 500);
    EXPECT_TRUE(BoardFocus().BoardActive);
    AdvanceMs(clock, 8500);
    EXPECT_FALSE(ToastWindow()->isVisible());
}

// The same notice again comes up anew (its sound again) and stays the longer of its two times.
TEST_F(ToastTest, TheSameNoticeAgainComesUpAnewAndKeepsTheLongerTime) {
    ShowToast("First", true, 0, "");
    AdvanceMs(clock, 5000);
    // This call asks for only 3 s, less than the first one has left, so the toast goes at 5000 +
    // 4999 + 1 = 10000, ten seconds after the first call.
    ShowToast("First", true, 3000, "");
    EXPECT_EQ(Child<QLabel>(ToastWindow(), "lblMessage")->text(), "First");
    AdvanceMs(clock, 4999);
    EXPECT_TRUE(ToastWindow()->isVisible());
    AdvanceMs(clock, 1);
    EXPECT_FALSE(ToastWindow()->isVisible());
    EXPECT_EQ(test::CountOf(engineCalls, "Engine.PlaySound 11"), 2);
}

// A notice not yet read is never replaced: one that comes while it is due or up joins it under
// both captions, and the two stay up as long as the longer asks (for good when one must be
// answered). A notice read and gone leaves the next one on its own.
TEST_F(ToastTest, ALaterNoticeJoinsOneNotYetRead) {
    const auto text = [] { return Child<QLabel>(ToastWindow(), "lblMessage")->text(); };
    ShowToast("status.kaq was restored from its copy.", true, 10000, "Saved Status");
    // At 900 ms the first notice is due but not up. The second counts its ten seconds from here,
    // so the pair goes at 900 + 1000 + 8999 + 1 = 10900.
    AdvanceMs(clock, 900);
    ASSERT_FALSE(ToastWindow()->isVisible());
    ShowToast("Double Strip: the bout stays here.", true, 0, "Double Strip");
    EXPECT_EQ(text(), "status.kaq was restored from its copy.\n\nDouble Strip: the bout stays here.");
    EXPECT_EQ(ToastWindow()->windowTitle(), "Saved Status / Double Strip");
    AdvanceMs(clock, 1000);
    EXPECT_TRUE(ToastWindow()->isVisible());
    AdvanceMs(clock, 8999);
    EXPECT_TRUE(ToastWindow()->isVisible());
    AdvanceMs(clock, 1);
    EXPECT_FALSE(ToastWindow()->isVisible());

    ShowToast("Third", false, 0, "Next");
    AdvanceMs(clock, 1000);
    EXPECT_EQ(text(), "Third");
    EXPECT_EQ(ToastWindow()->windowTitle(), "Next");
    // The shared caption is not doubled. This notice's 2000 ms do not count, because its partner
    // has no auto-hide and keeps the pair up.
    ShowToast("Fourth", true, 2000, "Next");
    EXPECT_EQ(text(), "Third\n\nFourth");
    EXPECT_EQ(ToastWindow()->windowTitle(), "Next");
    AdvanceMs(clock, 60000);
    EXPECT_TRUE(ToastWindow()->isVisible());
    SendKey(ToastWindow(), Qt::Key_Return);
    EXPECT_FALSE(ToastWindow()->isVisible());
    // Enter ended the pair, so text and caption start afresh. Both are in place right after the
    // call, before the toast is visible.
    ShowToast("Fifth", true, 0, "Later");
    EXPECT_EQ(text(), "Fifth");
    EXPECT_EQ(ToastWindow()->windowTitle(), "Later");
}

// A notice that leaves the keyboard comes up as any other, but the board keeps the input: no
// message holds it, the notice is not the active window, and its hiding hands nothing back. Joined
// to one that takes the keyboard, the two take it.
TEST_F(ToastTest, ANoticeThatLeavesTheKeyboardNeverHoldsTheInput) {
    QWidget board;
    board.show();
    board.activateWindow();
    // With the timer stopped beforehand, finding it active after the toast hides could only come
    // from a hand-back.
    StopMainAppTimer();
    ShowToast("Double Strip: the link to Strip A2 was lost.", true, 0, "Double Strip", NoticeInput::LeavesKeyboard);
    AdvanceMs(clock, 1000);
    ASSERT_TRUE(ToastWindow()->isVisible());
    EXPECT_EQ(engineCalls, test::CallLog{"Engine.PlaySound 11"});
    EXPECT_FALSE(BoardFocus().Flags.MessageOpen);
    EXPECT_TRUE(BoardFocus().BoardActive);
    EXPECT_NE(QApplication::activeWindow(), ToastWindow());
    AdvanceMs(clock, 9000);
    EXPECT_FALSE(ToastWindow()->isVisible());
    EXPECT_FALSE(MainAppTimerActive()) << "hiding it handed the keyboard over";

    ShowToast("Double Strip: the bout stays here.", true, 0, "Double Strip", NoticeInput::LeavesKeyboard);
    ShowToast("status.kaq was restored from its copy.", true, 0, "Saved Status");
    AdvanceMs(clock, 1000);
    EXPECT_TRUE(BoardFocus().Flags.MessageOpen);
    EXPECT_FALSE(BoardFocus().BoardActive);
}

TEST_F(ToastTest, WithoutAutoHideItStaysUntilAnswered) {
    ShowToast("Notice", false, 0, "");
    AdvanceMs(clock, 60000);
    EXPECT_TRUE(ToastWindow()->isVisible());
}

TEST_F(ToastTest, HidingTheToastKeepsMessageOpenWhileABoxWaits) {
    ShowToast("Notice", true, 0, "");
    AdvanceMs(clock, 1000);
    // The toast and the box share MessageOpen, so hiding the toast must not clear it while the box
    // waits. The flag is checked one poll later and falls when the box closes too.
    steps = {[] { SendKey(ToastWindow(), Qt::Key_Return); }, [] { EXPECT_TRUE(BoardFocus().Flags.MessageOpen); },
             [] { Button("OKButton")->click(); }};
    EXPECT_EQ(ShowMessage("Text", "", "", ""), 1);
    EXPECT_FALSE(BoardFocus().Flags.MessageOpen);
}

}  // namespace
}  // namespace kaq
