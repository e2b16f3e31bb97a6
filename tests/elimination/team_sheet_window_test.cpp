// The team sheet window: its control set, how it mirrors the match, and what the operator's
// typing, clicks, double-clicks and keys do.
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>

#include "core/state_file.h"
#include "elimination/team_sheet_window.h"
#include "engine/status_files.h"
#include "engine/undo_scoresheet.h"
#include "team_fixture.h"

namespace kaq::elimination::test {
namespace {

// Puts a real TeamSheetWindow on the fixture's match. Input goes in as Qt events or button clicks,
// and the tests then read the controls, the match and the scoreboard. Since the window may answer
// through the event loop, call Settle between an action and the checks on it.
class SheetWindow : public TeamTest {
protected:
    std::unique_ptr<TeamSheetWindow> window;

    void SetUp() override {
        TeamTest::SetUp();
        // The window is built on the match, so the base fixture has to be set up first.
        window = std::make_unique<TeamSheetWindow>(match);
    }
    void TearDown() override {
        // The reverse order of SetUp: the window goes while the match it was built on is still in
        // place.
        window.reset();
        TeamTest::TearDown();
    }
    template <typename T = QWidget>
    T* Control(const QString& name) const {
        // Controls are found by object name, so a renamed control fails here with its name in the
        // message, and the caller gets null.
        T* control = window->findChild<T*>(name);
        EXPECT_NE(control, nullptr) << name.toStdString();
        return control;
    }
    QLineEdit* Box(const QString& name) const { return Control<QLineEdit>(name); }
    QPushButton* Button(const QString& name) const { return Control<QPushButton>(name); }
    static void Settle() {
        // Handling one event may post another, so a single pass could stop halfway through a chain
        // such as a focus change followed by a prompt.
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    }
    // The sheet comes up as the active window, so focus moves inside it are seen.
    void StartActive(Format format = Format::Relay) {
        Start(format);
        QApplication::setActiveWindow(window.get());
        Settle();
    }
    // sendEvent delivers straight to the target and returns once it is handled, so the key reaches
    // this widget whatever has the focus.
    void Key(QWidget* target, int key, const QString& text = {}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &release);
    }
    // The operator selects a score box's text and types `text` into it.
    void Type(QLineEdit* box, const QString& text) {
        box->setFocus();
        box->selectAll();
        // A digit gets its own key code, so '7' is sent as Qt::Key_7. Other characters share
        // Key_A, and their text tells them apart.
        for (QChar c : text) Key(box, c.isDigit() ? Qt::Key_0 + c.digitValue() : Qt::Key_A, QString(c));
        Settle();
    }
    void DoubleClick(QWidget* target) {
        const QPointF at(target->rect().center());
        // Sends the double-click alone, without the presses and releases a real mouse would add,
        // so what follows comes from the double-click handler.
        QMouseEvent click(QEvent::MouseButtonDblClick, at, target->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(target, &click);
        Settle();
    }
};

// The other tests reach the controls through these names, as does the indexed form NameA(0) to
// NameA(3) for a team's boxes, where 3 is the reserve.
TEST_F(SheetWindow, EveryControlCarriesItsName) {
    EXPECT_EQ(window->objectName(), "frmTeam");
    EXPECT_EQ(window->windowTitle(), "Team Round");
    for (const char* name : {"fraA_Team",     "fraB_Team",     "NameA(0)",     "NameA(3)",       "NameB(0)",
                             "NameB(3)",      "lblA1",         "lblA3",        "lblB1",          "lblB3",
                             "txtTeamAUp",    "txtTeamBUp",    "txtTeamANext", "txtTeamBNext",   "txtTeamAScore",
                             "txtTeamBScore", "lblRound",      "Label1",       "lblRoundPair",   "lstOrderTeamBouts",
                             "lblTeamA",      "lblTeamB",      "Label3",       "Label4",         "Label6",
                             "Label7",        "cmdTeamASub",   "cmdTeamBSub",  "chkNoLimitSubs", "cmdDone",
                             "cmdFinalize",   "cmdSkipBout",   "cmdUndo",      "cmdSwitchSides", "cmdSwitchNumbers",
                             "Label2",        "lblTeamFormat", "lblAll9",      "lblRef",         "lblRefName",
                             "lblTime",       "lblStartTime"})
        Control(name);
    EXPECT_EQ(Button("cmdFinalize")->text(), "Make Final");
    EXPECT_EQ(Button("cmdTeamASub")->text(), "Use alternate in this bout");
    EXPECT_EQ(Control<QCheckBox>("chkNoLimitSubs")->text(), "Enable unlimited substitutions");
}

TEST_F(SheetWindow, FirstActivationPutsBoutOneUp) {
    Start();
    Settle();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(Control<QLabel>("lblRound")->text(), "1");
    // The left number is team B's, so 6-3 puts B6 against A3. The next boxes already show the
    // second pair, 5-1.
    EXPECT_EQ(Control<QLabel>("lblRoundPair")->text(), "6-3");
    EXPECT_EQ(Box("txtTeamBUp")->text(), "B6 Fay");
    EXPECT_EQ(Box("txtTeamAUp")->text(), "A3 Cy");
    EXPECT_EQ(Box("txtTeamBNext")->text(), "B5 Eli");
    EXPECT_EQ(Box("txtTeamANext")->text(), "A1 Ada");
    EXPECT_EQ(Box("NameA(3)")->text(), "A7 Gus");
    EXPECT_EQ(Control<QListWidget>("lstOrderTeamBouts")->count(), 9);
    EXPECT_EQ(Control<QLabel>("lblTeamFormat")->text(), "Relay");
    EXPECT_FALSE(Button("cmdFinalize")->isEnabled());
    EXPECT_FALSE(Button("cmdSkipBout")->isEnabled());
    EXPECT_FALSE(Button("cmdUndo")->isEnabled());  // no undo.kaq yet
    EXPECT_EQ(window->focusWidget(), Button("cmdDone"));
    EXPECT_TRUE(BoardFocus().Flags.SheetOpen);
    EXPECT_TRUE(settings::TheFormat().Enabled(settings::FormatOption::Relay));
}

// The format can still be changed while bout 1 is up; once one bout is recorded, a change would no
// longer fit the match.
TEST_F(SheetWindow, FormatIsLockedFromBoutTwo) {
    Start();
    Fence(5, 3);
    EXPECT_FALSE(settings::TheFormat().Enabled(settings::FormatOption::Relay));
    EXPECT_FALSE(settings::TheFormat().Enabled(settings::FormatOption::NineBouts));
}

TEST_F(SheetWindow, RelayScoreBoxTakesNothingAboveTheTarget) {
    StartActive();
    Fence(5, 3);
    Fence(8, 10);  // bout 3 is up: the target is 15
    Settle();
    QLineEdit* a = Box("txtTeamAScore");
    // The refused number stays in the box, selected, so that the next typing replaces it. Only the
    // board is held to the target.
    Type(a, "16");
    EXPECT_EQ(a->text(), "16");
    EXPECT_EQ(a->selectedText(), "16");
    EXPECT_LE(engine::Bout().ScoreRight, 15);  // the board never takes a score above the target
    // Done must not close the sheet while a box holds a number above the target; the focus goes
    // back to that box instead.
    Button("cmdDone")->click();
    Settle();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->focusWidget(), a);
    Box("txtTeamBScore")->setFocus();  // leaving the box
    Settle();
    ASSERT_FALSE(prompter.asked.empty());
    EXPECT_EQ(prompter.asked.back(), "Team Score: Please insert a number less than or equal to 15.");
    // Team A stands on the right while the sides are unswapped, so its box drives ScoreRight and
    // team B's drives ScoreLeft.
    Type(a, "14");
    EXPECT_EQ(engine::Bout().ScoreRight, 14);
    Type(Box("txtTeamBScore"), "007");
    EXPECT_EQ(Box("txtTeamBScore")->text(), "7");
    EXPECT_EQ(engine::Bout().ScoreLeft, 7);
    // Type has selected the whole text, so a letter let through would have replaced the 7.
    Type(Box("txtTeamBScore"), "a");
    EXPECT_EQ(Box("txtTeamBScore")->text(), "7");
    // Deleting the last digit leaves 0 and not an empty box, so the score can still be read as a
    // number.
    Key(Box("txtTeamBScore"), Qt::Key_Backspace);
    Settle();
    EXPECT_EQ(Box("txtTeamBScore")->text(), "0");
    Button("cmdDone")->click();
    Settle();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(BoardFocus().Flags.SheetOpen);
}

TEST_F(SheetWindow, BestOf9ScoreBoxesCountBoutsWon) {
    Start(Format::BestOf9);
    Fence(5, 1);
    Fence(5, 2);
    Fence(1, 5);  // three decided: team B 2, team A 1
    Settle();
    // Only three bouts are decided, so 4 wins are impossible and the box returns to 2.
    Type(Box("txtTeamBScore"), "4");
    EXPECT_EQ(Box("txtTeamBScore")->text(), "2");
    // The two boxes always share the decided bouts: with three decided, 1 for team B leaves 3 - 1
    // = 2 for team A.
    Type(Box("txtTeamBScore"), "1");
    EXPECT_EQ(Box("txtTeamAScore")->text(), "2");
    EXPECT_EQ(engine::Bout().MatchLeft, 1);
    EXPECT_EQ(engine::Bout().MatchRight, 2);
    EXPECT_EQ(Control<QLabel>("lblTeamFormat")->text(), "Best 5 of 9");
    EXPECT_TRUE(Button("cmdSkipBout")->isEnabled());
    EXPECT_TRUE(Control<QListWidget>("lstOrderTeamBouts")->isEnabled());
    EXPECT_EQ(Control<QListWidget>("lstOrderTeamBouts")->item(0)->text(), "---");
}

TEST_F(SheetWindow, SkipMovesToTheNextBoutNotFenced) {
    Start(Format::BestOf9);
    Fence(5, 1);
    Settle();
    // Bout 1 is fenced and bout 2 is up, so skipping brings bout 3, the pair 4-2.
    Button("cmdSkipBout")->click();
    Settle();
    EXPECT_EQ(Control<QLabel>("lblRound")->text(), "3");
    EXPECT_EQ(Control<QLabel>("lblRoundPair")->text(), "4-2");
    EXPECT_EQ(window->focusWidget(), Button("cmdDone"));
    engine::Bout().ScoreLeft = 1;  // the bout has begun: no more choosing
    match.Activate();
    Settle();
    EXPECT_FALSE(Button("cmdSkipBout")->isEnabled());
}

TEST_F(SheetWindow, BackAndItsKeys) {
    Start();
    Fence(5, 3);
    // Back depends on a saved undo status, and Activate has to run after the save for the button
    // to notice it.
    ASSERT_TRUE(engine::SaveStatus("undo"));
    match.Activate();
    Settle();
    ASSERT_TRUE(Button("cmdUndo")->isEnabled());
    // The key is sent to the Done button, yet it starts the undo, so the shortcut works without
    // the focus being on Back.
    Key(Button("cmdDone"), Qt::Key_NumberSign, "#");
    EXPECT_TRUE(engine::UndoScoresheet().UndoPending);
    EXPECT_FALSE(BoardFocus().Flags.SheetOpen);

    // With Back greyed neither key does anything.
    engine::UndoScoresheet().UndoPending = false;
    match.Model().UndoEnabled = false;
    // The undo closed the sheet, so the model is made visible again by hand and Mirror copies both
    // changes to the controls.
    match.Model().Visible = true;
    window->Mirror();
    Key(Button("cmdDone"), Qt::Key_Escape);
    EXPECT_FALSE(engine::UndoScoresheet().UndoPending);
}

TEST_F(SheetWindow, MakeFinalAfterTheLastBoutByClickOnly) {
    Start();
    for (int k = 1; k <= 9; ++k) Fence(5 * k, 5 * k - 1);
    Settle();
    QPushButton* finalize = Button("cmdFinalize");
    EXPECT_TRUE(finalize->isEnabled());
    EXPECT_EQ(window->focusWidget(), finalize);
    EXPECT_EQ(Box("txtTeamBUp")->text(), "Winners");
    EXPECT_EQ(Control<QLabel>("lblRoundPair")->text(), "");
    EXPECT_FALSE(Button("cmdTeamASub")->isEnabled());
    // The button has the focus at the end of the match, so a stray Return or Space would otherwise
    // close the match. Only the click may do so.
    for (int key : {Qt::Key_Return, Qt::Key_Space}) Key(finalize, key, key == Qt::Key_Space ? " " : "\r");
    Settle();
    EXPECT_EQ(Competition().CompetitionMode, CompetitionMode::Team);
    finalize->click();
    Settle();
    EXPECT_EQ(Competition().CompetitionMode, CompetitionMode::SingleBout);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(SheetWindow, MakeFinalWearsTheFocusMarkAtTheEndOfTheMatch) {
    enum class End { NineRelays, FiveWins, Forfeit };
    for (const End end : {End::NineRelays, End::FiveWins, End::Forfeit}) {
        SCOPED_TRACE(static_cast<int>(end));
        // The framework has already run SetUp once, so each round first takes that window down and
        // then builds a fresh match and window.
        TearDown();
        SetUp();
        Start(end == End::FiveWins ? Format::BestOf9 : Format::Relay);
        Settle();
        // The mark starts on Done, which proves that the end of the match is what moves it.
        ASSERT_EQ(window->MarkedControl(), Button("cmdDone"));
        switch (end) {
        case End::NineRelays:
            for (int k = 1; k <= 9; ++k) Fence(5 * k, 5 * k - 1);
            break;
        case End::FiveWins:
            for (int k = 1; k <= 5; ++k) Fence(5, 2);
            break;
        case End::Forfeit:
            prompter.answers = {1, 1};  // removed with a black card: the team forfeits
            match.Withdraw(Team::B);
            break;
        }
        Settle();
        // Bout numbers from 10 on mean that the match is over, whether by nine relays, a fifth win
        // or a forfeit.
        ASSERT_GE(Bout(), 10);
        EXPECT_EQ(window->focusWidget(), Button("cmdFinalize"));
        EXPECT_EQ(window->MarkedControl(), Button("cmdFinalize"));
    }
}

TEST_F(SheetWindow, SwitchSidesMovesTheFrames) {
    Start();
    Settle();
    Button("cmdSwitchSides")->click();
    Settle();
    EXPECT_LT(Control("fraA_Team")->x(), Control("fraB_Team")->x());
    EXPECT_EQ(Control<QLabel>("lblRoundPair")->text(), "3-6");
    // The score colour is not tied to the team: after the swap team A's score is drawn in
    // kTeamBColour.
    EXPECT_EQ(Box("txtTeamAScore")->palette().color(QPalette::Text), FromWindowsColour(kTeamBColour));
    Button("cmdSwitchSides")->click();
    Settle();
    EXPECT_GT(Control("fraA_Team")->x(), Control("fraB_Team")->x());
}

TEST_F(SheetWindow, SubstitutionAndWithdrawalFromTheSheet) {
    Start();
    Settle();
    Button("cmdTeamBSub")->click();
    Settle();
    EXPECT_EQ(Box("txtTeamBUp")->text(), "B8 Hal");
    EXPECT_EQ(Box("NameB(3)")->text(), "B6 Fay");
    EXPECT_EQ(window->focusWidget(), Button("cmdDone"));
    // The answer 2 declines the removal, so one question is asked and the black card is not
    // brought up.
    prompter.answers = {2};
    DoubleClick(Box("txtTeamAUp"));
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_EQ(prompter.asked[0], "Remove?: Do you really want to remove A3 Cy from the team?");
}

TEST_F(SheetWindow, NumberLabelsFollowTheNumbering) {
    Start();
    // The switch is made on the match and not through the button, so the labels have to follow the
    // model by themselves.
    match.SwitchTeamNumbers();
    Settle();
    EXPECT_EQ(Control<QLabel>("lblA1")->text(), "4");
    EXPECT_EQ(Control<QLabel>("lblB3")->text(), "3");
}

}  // namespace
}  // namespace kaq::elimination::test
