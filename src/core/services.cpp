#include "core/services.h"

#include <QString>

#include "core/kaq_state.h"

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
    s.BoxLinkOpen = [] { return false; };
    s.ChooseRez = [] {};
    s.StartUp = [] {};
    s.SnapshotBoutStatus = [] {};
    s.UpdatePeriodDisplay = [] {};
    s.FocusCommandSlider = [] {};
    s.SetCommandSlider = [](int) {};
    s.ScoreboardForm = []() -> QWidget* { return nullptr; };
    s.CreateScoreboard = [](const QString&) -> QWidget* { return nullptr; };
    s.AnySheetVisible = [] { return false; };
    s.ShowTaskbar = [](bool) {};
    s.PollInput = [] {};
    s.SendNetRemote = [](int, int) {};
    s.LoadSettingsWindows = [] {};
    s.RaiseTenMinuteBreak = [] { return false; };
    s.FocusNothing = [] {};
    s.PlaySound = [](int) {};
    s.SaveStatus = [](const QString&) { return false; };
    s.LoadStatus = [](const QString&) {};
    s.CyranoOn = [] { return false; };
    s.WriteCyranoEndLog = [] {};
    s.CloseSockets = [] {};
    s.CloseScoringDevice = [] {};
    s.StopBoardTimers = [] {};
    s.UnloadWindows = [] {};
    s.ReleaseSoundsAndPads = [] {};
    s.SwitchLampsOff = [] {};
    s.CloseFTDIDevices = [] {};
    s.StartUpFound = [] { return StartUpFindings{}; };
    s.AboutHeading = [] { return QStringLiteral("KAQ"); };
    s.HidBufferCount = [] { return 0; };
    s.RestartLostFrameCount = [] {};
    s.RestartNakCount = [] {};
    s.FactoryScoringSettings = [] {};
    s.FactoryInputSettings = [] {};
    s.ShowSavedStatus = [] {};
    s.FactoryRemoteKeys = [] {};
    s.PreloadWindows = [] {};
    s.StartUpInput = [] {};
    s.OpenReplayPort = [] {};
    s.SetUpCompetitionSheet = [](int) { MainModule().RestoringStatus = false; };
    return s;
}

Services gServices = Defaults();

}  // namespace

Services& Registered() { return gServices; }

void ResetServices() { gServices = Defaults(); }

}  // namespace kaq
