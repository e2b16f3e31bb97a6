/*
 * Sends mouse, wheel and key events to a real board and checks what they do to the bout, the
 * clock, the settings and the focus. The handlers change program-wide state such as Bout() and
 * Clock(), and the bout operations redraw the board through the installed window provider. Each
 * test starts with the board active and the clock halted, because several handlers refuse to act
 * while the clock runs. Calls that would open other windows or send keys go to fakes, which write
 * them to a call log.
 */
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWheelEvent>

#include "board/board_window_provider.h"
#include "board/colour.h"
#include "board/scoreboard_view_provider.h"
#include "board/window_focus.h"
#include "board_fixture.h"
#include "core/shutdown.h"
#include "engine/bout_actions.h"
#include "engine/bout_data.h"
#include "engine/bout_view.h"
#include "engine/box_transport.h"
#include "engine/sounds.h"
#include "engine/time_dialogs.h"
#include "support/fake_operator_input.h"
#include "support/fake_view.h"

namespace kaq::board::test {
namespace {

// The fixture for the window tests; the board itself comes from BoardTest. Events are delivered
// with sendEvent, which returns only after the handler has run, so a test can check the effect at
// once.
class WindowTest : public BoardTest {
protected:
    // The board wired as the program wires it, so the bout operations redraw it.
    void SetUp() override {
        // The base goes first, so whatever it sets up, the two values below are the ones a test
        // starts with.
        BoardTest::SetUp();
        BoardFocus().BoardActive = true;
        engine::Clock().ClockHalted = true;
    }
    void TearDown() override {
        BoardTest::TearDown();
        // The sound state outlives the fixture; without this, a click on the speaker in one test
        // would leave the next one muted.
        engine::SoundModule() = engine::SoundModuleState{};
    }
    BoardWindowProvider boardWindow;
    // Holds the address of boardWindow and is declared after it, so it is destroyed first and
    // never outlives what it points to.
    ScopedProvider<BoardWindow> boardWindowInstalled{&boardWindow};

    static void Press(QWidget* w, Qt::MouseButton button = Qt::LeftButton) {
        const QPointF at(w->width() / 2.0, w->height() / 2.0);
        QMouseEvent down(QEvent::MouseButtonPress, at, w->mapToGlobal(at), button, button, Qt::NoModifier);
        QApplication::sendEvent(w, &down);
        // On release the button that changed is still named, but the set of buttons held down is
        // empty.
        QMouseEvent up(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), button, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &up);
    }
    void Wheel(int delta) {
        const QPointF at(10, 10);
        // The turn is given as an angle: 120 is one notch of an ordinary wheel. The pixel distance
        // is left null.
        QWheelEvent e(at, board->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(board.get(), &e);
    }
    // Control names count from 0 but the selector from 1, so Command(0) is selector position 1.
    QWidget* Command(int i) const { return board->Button(QString("Command(%1)").arg(i)); }
};

// Positive turns (away from the operator) and zero step forward. The key poll turns 10 round to 1 and 0 round to 9;
// steps that come first continue from there.
TEST_F(WindowTest, WheelStepsOncePerTurnAndWrapsBeforeLeavingTheRange) {
    // The wrap comes before the step: 10 turned forward becomes 1 and then 2, and 0 turned back
    // becomes 9 and then 8. That is how 10 and 0 themselves can be reached. A delta of 960 is
    // eight notches in one event and still moves a single step.
    const struct {
        int from;
        int delta;
        int to;
    } steps[] = {
        {9, 120, 10}, {10, 120, 2}, {1, -120, 0}, {0, -120, 8}, {5, 960, 6}, {5, -960, 4}, {5, 0, 6},
    };
    for (const auto& s : steps) {
        board->SetCommandSelector(s.from);
        Wheel(s.delta);
        EXPECT_EQ(board->CommandSelector(), s.to) << s.from << " " << s.delta;
    }
}

// The selector moves only by the wheel, the buttons and the key scan: its own keys do nothing,
// and Tab on the board gives it the focus.
TEST_F(WindowTest, TheSelectorIgnoresItsOwnKeysAndTabFocusesIt) {
    QSlider* selector = board->Slider("sldCmdSel");
    board->SetCommandSelector(5);
    for (int key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown,
                    Qt::Key_Home, Qt::Key_End}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(selector, &press);
        EXPECT_EQ(board->CommandSelector(), 5) << key;
    }

    // focusWidget() reports only focus inside the active window, so the board is shown and
    // activated and the pending events are handled before Tab is sent.
    board->show();
    board->activateWindow();
    board->setFocus();
    QApplication::processEvents();
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, "\t");
    QApplication::sendEvent(board.get(), &tab);
    EXPECT_EQ(QApplication::focusWidget(), selector);
}

// A dialog that has the input: the rest break with its field focused.
struct RestDialog {
    // Must stay before field, whose initialiser takes this window as its parent. The window also
    // deletes the field, so the raw pointer needs no delete.
    QWidget window;
    QLineEdit* field = new QLineEdit(&window);
    RestDialog() {
        window.setObjectName("frmRestPeriod");
        field->setFocus();
        window.show();
        // The board counts as not having the input and a time dialog as open: the state in which a
        // typed key belongs to the dialog.
        BoardFocus().BoardActive = false;
        BoardFocus().Flags.TimeDialogOpen = true;
    }
};

TEST_F(WindowTest, AKeyTypedWhileTheBoardHasTheInputStaysWithTheBoard) {
    board->show();
    board->setFocus();
    RestDialog dialog;
    // Takes back what the dialog's constructor set. TimeDialogOpen stays true, so this flag alone
    // must keep the key on the board.
    BoardFocus().BoardActive = true;
    QKeyEvent q(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier, "q");
    QApplication::sendEvent(board.get(), &q);
    // Lets posted events run too, so a key passed on late would still show up in the field.
    QApplication::processEvents();
    EXPECT_TRUE(dialog.field->text().isEmpty());
}

// The whole path as the program runs it: restacking puts the rest dialog in front, and the key
// typed on the board reaches the dialog's focused field before the window system has moved the
// activation over.
TEST_F(WindowTest, AKeyTypedOnTheBoardLandsInTheDialogInFront) {
    board->show();
    board->activateWindow();
    board->setFocus();
    QApplication::processEvents();
    RestDialog dialog;
    QKeyEvent q(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier, "q");
    // The key goes to the board, not to the dialog; only the board's own handler can carry it over
    // to the field.
    QApplication::sendEvent(board.get(), &q);
    QApplication::processEvents();
    // The very character typed, not a key code that happens to share its number (q is F2).
    EXPECT_EQ(dialog.field->text(), "q");
}

TEST_F(WindowTest, ClosingIsRefusedWhileTheClockRuns) {
    kaq::test::CallLog inputCalls;
    kaq::test::FakeOperatorInput input{inputCalls};
    ScopedProvider<OperatorInput> installed{&input};
    board->show();
    engine::Clock().ClockHalted = false;
    // close() returns false when the window refuses its close event. The call log then shows that
    // refusal came before any step of quitting.
    EXPECT_FALSE(board->close());
    EXPECT_TRUE(board->isVisible());
    EXPECT_EQ(kaq::test::CountOf(inputCalls, "CloseSockets"), 0) << "the program did not start to quit";
}

TEST_F(WindowTest, CommandButtonsSelectThemselvesAndAct) {
    Press(Command(0));
    EXPECT_EQ(engine::Bout().ScoreLeft, 1);
    EXPECT_EQ(board->CommandSelector(), 1);
    Press(Command(8));
    Press(Command(8));
    EXPECT_EQ(engine::Bout().ScoreRight, 2);
    EXPECT_EQ(board->CommandSelector(), 9);
    Press(Command(7));
    EXPECT_EQ(engine::Bout().ScoreRight, 1);
    Press(Command(2));
    EXPECT_EQ(engine::Bout().CardLeft, 1);
    EXPECT_EQ(board->Shape("shpCard_Left")->BorderColour(), kYellow);
    // Other mouse buttons do nothing.
    Press(Command(1), Qt::RightButton);
    // A left click would have raised the score to 2 and moved the selector to 2; it stays at 3
    // from the card button.
    EXPECT_EQ(engine::Bout().ScoreLeft, 1);
    EXPECT_EQ(board->CommandSelector(), 3);
}

// Each handler with its own conditions: which mouse button, and whether the clock must be halted.
TEST_F(WindowTest, PointerHandlersKeepTheirConditions) {
    kaq::test::CallLog log;
    kaq::test::FakeSettingsWindows windows{log};
    ScopedProvider<SettingsWindows> useWindows{&windows};
    kaq::test::FakeBoutWindows boutWindows{log};
    ScopedProvider<engine::BoutWindows> useBoutWindows{&boutWindows};
    // Kept apart from log because only the SendKey entries of this fake count as effects.
    kaq::test::CallLog sent;
    kaq::test::FakeOperatorInput keys{sent};
    ScopedProvider<OperatorInput> useKeys{&keys};
    const struct {
        const char* control;
        Qt::MouseButton button;
        bool halted;
        // What the click must bring about; an empty text means nothing at all.
        const char* effect;
    } cases[] = {
        {"cmdFlip", Qt::LeftButton, true, "flip"},
        {"cmdFlip", Qt::RightButton, true, ""},
        {"lblScore_Left", Qt::LeftButton, true, "flip"},
        {"lblScore_Right", Qt::LeftButton, false, ""},
        {"cmdWeapon_Select", Qt::LeftButton, true, "weapon"},
        {"cmdWeapon_Select", Qt::LeftButton, false, ""},
        {"cmdConfig", Qt::LeftButton, true, "ShowConfig"},
        {"cmdConfig", Qt::LeftButton, false, ""},
        {"lblColon", Qt::LeftButton, true, "ShowTimeEditor"},
        {"lblColon", Qt::LeftButton, false, ""},
        {"imgSpeaker", Qt::LeftButton, false, "mute"},
        {"imgSpeaker", Qt::MiddleButton, true, ""},
        {"cmdNonCombat", Qt::LeftButton, false, "SendKey 35"},
        {"lblFormat", Qt::LeftButton, false, "SendKey 74"},
        {"frmFormat", Qt::LeftButton, true, "SendKey 74"},
        {"Quit", Qt::RightButton, false, "confirm"},
    };
    for (const auto& c : cases) {
        log.clear();
        sent.clear();
        engine::Clock().ClockHalted = c.halted;
        // State carries over from case to case, so an effect is a change against these values, not
        // a fixed result: the second flip turns the sides back.
        const bool flipped = engine::Bout().SidesFlipped;
        const Weapon weapon = engine::Bout().Weapon;
        const bool soundOn = engine::SoundModule().SoundOn;
        // The window may still be open from an earlier click on Quit and would then count as an
        // effect of this one.
        ConfirmWindow()->hide();
        auto* w = qobject_cast<QWidget*>(board->Control(c.control));
        ASSERT_NE(w, nullptr) << c.control;
        Press(w, c.button);
        if (engine::Bout().SidesFlipped != flipped) log.push_back("flip");
        if (engine::Bout().Weapon != weapon) log.push_back("weapon");
        if (engine::SoundModule().SoundOn != soundOn) log.push_back("mute");
        if (ConfirmWindow()->isVisible()) log.push_back("confirm");
        for (const std::string& s : sent)
            if (s.starts_with("SendKey ")) log.push_back(s);
        std::string effects;
        // Joined into one text, so a click with a second, unexpected effect fails as well.
        for (const std::string& e : log) effects += (effects.empty() ? "" : ", ") + e;
        EXPECT_EQ(effects, c.effect) << c.control << " button " << c.button << " halted " << c.halted;
    }
    // The last case leaves it open, and it does not belong to this fixture.
    ConfirmWindow()->hide();
}

TEST_F(WindowTest, ResetWhileTheClockRunsOnlySelects) {
    engine::Bout().ScoreLeft = 3;
    engine::Clock().ClockHalted = false;
    Press(Command(4));
    // The selector moves even though the action is refused: selecting and acting are separate
    // steps.
    EXPECT_EQ(board->CommandSelector(), 5);
    EXPECT_EQ(engine::Bout().ScoreLeft, 3);
}

TEST_F(WindowTest, PeriodButtonsSetThePeriods) {
    Press(board->Option("optPeriods3"));
    EXPECT_EQ(engine::Clock().PeriodCount, 3);
    EXPECT_EQ(Settings().Format().De, DeFormat::ThreePeriods);
    Press(board->Option("optPeriods2"));
    EXPECT_EQ(engine::Clock().PeriodCount, 2);
    EXPECT_EQ(board->Option("optPeriods2")->text(), "2");
    // A second click on "2" turns to youth 10 and back.
    Press(board->Option("optPeriods2"));
    EXPECT_EQ(Settings().Format().De, DeFormat::Youth10);
    EXPECT_EQ(board->Option("optPeriods2")->text(), "Y");
    // The label beside the option acts as the same switch, so this third click leads from youth 10
    // back to two periods.
    Press(board->Label("Label2"));
    EXPECT_EQ(Settings().Format().De, DeFormat::TwoPeriods);
    EXPECT_EQ(board->Option("optPeriods2")->text(), "2");
    Press(board->Option("optPeriods1"));
    EXPECT_EQ(engine::Clock().PeriodCount, 1);
}

// The "2" option reads "Y" for youth 10 in a DE however the format was chosen (the key "2"
// pressed again reaches the board only through its period display).
TEST_F(WindowTest, TheTwoOptionNamesYouthTenWhoeverChoseIt) {
    Competition().CompetitionMode = CompetitionMode::DirectElimination;
    // With two periods already set, the call below counts as choosing "2" again and so turns to
    // youth 10, just as a second click does.
    engine::Clock().PeriodCount = 2;
    engine::ChooseTwoPeriods();
    EXPECT_EQ(board->Option("optPeriods2")->text(), "Y");
    engine::ChooseThreePeriods();
    EXPECT_EQ(board->Option("optPeriods2")->text(), "2");
}

TEST_F(WindowTest, PeriodOneMeansBestOfThreeInADeAndNothingInATeamMatch) {
    Competition().CompetitionMode = CompetitionMode::DirectElimination;
    Press(board->Option("optPeriods1"));
    EXPECT_EQ(Settings().Format().De, DeFormat::BestOf3);
    EXPECT_EQ(L("lblFormat")->text(), "DE: Best 2 of 3");

    Competition().CompetitionMode = CompetitionMode::Team;
    engine::Clock().PeriodCount = 3;
    // Three periods are chosen first, so that a "1" that is ignored can be told from one that
    // takes effect.
    Press(board->Option("optPeriods3"));
    Press(board->Option("optPeriods1"));
    EXPECT_EQ(engine::Clock().PeriodCount, 3);
}

}  // namespace
}  // namespace kaq::board::test

namespace kaq::board::test {

TEST_F(WindowTest, ABoardMadeAfterTheLinkChangedShowsTheLinkAsItStands) {
    // The current board is cleared before the object is deleted, so nothing can reach it through
    // the old pointer. The colour then changes while no board exists, and the new one has to read
    // it when it is made.
    SetCurrentBoard(nullptr);
    board.reset();
    engine::BoxLink().ConfigColour = engine::LinkColour::Green;  // the box opened first
    board.reset(static_cast<Scoreboard*>(boardWindow.CreateScoreboard("DERIZ1920x1080")));
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->Button("cmdConfig")->BackColour(), kGreen);
    engine::ResetBoxLink();
}

}  // namespace kaq::board::test
