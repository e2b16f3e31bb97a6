#include "engine/engine_wiring.h"

#include <QDir>

#include "core/data_folder.h"
#include "core/services.h"
#include "engine/box_transport.h"
#include "engine/lamp_timers.h"
#include "engine/parallel_port.h"
#include "engine/repeater_output.h"
#include "engine/sample_processing.h"
#include "engine/scoring_outputs.h"
#include "engine/sounds.h"

namespace kaq::engine {
namespace {

RepeaterPortSettings gRepeaterPorts;

// Sound slots name entries of the sound table; a slot outside 0..13 plays nothing.
int SlotBuffer(int slot) {
    if (slot < 0 || slot >= kSoundSlotCount) return kNoSoundBuffer;
    return SoundModule().SoundBuffers[slot];
}

void WireBox() {
    Services& services = Registered();
    services.PollBoxAndClock = &PollBoxAndClock;
    services.BoxDataPending = &BoxDataPending;
    services.UpdateRepeaterLights = &UpdateRepeaterLights;
    // The bout engine's clock tick, when it registered first, is kept; otherwise the lamp timers'
    // serve stands in until it does.
    std::function<void()> clockTick = BoxLink().UpdateClock;
    if (!clockTick) clockTick = &CheckAutoReset;
    SetBoxCallbacks([](const std::uint8_t* a, const std::uint8_t* b, int n) { ProcessSamples(a, b, n); },
                    std::move(clockTick));
}

void WireOutputs() {
    ScoringOutputs& out = Outputs();
    out.ScoringBoxOpen = [] { return BoxLink().ScoringBoxOpen; };
    out.SoundOn = [] { return SoundModule().SoundOn; };
    out.PlaySound = [](int slot) { PlaySound(SlotBuffer(slot)); };
    out.StopSound = [](int slot) { StopSound(SlotBuffer(slot)); };
    out.LptRepeaterOn = [] { return gRepeaterPorts.UseLptRepeater; };
    out.WriteLptByte = [](std::uint8_t value) { Out32(gRepeaterPorts.LptPort, value); };
}

void WireSounds(platform::SoundPlayer* player) {
    InitSound(player);
    const QString folder = SoundsFolderPath();
    WriteDefaultSounds(folder);
    // The generated tones until the sound settings load the operator's own choices.
    const auto& names = DefaultSoundFiles();
    for (int slot = 0; slot < static_cast<int>(names.size()); ++slot) LoadSlotSound(slot, folder + names[slot]);
}

}  // namespace

RepeaterPortSettings& RepeaterPorts() { return gRepeaterPorts; }

QString SoundsFolderPath() { return DataFolderPath() + "sounds/"; }

void RegisterScoringEngine(platform::SoundPlayer* player) {
    WireBox();
    WireOutputs();
    WireSounds(player);
}

}  // namespace kaq::engine
