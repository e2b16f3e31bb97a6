/*
 * Turns the bytes of one poll into at most one synthetic key press. ActOnRemoteBytes is the path:
 * cut out a message, let it teach the transmitter's code, filter it by that code, debounce it,
 * then translate its key through the key pad or the board table. The board table passes the
 * assignable keys on to the choices held in the remote settings window. Some of those choices act
 * at once and give no key, so a translation can have side effects and should be asked for once per
 * message.
 */
#include "input/remote_messages.h"

#include "core/competition_sheets.h"
#include "core/kaq_state.h"
#include "core/ms_timer.h"
#include "core/operator_input.h"
#include "core/settings_windows.h"
#include "core/shutdown.h"
#include "core/tournament_link.h"
#include "engine/bout_data.h"
#include "engine/sounds.h"
#include "engine/time_defaults.h"
#include "input/remote_window.h"
#include "input/sound_window.h"

namespace kaq::input {
namespace {

constexpr char kControlBelow = 31;
constexpr std::int64_t kOtherKeyGapMs = 100;
constexpr std::int64_t kSameKeyGapMs = 350;
constexpr std::int64_t kResetKeyGapMs = 1500;
constexpr int kFirstAssignableKey = 15;
constexpr int kLastAssignableKey = 23;
constexpr int kEscape = 27;

// The key as a number: exactly two upper-case hexadecimal digits, anything else none (-1).
int KeyNumber(const QString& key) {
    if (key.size() != 2) return -1;
    int n = 0;
    for (const QChar c : key) {
        const int digit = c >= '0' && c <= '9' ? c.unicode() - '0' : c >= 'A' && c <= 'F' ? c.unicode() - 'A' + 10 : -1;
        if (digit < 0) return -1;
        // "1A" gives 16 * 1 + 10 = 26.
        n = 16 * n + digit;
    }
    return n;
}

// Item 16: P-cards are given in the bout formats that have them.
bool NonCombativityApplies() {
    const BoutType type = Competition().BoutType;
    switch (type) {
    case BoutType::DeThreePeriods:
    case BoutType::DeTwoPeriods:
    case BoutType::TeamRelay:
    case BoutType::DeYouth10: return true;
    case BoutType::SingleBout: return engine::Clock().PeriodCount >= 2;
    default: return false;
    }
}

// The assignable actions, by their item in the remote settings window's lists.
std::optional<int> AssignedAction(int item) {
    const bool halted = engine::Clock().ClockHalted;
    switch (item) {
    case 1:
        if (halted) {
            bool& box = engine::TimeDefaults().AutoEpeeDefault;
            box = !box;
            Settings().ShowConfig();
        }
        return std::nullopt;
    case 2:
        if (halted) ToggleAutoMuteAndShowSoundSettings();
        return std::nullopt;
    case 3: return 114;
    case 4: return 67;
    case 5: return 66;
    case 6: return 191;
    case 7: return 84;
    case 8: return 175;
    case 9: return 174;
    case 10: return 88;
    case 11:
        if (halted) ShowConfirm(1);
        return std::nullopt;
    case 12:
        if (halted) {
            ShowConfirm(2);
            Confirm().EditionSwitchRequested = true;
        }
        return std::nullopt;
    case 13: Sheets().StepFileTypes(); return std::nullopt;
    case 14: return 76;
    case 15: return 80;
    case 16: return NonCombativityApplies() ? std::optional<int>(35) : std::nullopt;
    case 17: return 74;
    case 18: return 65;
    case 19: return 86;
    case 20: return 118;
    case 21: return 219;
    case 22: return 221;
    case 23: return 187;
    case 24: return 189;
    case 25: return 65;
    case 26: return 75;
    default: return std::nullopt;  // "- None -", or nothing chosen
    }
}

}  // namespace

std::optional<RemoteMessage> TakeRemoteMessage(const QByteArray& bytes) {
    // The cast below keeps bytes from 0x80 up from comparing as negative, which would skip them as
    // control characters.
    qsizetype start = 0;
    while (start < bytes.size() && static_cast<unsigned char>(bytes[start]) < kControlBelow) ++start;
    // Trimming shortens a window that has white space at either end, and the length test then
    // refuses it.
    const QString window = QString::fromLatin1(bytes.mid(start, kRemoteMessageLength)).trimmed();
    if (window.size() < kRemoteMessageLength) return std::nullopt;
    // "N3A--0F" has its "N" at 0, so the code is "3A" (from 1) and the key "0F" (from 5). With the
    // "N" further in, mid() runs past the end and returns a shorter or empty key.
    const qsizetype n = window.indexOf(QLatin1Char('N'));
    if (n < 0) return std::nullopt;
    // A window whose "N" is not its first character holds no whole key: it matches nothing.
    return RemoteMessage{window.mid(n + 1, 2), window.mid(n + 5, 2)};
}

bool DebouncePasses(RemoteDebounce& d, const QString& key, std::int64_t nowMs) {
    // The stamp moves on even when the key is refused. With "0F" acted on at 1000, repeats at 1200
    // and 1500 are 200 and 300 ms after the message before them, so both fail the 350 ms gap,
    // although 1500 is 500 ms after the press that acted.
    d.PreviousMessageMs = d.LastMessageMs;
    d.LastMessageMs = nowMs;
    std::int64_t gap = kOtherKeyGapMs;
    if (key == d.LastKey) gap = key == QLatin1String("02") ? kResetKeyGapMs : kSameKeyGapMs;
    if (d.LastMessageMs - d.PreviousMessageMs < gap) return false;
    // Only a key that acts is remembered. A different key refused for coming too soon is still
    // judged as a different key next time, by the 100 ms gap.
    d.LastKey = key;
    return true;
}

int KeyPadKeyCode(const QString& key) {
    if (key == QLatin1String("0A") || key == QLatin1String("1A") || key == QLatin1String("02")) return 13;
    const int n = KeyNumber(key);
    // The nine assignable keys serve as the digits 1 to 9 here: "0F" is 15 and gives 49, "17" is
    // 23 and gives 57.
    if (n >= kFirstAssignableKey && n <= kLastAssignableKey) return 49 + (n - kFirstAssignableKey);
    if (key == QLatin1String("19")) return 48;
    return 8;
}

std::optional<int> BoardKeyCode(const QString& key, RemoteTarget target) {
    // A malformed key is -1, which matches no case and no row below, so nothing is sent.
    const int n = KeyNumber(key);
    if (n >= kFirstAssignableKey && n <= kLastAssignableKey) return MapAssignableKey(n);
    const bool board = target == RemoteTarget::Board;
    const bool list = target == RemoteTarget::List;
    // Keys that act the same wherever the input is.
    switch (n) {
    case 0x00: return 81;
    case 0x02: return 71;
    case 0x0A: return 13;
    case 0x18: return 113;
    case 0x1A: return 121;
    case 0x1B: return 87;
    case 0x1C: return 69;
    case 0x1D: return 66;
    case 0x1E: return 77;
    case 0x1F: return 68;
    case 0x20: return 83;
    case 0x19: return board ? 70 : 9;
    default: break;
    }
    struct Row {
        int key, onBoard, onList;
    };
    static constexpr Row kMoves[] = {
        {0x06, 37, 38}, {0x08, 39, 38}, {0x09, 188, 37}, {0x0B, 190, 39}, {0x0C, 122, 40}, {0x0E, 123, 40},
    };
    // These keys depend on the target: "0C" (12) gives 122 on the board, 40 in a file list and
    // nothing elsewhere.
    for (const Row& row : kMoves) {
        if (row.key != n) continue;
        if (board) return row.onBoard;
        if (list) return row.onList;
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<int> MapAssignableKey(int keyNumber) {
    if (keyNumber < kFirstAssignableKey || keyNumber > kLastAssignableKey) return std::nullopt;
    const int item = RemoteSettingsWindow()->AssignedItem(keyNumber - kFirstAssignableKey);
    std::optional<int> code = AssignedAction(item);
    // The confirmation window answers to Escape only; the direct actions have run by now.
    if (BoardFocus().Flags.ConfirmOpen) code = kEscape;
    return code;
}

void ActOnRemoteBytes(const QByteArray& bytes, RemoteDebounce& debounce, bool keyPadAllowed) {
    const std::optional<RemoteMessage> message = TakeRemoteMessage(bytes);
    if (!message) return;
    RemoteWindow* window = RemoteSettingsWindow();
    // Learning comes before the filter. The stored code is cleared while learning, so the filter
    // would otherwise refuse the very message that teaches it.
    if (window->LearningCode()) window->CodeLearned(message->Code);
    if (window->OnlyThisRemote() && message->Code != window->RemoteCode()) return;
    // Debounced after the filter, so messages of other transmitters leave the stamps alone and
    // cannot hold back this one's keys.
    if (!DebouncePasses(debounce, message->Key, GetMsTimer())) return;

    // While the key pad is up it takes every key; none falls through to the board table.
    if (keyPadAllowed && Link().KeyPadButtonEnabled() && Link().KeyPadVisible()) {
        Input().SendKey(KeyPadKeyCode(message->Key));
        return;
    }
    RemoteTarget target = RemoteTarget::Other;
    if (BoardFocus().BoardActive)
        target = RemoteTarget::Board;
    else if (Sheets().FileListFocused())
        target = RemoteTarget::List;
    if (const std::optional<int> code = BoardKeyCode(message->Key, target)) Input().SendKey(*code);
}

}  // namespace kaq::input
