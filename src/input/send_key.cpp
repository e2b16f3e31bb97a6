#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <unordered_map>
#include <utility>

#include "board/board_procedures.h"
#include "board/window_focus.h"
#include "core/kaq_state.h"
#include "core/main_loop.h"
#include "input/key_poll.h"
#include "platform/key_state.h"

namespace kaq::input {
namespace {

struct TypedKey {
    int qtKey = 0;
    QString text;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

// The key a dialog sees for a virtual-key code (US layout, unshifted).
TypedKey TypedKeyFor(int vk) {
    if (vk >= 'A' && vk <= 'Z') return {Qt::Key_A + (vk - 'A'), QString(QChar(vk - 'A' + 'a'))};
    if (vk >= '0' && vk <= '9') return {Qt::Key_0 + (vk - '0'), QString(QChar(vk))};
    if (vk >= 96 && vk <= 105) return {Qt::Key_0 + (vk - 96), QString(QChar('0' + vk - 96)), Qt::KeypadModifier};
    if (vk >= 112 && vk <= 135) return {Qt::Key_F1 + (vk - 112), {}};
    static const std::unordered_map<int, std::pair<int, const char*>> named = {
        {8, {Qt::Key_Backspace, "\b"}},
        {9, {Qt::Key_Tab, "\t"}},
        {13, {Qt::Key_Return, "\r"}},
        {16, {Qt::Key_Shift, ""}},
        {17, {Qt::Key_Control, ""}},
        {18, {Qt::Key_Alt, ""}},
        {27, {Qt::Key_Escape, "\x1b"}},
        {32, {Qt::Key_Space, " "}},
        {33, {Qt::Key_PageUp, ""}},
        {34, {Qt::Key_PageDown, ""}},
        {35, {Qt::Key_End, ""}},
        {36, {Qt::Key_Home, ""}},
        {37, {Qt::Key_Left, ""}},
        {38, {Qt::Key_Up, ""}},
        {39, {Qt::Key_Right, ""}},
        {40, {Qt::Key_Down, ""}},
        {45, {Qt::Key_Insert, ""}},
        {46, {Qt::Key_Delete, ""}},
        {173, {Qt::Key_VolumeMute, ""}},
        {174, {Qt::Key_VolumeDown, ""}},
        {175, {Qt::Key_VolumeUp, ""}},
        {186, {Qt::Key_Semicolon, ";"}},
        {187, {Qt::Key_Equal, "="}},
        {188, {Qt::Key_Comma, ","}},
        {189, {Qt::Key_Minus, "-"}},
        {190, {Qt::Key_Period, "."}},
        {191, {Qt::Key_Slash, "/"}},
        {192, {Qt::Key_QuoteLeft, "`"}},
        {219, {Qt::Key_BracketLeft, "["}},
        {220, {Qt::Key_Backslash, "\\"}},
        {221, {Qt::Key_BracketRight, "]"}},
        {222, {Qt::Key_Apostrophe, "'"}},
    };
    const auto it = named.find(vk);
    if (it == named.end()) return {};
    return {it->second.first, QString::fromLatin1(it->second.second)};
}

}  // namespace

void SendKey(int vk, bool keyDown) {
    if (vk <= 0 || vk >= platform::KeyState::kCodes) return;
    if (keyDown) {
        platform::Keys().Inject(vk);
        // The key scan sees it in the next poll, which no event may bring.
        PollSoon();
    } else {
        platform::Keys().Release(vk);
    }
    // A dialog with the focus reacts to the key itself (Enter, Tab, check-box toggles); the
    // scoreboard acts on keys only through the key scan.
    const TypedKey typed = TypedKeyFor(vk);
    if (typed.qtKey == 0) return;
    QWidget* target = board::DialogKeyTarget();
    // A window over the board that the window system never made active (shown while the program
    // started, say) takes a typed key as it does from the keyboard: brought to the front first.
    if (!target && keyDown && !typed.text.isEmpty() && !BoardFocus().BoardActive) {
        board::RestackWindows();
        target = board::DialogKeyTarget();
    }
    if (!target) return;
    QApplication::postEvent(target, new QKeyEvent(keyDown ? QEvent::KeyPress : QEvent::KeyRelease, typed.qtKey,
                                                  typed.modifiers, typed.text));
}

}  // namespace kaq::input
