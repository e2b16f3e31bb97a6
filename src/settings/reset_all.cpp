#include "settings/reset_all.h"

#include "input/reset_all.h"
#include "settings/password.h"
#include "settings/picture_sources.h"
#include "settings/picture_sync.h"
#include "settings/weapon_parameters.h"

namespace kaq::settings {

void ResetAll() {
    input::ResetAll();
    ThePictureSync().Reset();
    ThePictureSources().Reset();
    ThePassword().Reset();
    TheWeaponParameters().Reset();
}

}  // namespace kaq::settings
