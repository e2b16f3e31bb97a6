/*
 * Builds the sound, repeater and replay settings screen and ties its controls to the live
 * settings. A control's handler changes the live state at once; the save button only writes that
 * state to disk, and Done only closes. In the other direction Refresh fills the controls from the
 * live state with their signals blocked, so that showing a value is not taken for input. Editable
 * boxes are rewritten from the accepted setting after each entry, which is how refused text
 * disappears. One window at most is kept, built when first asked for and reused until it is
 * destroyed.
 */
#include "input/sound_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "core/kaq_state.h"
#include "engine/repeater_output.h"
#include "engine/sounds.h"
#include "engine/start_up.h"
#include "input/game_pads.h"
#include "input/remote_devices.h"
#include "input/replay_feed.h"
#include "input/sound_settings.h"
#include "platform/serial_ports.h"

namespace kaq::input {

// The position is the slot number that ChooseSlotSound and PlaySlotSound take, so reordering the
// captions would put them beside the wrong sounds.
const std::array<const char*, kSoundSlots> kSoundSlotCaptions = {
    "Intro Sound",     "Hits",          "Clock On",     "Clock Off",      "Score Left", "Score Right",
    "Score Decrement", "Weapon Select", "Time Expired", "Saber BC Disc.", "Exit Sound", "Message Alert",
};

// Suggestions only, in hexadecimal without a prefix: a choice still has to be an address of this
// machine to get through SetLptPort.
const std::array<const char*, 6> kLptPortChoices = {"378", "278", "3BC", "FEE8", "FEE0", "FED8"};

namespace {

// The QPointer turns null by itself when the window is deleted elsewhere, so a stale pointer is
// not handed out.
QPointer<SoundWindow>& WindowHolder() {
    static QPointer<SoundWindow> window;
    return window;
}

// Upper case without a prefix, the form of the list's entries: 0x3bc is shown as "3BC".
QString HexText(std::uint16_t port) {
    return QString::number(port, 16).toUpper();
}

QComboBox* EditableCombo(QWidget* parent, const QString& name, const QStringList& items) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    // What the operator types is checked, not added to the list.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(items);
    return box;
}

// Both ends are included, so 0 to 10 gives eleven entries; the list is empty when `from` is above
// `to`.
QStringList Numbers(int from, int to) {
    QStringList list;
    for (int n = from; n <= to; ++n) list << QString::number(n);
    return list;
}

// COM n as the list offers it: the number, and the device the machine has at that place.
QStringList ComPortItems() {
    // The list has all 64 numbers whatever the machine has, so COM n sits at index n - 1. With two
    // ports present, entries 1 and 2 carry a device name and 3 to 64 are bare numbers.
    const auto ports = SerialPortsInUse().List();
    QStringList items;
    for (int n = 1; n <= kReplayComPorts; ++n) {
        const bool present = n <= static_cast<int>(ports.size());
        items << (present ? QStringLiteral("%1  %2").arg(n).arg(ports[static_cast<std::size_t>(n - 1)].Name)
                          : QString::number(n));
    }
    return items;
}

}  // namespace

// The order matters: Connect and setDefaultButton use the widgets that Build creates, and Refresh
// needs them to fill in the values.
SoundWindow::SoundWindow(QWidget* parent) : KaqDialog("frmSoundGamePad", parent) {
    setWindowTitle("Sound Configuration");
    Build();
    Connect();
    setOpenFlag(&BoardFocus().Flags.SoundSettingsOpen);
    setDefaultButton(cmdSoundDone_);
    Refresh();
}

// Creates and places the controls without their current values, which Refresh supplies. The object
// names are more than labels: ToggleAutoMuteAndShowSoundSettings finds its check box by name.
void SoundWindow::Build() {
    // Returns the widget with its own type, so creating, naming and storing it fit in one
    // expression.
    auto named = [](auto* widget, const QString& name) {
        widget->setObjectName(name);
        return widget;
    };
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(NamedLabel("lblTitle", "Sound and Repeater Configuration Editor", this));

    auto* columns = new QHBoxLayout;
    auto* slotGrid = new QGridLayout;
    for (int i = 0; i < kSoundSlots; ++i) {
        const std::size_t at = static_cast<std::size_t>(i);
        lblSound_[at] = NamedLabel(QString("lblSound(%1)").arg(i), kSoundSlotCaptions[at], this);
        soundCombo_[at] = named(new QComboBox(this), QString("SoundCombo(%1)").arg(i));
        soundCombo_[at]->setMinimumContentsLength(14);
        play_[at] = named(new QPushButton("Play", this), QString("play(%1)").arg(i));
        // Heard with a click; no key acts on them through the mark.
        setUnmarked(play_[at]);
        slotGrid->addWidget(lblSound_[at], i, 0);
        slotGrid->addWidget(soundCombo_[at], i, 1);
        slotGrid->addWidget(play_[at], i, 2);
    }
    columns->addLayout(slotGrid);

    auto* side = new QVBoxLayout;
    auto* volume = new QHBoxLayout;
    volume->addWidget(NamedLabel("lblDefaultVolume", "Default Volume", this));
    cboDefaultVolume_ = EditableCombo(this, "cboDefaultVolume", Numbers(0, kMaxVolumeLevel));
    volume->addWidget(cboDefaultVolume_);
    side->addLayout(volume);
    chkAutoMute_ = named(new QCheckBox("Auto Mute", this), "chkAutoMute");
    setUnmarked(chkAutoMute_);
    side->addWidget(chkAutoMute_);

    auto* lpt = named(new QGroupBox(this), "fraLPT");
    auto* lptLayout = new QVBoxLayout(lpt);
    chkLPT_ = named(new QCheckBox("Use LPT Repeater Port (Hex)", lpt), "chkLPT");
    QStringList lptChoices;
    for (const char* choice : kLptPortChoices) lptChoices << choice;
    cboPort_ = EditableCombo(lpt, "cboPort", lptChoices);
    lptLayout->addWidget(chkLPT_);
    lptLayout->addWidget(cboPort_);
    side->addWidget(lpt);

    auto* usb = named(new QGroupBox(this), "fraUSB");
    auto* usbLayout = new QGridLayout(usb);
    usbLayout->addWidget(NamedLabel("Label1", "USB Repeaters", usb), 0, 0, 1, 2);
    lblRepeaterInfo_ = NamedLabel("lblRepeaterInfo", "Found:", usb);
    lblNumUSBRepeaters_ = NamedLabel("lblNumUSBRepeaters", "--", usb);
    cmdScan_ = named(new QPushButton("Re-scan", usb), "cmdScan");
    usbLayout->addWidget(lblRepeaterInfo_, 1, 0);
    usbLayout->addWidget(lblNumUSBRepeaters_, 1, 1);
    usbLayout->addWidget(cmdScan_, 1, 2);
    side->addWidget(usb);

    // The two options alone in their frame: a key on the marked one flips the pair.
    auto* replay = named(new QGroupBox(this), "fraReplay");
    auto* replayLayout = new QGridLayout(replay);
    chkReplay_ = named(new QCheckBox("Video Replay", replay), "chkReplay");
    optUseCommPort_ = named(new QRadioButton("Comm", replay), "optUseCommPort");
    cboReplayCommPort_ = EditableCombo(replay, "cboReplayCommPort", {});
    optUseUDP_ = named(new QRadioButton("Network", replay), "optUseUDP");
    QStringList udpChoices{QString::number(kFirstReplayUdpPort)};
    // The last port offered is 50101 + 128 - 1 = 50228. The box also takes typed ports beyond the
    // list, as long as they pass the check.
    udpChoices += Numbers(kFirstReplayUdpPort, kFirstReplayUdpPort + kReplayUdpChoices - 1);
    cboReplayUDPport_ = EditableCombo(replay, "cboReplayUDPport", udpChoices);
    replayLayout->addWidget(chkReplay_, 0, 0, 1, 2);
    replayLayout->addWidget(optUseCommPort_, 1, 0);
    replayLayout->addWidget(cboReplayCommPort_, 1, 1);
    replayLayout->addWidget(optUseUDP_, 2, 0);
    replayLayout->addWidget(cboReplayUDPport_, 2, 1);
    side->addWidget(replay);
    side->addStretch();
    columns->addLayout(side);
    layout->addLayout(columns);

    auto* buttons = new QHBoxLayout;
    cmdSoundSave_ = named(new QPushButton("Save All As Default", this), "cmdSoundSave");
    cmdSoundDone_ = named(new QPushButton("Done", this), "cmdSoundDone");
    buttons->addStretch();
    buttons->addWidget(cmdSoundSave_);
    buttons->addWidget(cmdSoundDone_);
    layout->addLayout(buttons);
}

// Connected once, from the constructor. The handlers have `this` as context, so Qt drops the
// connections when the window goes.
void SoundWindow::Connect() {
    for (int i = 0; i < kSoundSlots; ++i) {
        const std::size_t at = static_cast<std::size_t>(i);
        // textActivated comes only from a choice by the user, so refilling the list in Refresh
        // loads no sound.
        connect(soundCombo_[at], &QComboBox::textActivated, this,
                [i](const QString& name) { ChooseSlotSound(i, name); });
        connect(play_[at], &QPushButton::clicked, this, [this, i] {
            engine::PlaySlotSound(i);
            // The focus goes back to Done, so that a later Enter does not play the sound again.
            cmdSoundDone_->setFocus(Qt::OtherFocusReason);
        });
    }
    // An editable box takes a choice from its list, or what was typed once Enter is pressed or
    // the box is left.
    auto onCommit = [this](QComboBox* box, void (SoundWindow::*take)(const QString&)) {
        connect(box, &QComboBox::textActivated, this, take);
        // Both signals may bring the same entry, once when it is picked and again when the box is
        // left. A handler therefore has to accept the text that it put in the box itself, such as
        // "3  ttyUSB2" for COM 3.
        connect(box->lineEdit(), &QLineEdit::editingFinished, this,
                [this, box, take] { (this->*take)(box->currentText()); });
    };
    onCommit(cboDefaultVolume_, &SoundWindow::VolumeChosen);
    onCommit(cboPort_, &SoundWindow::LptPortChosen);
    onCommit(cboReplayCommPort_, &SoundWindow::ReplayComPortChosen);
    // The UDP port is checked at every change of the text, and again when the box is left.
    connect(cboReplayUDPport_, &QComboBox::editTextChanged, this, &SoundWindow::ReplayUdpPortTyped);
    connect(cboReplayUDPport_->lineEdit(), &QLineEdit::editingFinished, this,
            [this] { ReplayUdpPortTyped(cboReplayUDPport_->currentText()); });

    connect(chkAutoMute_, &QCheckBox::toggled, this, [](bool on) { engine::SoundModule().AutoMuteTicked = on; });
    // The address box is usable only while the repeater is on; the address itself is kept when it
    // is switched off.
    connect(chkLPT_, &QCheckBox::toggled, this, [this](bool on) {
        SetLptRepeaterOn(on);
        cboPort_->setEnabled(on);
    });
    connect(cmdScan_, &QPushButton::clicked, this, [this] {
        ScanDevices();
        cmdSoundDone_->setFocus(Qt::OtherFocusReason);
    });
    connect(chkReplay_, &QCheckBox::toggled, this, [this](bool on) {
        Replay().On = on;
        EnableReplayControls();
    });
    // One connection serves both options: they exclude each other within their frame, so choosing
    // Network unchecks this one and the handler gets false.
    connect(optUseCommPort_, &QRadioButton::toggled, this, [](bool on) { Replay().UseSerial = on; });
    connect(cmdSoundSave_, &QPushButton::clicked, this, [this] {
        // The result can be ignored here, since SaveSoundSettings reports a failure itself.
        SaveSoundSettings();
        cmdSoundDone_->setFocus(Qt::OtherFocusReason);
    });
    connect(cmdSoundDone_, &QPushButton::clicked, this, [this] { closeDialog(); });
}

// Runs at construction, at each showing and from LoadSoundSettingsWindow. It reads the live
// settings and changes none of them, so it may be called at any time.
void SoundWindow::Refresh() {
    const engine::StartUpFileState& st = engine::StartUpFiles();
    for (int i = 0; i < kSoundSlots; ++i) {
        QComboBox* box = soundCombo_[static_cast<std::size_t>(i)];
        const QSignalBlocker quiet(box);
        box->clear();
        box->addItems(st.WavFiles);
        const QString& file = st.SoundFiles[static_cast<std::size_t>(i)];
        // The first name equal but for case is selected. Without a match the index stays -1 and
        // the box is blank, while the slot keeps its file name in SoundFiles.
        int found = -1;
        for (int k = 0; k < box->count() && found < 0; ++k)
            if (box->itemText(k).compare(file, Qt::CaseInsensitive) == 0) found = k;
        box->setCurrentIndex(found);
    }
    // These blockers last to the end of the function. The handlers they hold back also set which
    // controls are enabled, so that has to be done by hand below, for cboPort_ and through
    // EnableReplayControls.
    const QSignalBlocker v(cboDefaultVolume_), m(chkAutoMute_), l(chkLPT_), p(cboPort_), r(chkReplay_),
        c(optUseCommPort_), u(optUseUDP_), cp(cboReplayCommPort_), up(cboReplayUDPport_);
    cboDefaultVolume_->setEditText(QString::number(engine::SoundModule().DefaultVolumeLevel));
    chkAutoMute_->setChecked(engine::SoundModule().AutoMuteTicked);
    const engine::RepeaterPortSettings& ports = engine::RepeaterPorts();
    chkLPT_->setChecked(ports.UseLptRepeater);
    cboPort_->setEnabled(ports.UseLptRepeater);
    cboPort_->setEditText(HexText(ports.LptPort));
    ShowRepeaters(Captions().RepeaterInfo, Captions().RepeaterFound);

    const ReplaySettings& replay = Replay();
    chkReplay_->setChecked(replay.On);
    optUseCommPort_->setChecked(replay.UseSerial);
    optUseUDP_->setChecked(!replay.UseSerial);
    // Refilled each time because the machine's ports may have changed since the last showing.
    cboReplayCommPort_->clear();
    cboReplayCommPort_->addItems(ComPortItems());
    cboReplayCommPort_->setCurrentIndex(replay.ComPort - 1);
    cboReplayCommPort_->setEditText(cboReplayCommPort_->itemText(replay.ComPort - 1));
    cboReplayUDPport_->setEditText(QString::number(replay.UdpPort));
    EnableReplayControls();
}

// Only shows the texts; they are kept in Captions(), from which Refresh brings them back.
void SoundWindow::ShowRepeaters(const QString& info, const QString& found) {
    lblRepeaterInfo_->setText(info);
    lblNumUSBRepeaters_->setText(found);
}

// Follows the check box, not Replay().On, so the box must be set first, as Refresh does. Disabled
// controls keep their choices, and chkReplay_ stays enabled so that replay can be switched on
// again.
void SoundWindow::EnableReplayControls() {
    const bool on = chkReplay_->isChecked();
    for (QWidget* w :
         std::initializer_list<QWidget*>{optUseCommPort_, cboReplayCommPort_, optUseUDP_, cboReplayUDPport_})
        w->setEnabled(on);
}

void SoundWindow::LptPortChosen(const QString& text) {
    // Only a parallel port of this machine is written to; any other text keeps the port.
    SetLptPort(text);
    const QSignalBlocker quiet(cboPort_);
    // Written back whether or not the text was accepted: a refused address gives way to the one in
    // use, an accepted one takes the standard form.
    cboPort_->setEditText(HexText(engine::RepeaterPorts().LptPort));
}

void SoundWindow::VolumeChosen(const QString& text) {
    // Levels 0 to 10 pass; "11" or "loud" leaves the level as it was, and the box shows that level
    // again. Only the default changes here, not the sounds already loaded.
    if (const auto level = VolumeLevelOf(text)) engine::SoundModule().DefaultVolumeLevel = *level;
    const QSignalBlocker quiet(cboDefaultVolume_);
    cboDefaultVolume_->setEditText(QString::number(engine::SoundModule().DefaultVolumeLevel));
}

void SoundWindow::ReplayComPortChosen(const QString& text) {
    if (const auto port = ComPortOf(text)) {
        // The number is stored even while replay is off or goes over the network; the port is
        // opened only when the feed would use it.
        Replay().ComPort = *port;
        // The feed goes out on the port chosen from now on.
        if (Replay().On && Replay().UseSerial) OpenReplayPort();
    }
    const QSignalBlocker quiet(cboReplayCommPort_);
    // Shows the whole list entry, so a typed "3" gains the device name that the list had for COM 3
    // at the last Refresh.
    cboReplayCommPort_->setEditText(cboReplayCommPort_->itemText(Replay().ComPort - 1));
}

// Called for each change of the text, so an unfinished number is judged too: with 50101 in use,
// deleting the last digit gives 5010, which is below the range, and the box returns to 50101 at
// once.
void SoundWindow::ReplayUdpPortTyped(const QString& text) {
    // A port outside the range, or the tournament link's, puts the last accepted one back.
    if (const auto port = AcceptedReplayUdpPort(text)) Replay().UdpPort = *port;
    const QString shown = QString::number(Replay().UdpPort);
    // Leaves matching text alone, because setting it again would move the cursor to the end while
    // the operator edits.
    if (cboReplayUDPport_->currentText() == shown) return;
    // Without the blocker the new text would raise editTextChanged and call this method again from
    // within itself.
    const QSignalBlocker quiet(cboReplayUDPport_);
    cboReplayUDPport_->setEditText(shown);
}

void SoundWindow::showEvent(QShowEvent* event) {
    // The settings and the ports can change while the window is hidden, so the controls are
    // brought up to date before it appears.
    Refresh();
    KaqDialog::showEvent(event);
}

// Returning false lets the key go on to the focused control; true ends it here. The tests run from
// the keys that must pass to those that act, and a key that matches none of them is swallowed.
bool SoundWindow::keyPreview(QKeyEvent* event) {
    const int key = event->key();
    // Tab moves between the controls; the boxes take typing and their own arrows.
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) return false;
    QWidget* focused = focusWidget();
    if (qobject_cast<QComboBox*>(focused) || qobject_cast<QLineEdit*>(focused)) return false;
    // Elsewhere every key stops here: a typed character toggles the marked box or flips the
    // marked option, Enter presses the focused button.
    if (!event->text().isEmpty() && toggleMarked()) return true;
    // Enter carries text too ("\r"), so it gets this far only when toggleMarked returned false: a
    // marked control is served before the button.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) pressFocusedOrDefault();
    return true;
}

// Puts Auto Mute and the LPT repeater at their starting value, on, before the window reads them.
// It overwrites AutoMuteTicked unconditionally, so a value from sounds.kaq lasts only if it is
// applied afterwards.
void LoadSoundSettingsWindow() {
    engine::SoundModule().AutoMuteTicked = true;
    engine::RepeaterPorts().UseLptRepeater = true;
    SoundWindow* window = SoundSettingsWindow();
    window->Refresh();
    LoadGamePads(window);
}

// Never returns null: a missing window is built here. It has no parent, so it lives until
// DestroySoundWindow or some other delete.
SoundWindow* SoundSettingsWindow() {
    auto& window = WindowHolder();
    if (!window) window = new SoundWindow;
    return window;
}

void DestroySoundWindow() {
    auto& window = WindowHolder();
    // Deleting null does nothing, so this may be called without a window or twice in a row; the
    // next SoundSettingsWindow call builds a new one.
    delete window.data();
    window = nullptr;
}

void ToggleAutoMuteAndShowSoundSettings() {
    SoundWindow* window = SoundSettingsWindow();
    auto* box = window->findChild<QCheckBox*>("chkAutoMute");
    // Signals are live here, so the toggled handler stores the new state in AutoMuteTicked. That
    // must happen before the dialog opens, as showing it runs Refresh, which sets the box from the
    // stored value.
    box->setChecked(!box->isChecked());
    window->openDialog();
}

void ShowRepeaterCaptions() {
    // Looks in the holder instead of calling SoundSettingsWindow, so a caption change does not
    // create a window. One built later picks up the captions in its Refresh.
    if (SoundWindow* window = WindowHolder()) window->ShowRepeaters(Captions().RepeaterInfo, Captions().RepeaterFound);
}

}  // namespace kaq::input
