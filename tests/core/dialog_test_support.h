#pragma once
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "core/soft_timer.h"
#include "support/fake_ms_clock.h"

namespace kaq::test {

// Presses and releases a key where the dialog would get it: its focused control, else itself.
inline void SendKey(QWidget* dialog, int qtKey, const QString& text = {}) {
    QWidget* target = dialog->focusWidget() ? dialog->focusWidget() : dialog;
    QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

// Moves the program's clock and lets every soft timer that came due fire.
inline void AdvanceMs(FakeMsClock& clock, std::int64_t ms) {
    clock.Advance(ms);
    SoftTimer::ServeDue();
}

template <typename T = QWidget>
T* Child(QWidget* window, const char* name) {
    return window->findChild<T*>(QString::fromLatin1(name));
}

}  // namespace kaq::test
