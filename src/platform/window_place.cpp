/*
 * Small helpers that show, raise and locate windows on the desktop, each allowing for a null
 * widget or a missing screen.
 */
#include "platform/window_place.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace kaq::platform {

void ShowTopMost(QWidget* window) {
    if (!window) return;
    const Qt::WindowFlags flags = window->windowFlags();
    // setWindowFlags hides a window that is already shown, so it is called only when the flag is
    // missing, and the show below brings the window back.
    if (!(flags & Qt::WindowStaysOnTopHint)) window->setWindowFlags(flags | Qt::WindowStaysOnTopHint);
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    window->show();
    window->raise();
}

void BringToFront(QWidget* window) {
    if (!window) return;
    // show alone would leave the window minimized.
    if (window->isMinimized()) window->showNormal();
    window->show();
    window->raise();
    window->activateWindow();
}

void PointerOnto(QWidget* control) {
    if (!control || !control->isVisible()) return;
    QCursor::setPos(control->mapToGlobal(control->rect().center()));
}

QRect WorkArea() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

}  // namespace kaq::platform
