#pragma once
#include "core/hand_back.h"
#include "engine/bout_test_support.h"
#include "engine/time_dialogs.h"
#include "engine/undo_scoresheet.h"
#include "platform/key_state.h"

namespace kaq::engine::test {

// The bout engine fixture with the dialogs' own neighbours recorded too: the focus on cmdNothing
// and the period display; the hand-back to the board starts at rest.
class TimeDialogTest : public BoutEngineTest {
protected:
    void SetUp() override {
        BoutEngineTest::SetUp();
        FreshDialogs();
    }
    // Fresh() and the dialogs' neighbours recorded again (table loops start each case here).
    void FreshDialogs() {
        Fresh();
        StopMainAppTimer();
    }
    void TearDown() override { BoutEngineTest::TearDown(); }
    // A key pressed while a dialog is up (one above 128), and whether its press still waits for
    // the key poll: closing a dialog flushes the keys.
    static void PressKeyMeanwhile() { platform::Keys().Inject(188); }
    static bool KeyStillPending() { return platform::Keys().Query(188) & platform::KeyState::kPressedSinceQuery; }
    // The position of the first call named `s` in the log, -1 when absent.
    int IndexOf(const std::string& s) const {
        const auto it = std::find(calls.begin(), calls.end(), s);
        return it == calls.end() ? -1 : static_cast<int>(it - calls.begin());
    }
};

}  // namespace kaq::engine::test
