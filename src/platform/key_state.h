#pragma once
#include <QObject>
#include <array>
#include <cstdint>

class QKeyEvent;

namespace kaq::platform {

// The state of every key by its Windows virtual-key code (0..255), as the key poll reads it.
// Fed by KeyEventFilter from Qt's key and mouse events, and by Inject for synthetic keys.
class KeyState {
public:
    static constexpr int kCodes = 256;
    static constexpr std::int16_t kDown = static_cast<std::int16_t>(0x8000);
    static constexpr std::int16_t kPressedSinceQuery = 1;

    // Like GetAsyncKeyState: kDown while held, kPressedSinceQuery when a press came since the
    // last query of this code. The query consumes the "pressed since" mark.
    std::int16_t Query(int vk);
    bool IsDown(int vk) const;

    void Press(int vk);
    // A key still held that the window system repeats: down again, no new press.
    void Hold(int vk);
    void Release(int vk);
    // A synthetic key: pressed and released at once, seen by the next query.
    void Inject(int vk);
    // Forget every held key and every pending press (focus lost, tests).
    void Clear();

private:
    std::array<bool, kCodes> down_{};
    std::array<bool, kCodes> pressed_{};
};

KeyState& Keys();

// The virtual-key code of a Qt key (0 when the key has none). The keypad digits are the
// number-pad codes 96..105.
int VirtualKeyFromQt(int qtKey, bool keypad);

// Application-wide filter: records each key press and release once, whichever widget it is
// delivered to, plus the three mouse buttons (1 left, 2 right, 4 middle). A held key is one
// press: its repeats are not presses, whether or not the window system marks them.
class KeyEventFilter : public QObject {
    Q_OBJECT
public:
    explicit KeyEventFilter(KeyState& keys, QObject* parent = nullptr);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void TakeKey(const QKeyEvent& key);

    KeyState& keys_;
    // When each key was last let go, by the window system's clock (0: never, or no time).
    std::array<quint64, KeyState::kCodes> releasedAt_{};
};

}  // namespace kaq::platform
