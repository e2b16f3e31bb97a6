#include "engine/engine_wiring.h"

#include <QDir>

#include "core/data_folder.h"
#include "engine/sounds.h"

namespace kaq::engine {
namespace {

void WireSounds(platform::SoundPlayer* player) {
    InitSound(player);
    const QString folder = SoundsFolderPath();
    WriteDefaultSounds(folder);
    // The generated tones until the sound settings load the operator's own choices.
    const auto& names = DefaultSoundFiles();
    for (int slot = 0; slot < static_cast<int>(names.size()); ++slot) LoadSlotSound(slot, folder + names[slot]);
}

}  // namespace

void WireEngineSounds(platform::SoundPlayer* player) {
    WireSounds(player);
}

}  // namespace kaq::engine
