#include "board/window_focus.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

#include "board/scoreboard.h"

namespace kaq::board {
namespace {

// Where the last GiveFocus put the focus. The window system moves the activation later; a key
// handed on before then belongs there, not to the board that still holds the focus.
QPointer<QWidget>& FocusTarget() {
    static QPointer<QWidget> target;
    return target;
}

bool OnBoard(const QWidget* w) {
    const QWidget* board = CurrentBoard();
    return board && (w == board || board->isAncestorOf(w));
}

}  // namespace

QWidget* FindWindow(const QString& name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name) return w;
    return nullptr;
}

void BringToFront(QWidget* w) {
    if (!w) return;
    w->raise();
    if (w->isWindow()) w->activateWindow();
}

void GiveFocus(QWidget* w) {
    if (!w) return;
    // A window brought back gives the focus to the control that had it there.
    QWidget* target = w->isWindow() && w->focusWidget() ? w->focusWidget() : w;
    if (w->isWindow()) w->activateWindow();
    target->setFocus(Qt::OtherFocusReason);
    FocusTarget() = target;
}

void ResendKey(const QKeyEvent& key) {
    // The window now in front receives the very key that was typed.
    if (QWidget* target = DialogKeyTarget()) QApplication::postEvent(target, key.clone());
}

QWidget* DialogKeyTarget() {
    QWidget* target = QApplication::focusWidget();
    if (!target || OnBoard(target)) target = FocusTarget();
    if (!target || OnBoard(target) || !target->isVisible()) return nullptr;
    return target;
}

}  // namespace kaq::board
