#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QWindow>

#include "core/kaq_state.h"
#include "link/key_pad_window.h"
#include "platform/key_state.h"

namespace kaq::link {
namespace {

void Key(QWidget* window, int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = window->focusWidget() ? window->focusWidget() : window;
    QKeyEvent press(QEvent::KeyPress, qtKey, modifiers);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, modifiers);
    QApplication::sendEvent(target, &release);
}

class KeyPadWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        KeyPad() = {};
        window = TheKeyPadWindow();
        window->setRequest([this](const QString& number) { sent << number; });
        window->Open();
    }
    void TearDown() override {
        DestroyKeyPadWindow();
        KeyPad() = {};
        BoardFocus() = {};
    }
    QString Shown() const { return window->findChild<QLineEdit*>("txtBoutNum")->text(); }

    KeyPadWindow* window = nullptr;
    QStringList sent;
};

TEST_F(KeyPadWindowTest, KeysGoThroughTheEntryOnly) {
    EXPECT_EQ(window->windowTitle(), "Enter the DE Bout Number");
    EXPECT_TRUE(BoardFocus().Flags.SheetOpen);
    for (int key : {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_5, Qt::Key_6, Qt::Key_7}) Key(window, key);
    EXPECT_EQ(Shown(), "123456");
    Key(window, Qt::Key_Backspace);
    Key(window, Qt::Key_8, Qt::KeypadModifier);  // the numeric keypad does nothing
    Key(window, Qt::Key_A);
    EXPECT_EQ(Shown(), "12345");
    window->findChild<QPushButton*>("NumKey(10)")->click();
    EXPECT_EQ(Shown(), "1234");
}

TEST_F(KeyPadWindowTest, OkSendsTheNumberAsTyped) {
    for (int key : {0, 0, 7}) window->findChild<QPushButton*>(QStringLiteral("NumKey(%1)").arg(key))->click();
    Key(window, Qt::Key_Return);
    EXPECT_EQ(sent, QStringList{"007"});
    EXPECT_FALSE(KeyPad().Cancelled);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(BoardFocus().Flags.SheetOpen);
}

TEST_F(KeyPadWindowTest, OkWithNothingCancels) {
    window->findChild<QPushButton*>("NumKey(11)")->click();
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_TRUE(KeyPad().Cancelled);
    EXPECT_FALSE(window->isVisible());
    // Opening again starts empty.
    window->Open();
    EXPECT_EQ(Shown(), "");
}

// Keys as the window system brings them: to the window first, where the key states the board
// polls are kept, then to the pad. Enter held a moment closes the pad at its press; its repeats
// then reach the board's window as a release and a press at the same instant, mostly unmarked.
// The board's poll must find no Enter press (Enter starts the clock there), and with no number
// the first Enter closes the pad.
TEST_F(KeyPadWindowTest, TheEnterThatClosesThePadNeverReachesTheBoard) {
    struct Case {
        const char* name;
        std::vector<int> digits;
        QStringList sent;
        bool cancelled;
    };
    const Case cases[] = {
        {"a number", {Qt::Key_4, Qt::Key_2}, {"42"}, false},
        {"no number", {}, {}, true},
    };
    platform::KeyEventFilter filter(platform::Keys());
    qApp->installEventFilter(&filter);
    QWidget board;
    board.show();
    for (const Case& c : cases) {
        sent.clear();
        KeyPad() = {};
        platform::Keys().Clear();
        window->Open();
        ASSERT_NE(window->windowHandle(), nullptr);
        quint64 at = 1000;
        const auto send = [&](QWindow* to, QEvent::Type type, int qtKey, const QString& text) {
            QKeyEvent key(type, qtKey, Qt::NoModifier, text);
            key.setTimestamp(at);
            QApplication::sendEvent(to, &key);
        };
        for (int digit : c.digits) {
            send(window->windowHandle(), QEvent::KeyPress, digit, QString(QChar(digit)));
            at += 10;
            send(window->windowHandle(), QEvent::KeyRelease, digit, QString(QChar(digit)));
            at += 200;
        }
        send(window->windowHandle(), QEvent::KeyPress, Qt::Key_Return, "\r");
        EXPECT_FALSE(window->isVisible()) << c.name << ": the first Enter closes the pad";
        EXPECT_EQ(sent, c.sent) << c.name;
        EXPECT_EQ(KeyPad().Cancelled, c.cancelled) << c.name;
        at += 660;
        for (int repeat = 0; repeat < 10; ++repeat, at += 40) {
            send(board.windowHandle(), QEvent::KeyRelease, Qt::Key_Return, "\r");
            send(board.windowHandle(), QEvent::KeyPress, Qt::Key_Return, "\r");
        }
        send(board.windowHandle(), QEvent::KeyRelease, Qt::Key_Return, "\r");
        EXPECT_EQ(platform::Keys().Query(13), 0) << c.name << ": the board's poll sees an Enter";
    }
    qApp->removeEventFilter(&filter);
    platform::Keys().Clear();
}

}  // namespace
}  // namespace kaq::link
