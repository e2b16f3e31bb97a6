/*
 * Holds the one set of window callbacks the engine calls, filled with defaults at program start,
 * since calling an empty std::function would throw.
 */
#include "engine/engine_hooks.h"

#include "platform/mixer.h"

namespace kaq::engine {
namespace {

EngineHooks Defaults() {
    EngineHooks h;
    h.ShowSpeaker = [](bool) {};
    h.KeyPadVisible = [] { return false; };
    // Unlike its neighbours this default acts: it passes the mute to the system mixer and returns
    // the answer.
    h.SetSpeakerMute = [](bool muted) { return platform::SystemMixer().SetMute(muted); };
    h.ShowLinkColour = [](LinkColour, bool) {};
    h.ShowRelayBoardCount = [](int) {};
    h.ShowPollRate = [](long, bool) {};
    h.ShowLinkStatsWindow = [](std::optional<long>, std::optional<long>) {};
    h.ScoreboardFocused = [] { return false; };
    h.ShowTitle = [](const QString&) {};
    h.ScoreboardNarrow = [] { return false; };
    h.ShowWeapon = [](int) {};
    h.ShowBlackBackground = [](bool) {};
    h.SelectedPeriodOption = [] { return 0; };
    h.SelectConfigOption = [](const QString&) {};
    h.SetConfigAll9 = [](int) {};
    h.SetStripChoice = [](const QString&) {};
    return h;
}

EngineHooks gHooks = Defaults();

}  // namespace

EngineHooks& Hooks() { return gHooks; }

// Assigns in place, so references obtained from Hooks() stay valid while registered callbacks are
// dropped.
void ResetHooks() { gHooks = Defaults(); }

}  // namespace kaq::engine
