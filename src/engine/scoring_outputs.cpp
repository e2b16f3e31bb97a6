/*
 * Supplies harmless default behaviour for the hooks the touch pipeline calls, and the touch limit
 * used until an owner provides one. Owners assign into the single shared object, and a reset
 * replaces it as a whole.
 */
#include "engine/scoring_outputs.h"

#include "core/kaq_state.h"

namespace kaq::engine {
namespace {

// Every entry needs a callable, because calling an empty std::function throws; a new member must
// get its default here.
ScoringOutputs NeutralOutputs() {
    ScoringOutputs o;
    o.ScoringBoxOpen = [] { return true; };
    o.NextWeapon = [] {};
    o.DiagnosticsVisible = [] { return false; };
    o.DrawDiagnosticLine = [](DiagLine, bool) {};
    o.ResetDiagnosticLights = [] {};
    o.ShowContactIndicator = [](ContactIndicator, bool) {};
    o.ShowLamps = [] {};
    o.ShowScoringDisarmed = [](bool) {};
    o.HaltClock = [] {};
    o.ShowRestPeriod = [] {};
    o.PClockRunOut = [] { return false; };
    o.Best2of3Selected = [] { return false; };
    o.PlaySound = [](int) {};
    o.StopSound = [](int) {};
    o.SoundOn = [] { return true; };
    o.AutoMuteTicked = [] { return false; };
    o.LimitHitSounds = [] { return false; };
    o.StartHitSoundTimer = [] {};
    o.AddTouchLeft = [] {};
    o.AddTouchRight = [] {};
    o.AutoEpeeScoringOn = [] { return false; };
    // Worked out at each call, so it follows later changes of BoutType and TeamBout.
    o.TouchLimit = [] { return DefaultTouchLimit(); };
    o.SendNetRemote = [](int, int) {};
    o.SendReplayData = [](int) {};
    o.CyranoOn = [] { return false; };
    o.SendCyranoInfo = [](char) {};
    o.ResendCyrano = [](const std::string&) {};
    o.LptRepeaterOn = [] { return false; };
    o.WriteLptByte = [](std::uint8_t) {};
    o.WriteRelayRepeaters = [](const std::string&) {};
    return o;
}

ScoringOutputs gOutputs = NeutralOutputs();

}  // namespace

ScoringOutputs& Outputs() { return gOutputs; }

// Assignments made by owners are lost and must be repeated, but references from Outputs() stay
// valid.
void ResetScoringOutputs() { gOutputs = NeutralOutputs(); }

int DefaultTouchLimit() {
    const CompetitionState& c = Competition();
    switch (c.BoutType) {
        case 1: return 99;
        case 2: return 5;
        case 3: return 15;
        case 4:
        case 8: return 10;
        case 5: return 5;
        // The limit grows with the relay: bout 3 gives 15.
        case 6: return 5 * c.TeamBout;
        case 7: return 5;
        default: return 99;
    }
}

}  // namespace kaq::engine
