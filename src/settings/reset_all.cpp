#include "settings/reset_all.h"

#include "input/reset_all.h"
#include "platform/untraced.h"
#include "settings/competition_format.h"
#include "settings/config_screen.h"
#include "settings/password.h"
#include "settings/picture_sources.h"
#include "settings/picture_sync.h"
#include "settings/weapon_parameters.h"

namespace kaq::settings {

// Untraced, as the resets it calls: it runs the same for every input of a fuzz target.
KAQ_UNTRACED void ResetAll() {
    input::ResetAll();
    TheFormat().Reset();
    TheConfigScreen().Reset();
    ThePictureSync().Reset();
    ThePictureSources().Reset();
    ThePassword().Reset();
    TheWeaponParameters().Reset();
}

}  // namespace kaq::settings
