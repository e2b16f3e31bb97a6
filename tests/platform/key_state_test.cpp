/*
 * Checks the table of held keys and the event filter that fills it from Qt events. Keys go in as
 * Qt keys or mouse buttons and are asked for by virtual-key code: comma is 188, Return 13, the
 * right mouse button 2. A query answers with two bits, held now and pressed since the last query,
 * and clears the second as it reads. The number and order of queries in a test are therefore part
 * of what it checks: an added query would use up a press mark that a later line expects.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>
#include <vector>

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
    // The samples lie just outside 1 to 255 and far beyond it. Such a press is dropped, so the
    // query answers 0. Code 0 is also what an unmapped Qt key turns into, so an unknown key leaves
    // no mark.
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
    // A shifted character shares the code of its key: Less gives 188 as Comma does, Greater 190 as
    // Period does. The keypad flag picks another code for the same Qt key: Key_0 is 48 without it
    // and 96 with it.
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
    // Installed on the application, the filter sees the events of every object in it, so each of
    // the three deliveries below passes through it.
    qApp->installEventFilter(&filter);

    QWidget window;
    auto* edit = new QLineEdit(&window);
    (new QVBoxLayout(&window))->addWidget(edit);
    // The native window that receives the events is created by showing the widget; before that
    // windowHandle() is null.
    window.show();
    ASSERT_NE(window.windowHandle(), nullptr);

    QKeyEvent press(QEvent::KeyPress, Qt::Key_Comma, Qt::NoModifier, ",");
    QApplication::sendEvent(window.windowHandle(), &press);
    QApplication::sendEvent(edit, &press);
    QApplication::sendEvent(&window, &press);
    EXPECT_EQ(keys.Query(188), KeyState::kDown | KeyState::kPressedSinceQuery);

    // The last argument marks the event as auto-repeat. The query above has already cleared the
    // press mark, so a repeat taken for a new press would bring it back here.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Comma, Qt::NoModifier, ",", true);
    QApplication::sendEvent(window.windowHandle(), &repeat);
    EXPECT_EQ(keys.Query(188), KeyState::kDown) << "auto-repeat is not a new press";

    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Comma, Qt::NoModifier, ",");
    QApplication::sendEvent(window.windowHandle(), &release);
    EXPECT_EQ(keys.Query(188), 0);

    // Mouse buttons share the table with the keys.
    QMouseEvent right(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QApplication::sendEvent(window.windowHandle(), &right);
    EXPECT_EQ(keys.Query(2), KeyState::kDown | KeyState::kPressedSinceQuery);

    qApp->removeEventFilter(&filter);
}

// The window system repeats a held key as a release and a press at the same instant, marked as
// a repeat or not: neither is a new press. A press at another time is one, and events with no
// time (sent by the program itself) are taken as they come.
TEST(KeyEventFilter, AHeldKeysRepeatsAreNoPressesMarkedOrNot) {
    struct Event {
        QEvent::Type type;
        // The event's timestamp in milliseconds; 0 stands for no time.
        quint64 at;
        bool marked;
    };
    struct Case {
        const char* name;
        std::vector<Event> events;
        std::int16_t afterwards;  // the query once the first press has been read
    };
    const auto press = QEvent::KeyPress;
    const auto release = QEvent::KeyRelease;
    // A release and a press both at 740 are one repeat, so the key stays held without a new mark.
    // A release at 200 and a press at 300 differ, so the press counts. Two zeros are equal as
    // well, yet they count as a real release and press, because 0 is no time to compare.
    const Case cases[] = {
        {"unmarked repeats",
         {{release, 700, false}, {press, 700, false}, {release, 740, false}, {press, 740, false}},
         KeyState::kDown},
        {"marked repeats", {{release, 700, true}, {press, 700, true}}, KeyState::kDown},
        {"held, then let go", {{release, 700, false}, {press, 700, false}, {release, 900, false}}, 0},
        {"let go and pressed again",
         {{release, 200, false}, {press, 300, false}},
         KeyState::kDown | KeyState::kPressedSinceQuery},
        {"no time: pressed again",
         {{release, 0, false}, {press, 0, false}},
         KeyState::kDown | KeyState::kPressedSinceQuery},
    };
    for (const Case& c : cases) {
        // Each case gets its own table and filter, so no held key or earlier event time carries
        // over from the case before.
        KeyState keys;
        KeyEventFilter filter(keys);
        QWidget window;
        window.show();
        ASSERT_NE(window.windowHandle(), nullptr);
        window.windowHandle()->installEventFilter(&filter);
        const auto send = [&](const Event& e) {
            QKeyEvent key(e.type, Qt::Key_Return, Qt::NoModifier, "\r", e.marked);
            key.setTimestamp(e.at);
            QApplication::sendEvent(window.windowHandle(), &key);
        };
        // This press is read at once, which clears its mark; a mark found after the case's events
        // can then come only from one of them.
        send({press, 100, false});
        EXPECT_EQ(keys.Query(13), KeyState::kDown | KeyState::kPressedSinceQuery) << c.name;
        for (const Event& e : c.events) send(e);
        EXPECT_EQ(keys.Query(13), c.afterwards) << c.name;
    }
}

}  // namespace
}  // namespace kaq::platform
