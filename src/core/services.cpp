/*
 * Holds one shared table of callbacks, replaced entry by entry through the reference handed out
 * and refilled whole by a reset.
 */
#include "core/services.h"

#include <QString>

#include "core/kaq_state.h"

namespace kaq {
namespace {

// Each entry needs a target, since calling an empty std::function throws std::bad_function_call.
Services Defaults() {
    Services s;
    s.PollInput = [] {};
    s.SendNetRemote = [](int, int) {};
    s.LoadSettingsWindows = [] {};
    s.CyranoOn = [] { return false; };
    s.WriteCyranoEndLog = [] {};
    s.CloseSockets = [] {};
    s.CloseFTDIDevices = [] {};
    s.StartUpFound = [] { return StartUpFindings{}; };
    s.FactoryInputSettings = [] {};
    s.FactoryRemoteKeys = [] {};
    s.PreloadWindows = [] {};
    s.StartUpInput = [] {};
    s.OpenReplayPort = [] {};
    s.SetUpCompetitionSheet = [](int) { MainModule().RestoringStatus = false; };
    return s;
}

Services gServices = Defaults();

}  // namespace

Services& Registered() { return gServices; }

// Assigns into the same object: references from Registered() stay valid, but callbacks registered
// earlier are dropped.
void ResetServices() { gServices = Defaults(); }

}  // namespace kaq
