/*
 * Exercises the remote settings window: how it loads and saves remote.kaq, learns a transmitter
 * code, hands input back to the board and runs its timers. Time is simulated, so a test moves the
 * clock and serves the due timers itself. The window is built on first request, reads the file as
 * it is built and shares its network switch with NetRemote(). A test that wants particular file
 * contents therefore writes them first and then destroys and rebuilds the window. The last fixture
 * installs the program's own input provider and checks status records, start-up loading and
 * factory reset through it.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "core/data_folder.h"
#include "core/operator_input.h"
#include "core/state_file.h"
#include "core/status_record.h"
#include "engine/time_dialogs.h"
#include "input/input_fixture.h"
#include "input/input_provider.h"
#include "input/replay_feed.h"
#include "support/fake_board_window.h"

namespace kaq::input::test {
namespace {

// Gives each test a data folder without remote.kaq and no existing window, so the first
// RemoteSettingsWindow() call builds one from defaults.
class RemoteWindowTest : public InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        QDir().mkpath(DataFolderPath());
        QFile::remove(Path());
        // Needed because one test puts a folder in the file's place, which QFile::remove does not
        // delete.
        QDir(Path()).removeRecursively();
        DestroyRemoteWindow();
    }
    static QString Path() { return DataFolderPath() + "remote.kaq"; }
    // A failed ASSERT leaves only this helper and not the calling test, which would go on with the
    // old file but be marked as failed.
    static void Write(const QByteArray& bytes) { ASSERT_TRUE(ReplaceFile(Path(), bytes)); }
    // The window as a fresh start loads it.
    RemoteWindow* Restart() {
        DestroyRemoteWindow();
        return RemoteSettingsWindow();
    }
    // Nothing fires by itself when the fake clock moves; due timers run only when they are served
    // here. That is what lets tests check one millisecond before and exactly at a limit.
    void Advance(std::int64_t msOn) {
        ms.Advance(msOn);
        SoftTimer::ServeDue();
    }
    template <typename T>
    static T* Get(RemoteWindow* w, const char* name) {
        return w->findChild<T*>(name);
    }
    // Reads the chosen item of each assignable key in key order; -1 means that the box has no
    // selection.
    static std::vector<int> Keys(RemoteWindow* w) {
        std::vector<int> out;
        for (int i = 0; i < kAssignableKeys; ++i)
            out.push_back(Get<QComboBox>(w, QString("cboRemotekey(%1)").arg(i).toLatin1())->currentIndex());
        return out;
    }
};

// The choices include the edges of the range, -1 and 26. The file has twelve lines: the filter
// flag, the code in quotes, nine key items and the network flag.
TEST_F(RemoteWindowTest, SavedSettingsComeBackAfterARestart) {
    RemoteWindow* w = RemoteSettingsWindow();
    Get<QCheckBox>(w, "chkOnlyThisRemote")->setChecked(true);
    Get<QLabel>(w, "lblRemoteCode")->setText("7F");
    const std::vector<int> chosen{3, 26, 0, -1, 16, 8, 9, 1, 24};
    for (int i = 0; i < kAssignableKeys; ++i)
        Get<QComboBox>(w, QString("cboRemotekey(%1)").arg(i).toLatin1())->setCurrentIndex(chosen[i]);
    Get<QCheckBox>(w, "chkNetRemote")->setChecked(true);
    Get<QPushButton>(w, "cmdSave")->click();

    const QByteArray bytes = ReadWholeFile(Path()).value_or("");
    EXPECT_EQ(bytes, "1\r\n\"7F\"\r\n3\r\n26\r\n0\r\n-1\r\n16\r\n8\r\n9\r\n1\r\n24\r\n#TRUE#\r\n");

    // Switched off so that the value seen after the restart can only have come from the file.
    NetRemote().NetRemoteOn = false;
    w = Restart();
    EXPECT_TRUE(Get<QCheckBox>(w, "chkOnlyThisRemote")->isChecked());
    EXPECT_TRUE(Get<QPushButton>(w, "cmdGetCode")->isEnabled());
    EXPECT_EQ(Get<QLabel>(w, "lblRemoteCode")->text(), "7F");
    EXPECT_EQ(Keys(w), chosen);
    EXPECT_TRUE(NetRemote().NetRemoteOn);
    EXPECT_TRUE(Get<QCheckBox>(w, "chkNetRemote")->isChecked());
}

// Without a file the keys get item 0 and the code is 6E, but the network flag has no default of
// its own: the box is set from whatever NetRemote() already holds.
TEST_F(RemoteWindowTest, DefaultsWithoutAFile) {
    NetRemote().NetRemoteOn = true;
    RemoteWindow* w = RemoteSettingsWindow();
    EXPECT_EQ(Get<QLabel>(w, "lblRemoteCode")->text(), "6E");
    EXPECT_EQ(Keys(w), std::vector<int>(kAssignableKeys, 0));
    EXPECT_EQ(Get<QComboBox>(w, "cboRemotekey(0)")->currentText(), "- None -");
    EXPECT_EQ(Get<QComboBox>(w, "cboRemotekey(0)")->count(), kAssignableItems);
    EXPECT_FALSE(Get<QCheckBox>(w, "chkOnlyThisRemote")->isChecked());
    EXPECT_TRUE(NetRemote().NetRemoteOn) << "the flag keeps its value";
    EXPECT_TRUE(Get<QCheckBox>(w, "chkNetRemote")->isChecked());
}

// Each line is judged alone, so a bad one does not spoil those after it. In the second case 27, -2
// and abc become 0 while the following 1 to 6 still reach the remaining six keys. Both kinds of
// line ending are accepted.
TEST_F(RemoteWindowTest, ShortOrDamagedFilesLoseNothingAndFallBackLineByLine) {
    struct Case {
        QByteArray file;
        std::vector<int> keys;
        QString code;
        bool netOn;
    } cases[] = {
        // Ends after the third key: the rest have no action.
        {"0\r\n\"5A\"\r\n4\r\n5\r\n6\r\n", {4, 5, 6, 0, 0, 0, 0, 0, 0}, "5A", true},
        // Out-of-range and non-numbers give no action; an empty line 12 keeps the flag.
        {"x\n\"6E\"\n27\n-2\nabc\n1\n2\n3\n4\n5\n6\n\n", {0, 0, 0, 1, 2, 3, 4, 5, 6}, "6E", true},
        {"1\n\"44\"\n1\n1\n1\n1\n1\n1\n1\n1\n1\n#FALSE#\n", {1, 1, 1, 1, 1, 1, 1, 1, 1}, "44", false},
        {"", {0, 0, 0, 0, 0, 0, 0, 0, 0}, "6E", true},
    };
    for (const auto& c : cases) {
        // Set before each load, so a file without a usable twelfth line leaves true and only an
        // explicit #FALSE# gives false.
        NetRemote().NetRemoteOn = true;
        Write(c.file);
        RemoteWindow* w = Restart();
        EXPECT_EQ(Keys(w), c.keys) << c.file.toStdString();
        EXPECT_EQ(Get<QLabel>(w, "lblRemoteCode")->text(), c.code);
        EXPECT_EQ(NetRemote().NetRemoteOn, c.netOn);
    }
}

// Uses one window throughout: after the failure the same window can save again as soon as the
// obstacle is gone.
TEST_F(RemoteWindowTest, AFailedSaveSaysSoAndKeepsTheWindowsValues) {
    QDir().mkpath(Path());  // a folder in the file's place cannot be replaced
    RemoteWindow* w = RemoteSettingsWindow();
    EXPECT_FALSE(w->SaveSettings());
    EXPECT_TRUE(BoutLook::ToastText().startsWith("The remote settings could not be saved"));
    QDir(Path()).removeRecursively();
    EXPECT_TRUE(w->SaveSettings());
}

// Pressing the button empties the label and starts a wait of 5000 ms, after which the old code
// returns. Learning itself starts only when the filter box is ticked.
TEST_F(RemoteWindowTest, GetCodeLearnsOrTimesOutToTheOldCode) {
    RemoteWindow* w = RemoteSettingsWindow();
    auto* get = Get<QPushButton>(w, "cmdGetCode");
    auto* code = Get<QLabel>(w, "lblRemoteCode");
    // Enabled as built until the box is first changed: pressing it learns nothing.
    get->click();
    EXPECT_FALSE(get->isEnabled());
    EXPECT_TRUE(code->text().isEmpty());
    EXPECT_FALSE(w->LearningCode());
    Advance(4999);
    EXPECT_FALSE(get->isEnabled());
    Advance(1);
    EXPECT_TRUE(get->isEnabled());
    EXPECT_EQ(code->text(), "6E");

    Get<QCheckBox>(w, "chkOnlyThisRemote")->setChecked(true);
    get->click();
    EXPECT_TRUE(w->LearningCode());
    w->CodeLearned("7F");
    EXPECT_TRUE(get->isEnabled());
    // Goes past the five seconds to show that learning ended the wait; a timer still running would
    // have put the old code back over 7F.
    Advance(6000);
    EXPECT_EQ(code->text(), "7F");
    Get<QCheckBox>(w, "chkOnlyThisRemote")->setChecked(false);
    EXPECT_FALSE(get->isEnabled());
}

// Closing the window clears its open flag at once, but the board becomes active only 500 ms later.
TEST_F(RemoteWindowTest, DoneHandsTheBoardBackHalfASecondLater) {
    RemoteWindow* w = RemoteSettingsWindow();
    Advance(1000);  // the start-up tick of the sheet closer has passed
    w->openDialog();
    EXPECT_TRUE(BoardFocus().Flags.RemoteSettingsOpen);
    EXPECT_FALSE(BoardFocus().BoardActive);
    // A key pressed while the window is open must not reach the board afterwards. Closing uses up
    // the pending press, so the later query no longer reports it.
    platform::Keys().Inject(188);
    Get<QPushButton>(w, "cmdDone")->click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(BoardFocus().Flags.RemoteSettingsOpen);
    EXPECT_FALSE(platform::Keys().Query(188) & platform::KeyState::kPressedSinceQuery);
    Advance(499);
    EXPECT_FALSE(BoardFocus().BoardActive);
    Advance(1);
    EXPECT_TRUE(BoardFocus().BoardActive);

    // With the 10-minute break up the break keeps the input.
    kaq::test::CallLog boardCalls;
    kaq::test::FakeBoardWindow breakUp{boardCalls};
    breakUp.tenMinuteBreakUp = true;
    // Declared after the fake window, so it is destroyed first and the provider never points to a
    // window that is gone.
    ScopedProvider<BoardWindow> installed{&breakUp};
    // The first half left the board active, so this is reset to make an unwanted hand-over
    // visible.
    BoardFocus().BoardActive = false;
    StartMainAppTimer();
    Advance(500);
    EXPECT_FALSE(BoardFocus().BoardActive);
}

// A letter is sent because Qt's own check box does not toggle on it; the change has to come from
// the window's key handling. The key must also not close the window.
TEST_F(RemoteWindowTest, TypedKeysToggleOnlyTheMarkedBox) {
    RemoteWindow* w = RemoteSettingsWindow();
    w->openDialog();
    auto* net = Get<QCheckBox>(w, "chkNetRemote");
    net->setFocus();
    QApplication::processEvents();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier, "q");
    QApplication::sendEvent(net, &key);
    EXPECT_TRUE(net->isChecked());
    EXPECT_TRUE(NetRemote().NetRemoteOn);
    EXPECT_TRUE(w->isVisible());
}

// The switch and the holder of control are separate: turning the switch off does not clear the
// socket, which is left to the quiet-time limit.
TEST_F(RemoteWindowTest, UncheckingNetworkRemotesLeavesTheRemoteInControlUntilItsTimeOut) {
    NetRemote().NetRemoteOn = true;
    RemoteWindow* w = RemoteSettingsWindow();
    NetRemote().NetRemoteSocket = 3;
    Get<QCheckBox>(w, "chkNetRemote")->setChecked(false);
    EXPECT_FALSE(NetRemote().NetRemoteOn);
    EXPECT_EQ(NetRemote().NetRemoteSocket, 3);
}

// Each restart begins a full ten seconds. After the one at 9000 ms the remote still holds control
// at 18999 ms and loses it at 19000, when the socket becomes -1.
TEST_F(RemoteWindowTest, NetworkRemoteLosesControlAfterTenQuietSeconds) {
    RemoteWindow* w = RemoteSettingsWindow();
    NetRemote().NetRemoteSocket = 2;
    RestartNetRemoteTimer();
    Advance(9000);
    RestartNetRemoteTimer();  // a command 9 s later keeps control
    Advance(9999);
    EXPECT_EQ(NetRemote().NetRemoteSocket, 2);
    Advance(1);
    EXPECT_EQ(NetRemote().NetRemoteSocket, -1);
    // The time-out runs only while a remote holds control.
    EXPECT_FALSE(w->tmrNetRemote()->isActive());
}

// The closer runs once, 750 ms after the window is built. A sheet opened after that has to stay
// open, which is why the flag is set again and watched for ten more seconds.
TEST_F(RemoteWindowTest, LoadingTheWindowClosesTheSheetsOnceThreeQuartersOfASecondLater) {
    BoardFocus().Flags.SheetOpen = true;
    RemoteSettingsWindow();
    Advance(749);
    EXPECT_TRUE(BoardFocus().Flags.SheetOpen);
    Advance(1);
    EXPECT_FALSE(BoardFocus().Flags.SheetOpen);
    BoardFocus().Flags.SheetOpen = true;
    Advance(10000);
    EXPECT_TRUE(BoardFocus().Flags.SheetOpen);
}

// A scan is asked for when the count changes or is below the highest seen. The second 1 in a row
// therefore still gives true, because the highest is 2. A failed count (nullopt) gives false and
// leaves the remembered counts alone, so the 2 after it is no change.
TEST_F(RemoteWindowTest, HotPlugCheckRescansUntilTheCountIsBackAtItsHighest) {
    ftdi.counts = {2, 2, 1, 1, 2, 2, std::nullopt, 2};
    RemoteWindow* w = RemoteSettingsWindow();
    std::vector<bool> scans;
    for (std::size_t tick = 0; tick < ftdi.counts.size(); ++tick) scans.push_back(w->RescanIfDeviceCountChanged());
    EXPECT_EQ(scans, std::vector<bool>({true, false, true, true, true, false, false, false}));
}

TEST_F(RemoteWindowTest, HotPlugCheckCountsTheDevicesEveryTenSeconds) {
    RemoteSettingsWindow();
    Advance(9999);
    EXPECT_EQ(ftdi.questions, 0);
    Advance(1);
    EXPECT_EQ(ftdi.questions, 1);
    for (int tick = 0; tick < 3; ++tick) Advance(10000);
    EXPECT_EQ(ftdi.questions, 4);
}

// Tests the parser without a window. Missing lines stay distinguishable for the code and the
// network flag, which are optional, while missing keys are simply 0, the item shown as "- None -".
TEST(RemoteSettingsFile, LinesBeyondTheFileAreUnset) {
    const RemoteSettingsFile f = ParseRemoteSettings("1\r\n");
    EXPECT_EQ(f.OnlyThisRemote, 1);
    EXPECT_FALSE(f.RemoteCode.has_value());
    EXPECT_FALSE(f.NetRemoteOn.has_value());
    EXPECT_EQ(f.Keys, (std::array<int, kAssignableKeys>{}));
}

}  // namespace
}  // namespace kaq::input::test

namespace kaq::input::test {
namespace {

// Input as the program installs it, for the main module's start-up and factory reset: the remote
// code tables and the remote window loaded, and the window's factory choices.
class InstalledInputTest : public RemoteWindowTest {
protected:
    void SetUp() override {
        RemoteWindowTest::SetUp();
        // Comes after the base set-up so that the program's provider replaces the one the fixture
        // installed.
        InstallInputProvider();
    }
    // The provider and the replay settings outlive a test, so both are put back before the base
    // fixture is torn down; otherwise the next test would start with this one's.
    void TearDown() override {
        Provider<OperatorInput>::Install(&input);
        Replay() = ReplaySettings{};
        RemoteWindowTest::TearDown();
    }
};

// The status file keeps whether network remotes are allowed and the replay's switch and port.
TEST_F(InstalledInputTest, TheStatusCarriesTheNetworkRemoteAndReplaySwitches) {
    RemoteWindow* w = RemoteSettingsWindow();
    Get<QCheckBox>(w, "chkNetRemote")->setChecked(true);
    Replay().On = false;
    Replay().ComPort = 7;
    StatusRecord saved;
    Input().CaptureStatus(saved);
    EXPECT_TRUE(saved.NetRemoteOn);
    EXPECT_EQ(saved.ReplayOn, 0);
    EXPECT_EQ(saved.ReplayComPortText, "7");

    StatusRecord other;
    other.NetRemoteOn = false;
    other.ReplayOn = 1;
    other.ReplayComPortText = "12";
    // Restoring acts on the open window as well as on the flag, so the box and NetRemote() cannot
    // disagree afterwards.
    Input().RestoreStatus(other);
    EXPECT_FALSE(NetRemote().NetRemoteOn);
    EXPECT_FALSE(Get<QCheckBox>(w, "chkNetRemote")->isChecked());
    EXPECT_TRUE(Replay().On);
    EXPECT_EQ(Replay().ComPort, 12);
    other.ReplayComPortText = "COM3";  // no number: the port in use stays
    Input().RestoreStatus(other);
    EXPECT_EQ(Replay().ComPort, 12);

    Input().RestoreStatus(saved);
    EXPECT_TRUE(NetRemote().NetRemoteOn);
    EXPECT_TRUE(Get<QCheckBox>(w, "chkNetRemote")->isChecked());
    EXPECT_FALSE(Replay().On);
    EXPECT_EQ(Replay().ComPort, 7);
}

TEST_F(InstalledInputTest, LoadingTheRemoteSettingsReadsTheInstalledTablesAndMakesTheWindow) {
    // Installing the provider loads nothing yet; both tables are read only by the
    // LoadRemoteSettings call.
    EXPECT_FALSE(Input().ScoringRemoteCodesLoaded());
    EXPECT_FALSE(Input().ReplayRemoteCodesLoaded());
    Input().LoadRemoteSettings();
    EXPECT_TRUE(Input().ScoringRemoteCodesLoaded());
    EXPECT_TRUE(Input().ReplayRemoteCodesLoaded());
    // The window is there, hidden, with remote.kaq read into it.
    RemoteWindow* w = RemoteSettingsWindow();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(Get<QLabel>(w, "lblRemoteCode")->text(), kDefaultRemoteCode);
}

// The factory state is not the same as the state without a file: the reset ticks the filter box,
// whereas a missing file leaves it unticked.
TEST_F(InstalledInputTest, TheFactoryResetPutsTheRemoteWindowBackToItsFirstChoices) {
    RemoteWindow* w = RemoteSettingsWindow();
    Get<QCheckBox>(w, "chkOnlyThisRemote")->setChecked(false);
    Get<QLabel>(w, "lblRemoteCode")->setText("7F");
    for (int i = 0; i < kAssignableKeys; ++i)
        Get<QComboBox>(w, QString("cboRemotekey(%1)").arg(i).toLatin1())->setCurrentIndex(i + 1);

    Input().FactoryRemoteSettings();
    EXPECT_TRUE(Get<QCheckBox>(w, "chkOnlyThisRemote")->isChecked());
    EXPECT_EQ(Get<QLabel>(w, "lblRemoteCode")->text(), "6E");
    EXPECT_EQ(Keys(w), std::vector<int>({1, 2, 3, 4, 5, 6, 7, 8, 9})) << "the keys are a step of their own";

    Input().FactoryRemoteKeys();
    EXPECT_EQ(Keys(w), std::vector<int>(kAssignableKeys, 0));
}

}  // namespace
}  // namespace kaq::input::test
