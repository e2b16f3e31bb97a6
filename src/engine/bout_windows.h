#pragma once

#include "core/provider.h"

// The windows around the bout that the board library builds: breaks, the best-of-3 pause, the
// priority draw, the time editor and the tie choice. The board installs its own; by default
// none opens, so the engine runs and is tested alone.
namespace kaq::engine {

enum class BreakKind { Rest, FiveMinutes, TenMinutes, AutoReset };

class BoutWindows {
public:
    virtual ~BoutWindows() = default;

    virtual void ShowTimeEditor() {}
    virtual void ShowBreak(BreakKind) {}
    virtual void ShowPause2of3() {}  // frmPause2of3, shown without modality
    virtual void RedrawPause2of3() {}
    virtual void HidePause2of3() {}
    virtual void HideTimeEditor() {}
    virtual void ShowPriorityWindow() {}
    virtual void HidePriorityWindow() {}
};

inline BoutWindows& Windows() {
    return Provider<BoutWindows>::Get();
}

}  // namespace kaq::engine
