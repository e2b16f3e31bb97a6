/*
 * Builds the About window and the small window that asks for the factory reset word, each on first
 * use and kept for later openings. Opening About refreshes its texts and picks between the
 * description and the diagnostic figures by the state of Shift. The reset hides About, asks for
 * the word through a callback, restores the defaults if it was right, and then closes About. The
 * link figures are written from outside through ShowPollRate and ShowLinkStats.
 */
#include "core/about.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>

#include "core/bout_engine.h"
#include "core/common_services.h"
#include "core/data_folder.h"
#include "core/dialog.h"
#include "core/factory_reset.h"
#include "core/kaq_state.h"
#include "core/operator_input.h"
#include "core/status_store.h"
#include "platform/key_state.h"
#include "platform/window_place.h"

namespace kaq {
namespace {

// The key number under which platform::Keys() is asked about Shift.
constexpr int kShiftKey = 16;

// Where the confirmation word of the factory reset is typed. It takes no input from the
// scoreboard beyond what the About window already took, and never stops the polling.
class ResetWordWin final : public KaqDialog {
public:
    ResetWordWin() : KaqDialog(QStringLiteral("frmResetWord")) {
        setWindowTitle(QStringLiteral("Reset ALL defaults to factory settings."));
        auto* prompt =
            NamedLabel(QStringLiteral("lblPrompt"),
                       QStringLiteral("\nEnter Password and ALL saved settings\nand defaults will be deleted!\n\n"
                                      "Password:"),
                       this);
        txtPassword = new QLineEdit(this);
        txtPassword->setObjectName(QStringLiteral("txtPassword"));
        cmdOK = new QPushButton(QStringLiteral("OK"), this);
        cmdOK->setObjectName(QStringLiteral("cmdOK"));
        cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
        cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(cmdOK);
        buttons->addWidget(cmdCancel);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(prompt);
        layout->addWidget(txtPassword);
        layout->addLayout(buttons);
        setDefaultButton(cmdOK);
        setPointerOnDefault(false);
        connect(cmdOK, &QPushButton::clicked, this, [this] { answer(true); });
        connect(cmdCancel, &QPushButton::clicked, this, [this] { answer(false); });
    }

    // Opens the window for one question and returns at once; the answer comes later through the
    // callback. The field is emptied first, so no earlier attempt is left in it.
    void ask(std::function<void(bool confirmed)> answered) {
        answered_ = std::move(answered);
        txtPassword->clear();
        openDialog();
        // The focus is set after the opening, so that typing goes to the field whatever the dialog
        // focused as it came up.
        txtPassword->setFocus(Qt::OtherFocusReason);
    }

    // The one way out of the window: OK, Cancel, Escape and the frame's close all end here, so the
    // callback hears of each of them.
    void answer(bool accepted) {
        hide();
        markOpen(false);
        // The typed text is raised to upper case, so its case does not matter, but it is not
        // trimmed, so an added space fails. Cancel gives false even with the right word typed. The
        // text has to be read before the field is cleared.
        const bool confirmed = accepted && txtPassword->text().toUpper() == kFactoryResetWord;
        txtPassword->clear();
        // The callback is taken out of the member before it runs. A further close then finds
        // nothing to call, and the callback itself could ask again without its new question being
        // wiped.
        if (auto done = std::exchange(answered_, nullptr)) done(confirmed);
    }

    QLineEdit* txtPassword;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

protected:
    bool keyPreview(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape) {
            answer(false);
            return true;
        }
        return KaqDialog::keyPreview(event);  // Enter answers, the rest is typed
    }
    // Closing by the frame counts as Cancel. Without it the About window would stay hidden with
    // its open flag set, and the board would get no input.
    void frameClosed() override { answer(false); }

private:
    // Empty whenever no question is waiting for its answer.
    std::function<void(bool)> answered_;
};

// The scoring box's poll rate as last reported; the box reports it every 600 polls whether or
// not the About window has been built, and a window built later shows it.

class AboutWin final : public KaqDialog {
public:
    AboutWin() : KaqDialog(QStringLiteral("frmAbout")) {
        setWindowTitle(QStringLiteral("About KAQ..."));
        lblAboutText = NamedLabel(QStringLiteral("lblAboutText"), {}, this);
        lblAboutText->setFont(PixelFont(DialogFont().family(), 18, true));
        Text1 = new QPlainTextEdit(this);
        Text1->setObjectName(QStringLiteral("Text1"));
        Text1->setReadOnly(true);
        Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        Text1->setMinimumSize(420, 120);
        Label1 = NamedLabel(QStringLiteral("Label1"), QStringLiteral("Available screen width and height:"), this);
        lblRezWidth = NamedLabel(QStringLiteral("lblRezWidth"), {}, this);
        lblRezHeight = NamedLabel(QStringLiteral("lblRezHeight"), {}, this);
        lblSpeed = NamedLabel(QStringLiteral("lblSpeed"), QStringLiteral("Last 600 Cycles average ms:"), this);
        // Starts with the last reported rate, since reports may have come before this window was
        // built.
        lblAve600 = NamedLabel(QStringLiteral("lblAve600"), MainModule().AveragePollText, this);
        lblHidBufs = NamedLabel(QStringLiteral("lblHidBufs"), {}, this);
        lblNumLostFrames = NamedLabel(QStringLiteral("lblNumLostFrames"), {}, this);
        lblNAKs = NamedLabel(QStringLiteral("lblNAKs"), {}, this);
        cmdDone = new QPushButton(QStringLiteral("Done"), this);
        cmdDone->setObjectName(QStringLiteral("cmdDone"));
        Command1 = new QPushButton(QStringLiteral("Reset All Defaults"), this);
        Command1->setObjectName(QStringLiteral("Command1"));
        for (auto* b : {cmdDone, Command1}) b->setMinimumHeight(36);

        auto* screen = new QHBoxLayout;
        screen->addWidget(Label1);
        screen->addWidget(lblRezWidth);
        screen->addWidget(lblRezHeight);
        screen->addStretch();
        auto* stats = new QHBoxLayout;
        for (QLabel* l : {lblSpeed, lblAve600, lblHidBufs, lblNumLostFrames, lblNAKs}) stats->addWidget(l);
        stats->addStretch();
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(Command1);
        buttons->addStretch();
        buttons->addWidget(cmdDone);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(lblAboutText);
        layout->addWidget(Text1);
        layout->addLayout(screen);
        layout->addLayout(stats);
        layout->addLayout(buttons);
        setTabOrder(cmdDone, Command1);

        description_ = QStringLiteral(
            "KAQ is a better way to score fencing. It acquires the fencing events through an interrupt-driven "
            "USB interface and makes a full-featured scoring machine of any Linux PC.");
        // AboutOpen is one of the flags UpdateBoardActive looks at: while it is set, the
        // scoreboard does not have the operator's input.
        setOpenFlag(&BoardFocus().Flags.AboutOpen);
        setDefaultButton(cmdDone);
        setFocusNothingOnClose(true);
        setRestoreButtonFace(true);
        connect(cmdDone, &QPushButton::clicked, this, [this] { closeDialog(); });
        connect(Command1, &QPushButton::clicked, this, [this] { askResetWord(); });
        // A QLabel has no clicked signal, so the mouse presses on these two counters are caught in
        // eventFilter.
        for (QLabel* l : {lblNAKs, lblNumLostFrames}) l->installEventFilter(this);
    }

    // Fills in the current values and opens the window. It runs at each opening, so a changed
    // screen size or buffer count shows without rebuilding the window.
    void activate() {
        const WorkAreaTwips work = GetWorkAreaTwips();
        const QString status = StartUpStatusLine();
        lblAboutText->setText(Engine().AboutHeading());
        lblHidBufs->setText(QString::number(Engine().HidBufferCount()));
        // The work area comes in twips and is shown in pixels.
        lblRezWidth->setText(QString::number(work.Width / platform::kTwipsPerPixel));
        lblRezHeight->setText(QString::number(work.Height / platform::kTwipsPerPixel));
        openDialog();
        // Either source is enough: the program's own key state, or the modifiers the window system
        // reports at this moment rather than with the last event.
        const bool shift =
            platform::Keys().IsDown(kShiftKey) || (QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier);
        // The window is reused, so the labels are set both ways: an opening without Shift has to
        // hide what an earlier one with Shift showed. The screen size stays visible in both.
        for (QLabel* l : {lblNumLostFrames, lblHidBufs, lblNAKs, lblSpeed, lblAve600}) l->setVisible(shift);
        Text1->setPlainText(shift ? status : description_);
    }

    void askResetWord();

    QLabel* lblAboutText;
    QPlainTextEdit* Text1;
    QLabel* Label1;
    QLabel* lblRezWidth;
    QLabel* lblRezHeight;
    QLabel* lblSpeed;
    QLabel* lblAve600;
    QLabel* lblHidBufs;
    QLabel* lblNumLostFrames;
    QLabel* lblNAKs;
    QPushButton* cmdDone;
    QPushButton* Command1;

protected:
    bool keyPreview(QKeyEvent* event) override {
        // Answered by its buttons only; Enter chooses the focused one (Done at first).
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) pressFocusedOrDefault();
        // Other keys are taken and dropped, Escape among them, so it does not close this window as
        // it does the reset one.
        return true;
    }
    // Releases are taken as well, so no half of a key stroke goes further.
    bool keyReleasePreview(QKeyEvent*) override { return true; }

    // A press on either counter restarts that count in the engine and empties its label, which
    // stays blank until ShowLinkStats next writes to it. Other events go on to the base.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress) {
            if (watched == lblNAKs) {
                Engine().RestartNakCount();
                lblNAKs->clear();
                return true;
            }
            if (watched == lblNumLostFrames) {
                Engine().RestartLostFrameCount();
                lblNumLostFrames->clear();
                return true;
            }
        }
        return KaqDialog::eventFilter(watched, event);
    }

private:
    QString description_;
};

// These pointers turn null by themselves when their window is deleted, so the functions below
// build a new one instead of using a dead one.
QPointer<AboutWin> gAbout;
QPointer<ResetWordWin> gResetWord;

AboutWin* About() {
    if (!gAbout) gAbout = new AboutWin;
    return gAbout;
}

ResetWordWin* ResetWord() {
    if (!gResetWord) gResetWord = new ResetWordWin;
    return gResetWord;
}

void AboutWin::askResetWord() {
    // The About window stays open (AboutOpen) while the word is asked; whatever the answer,
    // it then closes as by Done.
    hide();
    // The answer arrives after this function has returned, and restoring the defaults runs before
    // the close. The guarded pointer is tested at that point, so a window destroyed in the
    // meantime is not touched.
    QPointer<AboutWin> self(this);
    ResetWord()->ask([self](bool confirmed) {
        if (confirmed) RestoreFactoryDefaults();
        if (self) self->closeDialog();
    });
}

}  // namespace

void ShowAbout() {
    About()->activate();
}
QWidget* AboutWindow() {
    return About();
}
QWidget* ResetWordWindow() {
    return ResetWord();
}

// The text is kept in the main module even when there is no window, and this call does not build
// one; a window made later reads it in its constructor.
void ShowPollRate(const QString& averageMs) {
    MainModule().AveragePollText = averageMs;
    if (gAbout) gAbout->lblAve600->setText(averageMs);
}

// Unlike the poll rate, these figures are kept only in the labels, so the window is built,
// unshown, if need be. A missing figure empties its label while a zero is shown: 0 and nothing
// give "0" and a blank.
void ShowLinkStats(std::optional<long> lostFrames, std::optional<long> naks) {
    About()->lblNumLostFrames->setText(lostFrames ? QString::number(*lostFrames) : QString());
    About()->lblNAKs->setText(naks ? QString::number(*naks) : QString());
}

// Joins a part for each thing that was loaded, and the system version in any case. Each part ends
// in a comma and a space, the last one too: with only the scoring codes loaded and version 6 the
// line is "scoring remote codes loaded, Windows Ver = 6, ".
QString StartUpStatusLine() {
    const QString data = DataFolderPath();
    QString line;
    if (Engine().SoundFileLoaded())
        line += QStringLiteral("sound file loaded, ") + QStringLiteral("sound path: ") + SoundsFolderPath() +
                QStringLiteral(", ");
    if (Engine().ConfigFileLoaded())
        line += QStringLiteral("config file loaded, ") + QStringLiteral("data path: ") + data + QStringLiteral(", ");
    if (Input().ScoringRemoteCodesLoaded()) line += QStringLiteral("scoring remote codes loaded, ");
    if (Input().ReplayRemoteCodesLoaded()) line += QStringLiteral("replay remote codes loaded, ");
    line += QStringLiteral("Windows Ver = ") + QString::number(MainModule().OSMajorVersion) + QStringLiteral(", ");
    return line;
}

// Deleting a window that was never built does nothing. A question still open is dropped without
// its callback being run.
void DestroyAboutWindows() {
    delete gResetWord.data();
    delete gAbout.data();
    // Cleared by hand, because the windows may go while About is open or hidden behind the
    // question, and a flag left set would keep the input from the board.
    BoardFocus().Flags.AboutOpen = false;
}

}  // namespace kaq
