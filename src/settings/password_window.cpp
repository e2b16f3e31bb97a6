/*
 * Puts the access-password model on screen and carries the operator's input to it. Typing, clicks,
 * Enter and closing the frame become calls on ThePassword(); its changed signal leads to Refresh,
 * which copies the whole state back into the controls, so the window decides nothing about access
 * itself. The model also asks for focus moves and for hiding by signal. One window is built on
 * demand and kept until it is destroyed.
 */
#include "settings/password_window.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>

#include "platform/window_place.h"
#include "settings/password.h"
#include "settings/weapon_parameters_window.h"

namespace kaq::settings {
namespace {

// The pointer clears itself when the window is deleted elsewhere, so ThePasswordWindow then builds
// a new one instead of handing out a dead address.
QPointer<PasswordWindow>& Holder() {
    static QPointer<PasswordWindow> window;
    return window;
}

QLineEdit* PasswordBox(const char* name, QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEchoMode(QLineEdit::Password);
    box->setMaxLength(kPasswordLength);
    return box;
}

// setText would move the caret to the end and emit textChanged, which feeds the model again. Equal
// text is therefore left alone, so typing in mid-word keeps its place, and a real change is
// written with signals held back.
void ShowText(QLineEdit* box, const QString& text) {
    if (box->text() == text) return;
    const QSignalBlocker block(box);
    box->setText(text);
}

}  // namespace

PasswordWindow::PasswordWindow(QWidget* parent) : KaqDialog(QStringLiteral("frmPW"), parent) {
    setWindowTitle(QStringLiteral("Enter Password for access."));
    auto* grid = new QGridLayout(this);
    grid->addWidget(NamedLabel(QStringLiteral("lblPW"), QStringLiteral("Enter the password, and press Enter."), this),
                    0, 0, 1, 2);
    txtPW_ = PasswordBox("txtPW", this);
    grid->addWidget(txtPW_, 1, 0);
    lblAccess_ = NamedLabel(QStringLiteral("lblAccess"), kAccessDenied, this);
    grid->addWidget(lblAccess_, 1, 1);
    grid->addWidget(
        NamedLabel(QStringLiteral("Label1"), QStringLiteral("Enter new password to change (10 chars max.)"), this), 2,
        0, 1, 2);
    txtNewPW_ = PasswordBox("txtNewPW", this);
    grid->addWidget(txtNewPW_, 3, 0);
    grid->addWidget(NamedLabel(QStringLiteral("Label2"), QStringLiteral("Re-enter to confirm."), this), 4, 0, 1, 2);
    txtConfirmPW_ = PasswordBox("txtConfirmPW", this);
    grid->addWidget(txtConfirmPW_, 5, 0);
    cmdSavePW_ = new QPushButton(QStringLiteral("Save"), this);
    cmdSavePW_->setObjectName(QStringLiteral("cmdSavePW"));
    grid->addWidget(cmdSavePW_, 5, 1);
    lblPWChanged_ = NamedLabel(QStringLiteral("lblPWChanged"), QStringLiteral("Password Changed."), this);
    grid->addWidget(lblPWChanged_, 6, 0);
    cmdDone_ = new QPushButton(QStringLiteral("Done"), this);
    cmdDone_->setObjectName(QStringLiteral("cmdDone"));
    grid->addWidget(cmdDone_, 6, 1);
    setTabOrder(txtPW_, txtNewPW_);
    setTabOrder(txtNewPW_, txtConfirmPW_);
    setTabOrder(txtConfirmPW_, cmdSavePW_);
    setTabOrder(cmdSavePW_, cmdDone_);
    setDefaultButton(cmdDone_);
    // The weapon-parameter window beneath keeps the board's input; this one only asks.
    setTakesBoard(false);

    AccessPassword& model = ThePassword();
    connect(txtPW_, &QLineEdit::textChanged, this, [](const QString& t) { ThePassword().PasswordTyped(t); });
    connect(txtNewPW_, &QLineEdit::textChanged, this, [](const QString& t) { ThePassword().NewTyped(t); });
    connect(txtConfirmPW_, &QLineEdit::textChanged, this, [](const QString& t) { ThePassword().ConfirmTyped(t); });
    connect(cmdSavePW_, &QPushButton::clicked, this, [] { ThePassword().SaveClicked(); });
    connect(cmdDone_, &QPushButton::clicked, this, [] { ThePassword().Done(); });
    connect(&model, &AccessPassword::changed, this, [this] { Refresh(); });
    // Controls are found by the object names set above; a name that no child carries is ignored
    // without notice.
    connect(&model, &AccessPassword::focusRequested, this, [this](const QString& name) {
        if (auto* control = findChild<QWidget*>(name)) control->setFocus(Qt::OtherFocusReason);
    });
    connect(&model, &AccessPassword::closeRequested, this, [this] {
        hide();
        markOpen(false);
        // Back to the weapon-parameter window, which opens again in front.
        WeaponParametersWindow* parameters = TheWeaponParametersWindow();
        if (parameters->isVisible()) {
            parameters->raise();
            parameters->activateWindow();
        }
    });
    Refresh();
}

void PasswordWindow::Refresh() {
    const AccessPassword& m = ThePassword();
    ShowText(txtPW_, m.PasswordText());
    ShowText(txtNewPW_, m.NewText());
    ShowText(txtConfirmPW_, m.ConfirmText());
    lblAccess_->setText(m.AccessText());
    lblAccess_->setVisible(m.AccessShown());
    txtNewPW_->setEnabled(m.NewEnabled());
    txtConfirmPW_->setEnabled(m.NewEnabled());
    cmdSavePW_->setEnabled(m.SaveEnabled());
    lblPWChanged_->setVisible(m.ChangedShown());
}

void PasswordWindow::Open() {
    openDialog();
    // Called outright because a window that is already active gets no ActivationChange. When
    // changeEvent reports one too, the model is activated twice, so Activate has to bear
    // repetition.
    ThePassword().Activate();
    platform::PointerOnto(cmdDone_);
}

void PasswordWindow::changeEvent(QEvent* event) {
    // ActivationChange is sent on losing the front as well as on gaining it; isActiveWindow picks
    // the gain.
    KaqDialog::changeEvent(event);
    // Brought to the front again: access is asked afresh.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && isVisible()) ThePassword().Activate();
}

bool PasswordWindow::keyPreview(QKeyEvent* event) {
    // Enter anywhere checks the password; every other key reaches the boxes.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // The two buttons are tested first: Enter on Save or Done must press that button, while in
        // the boxes, the new-password ones included, it runs the check.
        if (focusWidget() == cmdDone_ || focusWidget() == cmdSavePW_) return pressFocusedOrDefault();
        ThePassword().Check();
        return true;
    }
    return false;
}

// Closing by the frame counts as "Done", so a right password typed without Enter is still checked
// and opens the timings.
void PasswordWindow::frameClosed() {
    ThePassword().Done();
}

PasswordWindow* ThePasswordWindow() {
    auto& window = Holder();
    if (!window) window = new PasswordWindow;
    return window;
}

// Deleting an empty pointer does nothing, so this may be called when no window was built. The
// model keeps its state.
void DestroyPasswordWindow() {
    auto& window = Holder();
    delete window.data();
    window = nullptr;
}

}  // namespace kaq::settings
