#include "engine/engine_wiring.h"

#include <QDir>

#include "core/data_folder.h"
#include "core/services.h"
#include "engine/bout_clock.h"
#include "engine/bout_end.h"
#include "engine/box_transport.h"
#include "engine/lamp_timers.h"
#include "engine/parallel_port.h"
#include "engine/priority_draw.h"
#include "engine/repeater_output.h"
#include "engine/sounds.h"
#include "engine/status_files.h"
#include "engine/time_defaults.h"
#include "engine/touch_decision.h"

namespace kaq::engine {
namespace {

void WireBox() {
    Services& services = Registered();
    services.PollBoxAndClock = &PollBoxAndClock;
    services.BoxDataPending = &BoxDataPending;
    services.BoxLinkOpen = [] { return BoxLink().ScoringBoxOpen; };
    services.UpdateRepeaterLights = &UpdateRepeaterLights;
}

void WireBout() {
    Services& services = Registered();
    services.ResetClock = [] { ResetClock(); };
    services.CheckBoutComplete = [] { CheckBoutComplete(); };
    services.RunPriority = [] { RunPriority(); };
    RegisterStatusFiles();
}

void WireSounds(platform::SoundPlayer* player) {
    InitSound(player);
    const QString folder = SoundsFolderPath();
    WriteDefaultSounds(folder);
    // The generated tones until the sound settings load the operator's own choices.
    const auto& names = DefaultSoundFiles();
    for (int slot = 0; slot < static_cast<int>(names.size()); ++slot) LoadSlotSound(slot, folder + names[slot]);
}

// The main module's windows and services that the engine reports to.
void WireCoreWindows() {
    Services& services = Registered();
    services.PlaySound = &PlaySlotSound;
    services.CloseScoringDevice = &CloseScoringDevice;
    services.ReleaseSoundsAndPads = &FreeAllSounds;
    services.SwitchLampsOff = [] {
        ResetLights();
        UpdateRepeaterLights();
    };
    services.AboutHeading = [] { return Defaults().AboutText + QStringLiteral("    ") + Defaults().VersionText; };
    // The factory reset's engine settings: automatic épée scoring on and the touch sounds
    // auto-muted; of the sound and repeater settings, the parallel-port repeater on at 378 with
    // the lamp byte 0 written there (the sound window adds its Auto Mute tick when it is built).
    services.FactoryScoringSettings = [] {
        TimeDefaults().AutoEpeeDefault = true;
        Parameters().AutoEpeeScoringOn = true;
        Lamps().AutoMuted = true;
    };
    services.FactoryInputSettings = [] {
        RepeaterPortSettings& ports = RepeaterPorts();
        ports.UseLptRepeater = true;
        ports.LptPort = 0x378;
        Out32(ports.LptPort, 0);
    };
    services.RestartLostFrameCount = [] { BoxLink().LostFrameCount = -1; };
    services.RestartNakCount = [] { BoxLink().NakCount = -1; };
}

}  // namespace

void RegisterScoringEngine(platform::SoundPlayer* player) {
    WireBox();
    WireBout();
    WireCoreWindows();
    WireSounds(player);
}

}  // namespace kaq::engine
