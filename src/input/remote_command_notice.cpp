/*
 * Holds back a remote's command behind a small window until a timer runs out or the operator
 * cancels. The window keeps the action as a function object, and that object is also the state:
 * while it is set, a command is waiting. Announcing stores it and starts the timer; then either
 * the time-out takes it out and runs it, or a cancel empties it unrun. One window serves all
 * commands and is reached through a guarded pointer, so it can be destroyed and made again.
 */
#include "input/remote_command_notice.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <utility>

#include "core/protocol_time.h"
#include "core/soft_timer.h"
#include "platform/untraced.h"

namespace kaq::input {
namespace {

class NoticeWindow final : public QWidget {
public:
    NoticeWindow()
        : QWidget(nullptr,
                  Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus | Qt::FramelessWindowHint) {
        setObjectName(QStringLiteral("frmRemoteCommand"));
        setWindowTitle(QStringLiteral("Network Remote Command"));
        // Shown, it must not take the keyboard from the board.
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, QColor(0xFF, 0xE0, 0x80));
        setPalette(p);
        label_ = new QLabel(this);
        label_->setObjectName(QStringLiteral("lblRemoteCommand"));
        label_->setWordWrap(true);
        label_->setMinimumWidth(420);
        QFont font = label_->font();
        font.setPointSize(font.pointSize() + 4);
        font.setBold(true);
        label_->setFont(font);
        cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
        cancel_->setObjectName(QStringLiteral("cmdCancel"));
        // A click on Cancel must not move the keyboard focus either.
        cancel_->setFocusPolicy(Qt::NoFocus);
        cancel_->setMinimumHeight(40);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(label_);
        auto* row = new QHBoxLayout;
        row->addStretch();
        row->addWidget(cancel_);
        layout->addLayout(row);
        connect(cancel_, &QPushButton::clicked, this, [] { CancelRemoteCommand(); });
        connect(&due_, &SoftTimer::timeout, this, [this] { CarryOut(); });
    }

    void Announce(const QString& command, const QString& address, std::function<void()> carryOut) {
        carryOut_ = std::move(carryOut);
        // The delay is rounded up to whole seconds, so a shortened one never reads as 0: 10000 ms
        // gives 10999 / 1000 = 10, and 200 ms gives 1199 / 1000 = 1.
        label_->setText(QStringLiteral("The network remote at %1 sent \"%2\". It is carried out in %3 seconds "
                                       "unless cancelled (Esc or Cancel).")
                            .arg(address.isEmpty() ? QStringLiteral("an unknown address") : address, command)
                            .arg((ProtocolMs(kRemoteCommandDelayMs) + 999) / 1000));
        // A command that replaces a waiting one gets the full delay, not the rest of the old one.
        due_.start(ProtocolMs(kRemoteCommandDelayMs));
        if (!watchingKeys_) {
            qApp->installEventFilter(this);
            watchingKeys_ = true;
        }
        // Sized to the new text first, because the centring below uses width().
        adjustSize();
        if (const QScreen* screen = QApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            move(area.center().x() - width() / 2, area.top() + area.height() / 8);
        }
        show();
        raise();
    }

    void Cancel() {
        due_.stop();
        // Emptying the function is what makes Waiting() false and drops whatever the action had
        // captured.
        carryOut_ = nullptr;
        StopWatchingKeys();
        hide();
    }

    bool Waiting() const { return static_cast<bool>(carryOut_); }

protected:
    // Esc, wherever the keyboard is, cancels; it goes no further.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && Waiting()) {
            Cancel();
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    void CarryOut() {
        // The action is moved to a local and the notice taken down before it runs. Waiting() is
        // then already false inside the action, and a command announced from there is not wiped
        // out afterwards.
        std::function<void()> act = std::exchange(carryOut_, nullptr);
        StopWatchingKeys();
        hide();
        if (act) act();
    }
    void StopWatchingKeys() {
        if (!watchingKeys_) return;
        qApp->removeEventFilter(this);
        watchingKeys_ = false;
    }

    QLabel* label_;
    QPushButton* cancel_;
    SoftTimer due_;
    std::function<void()> carryOut_;
    bool watchingKeys_ = false;
};

// The window has no parent to delete it. The QPointer turns null if it is deleted elsewhere, and
// Notice() then makes a new one.
QPointer<NoticeWindow>& Holder() {
    static QPointer<NoticeWindow> window;
    return window;
}

NoticeWindow* Notice() {
    auto& window = Holder();
    if (!window) window = new NoticeWindow;
    return window;
}

}  // namespace

void AnnounceRemoteCommand(const QString& command, const QString& address, std::function<void()> carryOut) {
    Notice()->Announce(command, address, std::move(carryOut));
}

bool RemoteCommandWaiting() {
    return Holder() && Holder()->Waiting();
}

// Untraced: every reset cancels.
KAQ_UNTRACED void CancelRemoteCommand() {
    // Asks the holder, not Notice(), so a cancel with no window made does not create one.
    if (Holder()) Holder()->Cancel();
}

QWidget* RemoteCommandNotice() {
    return Notice();
}

void DestroyRemoteCommandNotice() {
    // Deleting null is harmless. A command still waiting goes with the window, unrun.
    delete Holder().data();
    Holder() = nullptr;
}

}  // namespace kaq::input
