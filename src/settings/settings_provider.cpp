#include "settings/settings_provider.h"

#include "core/settings_windows.h"
#include "settings/window_loading.h"

namespace kaq::settings {
namespace {

class SettingsProvider final : public SettingsWindows {
public:
    void LoadSettingsWindows() override { settings::LoadSettingsWindows(); }
    void PreloadWindows() override { PreloadSettingsWindows(); }
    void ApplyPictureSources() override { ApplySavedPictureSources(); }
    void UnloadWindows() override { UnloadSettingsWindows(); }
};

}  // namespace

void InstallSettingsProvider() {
    static SettingsProvider provider;
    Provider<SettingsWindows>::Install(&provider);
}

}  // namespace kaq::settings
