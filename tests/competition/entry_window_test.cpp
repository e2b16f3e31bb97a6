/*
 * Drives the real entry window through its widgets: key, focus and mouse events go in, and the
 * texts, enabled states and visibility of the controls are read back. The controls are found by
 * object name, so those names are part of what is tested. The fixture answers file selectors and
 * message boxes while a click is being handled, so an answer has to be prepared before the click
 * that needs it. The recorded sheet calls show whether a competition was started.
 */
#include "competition_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>

#include "competition/fencer_entry_window.h"

namespace kaq::competition::test {
namespace {

class EntryWindowTest : public CompetitionTest {
protected:
    // Borrowed from EntryWindow(); TearDown destroys the window through DestroyEntryWindow, so it
    // must not be deleted here.
    FencerEntryWindow* window = nullptr;

    void SetUp() override {
        CompetitionTest::SetUp();
        Sheets().ShowFencerEntry();
        window = EntryWindow();
        // A widget gets the keyboard focus only in the active window, and the Enter test relies on
        // setFocus.
        QApplication::setActiveWindow(window);
    }
    // The window goes first, while the board and the providers it was opened with are still
    // installed.
    void TearDown() override {
        DestroyEntryWindow();
        CompetitionTest::TearDown();
    }

    // Looks a control up by type and name. A miss is reported but null is still returned, so a
    // caller that uses the result at once needs the name to exist.
    template <typename T = QWidget>
    T* Control(const QString& name) const {
        T* control = window->findChild<T*>(name);
        EXPECT_NE(control, nullptr) << name.toStdString();
        return control;
    }
    // sendEvent delivers at once, so the effect is there when Key returns, without running the
    // event loop.
    static void Key(QWidget* target, int key, const QString& text = {}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &release);
    }
    // Types into a look-up box as the operator does, then leaves it.
    void TypeInto(const char* box, const QString& text) {
        // The old text is selected and deleted first, because a box may still show its placeholder
        // or the last entry. The characters are sent with key code 0, since the line edit inserts
        // the event's text. The FocusOut at the end lets the box react as it does when the
        // operator tabs away.
        QLineEdit* edit = Control<QComboBox>(box)->lineEdit();
        edit->selectAll();
        Key(edit, Qt::Key_Backspace);
        for (const QChar c : text) Key(edit, 0, QString(c));
        QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(edit, &leave);
    }
    void AddFencer(const QString& name, const QString& club, const QString& country) {
        TypeInto("cboName", name);
        TypeInto("cboClub", club);
        TypeInto("cboCountry", country);
        Control<QPushButton>("cmdAdd")->click();
    }
    // Joins the three texts with bars, so one comparison covers a row: an empty row reads "-
    // Name|- Club|- Country", a filled one without club and country "Ann Able||".
    QString Row(int i) const {
        return Control<QLineEdit>(QString("txtName(%1)").arg(i))->text() + "|" +
               Control<QLineEdit>(QString("txtClub(%1)").arg(i))->text() + "|" +
               Control<QLineEdit>(QString("txtCountry(%1)").arg(i))->text();
    }
};

TEST_F(EntryWindowTest, EveryControlCarriesItsName) {
    EXPECT_EQ(window->windowTitle(), "Enter the Competitors Information");
    for (const char* name :
         {"TabStrip1",    "Text1",      "Label1",    "txtInstructions",   "cboFencerNum",     "cboName",
          "cboClub",      "cboCountry", "cmdAdd",    "chkFullNames",      "chkReverseNames",  "cmdEnableEdit",
          "cmdRemoveAll", "cmdDone",    "cmdCancel", "cmdChangeType",     "cmdLoadList",      "cmdSaveList",
          "lblStatus",    "Line1",      "Line2",     "fraCompetitors(0)", "fraCompetitors(1)"})
        Control(name);
    for (int i = 0; i < 16; ++i)
        for (const char* array : {"lblNums", "txtName", "txtClub", "txtCountry", "cmdRemove"})
            Control(QString("%1(%2)").arg(array).arg(i));
    // The control index counts from 0 and the fencer number from 1.
    EXPECT_EQ(Control<QLabel>("lblNums(11)")->text(), "12");
    EXPECT_EQ(Control<QPlainTextEdit>("txtInstructions")->toPlainText().split('\n').size(), 17);
    EXPECT_TRUE(Control<QPlainTextEdit>("txtInstructions")->toPlainText().startsWith("For Pools and \nDEs up to 16\n"));
}

// SetUp has opened the window and nothing has been typed, so this is the state a cleared list
// leaves.
TEST_F(EntryWindowTest, AFreshWindowShowsEmptyDisabledRowsAndNumberOne) {
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(Row(0), "- Name|- Club|- Country");
    EXPECT_FALSE(Control<QLineEdit>("txtName(0)")->isEnabled());
    EXPECT_FALSE(Control<QPushButton>("cmdRemove(0)")->isEnabled());
    EXPECT_EQ(Control<QComboBox>("cboFencerNum")->count(), 16);
    EXPECT_EQ(Control<QComboBox>("cboFencerNum")->currentText(), "1");
    EXPECT_EQ(Control<QComboBox>("cboName")->currentText(), "- Name");
    EXPECT_TRUE(Control("fraCompetitors(0)")->isVisible());
    EXPECT_FALSE(Control("fraCompetitors(1)")->isVisible());
    EXPECT_EQ(Control<QPushButton>("cmdChangeType")->text(), "Pool");
    EXPECT_FALSE(Control<QPushButton>("cmdEnableEdit")->isEnabled());
}

TEST_F(EntryWindowTest, FiveFencersTypedSavedClearedLoadedAndStartedAsAPool) {
    Lookups().Countries = {{"FRA", "France", "fra.gif"}};
    // The country was put in the look-up lists after the window had been made, so the window is
    // told to take them up again.
    window->Refresh();
    const QStringList names = {"Able, Ann", "Baker, Bob", "Cole, Cy", "Dunn, Di", "Eve, Ed"};
    // "Able, Ann" of "Salle A" typed with "fra" must show as A.Able, Salle A, France: the code is
    // matched in lower case and replaced by the country's name.
    for (const QString& name : names) AddFencer(name, "Salle " + name.left(1), "fra");
    EXPECT_EQ(Row(0), "A.Able|Salle A|France");
    EXPECT_EQ(Row(4), "E.Eve|Salle E|France");
    EXPECT_TRUE(Control<QPushButton>("cmdRemove(4)")->isEnabled());
    EXPECT_EQ(Control<QComboBox>("cboFencerNum")->currentText(), "6");
    QStringList typed;
    for (int i = 0; i < 16; ++i) typed << Row(i);

    // The name is given without an extension, and the file must still appear as five.tvl. Loading
    // below needs the full name, because the fixture looks for an exact match in the selector's
    // list.
    ChooseFile(DataFile("five"));
    Control<QPushButton>("cmdSaveList")->click();
    ASSERT_TRUE(DataFileExists("five.tvl"));
    Control<QPushButton>("cmdRemoveAll")->click();
    EXPECT_EQ(Row(0), "- Name|- Club|- Country");
    ChooseFile(DataFile("five.tvl"));
    Control<QPushButton>("cmdLoadList")->click();
    // All sixteen rows are compared, so the empty ones must come back with their placeholders too.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(Row(i), typed[i]) << i;
    EXPECT_TRUE(messages.empty());

    Control<QPushButton>("cmdDone")->click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(CountOf(calls, "SetUpPool 5"), 1);
    EXPECT_EQ(Competition().CompetitionMode, CompetitionMode::Pool);
}

TEST_F(EntryWindowTest, EnterTogglesTheFocusedNameOptionAndAddsOnAdd) {
    auto* full = Control<QCheckBox>("chkFullNames");
    full->setFocus(Qt::TabFocusReason);
    Key(full, Qt::Key_Return);
    EXPECT_TRUE(full->isChecked());
    EXPECT_TRUE(Counts().Names.FullNames);
    EXPECT_FALSE(Entry().RowFilled(0)) << "nothing added";
    // The same helper with another key, to show that the box does not react to just any key press.
    Key(full, Qt::Key_A, "a");
    EXPECT_TRUE(full->isChecked()) << "only Enter toggles";

    TypeInto("cboName", "Able, Ann");
    auto* add = Control<QPushButton>("cmdAdd");
    add->setFocus(Qt::TabFocusReason);
    Key(add, Qt::Key_Return);
    EXPECT_EQ(Row(0), "Ann Able||");
}

TEST_F(EntryWindowTest, ADoubleClickWhileEditingPicksThatRowsFencer) {
    for (const char* name : {"A, X", "B, X", "C, X"}) AddFencer(name, "", "");
    // With fencer 2 gone the number box offers 1 and 3 while editing, so row index 2 must lead to
    // number 3 and not to the third item of the box.
    Control<QPushButton>("cmdRemove(1)")->click();
    Competition().CompetitionMode = CompetitionMode::Pool;
    // No pool was started here. The mode is set and the button enabled by hand, as click() does
    // nothing on a disabled button.
    Control<QPushButton>("cmdEnableEdit")->setEnabled(true);
    Control<QPushButton>("cmdEnableEdit")->click();
    EXPECT_EQ(Control<QComboBox>("cboFencerNum")->count(), 2);
    QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(Control("txtName(2)"), &click);
    EXPECT_EQ(Control<QComboBox>("cboFencerNum")->currentText(), "3");
    EXPECT_EQ(Control<QComboBox>("cboName")->currentText(), "X.C");
}

// The configuration starts at the pool, so two clicks give the first two DE formats; the full
// circle is stepped through in the tests without a window.
TEST_F(EntryWindowTest, ChangeTypeShowsTheFormatOnItsButton) {
    auto* type = Control<QPushButton>("cmdChangeType");
    type->click();
    EXPECT_EQ(type->text(), "DE: 3 Periods");
    type->click();
    EXPECT_EQ(type->text(), "DE: 2 Periods");
}

}  // namespace
}  // namespace kaq::competition::test
