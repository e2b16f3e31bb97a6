#pragma once
#include <QString>

// The DE bout key pad's entry: up to six digits typed on the main keyboard's digit row or the
// pad's own keys, taken back one at a time, and "OK", which either hands over the number or
// cancels. No window in it.
namespace kaq::link {

inline constexpr int kKeyPadDigits = 6;
inline const QString kKeyPadCaption = QStringLiteral("Enter the DE Bout Number");

struct KeyPadState {
    // Closed without a number: the link does not pop the pad up by itself until Clear All
    // clears it.
    bool Cancelled = false;
};
KeyPadState& KeyPad();

enum class KeyPadAction { None, Changed, Ok };

class KeyPadEntry {
public:
    void Clear() { entry_.clear(); }
    const QString& Text() const { return entry_; }

    // Pad key `index`: 0..9 the digits, 10 "Clr", 11 "OK".
    KeyPadAction Press(int index);
    // A key by virtual-key code: 48..57 the digits, 8 Backspace ("Clr"), 13 Enter ("OK");
    // every other key (the numeric keypad's digits among them) does nothing.
    KeyPadAction Key(int virtualKey);

    // What "OK" does with the entry: an empty entry cancels.
    bool Cancels() const { return entry_.isEmpty(); }

private:
    QString entry_;
};

}  // namespace kaq::link
