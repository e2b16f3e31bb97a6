/*
 * Gives the rest of the program one SettingsWindows object through which it reaches the settings
 * screens. The object keeps no state: its calls go straight to the configuration screen, the
 * competition format or the window-loading functions. InstallSettingsProvider must run before
 * anyone asks for the provider.
 */
#include "settings/settings_provider.h"

#include "core/settings_windows.h"
#include "core/status_record.h"
#include "settings/competition_format.h"
#include "settings/config_screen.h"
#include "settings/config_window.h"
#include "settings/window_loading.h"

namespace kaq::settings {
namespace {

class SettingsProvider final : public SettingsWindows {
public:
    void ShowConfig() override { TheConfigScreen().Show(); }
    void PreloadWindows() override {
        TheConfigWindow();
        PreloadSettingsWindows();
    }
    // The namespace must be written out: the bare name would find this member and call itself
    // without end.
    void LoadSettingsWindows() override { settings::LoadSettingsWindows(); }
    void ApplyPictureSources() override { ApplySavedPictureSources(); }
    void UnloadWindows() override { UnloadSettingsWindows(); }

    FormatOptions Format() override { return TheFormat().Options(); }
    void SetFormat(const FormatOptions& format) override { TheFormat().Apply(format); }
    bool AutoEndTicked() override { return TheConfigScreen().AutoEnd; }
    void StartAutoEndTimer() override { TheConfigScreen().StartAutoEndTimer(); }
    void StopAutoEndTimer() override { TheConfigScreen().StopAutoEndTimer(); }
    void KeepSheetsUp() override { TheConfigScreen().KeepSheetsUp(); }

    void CaptureStatus(StatusRecord& status) override { status.FenceAll9 = TheFormat().FenceAll9() ? 1 : 0; }
    // Only a stored 1 switches the setting on; other values switch it off.
    void RestoreStatus(const StatusRecord& status) override { TheFormat().SetFenceAll9(status.FenceAll9 == 1); }

    void ShowStripChoice(const QString& strip) override { TheConfigScreen().CommitStrip(strip); }
    void CallTech() override { TheConfigScreen().CallTech(); }
    void CallMed() override { TheConfigScreen().CallMed(); }
    QStringList CallAnnouncements() override { return TheConfigScreen().CallAnnouncements(); }
    void ClearAllOrUndo() override { TheConfigScreen().ClearAllOrUndo(); }
    void ShowAboutColour(unsigned bgr) override {
        TheConfigScreen().AboutColour = bgr;
        // The colour is assigned directly to a field, so the signal has to be sent from here for
        // the screen to redraw.
        emit TheConfigScreen().changed();
    }
};

}  // namespace

void InstallSettingsProvider() {
    // Static, because Install is given its address and the object must outlive this call.
    static SettingsProvider provider;
    Provider<SettingsWindows>::Install(&provider);
}

}  // namespace kaq::settings
