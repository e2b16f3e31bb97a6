#include "settings/reset_all.h"

#include "input/reset_all.h"
#include "settings/competition_format.h"
#include "settings/config_screen.h"
#include "settings/quick_setup.h"

namespace kaq::settings {

void ResetAll() {
    input::ResetAll();
    TheFormat().Reset();
    TheConfigScreen().Reset();
    TheQuickSetup().Reset();
}

}  // namespace kaq::settings
