#pragma once
#include "engine/bout_windows.h"

// The windows around the bout that the board builds (created hidden at start-up by
// BuildEngineDialogs and BuildPriorityWindow), opened for the engine. A window not built
// yet does not open.
namespace kaq::board {

class BoutWindowsProvider final : public engine::BoutWindows {
public:
    void ShowTimeEditor() override;
    void ShowBreak(engine::BreakKind kind) override;
    void ShowPause2of3() override;
    void RedrawPause2of3() override;
    void HidePause2of3() override;
    void HideTimeEditor() override;
    void ShowPriorityWindow() override;
    void HidePriorityWindow() override;
};

}  // namespace kaq::board
