#include "input/key_poll.h"

#include <QFile>
#include <QSlider>
#include <algorithm>
#include <vector>

#include "core/competition_sheets.h"
#include "core/flush_keys.h"
#include "core/hand_back.h"
#include "core/kaq_state.h"
#include "core/main_loop.h"
#include "core/ms_timer.h"
#include "engine/bout_clock.h"
#include "engine/bout_data.h"
#include "engine/sounds.h"
#include "input/board_controls.h"
#include "input/key_dispatch.h"
#include "input/remote_devices.h"
#include "platform/key_state.h"

// The code tables are compiled into this static library; their registration must be pulled in
// by hand (and from the global namespace).
static void InitInstalledTables() {
    Q_INIT_RESOURCE(kaq_input_codes);
}

namespace kaq::input {
namespace {

constexpr int kFirstScannedCode = 2;
constexpr int kLastCode = 255;
constexpr int kRightMouse = 2;
constexpr int kMiddleMouse = 4;
constexpr int kBackspace = 8;
constexpr int kKeyU = 85;
constexpr int kStartSlider = 4;

int ScanOneKey() {
    auto& keys = platform::Keys();
    for (int k = kFirstScannedCode; k <= kLastCode; ++k)
        if (keys.Query(k) & platform::KeyState::kPressedSinceQuery) return k;
    return 0;
}

// While a dialog or sheet has the input only mute, skip bout and the score-sheet toggle act.
void ActWhileBoardInactive(int code) {
    switch (code) {
    case 81: engine::ToggleMute(); break;
    case 76: Sheets().SkipBout(); break;
    case 191: ToggleScoreSheet(); break;
    default: break;
    }
}

}  // namespace

KeyPollState& KeyPoll() {
    static KeyPollState state;
    return state;
}

void LoadRemoteCodes(const QString& folder) {
    InitInstalledTables();
    auto& tables = RemoteCodes();
    tables.ScoringRemoteCodes = {};
    QFile scoring(folder + "SRCodes.kaq");
    tables.ScoringRemoteCodesLoaded = scoring.exists();
    if (tables.ScoringRemoteCodesLoaded && scoring.open(QIODevice::ReadOnly)) ReadRemoteCodes(scoring.readAll());
    tables.ReplayRemoteCodesLoaded = QFile::exists(folder + "RRCodes.kaq");
}

void SortKeyBuffer(std::span<std::int16_t> buffer, int count) {
    count = std::min(count, static_cast<int>(buffer.size()));
    if (count < 2) return;
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (int i = 0; i + 1 < count; ++i) {
            if (buffer[i] > buffer[i + 1]) {
                std::swap(buffer[i], buffer[i + 1]);
                swapped = true;
            }
        }
    }
}

namespace {

// The slider, then one key of the combination being typed; a combination whose gap has passed
// acts. True when a key was taken from the key table.
bool PollKeys() {
    auto& s = KeyPoll();
    const bool& boardActive = BoardFocus().BoardActive;

    QSlider* slider = CommandSlider();
    if (slider) {
        if (slider->value() == 10) slider->setValue(1);
        if (slider->value() == 0) slider->setValue(9);
        s.SliderValue = slider->value();
        if (s.SliderValue != s.LastSliderValue && boardActive) ShowSelection(s.SliderValue);
        s.LastSliderValue = s.SliderValue;
    }

    int key = ScanOneKey();
    const bool tookKey = key != 0;
    if (key == kRightMouse) {
        engine::StartStopClock();
        if ((slider = CommandSlider())) slider->setValue(kStartSlider);
    }
    if (key == kMiddleMouse) key = kKeyU;

    const std::int64_t now = GetMsTimer();
    if (key == kBackspace) {
        s.MinusPrefix = true;
        s.MinusPrefixMs = now;
        key = 0;
    }
    if (key != 0 && s.KeyCount == 0) s.LastKeyMs = now;
    if (s.MinusPrefix && now - s.MinusPrefixMs > kMinusPrefixLifeMs) s.MinusPrefix = false;

    if (now - s.LastKeyMs > kCombinationGapMs) {
        if (s.KeyCount < 1) return tookKey;
        SortKeyBuffer(s.KeyBuffer, s.KeyCount);
        const int code = LookUpKeyCode(s.KeyBuffer, s.KeyCount);
        // Cleared before the command runs: a command that waits polls again and must start
        // a fresh combination.
        s.KeyCount = 0;
        // A key read in this poll opens the next combination rather than being lost.
        if (key != 0) {
            s.KeyBuffer[0] = static_cast<std::int16_t>(key);
            s.KeyCount = 1;
            s.LastKeyMs = now;
        }
        if (code == kBackspace) return tookKey;  // the injected Backspace arms the prefix next poll
        if (boardActive) {
            DoKeyCommand(code, s.MinusPrefix);
        } else {
            ActWhileBoardInactive(code);
        }
        s.MinusPrefix = false;
        return tookKey;
    }

    if (s.KeyCount >= kMaxCombinationKeys || key == 0) return tookKey;
    s.KeyBuffer[s.KeyCount] = static_cast<std::int16_t>(key);
    s.KeyCount += 1;
    s.LastKeyMs = now;
    return tookKey;
}

}  // namespace

void PollInput() {
    if (RemoteReceiverCount() > 0) PollRemoteReceivers();
    // Keys of the same moment are taken one a poll, and an open combination closes in a later
    // poll once its gap has passed: neither brings an event.
    const bool tookKey = PollKeys();
    if (tookKey || KeyPoll().KeyCount > 0) PollSoon();
}

void ToggleScoreSheet() {
    if (!engine::Clock().ClockHalted) return;
    auto& flags = BoardFocus().Flags;
    if (!flags.ScoreSheetMode) {
        FlushKeys();
        BoardFocus().BoardActive = false;
        flags.ScoreSheetMode = true;
    } else {
        flags.ScoreSheetMode = false;
        FlushKeys();
        StartMainAppTimer();
    }
}

void ResetKeyPoll() {
    KeyPoll() = KeyPollState{};
    RemoteCodes() = RemoteCodeTables{};
}

}  // namespace kaq::input
