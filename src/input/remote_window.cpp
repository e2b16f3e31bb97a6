/*
 * Keeps the remotes' settings in a dialog whose controls are the live store: the message code asks
 * the window for the code filter and the assigned items, with no second copy. The network switch
 * is the exception; it lives in NetRemote(), and the check box's handler carries changes there.
 * RemoteSettingsWindow() makes the window and loads its file on first use, and SaveSettings writes
 * the values back. The window also owns the timers for learning a code, for a silent controller
 * and for the device check, so it is needed even when nobody opens it.
 */
#include "input/remote_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "board/remote_endpoint.h"
#include "core/data_folder.h"
#include "core/kaq_state.h"
#include "core/message_box.h"
#include "core/soft_timer.h"
#include "core/state_file.h"
#include "engine/undo_scoresheet.h"
#include "input/net_remote.h"
#include "input/remote_devices.h"
#include "platform/ftdi_devices.h"
#include "platform/untraced.h"
#include "platform/window_place.h"

namespace kaq::input {

// The order is part of the file format: a key's setting is saved as its position here, and
// AssignedAction switches on the same number. An item put in the middle would change the meaning
// of saved settings.
const std::array<const char*, kAssignableItems> kAssignableKeyItems = {
    "- None -",
    "Auto Score Epee",
    "Auto Mute",
    "3 Minute Pause",
    "Configure Settings",
    "Show Scoresheet",
    "Help Screens",
    "Reset Time Only",
    "Volume Up",
    "Volume Down",
    "Quit KAQ",
    "Exit and Shut-down Windows!",
    "Switch to Standard KAQ",
    "Toggle TVL and FT files",
    "SkipBout",
    "Set Priority Manually",
    "Non-Combativity",
    "Set Period Manually",
    "Set Time Remaining",
    "Diagnostic View",
    "Toggle Wifi Remote",
    "Call Tech",
    "Call Med",
    "Reset P-Clock",
    "Revert P-Clock to Prev",
    "Adust Clocks",
    "Show DE KeyPad",
};

namespace {

constexpr std::int64_t kNetRemoteMs = 10000;
constexpr std::int64_t kDeviceCheckMs = 10000;
constexpr std::int64_t kLearningMs = 5000;
constexpr int kLines = 12;

QString Unquoted(QString text) {
    text = text.trimmed();
    // The length test leaves a lone quote mark alone, which is both the start and the end of its
    // text.
    if (text.size() >= 2 && text.startsWith('"') && text.endsWith('"')) return text.mid(1, text.size() - 2);
    return text;
}

QString SettingsPath() {
    return DataFolderPath() + kRemoteSettingsFile;
}

QPointer<RemoteWindow>& WindowHolder() {
    static QPointer<RemoteWindow> window;
    return window;
}

}  // namespace

NetRemoteState& NetRemote() {
    static NetRemoteState state;
    return state;
}

RemoteSettingsFile ParseRemoteSettings(const QByteArray& bytes) {
    RemoteSettingsFile file;
    QList<QByteArray> lines = bytes.split('\n');
    // Line numbers count from 1. Nothing is returned for a line past the end, which tells a
    // missing line from an empty one.
    auto line = [&lines](int number) -> std::optional<QString> {
        if (number > lines.size()) return std::nullopt;
        QByteArray raw = lines[number - 1];
        if (raw.endsWith('\r')) raw.chop(1);
        // A final line end leaves an empty piece behind it: that is no line.
        if (number == lines.size() && raw.isEmpty()) return std::nullopt;
        return QString::fromLatin1(raw);
    };
    bool ok = false;
    if (auto first = line(1)) {
        const int value = first->trimmed().toInt(&ok);
        if (ok && (value == 0 || value == 1)) file.OnlyThisRemote = value;
    }
    if (auto second = line(2)) file.RemoteCode = Unquoted(*second);
    for (int i = 0; i < kAssignableKeys; ++i) {
        // A missing or bad line leaves that key without an action.
        if (auto text = line(3 + i)) {
            const int value = text->trimmed().toInt(&ok);
            // -1 is what a combo box reports with nothing chosen, so SaveSettings can have written
            // it.
            if (ok && value >= -1 && value < kAssignableItems) file.Keys[i] = value;
        }
    }
    if (auto last = line(kLines)) {
        const QString flag = last->trimmed().toUpper();
        if (flag == "#TRUE#") file.NetRemoteOn = true;
        if (flag == "#FALSE#") file.NetRemoteOn = false;
    }
    return file;
}

// Must write the order and forms ParseRemoteSettings expects, down to the quotes round the code
// and the "#TRUE#" spelling.
QByteArray FormatRemoteSettings(int onlyThisRemote, const QString& code, const std::array<int, kAssignableKeys>& keys,
                                bool netRemoteOn) {
    QByteArray out;
    auto put = [&out](const QString& text) { out += text.toLatin1() + "\r\n"; };
    put(QString::number(onlyThisRemote));
    put('"' + code + '"');
    for (int key : keys) put(QString::number(key));
    put(netRemoteOn ? "#TRUE#" : "#FALSE#");
    return out;
}

RemoteWindow::RemoteWindow(QWidget* parent) : KaqDialog("frmKAQRemote", parent) {
    setWindowTitle("Configure KAQ Remote");
    // The controls must exist before Connect() wires them.
    Build();
    Connect();
    setOpenFlag(&BoardFocus().Flags.RemoteSettingsOpen);
    setDefaultButton(cmdDone_);
}

void RemoteWindow::Build() {
    auto* layout = new QVBoxLayout(this);
    // The object names are used for look-ups: the factory reset finds chkOnlyThisRemote and
    // lblRemoteCode by name, and ToggleNetRemoteAndShow finds chkNetRemote. They use the result
    // without a test, so a rename must be made there too.
    auto named = [](auto* widget, const char* name) {
        widget->setObjectName(name);
        return widget;
    };
    layout->addWidget(named(new QLabel("KAQ Remote Configuration Setup", this), "Label1"));

    auto* top = new QGridLayout;
    lblRemoteInfo_ = named(new QLabel("Remotes Found:", this), "lblRemoteInfo");
    lblNumRemotes_ = named(new QLabel(this), "lblNumRemotes");
    cmdScan_ = named(new QPushButton("Re-scan", this), "cmdScan");
    cmdGetCode_ = named(new QPushButton("Get Code:", this), "cmdGetCode");
    lblRemoteCode_ = named(new QLabel(kDefaultRemoteCode, this), "lblRemoteCode");
    lblRemoteCode_->setFont(PixelFont("Courier New", 12));
    chkOnlyThisRemote_ = named(new QCheckBox("Only respond to this remote's code.", this), "chkOnlyThisRemote");
    top->addWidget(lblRemoteInfo_, 0, 0);
    top->addWidget(lblNumRemotes_, 0, 1);
    top->addWidget(cmdScan_, 0, 2);
    top->addWidget(cmdGetCode_, 1, 0);
    top->addWidget(lblRemoteCode_, 1, 1);
    top->addWidget(chkOnlyThisRemote_, 2, 0, 1, 3);
    layout->addLayout(top);

    auto* frame = named(new QGroupBox("Assignable Keys", this), "Frame1");
    auto* keys = new QGridLayout(frame);
    for (int i = 0; i < kAssignableKeys; ++i) {
        auto* label = new QLabel(QString("Key #%1").arg(i + 1), frame);
        label->setObjectName(QString("lblAsgnKey(%1)").arg(i));
        auto* box = new QComboBox(frame);
        // The factory reset of the remote keys sets every combo box in this window to its first
        // item, so a combo box added for another purpose would be reset as well.
        box->setObjectName(QString("cboRemotekey(%1)").arg(i));
        for (const char* item : kAssignableKeyItems) box->addItem(item);
        box->setCurrentIndex(0);
        cboRemotekey_[i] = box;
        keys->addWidget(label, i, 0);
        keys->addWidget(box, i, 1);
    }
    layout->addWidget(frame);

    chkNetRemote_ = named(new QCheckBox("Allow Network (WiFi) Remote Connection", this), "chkNetRemote");
    layout->addWidget(chkNetRemote_);
    auto* buttons = new QHBoxLayout;
    cmdSave_ = named(new QPushButton("Save", this), "cmdSave");
    cmdDone_ = named(new QPushButton("Done", this), "cmdDone");
    buttons->addWidget(cmdSave_);
    buttons->addWidget(cmdDone_);
    layout->addLayout(buttons);

    auto timer = [this](const char* name) {
        auto* t = new SoftTimer(this);
        t->setObjectName(name);
        return t;
    };
    tmrNetRemote_ = timer("tmrNetRemote");
    tmrCheckFTDIDevices_ = timer("tmrCheckFTDIDevices");
    timer1_ = timer("Timer1");
}

void RemoteWindow::Connect() {
    connect(chkOnlyThisRemote_, &QCheckBox::toggled, this, [this](bool on) { cmdGetCode_->setEnabled(on); });
    connect(chkNetRemote_, &QCheckBox::toggled, this, [](bool on) {
        // The new state is stored before the reply is sent, because the answer depends on whether
        // network remotes are allowed.
        auto& net = NetRemote();
        net.NetRemoteOn = on;
        // The remote in control learns the new answer at once.
        if (net.NetRemoteSocket >= 0) SendNetRemote(NetRemoteMessage::HandshakeReply, net.NetRemoteSocket);
    });
    connect(cmdScan_, &QPushButton::clicked, this, [this] {
        ScanDevices();
        cmdDone_->setFocus(Qt::OtherFocusReason);
    });
    connect(cmdGetCode_, &QPushButton::clicked, this, [this] { GetCodeClicked(); });
    connect(cmdSave_, &QPushButton::clicked, this, [this] {
        SaveSettings();
        cmdDone_->setFocus(Qt::OtherFocusReason);
    });
    connect(cmdDone_, &QPushButton::clicked, this, [this] { closeDialog(); });

    connect(tmrNetRemote_, &SoftTimer::timeout, this, [this] { NetRemoteTick(); });
    connect(tmrCheckFTDIDevices_, &SoftTimer::timeout, this, [this] {
        tmrCheckFTDIDevices_->start(kDeviceCheckMs);
        RescanIfDeviceCountChanged();
    });
    connect(timer1_, &SoftTimer::timeout, this, [this] { LearningTimedOut(); });
}

void RemoteWindow::LoadSettings() {
    // Defaults go in first, so without a file the code and the keys are in a known state.
    lblRemoteCode_->setText(kDefaultRemoteCode);
    for (QComboBox* box : cboRemotekey_) box->setCurrentIndex(0);

    // Saving writes to SettingsPath(), so after the first save the capitalised file is no longer
    // read.
    QString path = SettingsPath();
    // Another edition of the program wrote the name with a capital.
    if (!QFile::exists(path) && QFile::exists(DataFolderPath() + "Remote.kaq")) path = DataFolderPath() + "Remote.kaq";
    const std::optional<QByteArray> bytes = ReadWholeFile(path);
    if (bytes) {
        const RemoteSettingsFile file = ParseRemoteSettings(*bytes);
        for (int i = 0; i < kAssignableKeys; ++i) cboRemotekey_[i]->setCurrentIndex(file.Keys[i]);
        // The state is set before the check box is, since the box takes its value from it. A file
        // without a readable flag leaves the present state standing.
        if (file.NetRemoteOn) NetRemote().NetRemoteOn = *file.NetRemoteOn;
        chkNetRemote_->setChecked(NetRemote().NetRemoteOn);
        if (file.OnlyThisRemote) chkOnlyThisRemote_->setChecked(*file.OnlyThisRemote == 1);
        if (file.RemoteCode) lblRemoteCode_->setText(*file.RemoteCode);
    } else {
        chkNetRemote_->setChecked(NetRemote().NetRemoteOn);
    }

    // Running from the load on: the sheets close once, and the device check every 10 s.
    engine::StartUndoScoresheetTimer();
    tmrCheckFTDIDevices_->start(kDeviceCheckMs);
}

bool RemoteWindow::SaveSettings() {
    std::array<int, kAssignableKeys> keys{};
    for (int i = 0; i < kAssignableKeys; ++i) keys[i] = cboRemotekey_[i]->currentIndex();
    // The network flag is taken from NetRemote(), which the check box's handler sets at each
    // change of the box.
    const QByteArray bytes = FormatRemoteSettings(chkOnlyThisRemote_->isChecked() ? 1 : 0, lblRemoteCode_->text(), keys,
                                                  NetRemote().NetRemoteOn);
    QString error;
    if (ReplaceFile(SettingsPath(), bytes, &error)) return true;
    // The Save button ignores the result, so this message is how the operator learns of a failure.
    ShowToast("The remote settings could not be saved (" + error + ").", true, 0, "Configure KAQ Remote");
    return false;
}

bool RemoteWindow::LearningCode() const {
    // Learning has no flag of its own; the disabled Get Code button stands for it. The check box
    // must be tested too, because clearing it also disables the button.
    return chkOnlyThisRemote_->isChecked() && !cmdGetCode_->isEnabled();
}

void RemoteWindow::CodeLearned(const QString& code) {
    lblRemoteCode_->setText(code);
    cmdGetCode_->setEnabled(true);
    // Left running, the timer would put the old code back over the one just learned.
    timer1_->stop();
}

bool RemoteWindow::OnlyThisRemote() const {
    return chkOnlyThisRemote_->isChecked();
}

QString RemoteWindow::RemoteCode() const {
    return lblRemoteCode_->text();
}

void RemoteWindow::SetRemoteFilter(bool onlyThisRemote, const QString& code) {
    chkOnlyThisRemote_->setChecked(onlyThisRemote);
    lblRemoteCode_->setText(code);
}

int RemoteWindow::AssignedItem(int key) const {
    // `key` is the position in the window, 0 for Key #1, not the number the remote sends. The -1
    // for a position out of range leads to no action in AssignedAction.
    if (key < 0 || key >= kAssignableKeys) return -1;
    return cboRemotekey_[static_cast<std::size_t>(key)]->currentIndex();
}

void RemoteWindow::ShowRemoteReceivers(const QString& info, const QString& found) {
    lblRemoteInfo_->setText(info);
    lblNumRemotes_->setText(found);
}

void RemoteWindow::GetCodeClicked() {
    // This is what starts learning: from here LearningCode() is true, as long as the check box is
    // set.
    cmdGetCode_->setEnabled(false);
    // Kept before the label is cleared, so that a time-out can restore it.
    SavedRemoteCode = lblRemoteCode_->text();
    lblRemoteCode_->clear();
    timer1_->start(kLearningMs);
    cmdDone_->setFocus(Qt::OtherFocusReason);
    platform::PointerOnto(cmdDone_);
}

void RemoteWindow::LearningTimedOut() {
    // No message came in time: enabling the button ends learning, and the former code filters
    // again.
    cmdGetCode_->setEnabled(true);
    lblRemoteCode_->setText(SavedRemoteCode);
}

void RemoteWindow::NetRemoteTick() {
    auto& net = NetRemote();
    // With nobody in control the tick only renews itself. With a controller, RestartNetRemoteTimer
    // pushes the tick back at its commands, so reaching the code below means none was handled for
    // the whole time-out.
    if (net.NetRemoteSocket == -1) {
        tmrNetRemote_->start(kNetRemoteMs);  // nobody in control: keep ticking
        return;
    }
    // Silent means sent nothing, not read nothing: a loop held up (a slow start, a busy machine)
    // hears what the controller sent in time before its time-out counts.
    if (NetRemoteEndpoint().Unheard(net.NetRemoteSocket)) {
        // Bytes are still waiting to be read, so the controller gets a short extension instead of
        // losing control.
        tmrNetRemote_->start(board::RemoteEndpoint::kQuietMs);
        return;
    }
    CloseNetRemoteSocket(net.NetRemoteSocket);
}

bool RemoteWindow::RescanIfDeviceCountChanged() {
    const std::optional<int> count = FtdiDevicesInUse().Count();
    // An unknown count changes neither of the remembered counts, so a failed query is not taken
    // for an unplugged device.
    if (!count) return false;
    // The second test keeps scanning after a loss. With 3 devices seen and one pulled, the count 2
    // differs from 3 and scans; at the next check 2 equals the last count but is still below the
    // highest, 3, so it scans again, until the third is back.
    const bool rescan = *count != LastDeviceCount || *count < HighestDeviceCount;
    if (rescan) ScanDevices();
    LastDeviceCount = *count;
    HighestDeviceCount = std::max(HighestDeviceCount, *count);
    return rescan;
}

bool RemoteWindow::keyPreview(QKeyEvent* event) {
    // Every key stops here: a typed character toggles the marked check box, Enter answers.
    if (!event->text().isEmpty() && toggleMarked()) return true;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) pressFocusedOrDefault();
    return true;
}

// Untraced, as RestartNetRemoteTimer: the window is looked up, and the time-out restarted, at
// every command of the remote in control whatever it says.
KAQ_UNTRACED RemoteWindow* RemoteSettingsWindow() {
    auto& window = WindowHolder();
    if (!window) {
        // The holder is filled before LoadSettings runs, so a look-up made while loading finds
        // this window instead of making a second one.
        window = new RemoteWindow;
        window->LoadSettings();
    }
    return window;
}

void DestroyRemoteWindow() {
    auto& window = WindowHolder();
    // Changes not saved are lost: the next look-up makes a new window and reads the file again.
    delete window.data();
    window = nullptr;
}

KAQ_UNTRACED void RestartNetRemoteTimer() {
    // Starting again restarts the count.
    RemoteSettingsWindow()->tmrNetRemote()->start(kNetRemoteMs);
}

void ToggleNetRemoteAndShow() {
    RemoteWindow* window = RemoteSettingsWindow();
    auto* box = window->findChild<QCheckBox*>("chkNetRemote");
    // Setting the box runs its handler, so the state has changed and a remote in control has its
    // answer before the dialog opens. The file keeps the old value until Save.
    box->setChecked(!box->isChecked());
    window->openDialog();
}

}  // namespace kaq::input
