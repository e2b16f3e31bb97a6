/*
 * Shows the twelve-key pad and passes clicks and key presses alike through one entry, whose answer
 * decides whether the box is redrawn or OK is carried out. The box only mirrors the entry and is
 * not read back. OK with a number closes the pad and calls the request handler, if one is set; OK
 * on an empty entry, or closing the frame, sets the shared Cancelled flag instead. One window is
 * made on first use and kept until it is destroyed.
 */
#include "link/key_pad_window.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

#include "core/kaq_state.h"
#include "platform/key_state.h"

namespace kaq::link {
namespace {

std::unique_ptr<KeyPadWindow> gWindow;

QFont KeyFont(int points) {
    QFont font(QStringLiteral("Arial Black"));
    font.setPixelSize(PointsToPixels(points));
    return font;
}

}  // namespace

KeyPadWindow::KeyPadWindow(QWidget* parent) : KaqDialog(QStringLiteral("frmKeyPad"), parent) {
    setWindowTitle(kKeyPadCaption);
    setOpenFlag(&BoardFocus().Flags.SheetOpen);
    setPointerOnDefault(false);
    setFocusNothingOnClose(true);
    auto* grid = new QGridLayout(this);
    // A telephone pad: 1 2 3 / 4 5 6 / 7 8 9 / Clr 0 OK.
    const int places[12][2] = {{3, 1}, {0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2}, {3, 0}, {3, 2}};
    // The table is indexed by pad key, not by position: key 0 sits in row 3, column 1, and key 10
    // in row 3, column 0.
    for (int i = 0; i < 12; ++i) {
        const QString caption = i < 10 ? QString::number(i) : i == 10 ? QStringLiteral("Clr") : QStringLiteral("OK");
        auto* key = new QPushButton(caption, this);
        key->setObjectName(QStringLiteral("NumKey(%1)").arg(i));
        key->setFont(KeyFont(i < 10 ? 48 : 24));
        key->setFixedSize(150, 110);
        // A click must not take the focus from the box.
        key->setFocusPolicy(Qt::NoFocus);
        connect(key, &QPushButton::clicked, this, [this, i] { PressKey(i); });
        grid->addWidget(key, places[i][0], places[i][1]);
        keys_[i] = key;
    }
    txtBoutNum_ = new QLineEdit(this);
    txtBoutNum_->setObjectName(QStringLiteral("txtBoutNum"));
    txtBoutNum_->setFont(KeyFont(48));
    txtBoutNum_->setAlignment(Qt::AlignCenter);
    txtBoutNum_->setReadOnly(true);
    grid->addWidget(txtBoutNum_, 4, 0, 1, 3);
    auto* hint = NamedLabel(QStringLiteral("Label1"), QStringLiteral("<   >"), this);
    hint->setAlignment(Qt::AlignCenter);
    grid->addWidget(hint, 5, 0, 1, 3);
    setDefaultButton(keys_[11]);
}

void KeyPadWindow::Open() {
    entry_.Clear();
    // Clearing the entry yields no action for Act to show, so the box is emptied here as well.
    txtBoutNum_->clear();
    openDialog();
    txtBoutNum_->setFocus();
}

void KeyPadWindow::PressKey(int index) {
    Act(entry_.Press(index));
}

void KeyPadWindow::Act(KeyPadAction action) {
    if (action == KeyPadAction::Changed) {
        txtBoutNum_->setText(entry_.Text());
        txtBoutNum_->setCursorPosition(static_cast<int>(entry_.Text().size()));
    } else if (action == KeyPadAction::Ok) {
        Ok();
    }
}

void KeyPadWindow::Ok() {
    const QString number = entry_.Text();
    if (entry_.Cancels()) {
        KeyPad().Cancelled = true;
        closeDialog();
        return;
    }
    // The pad closes before the handler runs, which gets the copy taken above.
    closeDialog();
    if (request_) request_(number);
}

bool KeyPadWindow::keyPreview(QKeyEvent* event) {
    // Only the digit row, Backspace and Enter act; no key reaches the box itself.
    const int vk = platform::VirtualKeyFromQt(event->key(), event->modifiers() & Qt::KeypadModifier);
    // Qt gives both sets of digits the same key codes; only the keypad modifier tells them apart.
    Act(entry_.Key(vk));
    return true;
}

bool KeyPadWindow::keyReleasePreview(QKeyEvent*) {
    return true;
}

// Counts as cancelling even when digits have been typed: the request is not called.
void KeyPadWindow::frameClosed() {
    KeyPad().Cancelled = true;
    closeDialog();
}

KeyPadWindow* TheKeyPadWindow() {
    // The caller borrows the pointer; it dangles once DestroyKeyPadWindow has run.
    if (!gWindow) gWindow = std::make_unique<KeyPadWindow>();
    return gWindow.get();
}

bool KeyPadShown() {
    return gWindow && gWindow->isVisible();
}

void DestroyKeyPadWindow() {
    gWindow.reset();
}

}  // namespace kaq::link
