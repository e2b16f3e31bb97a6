#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

// The messages of the hand-held remotes' receivers, whichever way they arrive (USB or serial):
// seven characters, "N", the transmitter's code (two hex digits), two unused characters and the
// key (two hex digits "00".."20"). One message acts per poll: it may teach the transmitter's
// code, is filtered by it, debounced, and its key becomes one synthetic key press.
namespace kaq::input {

inline constexpr int kRemoteMessageLength = 7;

// The stamps of the last message that passed the filter, per way of arrival.
struct RemoteDebounce {
    std::int64_t LastMessageMs = 0;
    std::int64_t PreviousMessageMs = 0;
    QString LastKey;
};

struct RemoteMessage {
    QString Code;  // the transmitter
    QString Key;   // fewer than two characters when the window held no whole message
};

// The one message of a poll's bytes: control characters in front are dropped, the next seven
// characters are the window (nothing when fewer remain), and the message starts at its first
// "N". Everything after the window is dropped.
std::optional<RemoteMessage> TakeRemoteMessage(const QByteArray& bytes);

// Whether a key arriving at `nowMs` acts: at least 100 ms after the last message, 350 ms for the
// same key again and 1500 ms for the reset key "02" again. The gap runs from the last message
// that got this far, acted on or not, so a held key acts once however long it repeats.
bool DebouncePasses(RemoteDebounce& debounce, const QString& key, std::int64_t nowMs);

// Where the keys go: the scoreboard has the input; a file selector's list has the focus (the
// board inactive); any other window.
enum class RemoteTarget { Board, List, Other };

// The DE bout key pad's digits, Enter and Backspace.
int KeyPadKeyCode(const QString& key);
// The key of the board table, or nothing; the assignable keys "0F".."17" map through
// MapAssignableKey.
std::optional<int> BoardKeyCode(const QString& key, RemoteTarget target);

// The assignable remote key `keyNumber` (15..23, "Key #1".."Key #9") as the remote settings
// window assigns it: the code to send, or nothing. Some actions run here instead of sending a
// key; while the confirmation window is up every assignable key is Escape.
std::optional<int> MapAssignableKey(int keyNumber);

// Acts on the bytes one poll collected: learning, the only-this-remote filter, the debounce
// and the key. The key pad takes the digits only where `keyPadAllowed` (the USB receivers).
void ActOnRemoteBytes(const QByteArray& bytes, RemoteDebounce& debounce, bool keyPadAllowed);

}  // namespace kaq::input
