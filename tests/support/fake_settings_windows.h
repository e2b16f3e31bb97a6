#pragma once
#include <string>
#include <vector>

#include "core/settings_windows.h"

namespace kaq::test {

// The settings windows without windows: the format options are kept as by default, "Auto End"
// is as the test sets it, the change-type captions are kept, and what would show, start or call
// is written into `log` ("ShowStripChoice 7", "StartAutoEndTimer", "ShowConfig", "CallTech",
// "Settings.UnloadWindows", "ClearAllOrUndo"); the calls the strip announces are as the test sets
// them.
class FakeSettingsWindows final : public SettingsWindows {
public:
    explicit FakeSettingsWindows(std::vector<std::string>& log) : log_(log) {}

    bool autoEnd = false;

    void ShowConfig() override { Log("ShowConfig"); }
    bool AutoEndTicked() override { return autoEnd; }
    void StartAutoEndTimer() override { Log("StartAutoEndTimer"); }
    void StopAutoEndTimer() override { Log("StopAutoEndTimer"); }
    void KeepSheetsUp() override { Log("KeepSheetsUp"); }
    void ShowStripChoice(const QString& strip) override { Log("ShowStripChoice " + strip.toStdString()); }
    void CallTech() override { Log("CallTech"); }
    void CallMed() override { Log("CallMed"); }
    void LoadSettingsWindows() override { Log("Settings.LoadSettingsWindows"); }
    void ApplyPictureSources() override { Log("Settings.ApplyPictureSources"); }
    void UnloadWindows() override { Log("Settings.UnloadWindows"); }
    QStringList CallAnnouncements() override { return callAnnouncements; }
    void ClearAllOrUndo() override { Log("ClearAllOrUndo"); }

    QStringList callAnnouncements;

private:
    void Log(std::string s) { log_.push_back(std::move(s)); }
    std::vector<std::string>& log_;
};

}  // namespace kaq::test
