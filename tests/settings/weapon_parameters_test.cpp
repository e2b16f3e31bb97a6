/*
 * Drives the weapon-parameter window and the object behind it through locking, saving, typing,
 * leaving and loading, and checks what each does to the engine's state. Some values take effect
 * only when the window closes, others at the click, and the tests tell the two apart by whether
 * Done comes before the check. Both objects are reached through global accessors, so steps within
 * a test build on each other, while the fixture resets the state between tests. Calls to other
 * windows are read from the neighbours' log, which is cleared just before the action under test.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "core/layout_chooser.h"
#include "core/state_file.h"
#include "engine/bout_data.h"
#include "engine/box_transport.h"
#include "engine/lamp_timers.h"
#include "settings/window_loading.h"
#include "weapon_fixture.h"

namespace kaq::settings::test {
namespace {

using WeaponParametersTest = WeaponTest;

// The weapon timings open only to the password and lock again at every close.
TEST_F(WeaponParametersTest, TheTimingsOpenOnlyToThePasswordAndLockAtEveryClose) {
    WeaponParameters& w = TheWeaponParameters();
    int asks = 0;
    QObject watcher;
    // The watcher is the connection's context object: when it is destroyed at the end of the test
    // the connection goes too, so the lambda cannot outlive the counter it refers to.
    QObject::connect(&w, &WeaponParameters::passwordRequested, &watcher, [&asks] { ++asks; });
    // The steps run in this order on one object, each starting from the state the last one left.
    // The count of password requests is cumulative: it stays at 2 when Access is clicked with the
    // timings open, because that click locks without asking.
    const struct {
        const char* step;
        std::function<void()> act;
        bool locked;
        int passwordAsks;
    } steps[] = {
        {"open", [&] { w.Activate(); }, true, 0},
        {"Access", [&] { w.AccessClicked(); }, true, 1},
        {"wrong password, Done", [] { AnswerPassword("touche10"); }, true, 1},
        {"Access again", [&] { w.AccessClicked(); }, true, 2},
        {"right password, Done", [] { AnswerPassword(kRightPassword); }, false, 2},
        {"Access while open locks", [&] { w.AccessClicked(); }, true, 2},
        {"right password again", [] { AnswerPassword(kRightPassword); }, false, 2},
        {"Done", [&] { w.Done(); }, true, 2},
        {"reopen", [&] { w.Activate(); }, true, 2},
    };
    for (const auto& s : steps) {
        s.act();
        EXPECT_EQ(w.TimingLocked(), s.locked) << s.step;
        EXPECT_EQ(asks, s.passwordAsks) << s.step;
    }
}

// Each save button collects its own group, then every slot is saved: the registry copies of
// the timings and defaults.kaq.
TEST_F(WeaponParametersTest, EachSaveButtonCollectsItsGroup) {
    // Slot 1 is in none of the three groups, so it must stay empty even after everything is saved.
    const std::vector<int> timing = {0, 2, 3, 4, 5, 6, 7, 8, 22, 23, 24};
    const std::vector<int> program = {9, 10, 11};
    const std::vector<int> startUp = {12, 13, 14, 15, 16, 17, 18, 19, 20, 21};
    // The timings go first so that the combined list also begins with slot 0; the registry check
    // below uses that to recognise the buttons that save timings.
    std::vector<int> all = timing;
    all.insert(all.end(), program.begin(), program.end());
    all.insert(all.end(), startUp.begin(), startUp.end());
    const struct {
        const char* button;
        // The handler is called directly through this pointer, without opening the window; the
        // button's name only labels a failure.
        void (WeaponParameters::*click)();
        std::vector<int> collects;
    } buttons[] = {
        {"cmdWeaponTimingDefault", &WeaponParameters::SaveWeaponTimingClicked, timing},
        {"cmdParameterDefaults", &WeaponParameters::SaveProgramParametersClicked, program},
        {"cmdStartUpDefaults", &WeaponParameters::SaveStartUpClicked, startUp},
        {"cmdSaveAllDefaults", &WeaponParameters::SaveAllClicked, all},
    };
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.button);
        // Slots, registry copy and file are all cleared for each button, so whatever is found
        // afterwards was written by that one click.
        engine::Defaults().DefaultSettings = {};
        platform::AppSettings().Remove("Settings", "P1");
        QFile::remove(Paths().DataPath + "defaults.kaq");
        (TheWeaponParameters().*b.click)();
        for (int slot = 0; slot < engine::kDefaultSlotCount; ++slot) {
            const bool collected = std::find(b.collects.begin(), b.collects.end(), slot) != b.collects.end();
            // Compared in both directions: a slot of the group left empty fails, and so does a
            // slot filled from another group.
            EXPECT_EQ(!engine::Defaults().DefaultSettings[slot].isEmpty(), collected) << "slot " << slot;
        }
        // Only the lists that start with slot 0, the timings and the combined one, may write the
        // registry copy.
        EXPECT_EQ(!platform::AppSettings().Get("Settings", "P1").isEmpty(), b.collects.front() == 0);
        // The file is written whichever button was used, even when only one group was collected.
        EXPECT_TRUE(QFile::exists(Paths().DataPath + "defaults.kaq"));
        // SetUp puts the digest under Security; after a save it is expected under Settings too,
        // beside the timings.
        EXPECT_EQ(platform::AppSettings().Get("Settings", "Password"), PasswordDigest(kRightPassword));
    }
}

// Typed values are tested only at Done: in range they become live, otherwise the fallback does,
// and the list shows what is live.
TEST_F(WeaponParametersTest, DoneMakesTypedValuesLiveAndCorrectsTheRest) {
    WeaponParametersWindow* window = TheWeaponParametersWindow();
    window->Open();
    // Gives the password window's answer directly, which unlocks the timings without that window
    // being involved.
    TheWeaponParameters().PasswordAnswered(true);
    // 400 is accepted although the list offers only 275, 301 and 325, so the range decides and not
    // the list. Out of range or not a number leads to the fallback: 0 becomes 5, abc becomes 2,
    // and a period of 4 becomes 180. The penalty card is typed in seconds but held in
    // milliseconds, hence the division by 1000.
    const struct {
        const char* list;
        const char* typed;
        std::function<int()> live;
        int expected;
        const char* shown;
    } rows[] = {
        {"cboFoilBlockTime", "400", [] { return engine::Timings().FoilLockoutMs; }, 400, "400"},
        {"cboEpeeHitDur", "0", [] { return engine::Timings().EpeeHitMs; }, 5, "5"},
        {"cboResetDelay", "abc", [] { return engine::Parameters().ResetDelaySecs; }, 2, "2"},
        {"cboPeriodLength", "4", [] { return engine::Parameters().PeriodLengthSecs; }, 180, "180"},
        {"cboPCard", "30", [] { return static_cast<int>(engine::Parameters().PCardMs / 1000); }, 30, "30"},
    };
    // All rows are typed before the single Done, so correcting one value must not disturb the
    // others.
    for (const auto& r : rows) Control<QComboBox>(window, r.list)->setEditText(r.typed);
    Control<QPushButton>(window, "cmdDefaultsDone")->click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(BoardFocus().Flags.TimeDefaultsOpen);
    // SetUp stopped the timer, so closing the window must have started it again.
    EXPECT_TRUE(MainAppTimerActive());
    EXPECT_TRUE(TheWeaponParameters().TimingLocked());
    for (const auto& r : rows) {
        EXPECT_EQ(r.live(), r.expected) << r.list;
        EXPECT_EQ(Control<QComboBox>(window, r.list)->currentText(), r.shown) << r.list;
    }
}

// Keys typed into each editable list reach it: the old text erased with Backspace, the digits
// typed, and the value live after Done.
TEST_F(WeaponParametersTest, EveryEditableListTakesTypedDigits) {
    WeaponParametersWindow* window = TheWeaponParametersWindow();
    window->Open();
    TheWeaponParameters().PasswordAnswered(true);
    QApplication::processEvents();  // the window's activation has marked "Done" by now
    const struct {
        const char* list;
        const char* typed;
        std::function<int()> live;
        int expected;
    } rows[] = {
        {"cboFoilValidHitDur", "17", [] { return engine::Timings().FoilHitMs; }, 17},
        {"cboFoilBlockTime", "333", [] { return engine::Timings().FoilLockoutMs; }, 333},
        {"cboEpeeHitDur", "9", [] { return engine::Timings().EpeeHitMs; }, 9},
        {"cboEpeeBlockTime", "46", [] { return engine::Timings().EpeeLockoutMs; }, 46},
        {"cboSaberDur", "3", [] { return engine::Timings().SabreHitMs; }, 3},
        {"cboSaberBlockTime", "175", [] { return engine::Timings().SabreLockoutMs; }, 175},
        {"cboSaberWhipOverFrom", "6", [] { return engine::Timings().WhipOverFromMs; }, 6},
        {"cboSaberwhipOverTill", "20", [] { return engine::Timings().WhipOverTillMs; }, 20},
        {"cboPCard", "45", [] { return static_cast<int>(engine::Parameters().PCardMs / 1000); }, 45},
        {"cboTimeExpDelay", "4", [] { return engine::Parameters().TimeExpDelaySecs; }, 4},
        {"cboResetDelay", "7", [] { return engine::Parameters().ResetDelaySecs; }, 7},
        {"cboPeriodLength", "120", [] { return engine::Parameters().PeriodLengthSecs; }, 120},
    };
    for (const auto& r : rows) {
        auto* list = Control<QComboBox>(window, r.list);
        ASSERT_TRUE(list->isEditable()) << r.list;
        list->setFocus();
        // A list that could not take the focus would make the key presses below prove nothing, so
        // the test stops here.
        ASSERT_EQ(window->focusWidget(), list) << r.list;
        // Backspace erases to the left of the cursor, so the cursor has to stand at the end for
        // the whole text to go.
        list->lineEdit()->end(false);
        // The length is read once and counted down; comparing with the shrinking text at each turn
        // would stop about halfway.
        for (qsizetype i = list->currentText().size(); i > 0; --i) PressKey(list, Qt::Key_Backspace);
        EXPECT_EQ(list->currentText(), "") << r.list;
        // Qt numbers the digit keys consecutively, so '7' gives Key_0 + 7. The text goes along
        // because the edit field inserts the event's text, not its key code.
        for (const char digit : std::string(r.typed)) PressKey(list, Qt::Key_0 + (digit - '0'), QString(QChar(digit)));
        EXPECT_EQ(list->currentText(), r.typed) << r.list;
    }
    Control<QPushButton>(window, "cmdDefaultsDone")->click();
    for (const auto& r : rows) EXPECT_EQ(r.live(), r.expected) << r.list;
}

TEST_F(WeaponParametersTest, ThePoolMaximumCanBeChangedInASingleBoutOnly) {
    const struct {
        CompetitionMode mode;
        bool enabled;
    } modes[] = {{CompetitionMode::SingleBout, true},
                 {CompetitionMode::Pool, false},
                 {CompetitionMode::DirectElimination, false},
                 {CompetitionMode::Team, false}};
    WeaponParametersWindow* window = TheWeaponParametersWindow();
    for (const auto& m : modes) {
        // Set before the window opens, as each mode is checked on a fresh opening and closed again
        // with Done.
        Competition().CompetitionMode = m.mode;
        window->Open();
        EXPECT_EQ(Control<QComboBox>(window, "cboMaxScorePool")->isEnabled(), m.enabled) << int(m.mode);
        EXPECT_TRUE(BoardFocus().Flags.TimeDefaultsOpen);
        EXPECT_FALSE(BoardFocus().BoardActive);
        TheWeaponParameters().Done();
    }
    Competition().CompetitionMode = CompetitionMode::SingleBout;
    window->Open();
    QComboBox* pool = Control<QComboBox>(window, "cboMaxScorePool");
    pool->setCurrentText("10");
    // Done has not been called: this choice reaches the running parameters and the defaults at
    // once, unlike the typed values.
    EXPECT_EQ(engine::Parameters().PoolMaxScore, 10);
    EXPECT_EQ(engine::TimeDefaults().PoolMaxScore, 10);
}

// A key toggles the marked box of the start-up group, or flips the marked target-light option
// and moves the mark with it; on any other control it does nothing.
TEST_F(WeaponParametersTest, AKeyTogglesTheMarkedBoxOrOption) {
    WeaponParametersWindow* window = TheWeaponParametersWindow();
    window->Open();
    // The window's activation has marked "Done" by now.
    QApplication::processEvents();
    auto* black = Control<QCheckBox>(window, "chkBlack");
    black->setFocus();
    // Lets the focus change be handled before the key arrives, since the key acts on the marked
    // control.
    QApplication::processEvents();
    PressKey(black, Qt::Key_A, "a");
    EXPECT_TRUE(engine::TimeDefaults().BlackBackground);
    EXPECT_TRUE(black->isChecked());
    // The second press restores the box, and the last check of this test relies on it being off.
    PressKey(black, Qt::Key_A, "a");
    EXPECT_FALSE(engine::TimeDefaults().BlackBackground);

    auto* triangles = Control<QRadioButton>(window, "optTriangles");
    auto* plain = Control<QRadioButton>(window, "optNoTriangles");
    EXPECT_TRUE(triangles->isChecked());
    triangles->setFocus();
    QApplication::processEvents();
    // Drops the calls made so far, so that exactly one redraw can be counted for the key press.
    neighbours.calls.clear();
    PressKey(triangles, Qt::Key_A, "a");
    EXPECT_TRUE(plain->isChecked());
    EXPECT_TRUE(engine::TimeDefaults().NoTriangles);
    EXPECT_EQ(window->MarkedControl(), plain);
    // The lamps are redrawn in the new style at once.
    EXPECT_EQ(kaq::test::CountOf(neighbours.calls, "ShowLamps"), 1);

    auto* done = Control<QPushButton>(window, "cmdDefaultsDone");
    done->setFocus();
    QApplication::processEvents();
    // An ordinary key on Done must neither close the window nor reach the box that was marked
    // earlier.
    PressKey(done, Qt::Key_A, "a");
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(engine::TimeDefaults().BlackBackground);
}

TEST_F(WeaponParametersTest, TheBoxesThatActAtOnce) {
    WeaponParameters& w = TheWeaponParameters();
    w.NoBoxClicked(true);
    EXPECT_TRUE(engine::TimeDefaults().NoBox);
    w.NoBoxClicked(false);
    EXPECT_FALSE(engine::TimeDefaults().NoBox);
    EXPECT_FALSE(engine::BoxLink().ScoringBoxOpen);
    // Trying both values means that whichever one was in force at the start, at least one pass has
    // to change it.
    for (const bool on : {false, true}) {
        w.AutoEpeeClicked(on);
        EXPECT_EQ(engine::Parameters().AutoEpeeScoringOn, on);
    }
}

// The buttons that leave close the window first (the values become live), then open theirs.
TEST_F(WeaponParametersTest, TheButtonsThatLeaveCloseFirst) {
    // The time editor appears twice: with the clock running the button still closes the window,
    // but no editor opens.
    const struct {
        const char* button;
        bool clockRunning;
        const char* opened;  // what the board's windows were asked, or nullptr
    } rows[] = {
        {"cmd1min", false, "ShowBreak Rest"},        {"cmd5min", false, "ShowBreak FiveMinutes"},
        {"cmd10min", false, "ShowBreak TenMinutes"}, {"cmdTimeRemaining", false, "ShowTimeEditor"},
        {"cmdTimeRemaining", true, nullptr},
    };
    WeaponParametersWindow* window = TheWeaponParametersWindow();
    for (const auto& r : rows) {
        SCOPED_TRACE(r.button);
        engine::Clock().ClockHalted = !r.clockRunning;
        engine::Clock().RestFromZero = false;
        // Set among the defaults before the window opens; finding 4 among the running parameters
        // after the click shows that leaving by these buttons applies the values just as Done
        // does.
        engine::TimeDefaults().ResetDelaySecs = 4;
        window->Open();
        // Cleared after opening, so only the calls of the click itself are counted.
        neighbours.calls.clear();
        Control<QPushButton>(window, r.button)->click();
        EXPECT_FALSE(window->isVisible());
        EXPECT_FALSE(BoardFocus().Flags.TimeDefaultsOpen);
        EXPECT_FALSE(BoardFocus().BoardActive);
        EXPECT_EQ(engine::Parameters().ResetDelaySecs, 4);
        // The total over all four windows is checked as well as the expected one, so opening a
        // second window would fail too.
        EXPECT_EQ(kaq::test::CountOf(neighbours.calls, "ShowTimeEditor") +
                      kaq::test::CountOf(neighbours.calls, "ShowBreak Rest") +
                      kaq::test::CountOf(neighbours.calls, "ShowBreak FiveMinutes") +
                      kaq::test::CountOf(neighbours.calls, "ShowBreak TenMinutes"),
                  r.opened ? 1 : 0);
        if (r.opened) {
            EXPECT_EQ(kaq::test::CountOf(neighbours.calls, r.opened), 1);
        }
    }
    // "1 Min Timer" counts the rest minute from zero.
    engine::Clock().ClockHalted = true;
    window->Open();
    Control<QPushButton>(window, "cmd1min")->click();
    // The last row above set this to false, so only this click can have made it true.
    EXPECT_TRUE(engine::Clock().RestFromZero);
}

// Loaded before start-up, the window puts the boxes it comes with ticked in force: among them
// the hit sound stops after 2 s; the box switches that off and on again.
TEST_F(WeaponParametersTest, TheHitSoundIsLimitedFromTheLoadOn) {
    // Proves that the reset state has the limit off, so the load must be what turns it on.
    EXPECT_FALSE(engine::TimeDefaults().LimitHitSounds);
    LoadSettingsWindows();
    EXPECT_TRUE(engine::TimeDefaults().LimitHitSounds);
    EXPECT_TRUE(engine::TimeDefaults().PCardAutoHalt);
    EXPECT_TRUE(engine::TimeDefaults().PCardAutoPoints);
    EXPECT_TRUE(engine::TimeDefaults().AutoEpeeDefault);
    WeaponParametersWindow* window = TheWeaponParametersWindow();
    TheWeaponParameters().PasswordAnswered(true);
    window->Open();
    auto* limit = Control<QCheckBox>(window, "chkLimitHitSounds");
    EXPECT_TRUE(limit->isChecked());
    // click() does nothing on a disabled button, so this also shows that the box is usable; the
    // change is expected without Done.
    limit->click();
    EXPECT_FALSE(engine::TimeDefaults().LimitHitSounds);
    limit->click();
    EXPECT_TRUE(engine::TimeDefaults().LimitHitSounds);
}

}  // namespace
}  // namespace kaq::settings::test
