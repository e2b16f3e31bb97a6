/*
 * Ties the settings windows and the picture work to the stages of the run; at the quit the work is
 * stopped before the windows are destroyed.
 */
#include "settings/window_loading.h"

#include "engine/start_up.h"
#include "engine/time_defaults.h"
#include "settings/ftp_client.h"
#include "settings/password_window.h"
#include "settings/picture_sources.h"
#include "settings/picture_sync.h"
#include "settings/weapon_parameters_window.h"

namespace kaq::settings {

void LoadSettingsWindows() {
    PrepareFtp();
    // The boxes the window comes with ticked, until saved defaults say otherwise.
    engine::TimeDefaultsSettings& d = engine::TimeDefaults();
    d.LimitHitSounds = true;
    d.PCardAutoHalt = true;
    d.PCardAutoPoints = true;
    d.AutoEpeeDefault = true;
    // Made after the four settings above, because the constructor copies them onto its boxes; set
    // later, they would show only at the next refresh.
    TheWeaponParametersWindow();
}

void PreloadSettingsWindows() {
    ThePasswordWindow();
}

void ApplySavedPictureSources() {
    ThePictureSources().ApplySaved(engine::StartUpFiles().PictureSource);
    ThePictureSync().Load();
}

void UnloadSettingsWindows() {
    PictureWork().Stop();
    DestroyPasswordWindow();
    DestroyWeaponParametersWindow();
}

}  // namespace kaq::settings
