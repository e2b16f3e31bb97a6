/*
 * Exercises the real configuration window: its widgets are found by object name, then clicked or
 * sent key events, and the results are read from the screen object, the format and the fixture's
 * log. Input travels from a widget to the screen, and the screen's changed() signal brings its
 * state back into the widgets. The window is built after the shared fixture is set up and
 * destroyed before that is torn down.
 */
#include "settings/config_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>

#include "settings/settings_fixture.h"

namespace kaq::settings::test {
namespace {

// Holds the window for one test and gives typed access to its controls.
class ConfigWindowTest : public SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        window = TheConfigWindow();
    }
    void TearDown() override {
        // Destroyed first, so that no window is left listening while the shared state is taken
        // down.
        DestroyConfigWindow();
        SettingsTest::TearDown();
    }
    template <typename T>
    T* Get(const char* name) const {
        // Gives null when the name is unknown or belongs to another widget type.
        return window->findChild<T*>(name);
    }
    // A key typed on the control that has the focus, as the keyboard delivers it.
    static void Type(QWidget* target, int qtKey, const QString& text = {}) {
        // The focus comes first because the screen acts on the control that has it. sendEvent
        // delivers at once, so the effect can be checked as soon as this returns.
        target->setFocus(Qt::OtherFocusReason);
        QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, qtKey, Qt::NoModifier, text);
        QApplication::sendEvent(target, &release);
    }
    // Not owned through this pointer; TearDown() destroys the window by its own function.
    ConfigWindow* window = nullptr;
};

TEST_F(ConfigWindowTest, EveryControlCarriesItsName) {
    // The names are more than labels: the screen receives the focused control's name with a key
    // and answers with the name to focus next, so renaming a control breaks its keys. The lookup
    // is by QWidget and leaves the exact type open.
    for (const char* name :
         {"optPool",          "optDE",          "optTeam",        "opt3Periods",   "opt2Periods",
          "optY10",           "optBest2of3",    "optTeamRelay",   "optTeam5of9",   "chkAll9",
          "cboStripNum",      "lblStripID",     "cmdClearAll",    "cmdQuickSetup", "chkLocalControl",
          "chkUseCyrano",     "chkEnCyrano",    "cmdCallMed",     "cmdCallTech",   "chkCyranoLog",
          "chkAutoBegin",     "chkAutoEnd",     "cmdCyranoBegin", "cmdShowKeyPad", "lblCyranoActive",
          "shpCyranoStatus",  "lblIP",          "lblAssigned",    "cmdDone",       "cmdScoreSheet",
          "cmdSetupFencers",  "cmdDoubleStrip", "cmdTaskBar",     "cmdAbout",      "cmdTiming_Config",
          "cmdSound_Config",  "cmdShowFTPInfo", "cmdRefreshGFX",  "fraFTPInfo",    "chkUseLAN",
          "chkUseFTP",        "txtLocalLAN",    "txtWebFTP",      "chkTightMatch", "chkLooseMatch",
          "chkDeleteOldFile", "cmdSaveFTP",     "cmdOtherDone",   "shpLAN",        "shpFTP",
          "lblStatus",        "txtFtpUser",     "txtFtpPassword"})
        EXPECT_NE(window->findChild<QWidget*>(name), nullptr) << name;
    EXPECT_EQ(window->windowTitle(), "Configuration and Settings");
}

// The strip box changes the strip when its text is committed, not while it is typed.
TEST_F(ConfigWindowTest, TheStripBoxCommitsOnEnter) {
    TheConfigScreen().Show();
    QLineEdit* edit = Get<QComboBox>("cboStripNum")->lineEdit();
    edit->setFocus(Qt::OtherFocusReason);
    // All five letters go in as edits before the log is checked, so a commit made while typing
    // would show there.
    for (QChar c : QStringLiteral("NORTH")) {
        edit->insert(c);
        emit edit->textEdited(edit->text());
    }
    EXPECT_TRUE(CallsStarting("SetStripPorts").empty());
    Type(edit, Qt::Key_Return, "\r");
    // Comparing the whole list also shows that Enter commits once and not twice.
    EXPECT_EQ(CallsStarting("SetStripPorts"), CallLog{"SetStripPorts 512"});
    EXPECT_EQ(engine::StartUpFiles().StripNames, QStringList{"NORTH"});
    EXPECT_EQ(engine::Defaults().StripName, "NORTH");
}

TEST_F(ConfigWindowTest, KeysActOnTheScreenButTextBoxesGetTheirLetters) {
    Competition().FencerCount = 2;
    TheConfigScreen().Show();
    auto* lan = Get<QLineEdit>("txtLocalLAN");
    TheConfigScreen().ShowFTPInfoClicked();
    lan->clear();
    Type(lan, Qt::Key_N, "n");
    EXPECT_EQ(lan->text(), "n");
    EXPECT_EQ(Count("Asked Clear All !"), 0);

    // Answering no keeps the two competitors; what counts here is that the question is asked from
    // a button but was not asked from the text box.
    input.answer = 2;
    Type(Get<QPushButton>("cmdDone"), Qt::Key_N, "n");
    EXPECT_EQ(Count("Asked Clear All !"), 1);
    Type(Get<QPushButton>("cmdDone"), Qt::Key_BracketRight, "]");
    EXPECT_TRUE(TheConfigScreen().MedCallOn());

    auto* local = Get<QCheckBox>("chkLocalControl");
    // A check box normally toggles on Space, so the window has to hold that key back.
    Type(local, Qt::Key_Space, " ");
    EXPECT_TRUE(local->isChecked()) << "only Enter toggles a box here";
    Type(local, Qt::Key_Return, "\r");
    EXPECT_FALSE(local->isChecked());
    EXPECT_EQ(window->focusWidget(), Get<QCheckBox>("chkUseCyrano"));
}

// The traffic monitor opens from the Cyrano frame, which only a link mode enables.
TEST_F(ConfigWindowTest, TheMonitorButtonOpensTheTrafficMonitorInALinkMode) {
    TheConfigScreen().Show();
    auto* monitor = Get<QPushButton>("cmdCyranoMonitor");
    ASSERT_NE(monitor, nullptr);
    EXPECT_EQ(monitor->text(), "Monitor");
    EXPECT_FALSE(monitor->isEnabled());
    TheConfigScreen().CyranoFrameEnabled = true;
    // Writing the field alone does not reach the widgets; the window takes over the new state on
    // this signal.
    emit TheConfigScreen().changed();
    // Stops here if the button is still disabled, since click() does nothing then.
    ASSERT_TRUE(monitor->isEnabled());
    monitor->click();
    EXPECT_EQ(Count("ShowTrafficMonitor"), 1);
}

TEST_F(ConfigWindowTest, TheOptionButtonsShowTheFormat) {
    TheConfigScreen().Show();
    Get<QRadioButton>("optTeam")->click();
    EXPECT_TRUE(TheFormat().Selected(FormatOption::Team));
    EXPECT_TRUE(Get<QRadioButton>("optTeam")->isChecked());
    EXPECT_FALSE(Get<QRadioButton>("optPool")->isChecked());
    // Choosing Team opens the relay option and closes the period option; choosing 5 of 9 below in
    // turn opens chkAll9.
    EXPECT_TRUE(Get<QRadioButton>("optTeamRelay")->isEnabled());
    EXPECT_FALSE(Get<QRadioButton>("opt3Periods")->isEnabled());
    Get<QRadioButton>("optTeam5of9")->click();
    EXPECT_TRUE(Get<QCheckBox>("chkAll9")->isEnabled());
    Get<QPushButton>("cmdDone")->click();
    EXPECT_FALSE(window->isVisible());
}

}  // namespace
}  // namespace kaq::settings::test
