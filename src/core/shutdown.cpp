/*
 * Confirms and carries out the three ways of ending a session: quitting, turning the PC off and
 * changing to the other edition. ShowConfirm stores the mode in the shared ConfirmState and opens
 * the dialog, whose confirm button reads that mode back and calls the matching function. The
 * edition switch goes through QuitProgram, while the power-off only saves, darkens the lamps and
 * starts the system command. The quit saves the bout first, then closes the links, and only after
 * the farewell takes down the windows, sounds and devices.
 */
#include "core/shutdown.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/about.h"
#include "core/board_window.h"
#include "core/bout_engine.h"
#include "core/common_services.h"
#include "core/competition_sheets.h"
#include "core/data_folder.h"
#include "core/diagnostics.h"
#include "core/dialog.h"
#include "core/double_strip.h"
#include "core/flush_keys.h"
#include "core/hand_back.h"
#include "core/kaq_state.h"
#include "core/main_loop.h"
#include "core/message_box.h"
#include "core/ms_timer.h"
#include "core/operator_input.h"
#include "core/os_services.h"
#include "core/settings_windows.h"
#include "core/tournament_link.h"
#include "platform/key_state.h"
#include "platform/system_commands.h"
#include "platform/window_place.h"

namespace kaq {
namespace {

// Measured on GetMsTimer and polled every 10 ms, so the wait ends at the first tick that finds
// more than 2500 ms gone.
constexpr int kFarewellMs = 2500;

// The farewell window: "KAQ" in large letters for the length of the exit sound.
class FarewellWindow final : public QWidget {
public:
    FarewellWindow() {
        setObjectName(QStringLiteral("KAQIcon"));
        setWindowTitle(QStringLiteral("Goodby"));
        setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, Qt::black);
        p.setColor(QPalette::WindowText, Qt::white);
        setPalette(p);
        auto* label = new QLabel(QStringLiteral("KAQ"), this);
        label->setFont(PixelFont(QStringLiteral("Arial"), PointsToPixels(48), true));
        label->setAlignment(Qt::AlignCenter);
        (new QVBoxLayout(this))->addWidget(label);
    }
};

// The other edition's program file, empty when it is not installed.
QString FindOtherEdition() {
    // The copy beside this program's own folder wins over the one under /opt, as the first
    // candidate accepted is returned.
    const QString here = QCoreApplication::applicationDirPath();
    for (const QString& candidate : {here + QStringLiteral("/../KAQ2.0/kaq2"), QStringLiteral("/opt/KAQ2.0/kaq2")}) {
        if (platform::Commands().IsProgram(candidate)) return QFileInfo(candidate).absoluteFilePath();
    }
    return {};
}

// The confirmation dialog, worked by its two buttons or by single keys. It holds no mode of its
// own: ask only picks the title, and doIt reads ConfirmState.
class ConfirmWin final : public KaqDialog {
public:
    ConfirmWin() : KaqDialog(QStringLiteral("frmConfirm")) {
        setWindowTitle(QStringLiteral("Confirm"));
        setAutoFillBackground(true);
        QPalette p = palette();
        // Windows colour values keep blue in the high byte and red in the low one, so 0x00800000
        // is a dark blue and 0x000000FF, used for the quit button, is pure red.
        p.setColor(QPalette::Window, FromWindowsColour(0x00800000));
        setPalette(p);
        Label1 = new QLabel(this);
        Label1->setObjectName(QStringLiteral("Label1"));
        QPalette lp = Label1->palette();
        lp.setColor(QPalette::WindowText, FromWindowsColour(0x00FFFF80));
        Label1->setPalette(lp);
        Label1->setFont(PixelFont(DialogFont().family(), PointsToPixels(14)));
        cmdQuit = new QPushButton(QStringLiteral("Do it"), this);
        cmdQuit->setObjectName(QStringLiteral("cmdQuit"));
        QPalette qp = cmdQuit->palette();
        qp.setColor(QPalette::Button, FromWindowsColour(0x000000FF));
        cmdQuit->setPalette(qp);
        cmdContinue = new QPushButton(QStringLiteral("Go: Back"), this);
        cmdContinue->setObjectName(QStringLiteral("cmdContinue"));
        for (auto* b : {cmdQuit, cmdContinue}) b->setMinimumSize(140, 48);
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(cmdQuit);
        buttons->addWidget(cmdContinue);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(Label1);
        layout->addLayout(buttons);
        setTabOrder(cmdQuit, cmdContinue);

        setOpenFlag(&BoardFocus().Flags.ConfirmOpen);
        setDefaultButton(cmdContinue);
        setFocusNothingOnClose(true);
        connect(cmdContinue, &QPushButton::clicked, this, [this] { goBack(); });
        connect(cmdQuit, &QPushButton::clicked, this, [this] { doIt(); });
    }

    void ask(int mode) {
        static const char* const kTitles[] = {"Quit to Windows", "Turn Off PC!", "Switch to Standard KAQ"};
        // A mode outside 0 to 2 leaves the title line empty instead of reading past the array;
        // doIt likewise does nothing for such a mode.
        const QString title = mode >= 0 && mode <= 2 ? QString::fromLatin1(kTitles[mode]) : QString();
        Label1->setText(title + QStringLiteral("\n") + QStringLiteral("Press 'Reset/Next' or the X key to confirm."));
        openDialog();
    }

    QLabel* Label1;
    QPushButton* cmdQuit;
    QPushButton* cmdContinue;

protected:
    // X, N and G confirm; Enter and every other key go back, so a stray key press cancels rather
    // than ends the program. Each key is reported as handled, whichever branch it took.
    bool keyPreview(QKeyEvent* event) override {
        const int vk = platform::VirtualKeyFromQt(event->key(), event->modifiers() & Qt::KeypadModifier);
        if (vk == 'X' || vk == 'N' || vk == 'G') {
            cmdQuit->click();
        } else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            cmdContinue->click();
        } else {
            goBack();
        }
        return true;
    }
    bool keyReleasePreview(QKeyEvent*) override { return true; }
    void frameClosed() override { goBack(); }

private:
    // The switch request is dropped with the dialog. If it stayed set, a later ordinary quit would
    // skip the farewell.
    void goBack() {
        Confirm().EditionSwitchRequested = false;
        closeDialog();
    }

    // The dialog is not closed here: a completed quit hides it, and a quit refused because the
    // clock is running leaves it open.
    void doIt() {
        switch (Confirm().ConfirmMode) {
        case 0: QuitProgram(); break;
        case 1: TurnOffPC(); break;
        case 2: SwitchToOtherEdition(); break;
        default: break;
        }
    }
};

// Guarded pointers turn null when their window is deleted, so the next use builds a new one and
// the quit can tell whether a dialog exists.
QPointer<ConfirmWin> gConfirm;
QPointer<FarewellWindow> gFarewell;

ConfirmWin* ConfirmDialog() {
    if (!gConfirm) gConfirm = new ConfirmWin;
    return gConfirm;
}

// Blocks the caller for the farewell's length in a local event loop. Other events are still
// delivered meanwhile, so a second quit can arrive here; the Quitting flag answers it.
void Farewell() {
    if (!gFarewell) {
        gFarewell = new FarewellWindow;
        gFarewell->adjustSize();
        const QRect area = platform::WorkArea();
        // Without a valid work area the window is left where the window system puts it.
        if (area.isValid()) gFarewell->move(area.center() - gFarewell->rect().center());
    }
    gFarewell->show();
    gFarewell->raise();
    Engine().PlaySound(10);
    const std::int64_t started = GetMsTimer();
    // Events only: the inputs and the box are no longer polled.
    QEventLoop wait;
    QTimer tick;
    tick.setInterval(10);
    QObject::connect(&tick, &QTimer::timeout, &wait, [&] {
        if (GetMsTimer() - started > kFarewellMs) wait.quit();
    });
    tick.start();
    wait.exec();
    gFarewell->hide();
}

}  // namespace

ConfirmState& Confirm() {
    static ConfirmState state;
    return state;
}

// The order of the steps matters. The running-clock check comes before anything is changed, so a
// refused quit leaves no trace, and Quitting is set before the first step, so a nested call
// returns true without repeating the work.
bool QuitProgram() {
    if (Engine().ClockRunning()) return false;
    if (Confirm().Quitting) return true;
    Confirm().Quitting = true;

    // The end log is written while the link is still open; Link().Close() follows further down.
    if (Link().On()) Link().WriteEndLog();
    MainModule().NetworkStarted = false;

    // The bout is kept as it stands: it is saved, never reset. Only a single bout that has not
    // begun leaves no status, so the next start shows an empty board.
    const QString data = DataFolderPath();
    // Starts true because a bout not yet begun has nothing to save. Only a failed SaveStatus makes
    // it false, and then the crash-recovery file stays on disk.
    bool statusSafe = true;
    if (Engine().BoutNotBegun()) {
        DeleteFileAnyCase(data, kStatusFile);
        DeleteFileAnyCase(data, kUndoFile);
    } else {
        statusSafe = Engine().SaveStatus(QStringLiteral("status"));
    }
    // The crash-recovery file is the bout's last copy until the status holds it.
    if (statusSafe) DeleteFileAnyCase(data, kBoutStatusFile);

    // The link's socket, then the double strip's, then the replay feed and the network remotes.
    Link().Close();
    DoubleStripLink().Close();
    Input().CloseSockets();
    // Nothing is handed back to the board any more: the farewell's wait runs events, and a
    // dialog's hand-back coming due in it would raise the break or take the focus.
    StopMainAppTimer();
    // The farewell plays a sound, so it has to come before CloseMixer and ReleaseSounds below.
    if (!Confirm().EditionSwitchRequested) Farewell();
    FlushKeys();
    Engine().CloseScoringDevice();
    Board().StopBoardTimers();
    Board().UnloadWindows();
    Sheets().UnloadWindows();
    Settings().UnloadWindows();
    Input().UnloadWindows();
    DestroyAboutWindows();
    DestroyDiagnosticsWindow();
    DestroyToast();
    // Hidden, not deleted: this quit may be running inside the click handler of the dialog's own
    // button, and deleting the dialog would destroy the object still executing. The flag is
    // cleared by hand because closeDialog is not called on this path.
    if (gConfirm) gConfirm->hide();
    BoardFocus().Flags.ConfirmOpen = false;
    CloseMixer();
    Input().ReleaseGamePads();
    Engine().ReleaseSounds();
    ShowTaskbar(true);
    Engine().SwitchLampsOff();
    Input().CloseFTDIDevices();
    RequestLoopStop();
    // The loop has only been asked to stop and control still returns to the caller, so the flag is
    // put back for any later quit in the same process.
    Confirm().Quitting = false;
    return true;
}

// Unlike QuitProgram this does not look at the clock and does not stop the loop or close windows;
// the program keeps running until the system ends it.
void TurnOffPC() {
    Engine().SaveStatus(QStringLiteral("status"));
    Engine().SnapshotBoutStatus();
    Engine().SwitchLampsOff();
    platform::Commands().StartDetached(QStringLiteral("systemctl"), {QStringLiteral("poweroff")});
}

bool SwitchToOtherEdition() {
    // Looked up before quitting: if the other edition is missing, the function returns false and
    // this program carries on untouched. The path is kept in a local because the start comes after
    // the whole quit.
    const QString other = FindOtherEdition();
    if (other.isEmpty() || !QuitProgram()) return false;
    return platform::Commands().StartDetached(other, {});
}

void ShowConfirm(int mode) {
    // Stored before the dialog opens, since the confirm button acts on this value and not on the
    // title shown.
    Confirm().ConfirmMode = mode;
    ConfirmDialog()->ask(mode);
}

QWidget* ConfirmWindow() {
    return ConfirmDialog();
}

void DestroyShutdownWindows() {
    // Deleting a null pointer does nothing, so this may be called when neither window was built,
    // or twice.
    delete gConfirm.data();
    delete gFarewell.data();
    BoardFocus().Flags.ConfirmOpen = false;
}

}  // namespace kaq
