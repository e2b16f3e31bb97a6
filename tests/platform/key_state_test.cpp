#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include "platform/key_state.h"

namespace kaq::platform {
namespace {

TEST(KeyState, QueryReportsHeldKeysAndConsumesThePressMark) {
    KeyState keys;
    EXPECT_EQ(keys.Query(37), 0);
    keys.Press(37);
    EXPECT_EQ(keys.Query(37), KeyState::kDown | KeyState::kPressedSinceQuery);
    EXPECT_EQ(keys.Query(37), KeyState::kDown);  // still held, no new press
    keys.Release(37);
    EXPECT_EQ(keys.Query(37), 0);
    keys.Inject(188);  // a synthetic key is seen once and is never held
    EXPECT_EQ(keys.Query(188), KeyState::kPressedSinceQuery);
    EXPECT_EQ(keys.Query(188), 0);
    for (int bad : {-1, 0, 256, 100000}) {
        keys.Press(bad);
        EXPECT_EQ(keys.Query(bad), 0);
    }
}

TEST(KeyState, QtKeysMapToVirtualKeyCodes) {
    struct Case {
        int qt;
        bool keypad;
        int vk;
    };
    const Case cases[] = {
        {Qt::Key_Left, false, 37},
        {Qt::Key_Up, false, 38},
        {Qt::Key_Right, false, 39},
        {Qt::Key_Down, false, 40},
        {Qt::Key_Backspace, false, 8},
        {Qt::Key_Return, false, 13},
        {Qt::Key_Enter, false, 13},
        {Qt::Key_Escape, false, 27},
        {Qt::Key_End, false, 35},
        {Qt::Key_Home, false, 36},
        {Qt::Key_F1, false, 112},
        {Qt::Key_F2, false, 113},
        {Qt::Key_F12, false, 123},
        {Qt::Key_Comma, false, 188},
        {Qt::Key_Less, false, 188},
        {Qt::Key_Period, false, 190},
        {Qt::Key_Greater, false, 190},
        {Qt::Key_Minus, false, 189},
        {Qt::Key_Equal, false, 187},
        {Qt::Key_Slash, false, 191},
        {Qt::Key_BracketLeft, false, 219},
        {Qt::Key_BracketRight, false, 221},
        {Qt::Key_VolumeDown, false, 174},
        {Qt::Key_VolumeUp, false, 175},
        {Qt::Key_G, false, 71},
        {Qt::Key_Q, false, 81},
        {Qt::Key_0, false, 48},
        {Qt::Key_9, false, 57},
        {Qt::Key_0, true, 96},
        {Qt::Key_9, true, 105},
        {Qt::Key_Plus, true, 107},
        {Qt::Key_unknown, false, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(VirtualKeyFromQt(c.qt, c.keypad), c.vk) << std::hex << c.qt;
}

// A press travels from the window to the focused widget and up its parents; it is one press.
TEST(KeyEventFilter, RecordsEachPressOnceWhereverItIsDelivered) {
    KeyState keys;
    KeyEventFilter filter(keys);
    qApp->installEventFilter(&filter);

    QWidget window;
    auto* edit = new QLineEdit(&window);
    (new QVBoxLayout(&window))->addWidget(edit);
    window.show();
    ASSERT_NE(window.windowHandle(), nullptr);

    QKeyEvent press(QEvent::KeyPress, Qt::Key_Comma, Qt::NoModifier, ",");
    QApplication::sendEvent(window.windowHandle(), &press);
    QApplication::sendEvent(edit, &press);
    QApplication::sendEvent(&window, &press);
    EXPECT_EQ(keys.Query(188), KeyState::kDown | KeyState::kPressedSinceQuery);

    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Comma, Qt::NoModifier, ",", true);
    QApplication::sendEvent(window.windowHandle(), &repeat);
    EXPECT_EQ(keys.Query(188), KeyState::kDown) << "auto-repeat is not a new press";

    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Comma, Qt::NoModifier, ",");
    QApplication::sendEvent(window.windowHandle(), &release);
    EXPECT_EQ(keys.Query(188), 0);

    QMouseEvent right(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QApplication::sendEvent(window.windowHandle(), &right);
    EXPECT_EQ(keys.Query(2), KeyState::kDown | KeyState::kPressedSinceQuery);

    qApp->removeEventFilter(&filter);
}

}  // namespace
}  // namespace kaq::platform
