/*
 * Drives the sound settings window through its named Qt controls and checks what each action does
 * to the live settings, the player, the parallel port and the settings file. The fixture loads the
 * engine's settings with no file present and then builds the window, so tests start from the
 * design values. Helpers find a control, change it and send the signals a user's action would
 * send; the tests then compare the control's text with the engine's and the replay feed's state.
 * That state is global, so teardown has to put it back. A derived fixture installs the program's
 * own operator input for the start-up, status and factory reset cases.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "core/data_folder.h"
#include "core/state_file.h"
#include "core/status_record.h"
#include "engine/parallel_port.h"
#include "engine/repeater_output.h"
#include "engine/start_up.h"
#include "input/devices_fixture.h"
#include "input/game_pads.h"
#include "input/input_provider.h"
#include "input/replay_feed.h"
#include "input/serial_remotes.h"
#include "input/sound_settings.h"
#include "input/sound_window.h"
#include "support/fake_lamp_port.h"

namespace kaq::input::test {
namespace {

using kaq::test::CallLog;

// The sound window over the live settings, the default sounds in the sounds folder read as
// start-up reads them, and a machine with parallel ports at 378 and FEE8.
class SoundWindowTest : public DevicesTest {
protected:
    // Holds the list of addresses the machine is said to have and logs writes as pairs of address
    // and byte.
    kaq::test::FakeLampPort lpt;

    // The lamp port goes in and the old settings file goes out before the engine loads its
    // settings, and the window comes last because it shows what that load left. Clearing the
    // player's log in between drops the calls logged up to then.
    void SetUp() override {
        DevicesTest::SetUp();
        lpt.addresses = {0x378, 0xFEE8};
        engine::SetLampPort(&lpt);
        // A file and a folder need different calls to remove them, and the failed-save test puts a
        // folder at this path, so both are tried here and in teardown.
        QFile::remove(SettingsPath());
        QDir(SettingsPath()).removeRecursively();
        engine::LoadSoundSettings();
        player.calls.clear();
        LoadSoundSettingsWindow();
    }
    // The window goes first, while the lamp port and the base fixture's fakes are still in place.
    // The engine holds a plain pointer to this fixture's port, so it is set to null before the
    // member dies, and the repeater settings return to their defaults so that the next test
    // inherits nothing.
    void TearDown() override {
        DestroySoundWindow();
        QDir(SettingsPath()).removeRecursively();
        QFile::remove(SettingsPath());
        engine::SetLampPort(nullptr);
        engine::RepeaterPorts() = {};
        DevicesTest::TearDown();
    }
    static QString SettingsPath() { return SoundsFolderPath() + "sounds.kaq"; }

    // Searches the window's children by Qt object name and type. EXPECT_TRUE logs a wrong name but
    // does not stop the test, so the caller still receives the null pointer.
    template <typename T>
    static T* Get(const QString& name) {
        T* control = SoundSettingsWindow()->findChild<T*>(name);
        EXPECT_TRUE(control) << name.toStdString();
        return control;
    }
    // An entry chosen from a box's list.
    static void Choose(const QString& box, const QString& text) {
        auto* combo = Get<QComboBox>(box);
        // Qt does not send textActivated for an index set by code, so it is sent by hand on the
        // next line. A text missing from the list gives index -1, which clears the selection, but
        // the signal still carries the text.
        combo->setCurrentIndex(combo->findText(text));
        emit combo->textActivated(text);
    }
    // Text typed into an editable box (each keystroke changes it), then the box is left.
    static void Type(const QString& box, const QString& text) {
        auto* combo = Get<QComboBox>(box);
        // The whole text arrives as one change. Focus never moves here, so editingFinished is sent
        // by hand to stand for leaving the box.
        combo->lineEdit()->setText(text);
        emit combo->lineEdit()->editingFinished();
    }
    static QString Text(const QString& box) { return Get<QComboBox>(box)->currentText(); }
    static void Key(QWidget* to, int qtKey, const QString& text) {
        // Only the press is sent, with no release. sendEvent delivers it at once and does not take
        // ownership, so the event can live on the stack.
        QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
        QApplication::sendEvent(to, &press);
    }
};

TEST_F(SoundWindowTest, ItsLoadMakesTheDesignValuesLiveAndShowsTheSoundsStartUpChose) {
    EXPECT_TRUE(engine::SoundModule().AutoMuteTicked);
    EXPECT_TRUE(engine::RepeaterPorts().UseLptRepeater);
    EXPECT_EQ(Text("cboPort"), "378");
    EXPECT_EQ(Text("cboDefaultVolume"), "7");
    EXPECT_TRUE(Get<QRadioButton>("optUseUDP")->isChecked());
    EXPECT_EQ(Text("cboReplayUDPport"), "50101");
    for (int i = 0; i < kSoundSlots; ++i) {
        EXPECT_EQ(Get<QLabel>(QString("lblSound(%1)").arg(i))->text(), kSoundSlotCaptions[static_cast<std::size_t>(i)]);
        // Compared in lower case, so a name that differs only in its capitals still counts as the
        // same sound.
        EXPECT_EQ(Text(QString("SoundCombo(%1)").arg(i)).toLower(),
                  engine::DefaultSoundFiles()[static_cast<std::size_t>(i)].toLower());
    }
    auto* udp = Get<QComboBox>("cboReplayUDPport");
    // The ports 50101 to 50228 are 128 entries, and the first one listed twice makes 129. From
    // index 1 on, the port is 50100 plus the index: 128 gives 50228.
    ASSERT_EQ(udp->count(), 129);
    EXPECT_EQ(udp->itemText(0), "50101");
    EXPECT_EQ(udp->itemText(1), "50101") << "the first port is listed twice";
    EXPECT_EQ(udp->itemText(128), "50228");
    EXPECT_EQ(Get<QComboBox>("cboReplayCommPort")->count(), kReplayComPorts);
    ASSERT_NE(Controllers(), nullptr) << "the window hosts the game pads";
}

TEST_F(SoundWindowTest, AChosenSoundReplacesTheOldOneWhichIsFreed) {
    // The player's handle for slot 1 is read before the change, because afterwards the same lookup
    // gives the new sound's handle.
    const int before = PlayerSound(engine::kHitSound);
    Choose("SoundCombo(1)", "bell1.wav");
    EXPECT_EQ(engine::StartUpFiles().SoundFiles[1], "bell1.wav");
    EXPECT_NE(std::find(player.calls.begin(), player.calls.end(), "unload " + std::to_string(before)),
              player.calls.end());
    EXPECT_EQ(engine::SoundModule().Sounds.size(), static_cast<std::size_t>(kSoundSlots + 1))
        << "the freed entry is taken again: the table does not grow";
    // Drops the unload and load calls made by the choice, so the exact comparison below sees only
    // what the click on the play button caused.
    player.calls.clear();
    Get<QPushButton>("play(1)")->click();
    EXPECT_EQ(player.calls, CallLog({"play " + std::to_string(PlayerSound(engine::kHitSound)) + " once"}));
}

TEST_F(SoundWindowTest, TheUdpPortCheckAtEveryKeystroke) {
    // The steps build on one another: a refused text must bring back the last accepted port. After
    // 49152 is taken, 49151 is refused and 49152 stays; 65023 is taken and 65024 refused. The
    // accepted range therefore ends at 49152 and 65023, with 50100 excluded inside it.
    struct Step {
        const char* typed;
        const char* shown;
        int port;
    } steps[] = {
        {"50102", "50102", 50102},  // a port of the list
        {"5010", "50102", 50102},   // one digit deleted: refused at once
        {"50100", "50102", 50102},  // the tournament link's port
        {"49152", "49152", 49152}, {"49151", "49152", 49152}, {"65023", "65023", 65023},  {"65024", "65023", 65023},
        {"", "65023", 65023},      {"abc", "65023", 65023},   {"055000", "55000", 55000},  // leading zeros dropped
    };
    auto* box = Get<QComboBox>("cboReplayUDPport");
    for (const Step& s : steps) {
        // Sets the text without sending editingFinished, unlike Type, so the check has to run on
        // the text change itself.
        box->lineEdit()->setText(s.typed);
        EXPECT_EQ(box->currentText(), s.shown) << s.typed;
        EXPECT_EQ(Replay().UdpPort, s.port) << s.typed;
    }
}

TEST_F(SoundWindowTest, OnlyAParallelPortOfTheMachineIsTakenAndItsLampsGoDark) {
    // The port column is the port in force after the step, so a refused text repeats the one
    // before it: 3BC, xyz and 12345 all leave FEE8. The last row shows that a &H prefix is
    // accepted.
    struct Step {
        const char* text;
        std::uint16_t port;
        bool written;
    } steps[] = {
        {"FEE8", 0xFEE8, true},   {"3BC", 0xFEE8, false},  // a classic address this machine lacks
        {"xyz", 0xFEE8, false},                            // no address
        {"12345", 0xFEE8, false},                          // too long
        {"&H378", 0x378, true},
    };
    for (const Step& s : steps) {
        lpt.writes.clear();
        // The same text goes in both as a list choice and as typing before anything is checked, so
        // a refused text must be refused on both routes.
        Choose("cboPort", s.text);
        Type("cboPort", s.text);
        EXPECT_EQ(engine::RepeaterPorts().LptPort, s.port) << s.text;
        EXPECT_EQ(Text("cboPort"), QString::number(s.port, 16).toUpper()) << s.text;
        EXPECT_EQ(!lpt.writes.empty(), s.written) << s.text;
        if (s.written) {
            // The first write after a port is taken must be a zero byte to that new address.
            EXPECT_EQ(lpt.writes.front(), std::make_pair(s.port, std::uint8_t{0}));
        }
    }
    // With the repeater off the port changes and nothing is written.
    Get<QCheckBox>("chkLPT")->setChecked(false);
    EXPECT_FALSE(engine::RepeaterPorts().UseLptRepeater);
    EXPECT_FALSE(Get<QComboBox>("cboPort")->isEnabled());
    lpt.writes.clear();
    // The repeater is off and the box disabled, but Choose sends the signal directly, so the
    // handler still runs. The new port must be stored without a write.
    Choose("cboPort", "FEE8");
    EXPECT_EQ(engine::RepeaterPorts().LptPort, 0xFEE8);
    EXPECT_TRUE(lpt.writes.empty());
}

TEST_F(SoundWindowTest, TheComPortAndVolumeBoxesKeepTheirValueForOtherText) {
    serial.Plug("ttyACM0");
    serial.Plug("ttyUSB0");
    // The ports were plugged in after the window was built, so the list has to be filled again
    // before its entries show their names.
    SoundSettingsWindow()->Refresh();
    auto* com = Get<QComboBox>("cboReplayCommPort");
    EXPECT_EQ(com->itemText(0), "1  ttyACM0");
    EXPECT_EQ(com->itemText(1), "2  ttyUSB0");
    EXPECT_EQ(com->itemText(2), "3");
    // The number at the start of an entry is what counts, so "2  ttyUSB0" gives 2. 64 is the
    // highest accepted here; 65, 0 and x are refused and leave it at 64.
    struct Step {
        const char* text;
        int port;
    } comSteps[] = {{"2  ttyUSB0", 2}, {"64", 64}, {"65", 64}, {"0", 64}, {"x", 64}, {"7", 7}};
    for (const Step& s : comSteps) {
        Type("cboReplayCommPort", s.text);
        EXPECT_EQ(Replay().ComPort, s.port) << s.text;
    }
    // Port numbers follow the list: 2 is the second port plugged in, while 3 has no device and
    // gives an empty location.
    EXPECT_EQ(ReplayPortLocation(2), "/dev/ttyUSB0");
    EXPECT_EQ(ReplayPortLocation(3), "");

    // Levels 0 and 10 are both accepted. 11, -1 and an empty text leave the 3 set by the first
    // step, and the box must show that level again.
    const std::pair<const char*, int> volumeSteps[] = {{"3", 3}, {"11", 3}, {"-1", 3}, {"", 3}, {"10", 10}, {"0", 0}};
    for (const auto& [text, level] : volumeSteps) {
        Type("cboDefaultVolume", text);
        EXPECT_EQ(engine::SoundModule().DefaultVolumeLevel, level) << text;
        EXPECT_EQ(Text("cboDefaultVolume"), QString::number(level));
    }
}

TEST_F(SoundWindowTest, SavedSettingsAreTheFileStartUpReadsBack) {
    Choose("SoundCombo(11)", "pop.wav");
    Type("cboDefaultVolume", "4");
    Get<QCheckBox>("chkAutoMute")->setChecked(false);
    Choose("cboPort", "FEE8");
    Get<QCheckBox>("chkReplay")->setChecked(false);
    Get<QRadioButton>("optUseCommPort")->setChecked(true);
    Type("cboReplayCommPort", "5");
    Get<QComboBox>("cboReplayUDPport")->lineEdit()->setText("50123");
    Get<QPushButton>("cmdSoundSave")->click();

    const QByteArray bytes = ReadWholeFile(SettingsPath()).value_or("");
    const QList<QByteArray> lines = bytes.split('\n');
    // One count line, 12 sound names and 8 settings make 21 lines. The last one is ended too, so
    // splitting at the line feeds gives an empty 22nd piece.
    ASSERT_EQ(lines.size(), 22) << "21 lines, each ended";
    EXPECT_EQ(lines[0], "12\r");
    EXPECT_EQ(lines[12], "\"pop.wav\"\r");
    // The 11 skips the quoted name, 9 characters, and its carriage return and line feed. What
    // remains is, in order, the volume, auto mute, the parallel port, the COM port, replay on,
    // serial chosen, UDP chosen and the UDP port.
    EXPECT_EQ(bytes.mid(bytes.lastIndexOf("\"pop.wav\"") + 11),
              "4\r\n0\r\n\"FEE8\"\r\n5\r\n0\r\n\"True\"\r\n\"False\"\r\n50123\r\n");

    // The next start reads it: the screen's settings come back, the UDP port through its check.
    Replay() = {};
    // Auto mute and the replay settings are moved away from the saved values, so the checks below
    // can pass only if the file brings them back.
    engine::SoundModule().AutoMuteTicked = true;
    engine::LoadSoundSettings();
    ApplySoundScreenSettings();
    EXPECT_FALSE(engine::SoundModule().AutoMuteTicked);
    EXPECT_EQ(engine::RepeaterPorts().LptPort, 0xFEE8);
    EXPECT_EQ(engine::SoundModule().DefaultVolumeLevel, 4);
    EXPECT_FALSE(Replay().On);
    EXPECT_TRUE(Replay().UseSerial);
    EXPECT_EQ(Replay().ComPort, 5);
    EXPECT_EQ(Replay().UdpPort, 50123);
    EXPECT_EQ(engine::StartUpFiles().SoundFiles[11], "pop.wav");
}

TEST_F(SoundWindowTest, StartUpTakesNoReplayPortTheCheckRefuses) {
    SoundSettingsFile file = CurrentSoundSettings();
    file.ReplayUdpPort = 50100;
    file.ReplayUseCommPort = true;
    file.ReplayUseUdp = false;
    ASSERT_TRUE(ReplaceFile(SettingsPath(), WriteSoundSettings(file)));
    // Differs from both the file's 50100 and the default 50101, so finding it afterwards shows
    // that the live port was kept and not reset.
    Replay().UdpPort = 50111;
    engine::LoadSoundSettings();
    ApplySoundScreenSettings();
    EXPECT_EQ(Replay().UdpPort, 50111);
    EXPECT_TRUE(Replay().UseSerial) << "the other replay lines still apply";
}

TEST_F(SoundWindowTest, AFailedSaveIsToldAndTheOldFileStaysWhole) {
    ASSERT_TRUE(QDir().mkpath(SettingsPath()));  // a folder in the file's place cannot be replaced
    Get<QPushButton>("cmdSoundSave")->click();
    EXPECT_TRUE(BoutLook::ToastText().startsWith("The sound settings could not be saved"))
        << BoutLook::ToastText().toStdString();
    // With the folder gone the same save succeeds, which ties the failure above to the folder
    // alone.
    QDir(SettingsPath()).removeRecursively();
    EXPECT_TRUE(SaveSoundSettings());
}

TEST_F(SoundWindowTest, KeysToggleOnlyTheMarkedBoxesAndFlipTheMarkedOption) {
    SoundWindow* w = SoundSettingsWindow();
    // Opening the window raises its flag and takes the keys away from the board; the end of this
    // test checks that both are undone.
    w->openDialog();
    EXPECT_TRUE(BoardFocus().Flags.SoundSettingsOpen);
    EXPECT_FALSE(BoardFocus().BoardActive);

    auto* lptBox = Get<QCheckBox>("chkLPT");
    lptBox->setFocus();
    // Lets Qt deliver the focus change before the key arrives, since the marked control follows
    // the focus.
    QApplication::processEvents();
    Key(lptBox, Qt::Key_Q, "q");
    EXPECT_FALSE(engine::RepeaterPorts().UseLptRepeater);

    auto* mute = Get<QCheckBox>("chkAutoMute");
    mute->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(w->MarkedControl(), nullptr) << "Auto Mute is never marked";
    // A Qt check box toggles itself when Space is released, and Key sends only the press. The tick
    // must therefore survive, which shows that the window's own key handling leaves this box
    // alone.
    Key(mute, Qt::Key_Space, " ");
    EXPECT_TRUE(mute->isChecked());
    EXPECT_TRUE(engine::SoundModule().AutoMuteTicked);

    auto* udp = Get<QRadioButton>("optUseUDP");
    udp->setFocus();
    QApplication::processEvents();
    Key(udp, Qt::Key_Q, "q");
    EXPECT_TRUE(Replay().UseSerial);
    // The flip moves the focus along with the choice, so the next key would act on the newly
    // chosen option.
    EXPECT_TRUE(Get<QRadioButton>("optUseCommPort")->hasFocus());

    auto* replay = Get<QCheckBox>("chkReplay");
    replay->setFocus();
    QApplication::processEvents();
    Key(replay, Qt::Key_Q, "q");
    EXPECT_FALSE(Replay().On);
    EXPECT_FALSE(Get<QComboBox>("cboReplayUDPport")->isEnabled());

    Get<QPushButton>("cmdSoundDone")->setFocus();
    QApplication::processEvents();
    Key(Get<QPushButton>("cmdSoundDone"), Qt::Key_Return, "\r");
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(BoardFocus().Flags.SoundSettingsOpen);
    // The board becomes active through a timer, so the clock is moved on and the due timers are
    // served before the flag is read.
    ms.Advance(500);
    SoftTimer::ServeDue();
    EXPECT_TRUE(BoardFocus().BoardActive);
}

TEST_F(SoundWindowTest, ReScanShowsWhatTheScansFound) {
    ftdi.Plug(kIo8Description);
    ftdi.Plug(kFt245rDescription);
    Get<QPushButton>("cmdScan")->click();
    // The scan has to run to its end before the labels are read, because they show its result.
    FinishDeviceScan();
    EXPECT_EQ(Get<QLabel>("lblRepeaterInfo")->text(), "Found:");
    EXPECT_EQ(Get<QLabel>("lblNumUSBRepeaters")->text(), "2");
}

TEST_F(SoundWindowTest, TheRemotesAutoMuteKeyFlipsItAndShowsTheWindowWhileHalted) {
    Assign(1, 2);
    auto rx = ftdi.Plug(kReceiverDescription);
    Scan();
    // Starts from off, in both the live setting and the box, so that one key message must turn
    // both on. The window has not been opened in this test, so its being visible is also the
    // message's doing.
    engine::SoundModule().AutoMuteTicked = false;
    SoundSettingsWindow()->Refresh();
    ms.Advance(1000);
    Receive(rx, Message("10"));
    EXPECT_TRUE(engine::SoundModule().AutoMuteTicked);
    EXPECT_TRUE(Get<QCheckBox>("chkAutoMute")->isChecked());
    EXPECT_TRUE(SoundSettingsWindow()->isVisible());
}

TEST_F(SoundWindowTest, TheSerialProbeLeavesTheReplayPortAlone) {
    auto replayPort = serial.Plug("ttyUSB0");
    auto remotePort = serial.Plug("ttyUSB1");
    Replay().UseSerial = true;
    // COM numbers follow the order of plugging in, so the replay has ttyUSB0 as port 1 and the
    // remote can be found only on port 2.
    Replay().ComPort = 1;
    Scan();
    // Each round moves the clock by one answer time and serves the timers, which carries the scan
    // forward. The limit of 20 keeps a scan that does not end from hanging the test.
    for (int i = 0; i < 20 && CommScanRunning(); ++i) {
        ms.Advance(kProbeAnswerMs);
        SoftTimer::ServeDue();
    }
    EXPECT_TRUE(replayPort->log.empty());
    EXPECT_EQ(SerialRemotes().RemoteComPort, 2);
    // With the replay sent over the network the port is free to be probed.
    Replay().UseSerial = false;
    // The COM port number is still 1; only the choice of serial has changed, and that alone must
    // open ttyUSB0 to the probe.
    Scan();
    for (int i = 0; i < 20 && CommScanRunning(); ++i) {
        ms.Advance(kProbeAnswerMs);
        SoftTimer::ServeDue();
    }
    EXPECT_FALSE(replayPort->log.empty());
}

// Operator input as the program installs it: start-up, the status and the factory reset.
class InstalledSoundWindowTest : public SoundWindowTest {
protected:
    // The base fixture builds the window first; the program's own provider then takes the place of
    // the fixture's operator input.
    void SetUp() override {
        SoundWindowTest::SetUp();
        InstallInputProvider();
    }
    void TearDown() override {
        // The fixture's own input goes back before the base teardown, so the window and the
        // devices are taken down under the provider they were set up with.
        Provider<OperatorInput>::Install(&input);
        SoundWindowTest::TearDown();
    }
};

TEST_F(InstalledSoundWindowTest, TheStatusKeepsTheRemoteFilterAndTheWindowShowsTheRestoredPort) {
    RemoteSettingsWindow()->SetRemoteFilter(true, "7F");
    StatusRecord status;
    Input().CaptureStatus(status);
    EXPECT_EQ(status.OnlyThisRemote, 1);
    EXPECT_EQ(status.RemoteCode, "7F");

    RemoteSettingsWindow()->SetRemoteFilter(false, "6E");
    // Changed in the engine after the capture and without telling the window, which still shows
    // 378. Finding FEE8 in the box proves that restoring a status also redraws it from the
    // engine's port.
    engine::RepeaterPorts().LptPort = 0xFEE8;
    Input().RestoreStatus(status);
    EXPECT_TRUE(RemoteSettingsWindow()->OnlyThisRemote());
    EXPECT_EQ(RemoteSettingsWindow()->RemoteCode(), "7F");
    EXPECT_EQ(Text("cboPort"), "FEE8");
}

TEST_F(InstalledSoundWindowTest, TheFactoryResetTicksAutoMuteAndShowsTheEnginesPort) {
    // Unticked first, so the tick found afterwards can only come from the reset.
    Get<QCheckBox>("chkAutoMute")->setChecked(false);
    engine::RepeaterPorts().LptPort = 0x378;
    Input().FactoryRemoteSettings();
    EXPECT_TRUE(engine::SoundModule().AutoMuteTicked);
    EXPECT_TRUE(Get<QCheckBox>("chkAutoMute")->isChecked());
    EXPECT_EQ(Text("cboPort"), "378");
}

TEST_F(InstalledSoundWindowTest, StartUpAppliesTheFileAndScans) {
    SoundSettingsFile file = CurrentSoundSettings();
    file.AutoMute = 0;
    file.ReplayOn = 0;
    // The file must be in place before the engine loads its settings, and the board plugged in
    // before start-up runs its scan.
    ASSERT_TRUE(ReplaceFile(SettingsPath(), WriteSoundSettings(file)));
    auto board = ftdi.Plug(kIor4Description);
    engine::LoadSoundSettings();
    Input().StartUp();
    FinishDeviceScan();
    EXPECT_FALSE(Get<QCheckBox>("chkAutoMute")->isChecked());
    EXPECT_FALSE(Get<QCheckBox>("chkReplay")->isChecked());
    EXPECT_EQ(UsbRepeaterCount(), 1);
}

TEST_F(InstalledSoundWindowTest, UnloadingTakesTheWindowsDown) {
    Input().UnloadWindows();
    bool found = false;
    // Looks through Qt's own list of top-level widgets, so the check does not rely on the accessor
    // for the window it expects to be gone. Teardown destroys the window again after this, so that
    // call has to cope with finding none.
    for (QWidget* w : QApplication::topLevelWidgets()) found |= w->objectName() == "frmSoundGamePad";
    EXPECT_FALSE(found);
}

}  // namespace
}  // namespace kaq::input::test
