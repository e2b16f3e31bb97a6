#include "core/message_box.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <vector>

#include "core/bout_engine.h"
#include "core/dialog.h"
#include "core/flush_keys.h"
#include "core/hand_back.h"
#include "core/kaq_state.h"
#include "core/ms_timer.h"
#include "core/poll_wait.h"
#include "core/soft_timer.h"

namespace kaq {
namespace {

constexpr int kAutoOkMs = 5000;
constexpr int kRaiseEveryMs = 250;
constexpr int kToastDelayMs = 1000;
constexpr int kToastDefaultMs = 10000;
const QString kBlank = QStringLiteral(" ");

class MessageBoxWindow;
std::vector<MessageBoxWindow*> gOpenBoxes;  // innermost last

struct AfterMessages {
    QPointer<QObject> context;
    std::function<void()> run;
};
std::vector<AfterMessages> gAfterMessages;

// Runs, from the event loop, what waited for the messages to close.
void RunAfterMessages() {
    std::vector<AfterMessages> waiting;
    waiting.swap(gAfterMessages);
    for (AfterMessages& a : waiting)
        if (a.context) QTimer::singleShot(0, a.context.data(), std::move(a.run));
}

// MessageOpen stays set while any message box waits or the toast holds the input.
void RefreshMessageOpen() {
    BoardFocus().Flags.MessageOpen = !gOpenBoxes.empty() || MainModule().ToastShowing;
    if (!BoardFocus().Flags.MessageOpen) RunAfterMessages();
}

class MessageBoxWindow final : public KaqDialog {
public:
    MessageBoxWindow() : KaqDialog(QStringLiteral("frmMessage")) {
        setWindowTitle(QStringLiteral("Message Box"));
        setAttribute(Qt::WA_DeleteOnClose, false);
        lblMessage = new QLabel(this);
        lblMessage->setObjectName(QStringLiteral("lblMessage"));
        lblMessage->setWordWrap(true);
        lblMessage->setMinimumWidth(360);
        OKButton = new QPushButton(QStringLiteral("OK"), this);
        OKButton->setObjectName(QStringLiteral("OKButton"));
        CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
        CancelButton->setObjectName(QStringLiteral("CancelButton"));
        for (auto* b : {OKButton, CancelButton}) b->setMinimumHeight(36);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(OKButton);
        buttons->addWidget(CancelButton);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(lblMessage);
        layout->addLayout(buttons);

        setDefaultButton(OKButton);
        setPointerOnDefault(false);  // a question must not catch a stray click
        Timer1.setInterval(kRaiseEveryMs);
        connect(&Timer1, &QTimer::timeout, this, [this] {
            if (!gOpenBoxes.empty() && gOpenBoxes.back() == this) raise();
        });
        connect(&tmrAutoOK, &SoftTimer::timeout, this, [this] { OKButton->click(); });
        connect(OKButton, &QPushButton::clicked, this, [this] { answer(1); });
        connect(CancelButton, &QPushButton::clicked, this, [this] {
            answer(2);
            FlushKeys();
        });
    }

    void answer(int result) {
        Timer1.stop();
        tmrAutoOK.stop();
        if (MessageResult == -1) MessageResult = result;
    }

    int MessageResult = -1;
    QLabel* lblMessage = nullptr;  // the base watches events before the constructor makes it
    QPushButton* OKButton;
    QPushButton* CancelButton;
    QTimer Timer1;
    SoftTimer tmrAutoOK;

protected:
    bool keyPreview(QKeyEvent* event) override {
        // Enter chooses the focused button by the default-button rule. Every other key, Escape
        // too, is discarded: a question such as "Who Won?" (Left / Right) must not be answered
        // by a stray key. Keys act on the program through the input poll only.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) pressFocusedOrDefault();
        return true;
    }
    bool keyReleasePreview(QKeyEvent*) override { return true; }
    void frameClosed() override { answer(2); }
};

class ToastWin final : public KaqDialog {
public:
    ToastWin() : KaqDialog(QStringLiteral("frmToastMsg")) {
        setWindowTitle(QStringLiteral("Toast Message"));
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, FromWindowsColour(0x00FFC0C0));
        setPalette(p);
        lblMessage = new QLabel(this);
        lblMessage->setObjectName(QStringLiteral("lblMessage"));
        lblMessage->setWordWrap(true);
        lblMessage->setMinimumWidth(360);
        lblMessage->setMinimumHeight(60);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(lblMessage);
        lblMessage->installEventFilter(this);
        setPointerOnDefault(false);

        connect(&tmrDelay, &SoftTimer::timeout, this, [this] { activateToast(); });
        connect(&tmrAutoHide, &SoftTimer::timeout, this, [this] {
            // A time-out shorter than the delay must not leave a notice up for good.
            tmrDelay.stop();
            hideToast();
        });
    }

    void activateToast() {
        if (!takesKeyboard) {
            // Above the board, but the keys go on reaching the window that has them.
            placeTopMost(false);
            Engine().PlaySound(11);
            update();
            return;
        }
        placeTopMost();
        Engine().PlaySound(11);
        update();
        MainModule().ToastShowing = true;
        RefreshMessageOpen();
        BoardFocus().BoardActive = false;
    }

    void hideToast() {
        if (!isVisible() && !tmrAutoHide.isActive()) return;
        hide();
        tmrAutoHide.stop();
        // A notice that never took the keyboard has nothing to hand back.
        if (!takesKeyboard) return;
        MainModule().ToastShowing = false;
        RefreshMessageOpen();
        StartMainAppTimer();
    }

    QLabel* lblMessage = nullptr;  // the base watches events before the constructor makes it
    SoftTimer tmrDelay;
    SoftTimer tmrAutoHide;
    std::int64_t hideDueMs = 0;  // when the auto-hide runs out, on the program's clock
    bool takesKeyboard = true;   // the notice due or up holds the keyboard

protected:
    bool keyPreview(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            hideToast();
        } else if (MainModule().ToastShowing) {
            // The notice stays up, but the scoreboard gets its input back.
            MainModule().ToastShowing = false;
            RefreshMessageOpen();
            StartMainAppTimer();
        }
        return true;
    }
    bool keyReleasePreview(QKeyEvent*) override { return true; }
    void frameClosed() override { hideToast(); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == lblMessage && event->type() == QEvent::MouseButtonPress) {
            hideToast();
            return true;
        }
        if (watched == this && event->type() == QEvent::WindowDeactivate && isVisible()) hideToast();
        return KaqDialog::eventFilter(watched, event);
    }
};

QPointer<ToastWin> gToast;

ToastWin* Toast() {
    if (!gToast) gToast = new ToastWin;
    return gToast;
}

}  // namespace

int ShowMessage(const QString& text, const QString& okCaption, const QString& cancelCaption, const QString& title,
                bool autoOk) {
    // Each call has its own window and answer, so a question asked while another waits
    // cannot take the other's answer.
    auto box = std::make_unique<MessageBoxWindow>();
    box->setOpenFlag(nullptr);
    if (autoOk) box->tmrAutoOK.start(kAutoOkMs);
    BoardFocus().BoardActive = false;
    gOpenBoxes.push_back(box.get());
    RefreshMessageOpen();

    box->lblMessage->setText(text);
    box->setWindowTitle(title.isEmpty() ? ProgramTitle() : title);
    box->OKButton->setText(okCaption.isEmpty() ? QStringLiteral("Ok") : okCaption);
    box->CancelButton->setText(cancelCaption.isEmpty() ? QStringLiteral("Cancel") : cancelCaption);
    box->OKButton->setVisible(box->OKButton->text() != kBlank);
    box->CancelButton->setVisible(box->CancelButton->text() != kBlank);
    if (box->OKButton->isHidden()) box->setDefaultButton(nullptr);
    // A question that waits for the operator's choice holds the input of every window, so no
    // click elsewhere changes what it asks about; notices and self-confirming messages do not.
    const bool question = !box->OKButton->isHidden() && !box->CancelButton->isHidden() && !autoOk;
    box->setWindowModality(question ? Qt::ApplicationModal : Qt::NonModal);
    box->openDialog();
    box->Timer1.start();
    box->MessageResult = -1;

    MessageBoxWindow* self = box.get();
    PollUntil([self] { return self->MessageResult != -1; });
    const int result = box->MessageResult == -1 ? 2 : box->MessageResult;

    box->Timer1.stop();
    box->tmrAutoOK.stop();
    box->hide();
    std::erase(gOpenBoxes, self);
    RefreshMessageOpen();
    StartMainAppTimer();
    return result;
}

void ShowToast(const QString& text, bool autoHide, std::int64_t intervalMs, const QString& caption, NoticeInput input) {
    ToastWin* toast = Toast();
    const QString title = caption.isEmpty() ? ProgramTitle() : caption;
    // A notice still to come up, or up, has not been read: a later one joins it rather than
    // replacing it unseen, and the two stay as long as the longer asks. An empty text starts the
    // window afresh.
    const bool unread =
        (toast->tmrDelay.isActive() || toast->isVisible()) && !toast->lblMessage->text().isEmpty() && !text.isEmpty();
    const bool keptUp = unread && !toast->tmrAutoHide.isActive();
    const QString shown = toast->lblMessage->text();
    if (unread && !shown.split(QStringLiteral("\n\n")).contains(text))
        toast->lblMessage->setText(shown + QStringLiteral("\n\n") + text);
    else if (!unread)
        toast->lblMessage->setText(text);
    const bool takes = input == NoticeInput::TakesKeyboard;
    toast->takesKeyboard = unread ? toast->takesKeyboard || takes : takes;
    const QString shownTitle = toast->windowTitle();
    if (unread && !shownTitle.split(QStringLiteral(" / ")).contains(title))
        toast->setWindowTitle(shownTitle + QStringLiteral(" / ") + title);
    else if (!unread)
        toast->setWindowTitle(title);

    toast->tmrDelay.start(kToastDelayMs);
    // The time-out counts from the call, not from the moment the notice shows.
    const std::int64_t now = GetMsTimer();
    if (autoHide && !keptUp) {
        const std::int64_t due = now + (intervalMs == 0 ? kToastDefaultMs : intervalMs);
        toast->hideDueMs = unread ? std::max(toast->hideDueMs, due) : due;
        toast->tmrAutoHide.start(toast->hideDueMs - now);
    } else {
        toast->tmrAutoHide.stop();
    }
}

void WhenMessagesClosed(QObject* context, std::function<void()> run) {
    gAfterMessages.push_back({context, std::move(run)});
    if (!BoardFocus().Flags.MessageOpen) RunAfterMessages();
}

QWidget* OpenMessageBox() {
    return gOpenBoxes.empty() ? nullptr : gOpenBoxes.back();
}

QWidget* ToastWindow() {
    return Toast();
}

void DestroyToast() {
    delete gToast.data();
    MainModule().ToastShowing = false;
    RefreshMessageOpen();
}

}  // namespace kaq
