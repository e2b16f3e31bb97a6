#include "core/services.h"

namespace kaq {
namespace {

Services Defaults() {
    Services s;
    s.PollBoxAndClock = [] {};
    s.ResetClock = [] {};
    s.CheckBoutComplete = [] {};
    s.RunPriority = [] {};
    s.UpdateRepeaterLights = [] {};
    s.BoxDataPending = [] { return false; };
    s.ChooseRez = [] {};
    s.StartUp = [] {};
    s.SnapshotBoutStatus = [] {};
    s.UpdatePeriodDisplay = [] {};
    s.FocusCommandSlider = [] {};
    s.SetCommandSlider = [](int) {};
    s.ScoreboardForm = []() -> QWidget* { return nullptr; };
    s.AnySheetVisible = [] { return false; };
    s.ShowTaskbar = [](bool) {};
    s.PollInput = [] {};
    s.SendNetRemote = [](int, int) {};
    s.LoadSettingsWindows = [] {};
    return s;
}

Services gServices = Defaults();

}  // namespace

Services& Registered() { return gServices; }

void ResetServices() { gServices = Defaults(); }

}  // namespace kaq
