// The pool sheet window: its control set, how it mirrors the sheet, and what the operator's
// typing, clicks, double-clicks and keys do.
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>

#include "engine/undo_scoresheet.h"
#include "pool/pool_sheet_window.h"
#include "pool_fixture.h"

namespace kaq::pool::test {
namespace {

// Drives a real PoolSheetWindow over the fixture's sheet: keys and double-clicks go in as Qt
// events, and the tests read back the controls, the questions asked and the competition data.
class SheetWindowTest : public PoolTest {
protected:
    std::unique_ptr<PoolSheetWindow> window;

    void SetUp() override {
        PoolTest::SetUp();
        // The window is built on *sheet, so the base SetUp has to run first.
        window = std::make_unique<PoolSheetWindow>(*sheet, Pool16Layout());
    }
    void TearDown() override {
        // The window works on the sheet, so it is destroyed before the base fixture is torn down.
        window.reset();
        PoolTest::TearDown();
    }
    template <typename T = QWidget>
    T* Control(const QString& name) const {
        // The result is null when the name exists but on another type: asking for a QLabel called
        // "NowRt", a QLineEdit, finds nothing. The default QWidget finds a control of whatever
        // kind.
        return window->findChild<T*>(name);
    }
    static void Settle() {
        // Handling an event can post further ones, so a single pass might leave the window half
        // updated.
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    }
    // Sends the press and the release straight to the target and returns once both are handled.
    // The text matters for line edits, which insert the event's text and not its key code; the
    // release matters for buttons, which Space clicks only when it is let go.
    void Key(QWidget* target, int key, const QString& text = {}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &release);
    }
    // Only the double-click event itself is sent, without the press and release that a mouse would
    // deliver before it.
    void DoubleClick(QWidget* target) {
        const QPointF at(target->rect().center());
        QMouseEvent click(QEvent::MouseButtonDblClick, at, target->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(target, &click);
    }
};

TEST_F(SheetWindowTest, EveryControlOfTheSheetCarriesItsName) {
    EXPECT_EQ(window->objectName(), "frmPool16");
    EXPECT_EQ(window->windowTitle(), "Pool Score Sheet");
    QStringList names{"Frame1",     "Frame2",       "Label1",       "Label2",        "Label3",       "Label4",
                      "Label5",     "Label6",       "Label7",       "Label8",        "Label9",       "Label11",
                      "Label12",    "Label16",      "Label18",      "lblStripNum",   "lblOn",        "lblNext",
                      "lblHole",    "NowRt",        "NowLt",        "NextRt",        "NextLt",       "HoleRt",
                      "HoleLt",     "lblPrevBout",  "txtPrevBout",  "lblPrevScore",  "txtPrevScore", "lblRef",
                      "lblRefName", "lblTime",      "lblStartTime", "lblPool",       "lblPoolTab",   "lstBoutList",
                      "lstSkipped", "lblBoutsToGo", "lblNumBouts",  "lblBoutNumber", "cmdDone",      "cmdFinalize",
                      "cmdUndo",    "cmdSkipBout",  "cmdSkipped",   "cmd5Mins",      "chkPoolToDE",  "Shape1",
                      "Shape2",     "Line1",        "Line2"};
    // The row in a cell's name counts from 1 but its index from 0, so i = 0, c = 1 gives
    // "bout1(1)", row 1 and column 2. Each row adds 7 + 16 = 23 names.
    for (int i = 0; i < 16; ++i) {
        for (const char* array : {"FName", "PoolNum", "Vs", "TS", "TR", "Ind", "Pl"})
            names << QStringLiteral("%1(%2)").arg(QLatin1String(array)).arg(i);
        for (int c = 0; c < 16; ++c) names << QStringLiteral("bout%1(%2)").arg(i + 1).arg(c);
    }
    // Exactly one match is asked for, so a doubled name fails as well as a missing one.
    for (const QString& name : names) EXPECT_EQ(window->findChildren<QWidget*>(name).size(), 1) << name.toStdString();
    EXPECT_EQ(Control<QPushButton>("cmdFinalize")->text(), "Make Final");
    EXPECT_EQ(Control<QLabel>("Label11")->text(), "To remove a competitor, double-click his name...");
    EXPECT_EQ(Control<QCheckBox>("chkPoolToDE")->text(), "Seed Direct Elimination From Single Pool Results");
}

TEST_F(SheetWindowTest, AFreshSheetShowsThePoolAndItsBoutsToGo) {
    StartPool(5);
    Settle();
    EXPECT_TRUE(window->isVisible());
    auto* toGo = Control<QListWidget>("lstBoutList");
    // Five fencers make 5 x 4 / 2 = 10 bouts. An entry names the right fencer first: "2-1" has
    // fencer 2, BROWN Beth, in NowRt.
    ASSERT_EQ(toGo->count(), 10);
    EXPECT_EQ(toGo->item(0)->text(), "2-1");
    EXPECT_EQ(toGo->currentRow(), 0);
    EXPECT_FALSE(Control("lstSkipped")->isVisible());
    EXPECT_EQ(Control<QLabel>("lblBoutsToGo")->text(), "Bouts to Go");
    EXPECT_EQ(Control<QLineEdit>("FName(0)")->text(), "ADAMS Anna");
    EXPECT_EQ(Control<QLineEdit>("NowRt")->text(), "BROWN Beth");
    EXPECT_EQ(Control<QLabel>("lblNumBouts")->text(), "10");
    // A cell takes no typing until its bout is fenced; the next test types into one after Fence.
    EXPECT_TRUE(Control<QLineEdit>("bout1(1)")->isReadOnly());
    EXPECT_FALSE(Control("bout7(1)")->isEnabled());  // past the pool
    EXPECT_TRUE(Control("cmdDone")->isEnabled());
    EXPECT_FALSE(Control("cmdFinalize")->isEnabled());
}

TEST_F(SheetWindowTest, TypingAScoreRecordsItAndARefusedOneKeepsTheCell) {
    StartPool(3);
    Fence(5, 3);  // 2-1: fencer 1 (left) 5, fencer 2 3
    Settle();
    QLineEdit* cell = window->CellAt(1, 2);
    ASSERT_FALSE(cell->isReadOnly());
    EXPECT_EQ(cell->text(), "5");
    cell->setFocus();
    // With the old score selected the key replaces it; otherwise the 2 would be added to the 5.
    cell->selectAll();
    Key(cell, Qt::Key_2, "2");
    // BoutResults counts from 1, so [1] is bout 2-1. It now stands 2-3, which turns the win over
    // to the right; flags here hold -1 for true.
    EXPECT_EQ(CompetitionData().Pool.BoutResults[1].LeftScore, 2);
    EXPECT_EQ(CompetitionData().Pool.BoutResults[1].RightWon, -1);
    EXPECT_EQ(Control<QLabel>("TS(0)")->text(), "2");
    cell->selectAll();
    Key(cell, Qt::Key_7, "7");
    // Taking the focus away is what has the 7 checked against the limit of 5. The focus comes back
    // to the cell, while the recorded score stays at the last accepted one, 2.
    Control("cmdDone")->setFocus();
    Settle();
    EXPECT_EQ(prompter.asked, (std::vector<QString>{"Bout Score: Please insert a number less than or equal to 5."}));
    EXPECT_EQ(QApplication::focusWidget(), cell);
    EXPECT_EQ(CompetitionData().Pool.BoutResults[1].LeftScore, 2);
}

TEST_F(SheetWindowTest, AListClickPutsTheBoutUpAndTheFocusGoesBackToDone) {
    StartPool(4);
    Settle();
    auto* toGo = Control<QListWidget>("lstBoutList");
    toGo->setFocus();
    // Rows count from 0, so row 3 is bout 4. Changing the current row stands in for the mouse
    // click.
    toGo->setCurrentRow(3);
    Settle();
    EXPECT_EQ(Shown(), std::make_pair(3, 2));
    EXPECT_EQ(Control<QLabel>("lblBoutNumber")->text(), "4");
    EXPECT_EQ(QApplication::focusWidget(), Control("cmdDone"));
}

TEST_F(SheetWindowTest, ADoubleClickOnANameOrNumberAsksToRemoveTheFencer) {
    StartPool(4);
    Settle();
    // A single answer is enough here: 2 declines the first question, and nothing more is asked.
    prompter.answers = {2};
    DoubleClick(Control("FName(2)"));
    EXPECT_EQ(prompter.asked, (std::vector<QString>{"Remove: Do you really want to remove CLARK Cleo from the pool?"}));
    EXPECT_EQ(Competition().Fencers[2].Withdrawn, 0);
    // Here 1 confirms the removal, and the 2 is left for the question that follows it.
    prompter.answers = {1, 2};
    DoubleClick(Control("PoolNum(2)"));
    EXPECT_EQ(Competition().Fencers[2].Withdrawn, -1);
    Settle();
    EXPECT_EQ(Control<QLineEdit>("FName(2)")->text(), "");
    EXPECT_FALSE(Control("bout3(0)")->isEnabled());
}

TEST_F(SheetWindowTest, MakeFinalAnswersOnlyAClickAndEscapeNeedsBack) {
    StartPool(2);  // the sheet of a pool of two is not shown by itself
    sheet->Show();
    Fence(5, 1);
    Settle();
    auto* finalize = Control<QPushButton>("cmdFinalize");
    ASSERT_TRUE(finalize->isEnabled());
    finalize->setFocus();
    // The button is enabled and has the focus, so these keys do reach it; the mode staying at Pool
    // shows that none of them finalized.
    for (int key : {Qt::Key_Return, Qt::Key_Space, Qt::Key_Escape}) Key(finalize, key);
    EXPECT_EQ(Competition().CompetitionMode, CompetitionMode::Pool);
    EXPECT_TRUE(window->isVisible());
    // Without an undo copy Back cannot be used: Esc does nothing.
    Control("cmdDone")->setEnabled(true);
    // A pool of two is complete after its one bout, which turns Done off. A disabled control
    // cannot hold the focus, hence the line before.
    Control("cmdDone")->setFocus();
    ASSERT_FALSE(Control("cmdUndo")->isEnabled());
    Key(Control("cmdDone"), Qt::Key_Escape);
    EXPECT_FALSE(engine::UndoScoresheet().UndoPending);
}

TEST_F(SheetWindowTest, AScrollingLayoutHoldsTheGridInAViewportAndScrollingFocusesDone) {
    window.reset();
    // The sheet takes the layout's row count before the new window is built over it, and the
    // window from SetUp is gone by then, so two windows never mirror one sheet.
    sheet->SetRows(Pool16ScrollLayout().Rows);
    window = std::make_unique<PoolSheetWindow>(*sheet, Pool16ScrollLayout());
    StartPool(12);
    Settle();
    QWidget* viewport = Control("Picture1");
    ASSERT_NE(viewport, nullptr);
    EXPECT_TRUE(viewport->isAncestorOf(window->CellAt(12, 12)));
    window->CellAt(1, 2)->setFocus();
    auto* bar = Control<QScrollBar>("VScroll1");
    // The bar must really move, as an unchanged value signals nothing. The cell left behind holds
    // no refused score, so nothing calls the focus back to it.
    bar->setValue(bar->maximum());
    EXPECT_EQ(QApplication::focusWidget(), Control("cmdDone"));
}

}  // namespace
}  // namespace kaq::pool::test
