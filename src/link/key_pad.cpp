/*
 * Turns pad keys and virtual-key codes into edits of one digit string; Key only translates its
 * code to a pad index, so both routes obey the limits in Press.
 */
#include "link/key_pad.h"

namespace kaq::link {

KeyPadState& KeyPad() {
    static KeyPadState state;
    return state;
}

KeyPadAction KeyPadEntry::Press(int index) {
    if (index >= 0 && index <= 9) {
        // A seventh digit is dropped, yet the answer is still Changed.
        if (entry_.size() < kKeyPadDigits) entry_ += QChar(u'0' + index);
        return KeyPadAction::Changed;
    }
    if (index == 10) {
        entry_.chop(1);
        return KeyPadAction::Changed;
    }
    if (index == 11) return KeyPadAction::Ok;
    return KeyPadAction::None;
}

KeyPadAction KeyPadEntry::Key(int virtualKey) {
    if (virtualKey >= 48 && virtualKey <= 57) return Press(virtualKey - 48);
    if (virtualKey == 8) return Press(10);
    if (virtualKey == 13) return Press(11);
    return KeyPadAction::None;
}

}  // namespace kaq::link
