// The DE sheet windows offscreen, reached by control name: the control sets of both sheets, the
// activation's states (marks, colours, Done, Make Final or Finish Round, Back, Skip), typing a
// correction, removals by double-click, Finish Round, Skip and the keys.
#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>

#include "core/data_folder.h"
#include "core/state_file.h"
#include "de_fixture.h"
#include "elimination/de_sheet_window.h"
#include "engine/status_files.h"

namespace kaq::elimination::test {
namespace {

// Adds a window for each sheet size to the tableau fixture. The tests act either on the tableau or
// on a widget, then compare the widgets, the sheet model and the saved files.
class DeSheetWindowTest : public DeTest {
protected:
    std::unique_ptr<DeSheetWindow> window8, window16;

    // Tests with several cases call this again in their loops, so it must also clear away the
    // windows of the case before. The windows take a reference to the tableau, so they are built
    // after the base class has made it.
    void SetUp() override {
        // The windows go before the tableau they mirror.
        window8.reset();
        window16.reset();
        DeTest::SetUp();
        window8 = std::make_unique<DeSheetWindow>(*de, 8);
        window16 = std::make_unique<DeSheetWindow>(*de, 16);
    }
    // The windows refer to the tableau, so they are destroyed before the base class tears it down.
    void TearDown() override {
        window8.reset();
        window16.reset();
        DeTest::TearDown();
    }
    // A size other than 16 gives the sheet of 8.
    DeSheetWindow& Window(int size) const { return size == 16 ? *window16 : *window8; }
    template <typename T = QWidget>
    T* Control(int size, const QString& name) const {
        // The search goes through nested children too. It gives null when the name is missing or
        // the control has another type, and the callers use the result without a check.
        return Window(size).findChild<T*>(name);
    }
    QLineEdit* Box(int size, const QString& name) const { return Control<QLineEdit>(size, name); }
    QPushButton* Button(int size, const QString& name) const { return Control<QPushButton>(size, name); }
    // Packs the box's background with blue in the high byte and red in the low one, the order the
    // kPlace constants are compared in. Pure red, for example, gives 255, not 0xFF0000.
    static unsigned Ground(const QLineEdit* box) {
        const QColor c = box->palette().color(QPalette::Base);
        return static_cast<unsigned>(c.blue() << 16 | c.green() << 8 | c.red());
    }
    static void Settle() {
        // Handling one event can post others, so several passes are made before a test looks at
        // the widgets.
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    }
    // Sends the double-click straight to the widget, at its centre and without the single press
    // that precedes it in real use. The handler has run by the time this returns.
    static void DoubleClick(QWidget* target) {
        const QPointF at(target->rect().center());
        QMouseEvent click(QEvent::MouseButtonDblClick, at, target->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(target, &click);
    }
    // Delivers a key press, with no release, directly to the target, so it does not depend on
    // which window is active. The text matters to an edit box, which inserts it; a key such as
    // Escape needs none.
    static void Key(QWidget* target, int key, const QString& text = {}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &press);
    }
};

// Exactly one match is required for each name, which catches a missing control as well as a
// duplicate. The other tests find their controls by these names, so a renamed control breaks them
// too.
TEST_F(DeSheetWindowTest, BothSheetsCarryTheirControlNames) {
    struct Case {
        int size;
        const char* object;
        const char* caption;
        QStringList names;
    };
    QStringList common{"cmdDone",      "cmdSkipBout", "cmdUndo", "cmd5Mins", "lblPoolTab", "lblFormat", "lblRefName",
                       "lblStartTime", "lblRef",      "lblTime", "Label1",   "Label12",    "Label11",   "Label2"};
    QStringList eight = common + QStringList{"cmdFinalize", "Name4", "Winner", "lblDEBoutNum", "Label4"};
    QStringList sixteen = common + QStringList{"cmdFinish16"};
    for (int i = 0; i < 8; ++i)
        eight << QString("Name1(%1)").arg(i) << QString("Score1(%1)").arg(i) << QString("Seed1(%1)").arg(i);
    for (int i = 0; i < 4; ++i)
        eight << QString("Name2(%1)").arg(i) << QString("Score2(%1)").arg(i) << QString("Seed2(%1)").arg(i);
    for (int i = 0; i < 2; ++i)
        eight << QString("Name3(%1)").arg(i) << QString("Score3(%1)").arg(i) << QString("Seed3(%1)").arg(i);
    for (int i = 0; i < 8; ++i) eight << QString("Line1(%1)").arg(i);
    for (int i = 0; i < 4; ++i) eight << QString("Line2(%1)").arg(i) << QString("Line3(%1)").arg(i);
    eight << "Line4(0)"
          << "Line4(1)";
    // Match labels count bouts from 1, while the name, score and seed controls count places from
    // 0.
    for (int b = 1; b <= 7; ++b) eight << QString("Match%1").arg(b);
    for (int i = 0; i < 16; ++i)
        sixteen << QString("Name1(%1)").arg(i) << QString("Score1(%1)").arg(i) << QString("Seed1(%1)").arg(i);
    // The sheet of 16 has a single round: sixteen places and eight winners' boxes, with no score
    // boxes for the winners.
    for (int i = 0; i < 8; ++i) sixteen << QString("Name2(%1)").arg(i) << QString("Match%1").arg(i + 1);
    const Case cases[] = {{8, "frmDE8", "DE Final Score Sheet", eight}, {16, "frmDE16", "Table of Sixteen", sixteen}};
    for (const Case& c : cases) {
        EXPECT_EQ(Window(c.size).objectName(), c.object);
        EXPECT_EQ(Window(c.size).windowTitle(), c.caption);
        for (const QString& name : c.names)
            EXPECT_EQ(Window(c.size).findChildren<QWidget*>(name).size(), 1) << c.object << " " << name.toStdString();
    }
    EXPECT_EQ(Button(16, "cmdFinish16")->text(), "Finish Round");
    // The places follow the bracket and not the seeding: seed 8 stands at place 1, beside seed 1,
    // and on the sheet of 16 the last place belongs to seed 2.
    EXPECT_EQ(Control<QLabel>(8, "Seed1(1)")->text(), "8");
    EXPECT_EQ(Control<QLabel>(16, "Seed1(15)")->text(), "2");
    EXPECT_EQ(Control<QLabel>(8, "Seed2(1)")->text(), "2");
    EXPECT_EQ(Control<QLabel>(8, "Label2")->text(), "double-click the competitor's name...");
}

// In the first round bout b stands at places 2(b-1) and 2(b-1)+1, so with one bout fenced the
// marks go to places 2 and 3. With 12 fencers there are 16 - 12 = 4 byes and four real bouts;
// after two of them the strip holds bout 6, at places 10 and 11.
TEST_F(DeSheetWindowTest, ActivationMarksTheBoutOnTheStripAndSetsTheButtons) {
    struct Case {
        int fencers;
        int fenced;     // bouts fenced, the right fencer winning
        bool begun;     // a touch on the board
        bool undoFile;  // undo.kaq in the data folder
        const char* upper;
        const char* lower;
        // Skip needs a bout that has not begun, and Back needs undo.kaq and no touch on the board.
        // After the last bout, Done stays enabled on the sheet of 8 but not on the sheet of 16.
        bool done, finalize, skip, back;
    };
    const Case cases[] = {
        {8, 0, false, false, "Name1(0)", "Name1(1)", true, false, true, false},
        {8, 1, false, true, "Name1(2)", "Name1(3)", true, false, true, true},
        {8, 1, true, true, "Name1(2)", "Name1(3)", true, false, false, false},
        {8, 4, false, true, "Name2(0)", "Name2(1)", true, false, true, true},
        {8, 7, false, true, nullptr, nullptr, true, true, false, true},
        {12, 2, false, true, "Name1(10)", "Name1(11)", true, false, true, true},
        {12, 4, false, true, nullptr, nullptr, false, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fencers << " fencers, " << c.fenced << " fenced");
        SetUp();
        Start(c.fencers);
        // The bouts are fenced before the undo file is saved and the touch is scored, so that both
        // belong to the bout now on the strip.
        for (int k = 0; k < c.fenced; ++k) Fence(10, 15);
        if (c.undoFile) engine::SaveStatus("undo");
        if (c.begun) engine::Bout().ScoreRight = 1;
        const int size = Counts().DETableSize;
        // Showing a sheet also activates it, which sets the marks, the buttons and the focus
        // checked below.
        de->Show(size);
        Settle();
        EXPECT_TRUE(Window(size).isVisible());
        EXPECT_EQ(Button(size, "cmdDone")->isEnabled(), c.done);
        EXPECT_EQ(Button(size, size == 16 ? "cmdFinish16" : "cmdFinalize")->isEnabled(), c.finalize);
        EXPECT_EQ(Button(size, "cmdSkipBout")->isEnabled(), c.skip);
        EXPECT_EQ(Button(size, "cmdUndo")->isEnabled(), c.back);
        // The model uses the same Finalize value for Make Final on the sheet of 8 and Finish Round
        // on the sheet of 16.
        EXPECT_EQ(Sheet(size).Focus, c.finalize ? DeControl::Finalize : DeControl::Done);
        int marked = 0;
        // The pattern takes the places of the three rounds and leaves out Name4, the box beyond
        // the final.
        for (QLineEdit* box : Window(size).findChildren<QLineEdit*>(QRegularExpression("^Name[123]\\("))) {
            const bool upper = c.upper && box->objectName() == c.upper;
            const bool lower = c.lower && box->objectName() == c.lower;
            // The winners' column of the sheet of 16 holds no bout of its own, so the colour and
            // enabled checks pass over it.
            if (size == 16 && box->objectName().startsWith("Name2")) continue;
            EXPECT_EQ(Ground(box), upper   ? kPlaceUpper
                                   : lower ? kPlaceLower
                                           : kPlaceWhite)
                << box->objectName().toStdString();
            // Just the two places on the strip are enabled. The double-click that removes a fencer
            // therefore works on the current bout.
            EXPECT_EQ(box->isEnabled(), upper || lower) << box->objectName().toStdString();
            marked += upper || lower;
        }
        EXPECT_EQ(marked, c.upper ? 2 : 0);
        EXPECT_EQ(Control<QLabel>(size, "lblPoolTab")->text(), size == 16 ? "T16" : "T8");
        // The activation wrote the status.
        EXPECT_TRUE(QFile::exists(StateFilePath("status")));
    }
}

// A bracket cut down to p places has p - 1 pairs: 3 fencers need 4 places, so 3 pairs and 12
// lines, and 8 fencers need 7 pairs and 28 lines. Rounds before the first one in play must leave
// no line behind.
TEST_F(DeSheetWindowTest, OnlyTheRoundsInPlayAreDrawnAndNoLineCrossesASeed) {
    struct Case {
        int fencers;
        int lines;  // the bracket lines drawn: four for each pair in play
        const char* firstName;
    };
    const Case cases[] = {{2, 4, "Name3(0)"}, {3, 12, "Name2(0)"}, {4, 12, "Name2(0)"}, {8, 28, "Name1(0)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fencers << " fencers");
        SetUp();
        Start(c.fencers);
        de->Show(8);
        Settle();
        QWidget* sheet = &Window(8);
        const int firstColumn = Box(8, c.firstName)->geometry().left();
        // QLabel derives from QFrame, so the search below also finds the labels; comparing the
        // meta object keeps plain frames alone. Geometry is relative to the parent, so these
        // comparisons need lines, seeds and name boxes to share one parent.
        std::vector<QRect> lines;
        // The bracket lines are the plain frames; the header's rule is drawn as a line shape.
        for (QFrame* frame : sheet->findChildren<QFrame*>())
            if (frame->metaObject() == &QFrame::staticMetaObject && frame->frameShape() == QFrame::NoFrame &&
                frame->isVisibleTo(sheet))
                lines.push_back(frame->geometry());
        EXPECT_EQ(static_cast<int>(lines.size()), c.lines);
        for (const QRect& line : lines) EXPECT_GE(line.left(), firstColumn);
        for (QLabel* seed : sheet->findChildren<QLabel*>(QRegularExpression("^Seed\\d\\("))) {
            // Seeds of rounds not in play are hidden and may lie anywhere.
            if (!seed->isVisibleTo(sheet)) continue;
            for (const QRect& line : lines) {
                EXPECT_FALSE(line.intersects(seed->geometry())) << seed->objectName().toStdString();
            }
        }
    }
}

TEST_F(DeSheetWindowTest, ARefillOrABackIsEndedByTheNextActivation) {
    Start(8);
    Fence(10, 15);
    engine::SaveStatus("undo");
    // Removed first, so that the file's presence afterwards tells whether the activation wrote it.
    QFile::remove(StateFilePath("status"));
    // A refill leaves RestoringStatus set: the activation clears it and writes nothing.
    MainModule().RestoringStatus = true;
    de->Activate(8);
    EXPECT_FALSE(MainModule().RestoringStatus);
    EXPECT_FALSE(QFile::exists(StateFilePath("status")));
    EXPECT_TRUE(Sheet(8).UndoEnabled);
    // After Back the activation takes undo.kaq away, so Back goes one bout back only.
    engine::UndoScoresheet().UndoPending = true;
    de->Activate(8);
    EXPECT_TRUE(QFile::exists(StateFilePath("status")));
    EXPECT_FALSE(QFile::exists(StateFilePath("undo")));
    EXPECT_FALSE(engine::UndoScoresheet().UndoPending);
    // With undo.kaq gone, the next activation finds nothing to go back to and turns Back off.
    de->Activate(8);
    EXPECT_FALSE(Sheet(8).UndoEnabled);
}

// Back restores the match as it stood before its deciding point. At 5-3 the left fencer loses the
// last touch and the win, giving 4-3 and wins of 0-1. At 4-4 on priority no touch decided the
// match, so the score stays and the right fencer's win goes.
TEST_F(DeSheetWindowTest, BackInBestOf3TakesTheLastMatchBack) {
    struct Case {
        int left, right, priority;
        std::int32_t timeLeft;
        int shownLeft, shownRight, winsLeft, winsRight;
        std::int64_t clock;
    };
    const Case cases[] = {
        {5, 3, 0, 42000, 4, 3, 0, 1, 42000},  // the left fencer's win taken back, "5" shown as "4"
        {4, 4, 1, 0, 4, 4, 1, 0, 1},          // a level match won on priority by the right fencer
    };
    for (const Case& c : cases) {
        SetUp();
        Start(8, BoutType::DeBestOf3);
        auto& bout = engine::Bout();
        bout.BestOf3WinsLeft = 1;
        bout.BestOf3WinsRight = 1;
        bout.BestOf3Match = 2;
        bout.BestOf3Undo = {static_cast<std::int16_t>(c.left),
                            static_cast<std::int16_t>(c.right),
                            c.timeLeft,
                            static_cast<std::int16_t>(c.priority),
                            0,
                            0,
                            1,
                            1,
                            2,
                            false};
        de->Back(8);
        EXPECT_EQ(bout.ScoreLeft, c.shownLeft);
        EXPECT_EQ(bout.ScoreRight, c.shownRight);
        EXPECT_EQ(bout.BestOf3WinsLeft, c.winsLeft);
        EXPECT_EQ(bout.BestOf3WinsRight, c.winsRight);
        // A match that ran out of time comes back with 1 ms on the clock instead of 0.
        EXPECT_EQ(engine::Clock().TimeLeftMs, c.clock);
        // The flag stays set until the next activation, which deletes undo.kaq and clears it.
        EXPECT_TRUE(engine::UndoScoresheet().UndoPending);
        EXPECT_FALSE(BoardFocus().Flags.SheetOpen);
    }
}

TEST_F(DeSheetWindowTest, TypingACorrectionInABoxMovesTheWinner) {
    Start(8);
    Fence(12, 15);
    de->Show(8);
    Settle();
    QLineEdit* upper = Box(8, "Score1(0)");
    ASSERT_FALSE(upper->isReadOnly());
    EXPECT_EQ(upper->text(), "15");
    upper->setFocus();
    // Selecting the old text makes the first digit replace it; otherwise the digits would be added
    // to "15".
    upper->selectAll();
    // After both keys the box reads 10, below the left fencer's 12, so seed 8 moves on to the next
    // round.
    Key(upper, Qt::Key_1, "1");
    Key(upper, Qt::Key_0, "0");
    EXPECT_EQ(Field(Data().DE8Bouts[1], LeftWon), -1);
    EXPECT_EQ(Box(8, "Name2(0)")->text(), kNames[7]);
    // Bye pairings keep their boxes locked.
    SetUp();
    // Five fencers in a table of 8 leave three byes, and the top pairing is one of them.
    Start(5);
    de->Show(8);
    Settle();
    EXPECT_TRUE(Box(8, "Score1(0)")->isReadOnly());
    EXPECT_EQ(Box(8, "Score1(0)")->text(), "");
    // The lock holds in the tableau too: a direct edit that goes round the read-only box changes
    // nothing.
    de->EditScore(8, {0, 0}, "7");
    EXPECT_EQ(Sheet(8).Scores[0][0].Text, "");
}

// Removal asks two questions, whether to remove and whether it is a black card. 1 means yes and 2
// no, so the second answer decides the BlackCard field, while Withdrawn becomes -1 in either case.
TEST_F(DeSheetWindowTest, DoubleClickRemovesTheFencerWithOrWithoutABlackCard) {
    struct Case {
        int size;
        const char* place;
        int fencer;
        int blackCardAnswer;
    };
    const Case cases[] = {{8, "Name1(1)", 8, 1}, {8, "Name1(0)", 1, 2}, {16, "Name1(3)", 8, 2}, {16, "Name1(2)", 9, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        SetUp();
        Start(c.size == 16 ? 16 : 8);
        // Places 2 and 3 belong to bout 2 and are enabled once it is on the strip; a disabled box
        // would ignore the double-click.
        if (c.size == 16) Fence(10, 15);  // bout 2 on the strip
        de->Show(c.size);
        Settle();
        prompter.answers = {1, c.blackCardAnswer};
        DoubleClick(Box(c.size, c.place));
        Settle();
        // Fencer numbers start at 1 and the array at 0.
        const FencerRecord& f = Competition().Fencers[c.fencer - 1];
        EXPECT_EQ(f.Withdrawn, -1);
        EXPECT_EQ(f.BlackCard, c.blackCardAnswer == 1 ? -1 : 0);
        ASSERT_EQ(prompter.asked.size(), 2u);
        EXPECT_EQ(prompter.asked[0],
                  "Remove: Do you really want to remove " + kNames[c.fencer - 1] + " from the DE tableau?");
        EXPECT_EQ(prompter.asked[1], "Issue Black Card?: Is this removal a Black Card? ");
        EXPECT_EQ(Box(c.size, c.place)->text(), kDefaulted);
    }
}

// The decision reaches the sheet while another window is active, once through a withdrawal and
// once through the board. The mark must still move from Done to Make Final, without waiting for
// the sheet to become active again.
TEST_F(DeSheetWindowTest, MakeFinalWearsTheFocusMarkOnceTheFinalIsDecidedHoweverItWas) {
    for (const bool removal : {true, false}) {
        SCOPED_TRACE(removal ? "a removal" : "a result");
        SetUp();
        Start(2);  // the final is the only bout
        de->Show(8);
        QApplication::setActiveWindow(&Window(8));
        Settle();
        ASSERT_EQ(Window(8).MarkedControl(), Button(8, "cmdDone"));
        // The questions or the board hold the keys while the final is decided.
        QWidget elsewhere;
        elsewhere.show();
        QApplication::setActiveWindow(&elsewhere);
        Settle();
        if (removal) {
            prompter.answers = {1, 2};
            DoubleClick(Box(8, "Name3(0)"));
        } else {
            engine::Bout().ScoreLeft = 9;
            engine::Bout().ScoreRight = 15;
            de->CompleteBout();
        }
        Settle();
        ASSERT_TRUE(Button(8, "cmdFinalize")->isEnabled());
        // focusWidget gives the window's own remembered focus child, so it can be checked although
        // the window is inactive.
        EXPECT_EQ(Window(8).focusWidget(), Button(8, "cmdFinalize"));
        EXPECT_EQ(Window(8).MarkedControl(), Button(8, "cmdFinalize"));
        // ... and keeps it when the sheet has the keys again.
        QApplication::setActiveWindow(&Window(8));
        Settle();
        EXPECT_EQ(Window(8).MarkedControl(), Button(8, "cmdFinalize"));
    }
}

TEST_F(DeSheetWindowTest, FinishRoundHandsTheWinnersToTheSheetOf8) {
    Start(9);
    Fence(10, 15);  // bout 2: seed 9 over 8; every other bout is a bye
    Settle();
    // A click on a disabled button does nothing, so without this check a failure would show up
    // later as a missing window switch.
    ASSERT_TRUE(Button(16, "cmdFinish16")->isEnabled());
    EXPECT_FALSE(Button(16, "cmdDone")->isEnabled());
    // Finish Round closes the sheet of 16 and fills the sheet of 8 in bracket order. Seed 9, who
    // beat seed 8, takes place 1 opposite seed 1, and seed 2 takes the last place.
    Button(16, "cmdFinish16")->click();
    Settle();
    EXPECT_FALSE(Window(16).isVisible());
    EXPECT_TRUE(Window(8).isVisible());
    EXPECT_EQ(Box(8, "Name1(0)")->text(), kNames[0]);
    EXPECT_EQ(Box(8, "Name1(1)")->text(), kNames[8]);
    EXPECT_EQ(Box(8, "Name1(7)")->text(), kNames[1]);
    EXPECT_EQ(Shown(), std::make_pair(1, 9));
    EXPECT_EQ(Ground(Box(8, "Name1(0)")), kPlaceUpper);
}

// Skip passes over bout 1 without a result, so the strip and the upper mark move to bout 2 at
// place 2.
TEST_F(DeSheetWindowTest, SkipAndEscapeAnswerOnTheSheet) {
    Start(8);
    de->Show(8);
    Settle();
    Button(8, "cmdSkipBout")->click();
    Settle();
    EXPECT_EQ(Counts().DE8BoutNumber, 2);
    EXPECT_EQ(Ground(Box(8, "Name1(2)")), kPlaceUpper);
    EXPECT_EQ(Ground(Box(8, "Name1(0)")), kPlaceWhite);
    // Esc with Back unavailable does nothing.
    ASSERT_FALSE(Button(8, "cmdUndo")->isEnabled());
    Key(Button(8, "cmdDone"), Qt::Key_Escape);
    EXPECT_FALSE(engine::UndoScoresheet().UndoPending);
    // Done hands the board back and hides the sheet.
    Button(8, "cmdDone")->click();
    Settle();
    EXPECT_FALSE(Window(8).isVisible());
    EXPECT_FALSE(BoardFocus().Flags.SheetOpen);
}

}  // namespace
}  // namespace kaq::elimination::test
