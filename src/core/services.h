#pragma once
#include <functional>

class QWidget;

namespace kaq {

// Operations of later subsystems that the main module calls. Each subsystem registers its
// own at start-up; until one does, the entry does the least its caller may rely on.
struct Services {
    // Subsystem 2: the scoring box and the bout clock.
    std::function<void()> PollBoxAndClock;
    std::function<void()> ResetClock;
    std::function<void()> CheckBoutComplete;
    std::function<void()> RunPriority;
    std::function<void()> UpdateRepeaterLights;
    // True while scoring-box reports wait to be processed: the loop then does not idle.
    std::function<bool()> BoxDataPending;

    // Subsystem 1's own later Parts.
    std::function<void()> ChooseRez;       // creates the scoreboard window
    std::function<void()> StartUp;
    std::function<void()> SnapshotBoutStatus;

    // Subsystem 3: the scoreboard.
    std::function<void()> UpdatePeriodDisplay;
    std::function<void()> FocusCommandSlider;      // sldCmdSel gets the focus
    std::function<void(int)> SetCommandSlider;     // sldCmdSel's value
    std::function<QWidget*()> ScoreboardForm;
    std::function<bool()> AnySheetVisible;         // a pool, DE or team sheet or the best-of-3 pause
    std::function<void(bool)> ShowTaskbar;         // full screen, or room for the desktop's panels

    // Subsystem 4: operator input and network remotes.
    std::function<void()> PollInput;
    std::function<void(int, int)> SendNetRemote;

    // Subsystems 4 and 5: the windows whose controls are live settings.
    std::function<void()> LoadSettingsWindows;
};

Services& Registered();

// The least behaviour for every entry (nothing to poll, no window, nothing connected).
void ResetServices();

}  // namespace kaq
