#pragma once
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "core/soft_timer.h"
#include "platform/key_state.h"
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

// A key pressed while a window is up (one above 128, which a flush must reach as well), and
// whether its press is still waiting for the key poll.
inline void PressKeyMeanwhile() {
    platform::Keys().Inject(188);
}
inline bool KeyStillPending() {
    return platform::Keys().Query(188) & platform::KeyState::kPressedSinceQuery;
}

template <typename T = QWidget>
T* Child(QWidget* window, const char* name) {
    return window->findChild<T*>(QString::fromLatin1(name));
}

}  // namespace kaq::test
