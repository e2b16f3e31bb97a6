/*
 * Adapts the BoutEngine interface to the engine's free functions and shared state. Most overrides
 * forward one call or read a flag at the moment of asking; the class has no fields, so it holds no
 * copy that could go stale. A few do small jobs themselves, such as the factory settings and
 * putting the lamps out. InstallEngineProvider registers the single instance.
 */
#include "engine/engine_provider.h"

#include "core/bout_engine.h"
#include "engine/bout_change_table.h"
#include "engine/bout_clock.h"
#include "engine/bout_data.h"
#include "engine/bout_end.h"
#include "engine/box_transport.h"
#include "engine/lamp_timers.h"
#include "engine/parallel_port.h"
#include "engine/priority_draw.h"
#include "engine/repeater_output.h"
#include "engine/sounds.h"
#include "engine/start_up.h"
#include "engine/status_files.h"
#include "engine/status_restore.h"
#include "engine/time_defaults.h"
#include "engine/time_out.h"
#include "engine/touch_decision.h"

namespace kaq::engine {
namespace {

class EngineProvider final : public BoutEngine {
public:
    // The engine:: qualifier is needed wherever a member shares its name with a free function:
    // unqualified, the call would find the member itself and recurse without end.
    void PollBoxAndClock() override { engine::PollBoxAndClock(); }
    bool BoxDataPending() override { return engine::BoxDataPending(); }
    bool BoxLinkOpen() override { return BoxLink().ScoringBoxOpen; }
    bool BoxWakesLoop() override { return engine::BoxWakesLoop(); }
    bool ClockRunning() override { return !Clock().ClockHalted; }
    bool TimeExpired() override { return Clock().TimeExpired; }
    void BeginLoopPass() override { engine::BeginLoopPass(); }
    void DecideTimeOut() override { engine::DecideTimeOut(); }

    void StartUp() override { engine::StartUp(); }
    void SnapshotBoutStatus() override { engine::SnapshotBoutStatus(); }
    void RaiseBoutChange(const BoutChange& change) override { engine::RaiseBoutChange(change); }
    bool BoutNotBegun() override { return engine::BoutNotBegun(); }
    void PlaySound(int slot) override { PlaySlotSound(slot); }
    bool SaveStatus(const QString& name) override { return engine::SaveStatus(name); }
    void ShowSavedStatus() override { ShowRestoredStatus(); }

    bool SoundFileLoaded() override { return StartUpFiles().SoundFileLoaded; }
    bool ConfigFileLoaded() override { return StartUpFiles().ConfigFileLoaded; }
    QString AboutHeading() override { return Defaults().AboutText + QStringLiteral("    ") + Defaults().VersionText; }
    void RestartLostFrameCount() override { BoxLink().LostFrameCount = -1; }
    void RestartNakCount() override { BoxLink().NakCount = -1; }

    void FactoryScoringSettings() override {
        TimeDefaults().AutoEpeeDefault = true;
        // Set beside the default because ResetLights reads this parameter, not the default, when
        // it decides whether to score a touch.
        Parameters().AutoEpeeScoringOn = true;
        Lamps().AutoMuted = true;
    }
    void FactoryRepeaterSettings() override {
        RepeaterPortSettings& ports = RepeaterPorts();
        ports.UseLptRepeater = true;
        ports.LptPort = 0x378;
        // Comes after the port is set, so the zero byte, all eight bits low, goes to the new
        // address.
        Out32(ports.LptPort, 0);
    }
    void PutFactoryBout(StatusRecord& status) override { engine::PutFactoryBout(status); }

    void CloseScoringDevice() override { engine::CloseScoringDevice(); }
    void ReleaseSounds() override { FreeAllSounds(); }
    void SwitchLampsOff() override {
        // In épée with automatic scoring on, this first scores a lit valid touch made while the
        // clock ran, so it can change the score too.
        ResetLights();
        engine::UpdateRepeaterLights();
    }
};

}  // namespace

void InstallEngineProvider() {
    // Static, so the installed pointer stays valid after the return.
    static EngineProvider provider;
    Provider<BoutEngine>::Install(&provider);
}

}  // namespace kaq::engine
