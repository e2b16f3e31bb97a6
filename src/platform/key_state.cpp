#include "platform/key_state.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>
#include <unordered_map>

#include "platform/untraced.h"

namespace kaq::platform {
namespace {

bool Valid(int vk) {
    return vk > 0 && vk < KeyState::kCodes;
}

const std::unordered_map<int, int>& QtToVirtualKey() {
    // US-layout positions: a shifted symbol has the code of its key.
    static const std::unordered_map<int, int> table = {
        {Qt::Key_Backspace, 8},    {Qt::Key_Tab, 9},
        {Qt::Key_Backtab, 9},      {Qt::Key_Return, 13},
        {Qt::Key_Enter, 13},       {Qt::Key_Shift, 16},
        {Qt::Key_Control, 17},     {Qt::Key_Alt, 18},
        {Qt::Key_Pause, 19},       {Qt::Key_CapsLock, 20},
        {Qt::Key_Escape, 27},      {Qt::Key_Space, 32},
        {Qt::Key_PageUp, 33},      {Qt::Key_PageDown, 34},
        {Qt::Key_End, 35},         {Qt::Key_Home, 36},
        {Qt::Key_Left, 37},        {Qt::Key_Up, 38},
        {Qt::Key_Right, 39},       {Qt::Key_Down, 40},
        {Qt::Key_Print, 44},       {Qt::Key_Insert, 45},
        {Qt::Key_Delete, 46},      {Qt::Key_Meta, 91},
        {Qt::Key_VolumeMute, 173}, {Qt::Key_VolumeDown, 174},
        {Qt::Key_VolumeUp, 175},   {Qt::Key_Semicolon, 186},
        {Qt::Key_Colon, 186},      {Qt::Key_Equal, 187},
        {Qt::Key_Plus, 187},       {Qt::Key_Comma, 188},
        {Qt::Key_Less, 188},       {Qt::Key_Minus, 189},
        {Qt::Key_Underscore, 189}, {Qt::Key_Period, 190},
        {Qt::Key_Greater, 190},    {Qt::Key_Slash, 191},
        {Qt::Key_Question, 191},   {Qt::Key_QuoteLeft, 192},
        {Qt::Key_AsciiTilde, 192}, {Qt::Key_BracketLeft, 219},
        {Qt::Key_BraceLeft, 219},  {Qt::Key_Backslash, 220},
        {Qt::Key_Bar, 220},        {Qt::Key_BracketRight, 221},
        {Qt::Key_BraceRight, 221}, {Qt::Key_Apostrophe, 222},
        {Qt::Key_QuoteDbl, 222},   {Qt::Key_ParenRight, 48},
        {Qt::Key_Exclam, 49},      {Qt::Key_At, 50},
        {Qt::Key_NumberSign, 51},  {Qt::Key_Dollar, 52},
        {Qt::Key_Percent, 53},     {Qt::Key_AsciiCircum, 54},
        {Qt::Key_Ampersand, 55},   {Qt::Key_Asterisk, 56},
        {Qt::Key_ParenLeft, 57},
    };
    return table;
}

int KeypadCode(int qtKey) {
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return 96 + (qtKey - Qt::Key_0);
    switch (qtKey) {
    case Qt::Key_Asterisk: return 106;
    case Qt::Key_Plus: return 107;
    case Qt::Key_Minus: return 109;
    case Qt::Key_Period: return 110;
    case Qt::Key_Slash: return 111;
    default: return 0;
    }
}

int MouseCode(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

}  // namespace

std::int16_t KeyState::Query(int vk) {
    if (!Valid(vk)) return 0;
    std::int16_t state = down_[vk] ? kDown : 0;
    if (pressed_[vk]) state = static_cast<std::int16_t>(state | kPressedSinceQuery);
    pressed_[vk] = false;
    return state;
}

bool KeyState::IsDown(int vk) const {
    return Valid(vk) && down_[vk];
}

void KeyState::Press(int vk) {
    if (!Valid(vk)) return;
    down_[vk] = true;
    pressed_[vk] = true;
}

void KeyState::Hold(int vk) {
    if (Valid(vk)) down_[vk] = true;
}

void KeyState::Release(int vk) {
    if (Valid(vk)) down_[vk] = false;
}

void KeyState::Inject(int vk) {
    if (Valid(vk)) pressed_[vk] = true;
}

// Untraced, and assigned whole rather than filled key by key: the same two clears whatever came
// before (tests and the fuzzer clear the keys after every case); traced, each key was a step.
KAQ_UNTRACED void KeyState::Clear() {
    down_ = {};
    pressed_ = {};
}

KeyState& Keys() {
    static KeyState keys;
    return keys;
}

int VirtualKeyFromQt(int qtKey, bool keypad) {
    if (keypad) {
        if (int code = KeypadCode(qtKey)) return code;
    }
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return 'A' + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return '0' + (qtKey - Qt::Key_0);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return 112 + (qtKey - Qt::Key_F1);
    const auto& table = QtToVirtualKey();
    const auto it = table.find(qtKey);
    return it == table.end() ? 0 : it->second;
}

KeyEventFilter::KeyEventFilter(KeyState& keys, QObject* parent) : QObject(parent), keys_(keys) {}

bool KeyEventFilter::eventFilter(QObject* watched, QEvent* event) {
    // Every input event reaches its top-level QWindow first and is then re-sent to widgets:
    // counting it at the window only records each press once.
    const bool atWindow = watched && watched->isWindowType();
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (atWindow) TakeKey(*static_cast<QKeyEvent*>(event));
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease: {
        if (!atWindow) break;
        const int vk = MouseCode(static_cast<QMouseEvent*>(event)->button());
        if (event->type() == QEvent::MouseButtonRelease)
            keys_.Release(vk);
        else
            keys_.Press(vk);
        break;
    }
    case QEvent::ApplicationDeactivate:
        // Releases are not delivered to an inactive application; do not leave keys held.
        for (int vk = 1; vk < KeyState::kCodes; ++vk) keys_.Release(vk);
        break;
    default: break;
    }
    return false;
}

void KeyEventFilter::TakeKey(const QKeyEvent& key) {
    const int vk = VirtualKeyFromQt(key.key(), key.modifiers() & Qt::KeypadModifier);
    if (vk <= 0 || vk >= KeyState::kCodes) return;
    // The window system repeats a held key as a release and a press at the same instant, and
    // does not always mark them: most repeats of a key held over a closing dialog reach the
    // board unmarked. A press at the very time of the key's own release is such a repeat.
    const quint64 at = key.timestamp();
    const bool repeat = key.isAutoRepeat() || (at != 0 && releasedAt_[vk] == at);
    if (key.type() == QEvent::KeyRelease) {
        releasedAt_[vk] = at;
        if (!key.isAutoRepeat()) keys_.Release(vk);
    } else if (repeat) {
        keys_.Hold(vk);
    } else {
        // A held key is one press: a repeating touch key must not score twice.
        keys_.Press(vk);
    }
}

}  // namespace kaq::platform
