#pragma once
#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <span>

// The operator's keys: one poll reads at most one newly pressed key (by virtual-key code),
// collects keys that arrive within 100 ms of each other into one combination of up to five,
// turns a finished combination into one command code through the remote code table and hands
// it to the dispatcher while the scoreboard has the input.
namespace kaq::input {

inline constexpr int kKeyBufferSize = 6;  // only five entries are ever filled
inline constexpr int kMaxCombinationKeys = 5;
inline constexpr std::int64_t kCombinationGapMs = 100;
inline constexpr std::int64_t kMinusPrefixLifeMs = 2000;
inline constexpr int kRemoteCodeRows = 200;

using KeyCodes = std::array<std::int16_t, kKeyBufferSize>;

struct KeyPollState {
    KeyCodes KeyBuffer{};
    int KeyCount = 0;
    std::int64_t LastKeyMs = 0;  // when the latest key entered the buffer
    bool MinusPrefix = false;    // the next arrow takes a touch away
    std::int64_t MinusPrefixMs = 0;
    int SliderValue = 0;  // sldCmdSel in this poll and the one before
    int LastSliderValue = 0;
};
KeyPollState& KeyPoll();

// The installed remote code table: rows of (key string, command code as decimal text).
struct RemoteCodeTables {
    std::array<std::array<QString, 2>, kRemoteCodeRows + 1> ScoringRemoteCodes{};
    bool ScoringRemoteCodesLoaded = false;
    bool ReplayRemoteCodesLoaded = false;  // only its presence is noted
};
RemoteCodeTables& RemoteCodes();

// Where the installed tables SRCodes.kaq and RRCodes.kaq are read from: the program's own
// resources.
inline const QString kInstalledTablesFolder = QStringLiteral(":/input/");

// Reads SRCodes.kaq from `folder` (ending in '/') into the table and notes whether RRCodes.kaq
// is there. Rows the file does not fill, and rows whose command is not a code 0..255, stay
// empty and match nothing.
void LoadRemoteCodes(const QString& folder = kInstalledTablesFolder);
// The same from the bytes of a table file (200 records of two items).
void ReadRemoteCodes(const QByteArray& text);

// One poll: the command slider's selection, the key scan, the combination and its dispatch.
void PollInput();

// The combination's codes written one after another in decimal: 17 and 65 give "1765".
QString KeyString(std::span<const std::int16_t> buffer, int count);
// The command code of a sorted combination: without a table its lowest code; with one the
// code of the first row whose key string equals the combination's, 0 when none does. A code
// of 8 injects a Backspace, which arms the minus prefix in the next polls.
int LookUpKeyCode(std::span<const std::int16_t> buffer, int count);
// Sorts the first `count` entries ascending in place.
void SortKeyBuffer(std::span<std::int16_t> buffer, int count);

// A synthetic key by virtual-key code: the next key scans see it, and a dialog that has the
// focus receives it as a typed key.
void SendKey(int vk, bool keyDown = true);
// Hands the operator's input to a competition sheet and back; only while the clock is halted.
void ToggleScoreSheet();

// Back to the start-up state: empty buffer, no prefix, no table (tests).
void ResetKeyPoll();

}  // namespace kaq::input
