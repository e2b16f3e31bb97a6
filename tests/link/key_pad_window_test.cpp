#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "core/kaq_state.h"
#include "link/key_pad_window.h"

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

}  // namespace
}  // namespace kaq::link
